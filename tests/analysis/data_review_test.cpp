// The tables of the data review workbooks as data, and each kind's workbook
// read back from its file.
#include "analysis/listing/data_review.h"
#include "analysis/review/other_task.h"
#include "analysis/review/review_sheets.h"
#include "analysis/review/review_tables.h"
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "exchange/export_values.h"
#include "solver/export_target_fixture.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace voran;

namespace {

using test::recorder;

// Reads one row as texts; the table takes the column first and the row second. An unset cell
// becomes an empty string, so tests that care about the difference ask isValid or typeId instead.
QStringList Row(const ReviewTable& t, int row)
{
    QStringList out;
    for (int c = 0; c <= t.Upper1(); ++c)
        out.append(t(c, row).toString());
    return out;
}

TEST(DataReviewTables, NameListsPairWithoutRegardToCaseAndMarkMissingNames)
{
    // The arguments are the names and descriptions of the first list, then those of the second. F1
    // pairs with f1 and each side keeps its own spelling; A and B have no partner and get --- on
    // the other side, so 3 + 3 names make 4 rows, sorted by name. The apostrophe goes before
    // names, not before descriptions.
    const ReviewTable t = CompareNameLists({"F2", "F1", "A"}, {"two", "one", "a"}, {"f1", "B", "F2"},
                                           {"One", "b", "Two"});
    ASSERT_EQ(t.Upper1(), 3);
    ASSERT_EQ(t.Upper2(), 3);
    EXPECT_EQ(Row(t, 0), QStringList({"'A", "a", "---", "---"}));
    EXPECT_EQ(Row(t, 1), QStringList({"'F1", "one", "'f1", "One"}));
    EXPECT_EQ(Row(t, 2), QStringList({"'F2", "two", "'F2", "Two"}));
    EXPECT_EQ(Row(t, 3), QStringList({"---", "---", "'B", "b"}));
    EXPECT_FALSE(CompareNameLists({}, {}, {}, {}).IsCreated());
}

TEST(DataReviewTables, ValueTextsSplitIntoTypeValueToleranceAndUnit)
{
    const struct {
        // Written as type:value:tolerance[unit]. Type and unit come back in capitals, a missing
        // tolerance as 0. A value that is no number clears the type but keeps the unit; with an
        // empty type the unit is lost too.
        const char* text;
        bool ok;
        const char* type;
        double value, tolerance;
        const char* unit;
    } cases[] = {
        {"m:12.5:-5[t/h]", true, "M", 12.5, -5, "T/H"},
        {"N:7[C]", true, "N", 7, 0, "C"},
        {"F:3", true, "F", 3, 0, ""},
        {"M:abc:1[BAR]", false, "", 0, 0, "BAR"},  // the unit survives a bad value
        {"12.5", false, "", 0, 0, ""},
        {":5[C]", false, "", 0, 0, ""},
        {"M:", false, "", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StandardValue s = ParseValueText(QString::fromLatin1(c.text));
        EXPECT_EQ(s.ok, c.ok);
        EXPECT_EQ(s.type, QString::fromLatin1(c.type));
        EXPECT_EQ(s.value, c.value);
        EXPECT_EQ(s.tolerance, c.tolerance);
        EXPECT_EQ(s.unit, QString::fromLatin1(c.unit));
    }
}

// Gives each test an empty task and layout and a fresh print folder, since all three are globals
// that an earlier test may have filled.
class DataReview : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        gTask = TaskModel {};
        gLayout = FlowsheetLayout {};
        gTask.Units.Temperature = QStringLiteral("C");
        gFolders.UserPrint = test::freshFolder(QStringLiteral("review_print"));
    }
    // Adds a temperature of the given type and stores text as its standard data, the side that the
    // comparison sets against type, value and error.
    static int temperature(const char* name, const char* type, double value, double error, const char* text)
    {
        const int i = test::AddVariable(gTask.Temperatures, QString::fromLatin1(name), QString::fromLatin1(type),
                                        value, error, QStringLiteral("C"));
        gTask.Temperatures.ValueText[i] = QString::fromLatin1(text);
        return i;
    }
    // An unreadable file is reported as a failure but does not stop the test, so callers assert
    // the number of sheets before indexing.
    static QList<XlsxSheet> readBack(const char* file)
    {
        QList<XlsxSheet> sheets;
        QString error;
        EXPECT_TRUE(ReadXlsxWorkbook(gFolders.UserPrint + QString::fromLatin1(file), sheets, &error))
            << error.toStdString();
        return sheets;
    }
};

TEST_F(DataReview, StandardDataFlagsEachDifferenceInSinglePrecisionAndAsShown)
{
    temperature("A", "M", 20, 2, "M:20:2.0[C]");      // 2 and 2.0 are one tolerance
    temperature("B", "M", 20, -5, "M:20:5[C]");       // 5% is no 5
    temperature("C", "M", 20, -5, "m:20:-5[c]");      // the same, written in lower case
    temperature("D", "N", 30, 0, "M:31:1[K]");        // everything differs
    temperature("E", "N", 30, 0, "");                 // no standard data
    temperature("F", "M", 20, 1, "M:x:1[C]");         // the value does not parse
    temperature("G", "M", 0.1, 1, "M:0.1000000001:1[C]");  // equal in single precision
    const ReviewTable t = CompareWithStandardData(Kind::T, gTask.Temperatures);
    // Eleven columns: name, description, four for the task (type, value, tolerance, unit), the
    // same four for the standard data, and the flags in column 10.
    ASSERT_EQ(t.Upper1(), 10);
    ASSERT_EQ(t.Upper2(), 7);  // seven variables and the empty row
    // One mark per differing field: T type, V value, E tolerance, U unit. Row D differs in all
    // four. In F the text does not parse, so type, value and tolerance count as different while
    // the unit C still matches. In G 0.1 and 0.1000000001 are 1e-10 apart, less than the step of
    // about 7e-9 between float numbers there.
    const QStringList flags {"", "E!  ", "", "T!  V!  E!  U!  ", "", "T!  V!  E!  ", ""};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(t(10, r).toString(), flags[r]) << "row " << r;
    // A negative tolerance is a percentage: -5 is shown as the text '5%, while the absolute 5
    // stays a number.
    EXPECT_EQ(Row(t, 1), QStringList({"'B", "", "M", "20", "'5%", "C", "M", "20", "5", "C", "E!  "}));
    EXPECT_EQ(t(3, 1).typeId(), QMetaType::Double);
    EXPECT_EQ(t(8, 1).typeId(), QMetaType::Double);
    EXPECT_EQ(Row(t, 3), QStringList({"'D", "", "N", "30", "", "C", "M", "31", "1", "K", "T!  V!  E!  U!  "}));
    // Without standard data the four columns are empty and no flag is set, although nothing
    // matches.
    EXPECT_EQ(Row(t, 4), QStringList({"'E", "", "N", "30", "", "C", "", "", "", "", ""}));
    EXPECT_EQ(Row(t, 5).mid(6, 4), QStringList({"", "", "", "C"}));
    EXPECT_EQ(Row(t, 7), QStringList(11, QString()));
    EXPECT_FALSE(CompareWithStandardData(Kind::P, gTask.Pressures).IsCreated());
}

TEST_F(DataReview, StandardDataWorkbookHoldsTheListsInOrderWithNamesAsTextAndNumbersAsNumbers)
{
    temperature("T1", "M", 20, 2, "M:20:2[C]");
    gTask.Units.Pressure = QStringLiteral("BAR");
    // A name made of digits, to prove that it is not turned into a number on its way through the
    // file.
    test::AddVariable(gTask.Pressures, QStringLiteral("123"), QStringLiteral("M"), 5, 0.1, QStringLiteral("BAR"));
    test::AddVariable(gTask.Auxiliaries, QStringLiteral("V1"), QStringLiteral("N"), 1, 0, QStringLiteral("1"));
    ASSERT_TRUE(WriteDataReview(nullptr, 4));
    const QList<XlsxSheet> sheets = readBack("EXPORT.xlsx");
    // The workbook shows the sheets in reverse order, as every export does;
    // each title stands in A5 under the heading block.
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[0].name, GetText(243, 0));
    EXPECT_EQ(sheets[1].name, GetText(866, 0));
    EXPECT_EQ(sheets[2].name, GetText(261, 0));
    const XlsxSheet& p = sheets[1];
    // Index 4 is row 5 of the sheet; the column titles are in rows[6] and the data starts at
    // rows[7].
    EXPECT_EQ(p.rows[4][0].toString(), GetText(2327) + QStringLiteral("  (S)"));
    EXPECT_EQ(p.rows[6][0].toString(), GetText(781));
    EXPECT_EQ(p.rows[6][10].toString(), GetText(447));
    EXPECT_EQ(p.rows[7][0].typeId(), QMetaType::QString);  // the name "123" stays a text
    // The tables put an apostrophe before a name; in the file it is gone and the cell type carries
    // the meaning.
    EXPECT_EQ(p.rows[7][0].toString(), QStringLiteral("123"));
    EXPECT_EQ(p.rows[7][3].typeId(), QMetaType::Double);
    EXPECT_EQ(p.rows[7][3].toDouble(), 5.0);
    EXPECT_EQ(p.rows[7][5].toString(), QStringLiteral("BAR"));
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(DataReview, CompositionSheetHasARowPerComponentOfEachMaterialStream)
{
    test::BuildMassBalanceExample();
    test::AddComponent(QStringLiteral("H2"), QStringLiteral("Hydrogen"));
    EXPECT_FALSE(GetCompositionReviewSheet().table.IsCreated());  // one component: no sheet
    test::AddComponent(QStringLiteral("H2O"), QStringLiteral("Water"));
    TaskModel& t = gTask;
    // Stream 3 takes its composition from stream 1, and stream 4 becomes an energy stream, which
    // has none.
    t.Master[3] = 1;
    t.Energy[4] = 1;
    t.EnergyCount = 1;
    t.Components.ConcType(1, 2) = QStringLiteral("M");
    t.Components.ConcMeasured(1, 2) = 0.6;
    t.Components.ConcMaxError(1, 2) = -5;
    t.Components.ConcCalculated(1, 2) = 0.55;
    const ReviewSheet sheet = GetCompositionReviewSheet();
    ASSERT_EQ(sheet.headers.size(), 15);
    ASSERT_EQ(sheet.formats.size(), 15);
    // @ is the text format of Excel; the columns with numbers, 8 to 11, have no format of their
    // own.
    EXPECT_EQ(sheet.formats.mid(7, 6), QStringList({"@", "", "", "", "", "@"}));
    const ReviewTable& table = sheet.table;
    ASSERT_EQ(table.Upper1(), 14);
    const int streams = t.Streams.Count;
    // One separator row per stream, two component rows for each stream but the energy stream, and
    // an empty last row: six streams would make 6 + 2 * 5 + 1 = 17.
    ASSERT_EQ(table.Upper2() + 1, streams + 2 * (streams - 1) + 1);
    for (int r = 0; r <= table.Upper2(); ++r) {
        const QString stream = table(0, r).toString();
        if (stream == "'" + t.Streams.Name[4])
            ADD_FAILURE() << "the energy stream has only its separator row";
        if (stream == "'" + t.Streams.Name[3]) {
            // The stream that refers to another shows the other's name and leaves the type of the
            // concentration unset.
            EXPECT_EQ(table(4, r).toString(), "'" + t.Streams.Name[1]);
            EXPECT_FALSE(table(7, r).isValid());
        }
        if (stream == "'" + t.Streams.Name[1] && table(5, r).toString() == "'H2O") {
            EXPECT_EQ(table(7, r).toString(), "M");
            EXPECT_EQ(table(8, r).toDouble(), 0.6);
            EXPECT_FALSE(table(9, r).isValid());  // before a run no reconciled value
            EXPECT_EQ(table(10, r).toString(), "'5%");
        }
    }
}

TEST_F(DataReview, HydraulicSheetListsThePipesWithPumpColumnsOnlyWherePumpsAre)
{
    test::BuildPipeNetworkExample();
    TaskModel& t = gTask;
    // pipe becomes the first hydraulic stream and pipes the number of them: && lets ++pipes run
    // just for streams with Hydraulic 1.
    int pipe = 0, pipes = 0;
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (t.Hydraulic.value(s) == 1 && ++pipes == 1)
            pipe = s;
    ASSERT_GT(pipe, 0);
    t.PumpCount[pipe] = 0;
    t.PumpCoef(pipe, 2) = 0.5;  // no pump counted, yet a coefficient: the pump columns are written
    const ReviewSheet sheet = GetHydraulicReviewSheet();
    ASSERT_EQ(sheet.headers.size(), 39);
    const ReviewTable& table = sheet.table;
    ASSERT_EQ(table.Upper1(), 38);
    ASSERT_EQ(table.Upper2(), pipes);  // the pipes and the empty last row
    for (int r = 0; r < pipes; ++r) {
        const bool pumped = table(0, r).toString() == "'" + t.Streams.Name[pipe];
        for (int c = 30; c <= 33; ++c)
            EXPECT_FALSE(table(c, r).isValid()) << "before a run, column " << c;
        EXPECT_EQ(table(34, r).isValid(), pumped);
        EXPECT_EQ(table(37, r).toDouble(), pumped ? 0.5 : 0.0);
    }
    // Without hydraulic nodes there is no sheet, even though the streams are still marked as
    // pipes.
    t.Nodes.HydraulicCount = 0;
    EXPECT_FALSE(GetHydraulicReviewSheet().table.IsCreated());
}

// The example with one exchanger between its first two streams and a
// temperature and a pressure for each of its ends.
class ExchangerReview : public DataReview {
protected:
    void SetUp() override
    {
        DataReview::SetUp();
        test::BuildMassBalanceExample();
        TaskModel& t = gTask;
        t.Exchangers.Count = 1;
        t.HeatFunctions.Count = 1;
        // The counts are set first because the arrays are sized from them; the elements with index
        // 1 are written after the resize.
        ResizeModelArrays();
        t.HeatFunctions.Name[1] = QStringLiteral("HF1");
        t.Exchangers.Id[1] = QStringLiteral("E1");
        t.Exchangers.Area[1] = 12.5;
        t.Exchangers.HotStream[1] = 1;
        t.Exchangers.ColdStream[1] = 2;
        // T1 and P1 go to the hot inlet, T2 and P2 to the hot outlet, then the cold inlet and
        // outlet; setEnds relies on this numbering.
        for (int k = 1; k <= 4; ++k) {
            test::AddVariable(t.Temperatures, QStringLiteral("T%1").arg(k), QStringLiteral("N"), 50, 0,
                              QStringLiteral("C"));
            test::AddVariable(t.Pressures, QStringLiteral("P%1").arg(k), QStringLiteral("N"), 2, 0,
                              QStringLiteral("BAR"));
        }
    }
    // Fills all four ends of exchanger 1 alike. Function 0 means no heat function, 1 is HF1;
    // temperature and pressure are assigned in both cases.
    static void setEnds(int function)
    {
        ExchangerList& e = gTask.Exchangers;
        Table2D<int>* ends[] = {&e.HotIn, &e.HotOut, &e.ColdIn, &e.ColdOut};
        for (int k = 0; k < 4; ++k) {
            (*ends[k])(1, kEndFunction) = function;
            (*ends[k])(1, kEndTemperature) = k + 1;
            (*ends[k])(1, kEndPressure) = k + 1;
        }
    }
};

TEST_F(ExchangerReview, BlocksNoTerminalFillsAreLeftOut)
{
    // The ends have temperatures and pressures here, yet without a function these blocks are left
    // out as well, down to 19 columns.
    setEnds(0);
    ReviewSheet sheet = GetExchangerReviewSheet();
    EXPECT_EQ(sheet.headers.size(), 19);
    EXPECT_EQ(sheet.formats.size(), 19);
    ASSERT_EQ(sheet.table.Upper1(), 18);
    ASSERT_EQ(sheet.table.Upper2(), 5);  // the separator, four ends and the last empty row
    // Row 1 is the hot inlet, after the separator in row 0; rows 3 and 4 are the cold ends, so the
    // stream there is the second.
    EXPECT_EQ(Row(sheet.table, 1).mid(0, 8),
              QStringList({"E1", "", GetText(1687), "12.5", sheet.table(4, 1).toString(), "", GetText(1684),
                           "'" + gTask.Streams.Name[1]}));
    EXPECT_EQ(sheet.table(9, 3).toString(), GetText(443));
    EXPECT_EQ(sheet.table(7, 3).toString(), "'" + gTask.Streams.Name[2]);

    setEnds(1);
    sheet = GetExchangerReviewSheet();
    // 22 more than without a function: 2 from column 19, 10 for the temperature from 21 and 10 for
    // the pressure from 31. Row 4 is the cold outlet, which setEnds gave T4 and P4.
    EXPECT_EQ(sheet.headers.size(), 41);  // no wetness at any end
    ASSERT_EQ(sheet.table.Upper1(), 40);
    EXPECT_EQ(sheet.table(19, 1).toString(), "'HF1");
    EXPECT_EQ(sheet.table(21, 4).toString(), "'T4");
    EXPECT_EQ(sheet.table(31, 4).toString(), "'P4");
}

TEST_F(ExchangerReview, ANodeWithoutHeatNodeHasOnlyTheApostropheInItsFunctionColumn)
{
    TaskModel& t = gTask;
    const int node = 1;
    t.HeatNodes.Count = 1;
    ResizeModelArrays();
    t.HeatNodes.Node[1] = node;
    t.HeatNodes.StreamVars(1, 1, kEndFunction) = 1;
    t.HeatNodes.StreamVars(1, 1, kEndTemperature) = 1;
    const ReviewSheet sheet = GetNodeReviewSheet();
    ASSERT_EQ(sheet.headers.size(), 38);  // the T block stays, P and X go
    const ReviewTable& table = sheet.table;
    int heatRows = 0, otherRows = 0;
    for (int r = 0; r <= table.Upper2(); ++r) {
        if (!table(0, r).isValid())
            continue;
        if (table(0, r).toString() == "'" + t.Nodes.Id[node]) {
            ++heatRows;
            continue;
        }
        ++otherRows;
        // The apostrophe is written before an empty function name, so the cell is set, unlike the
        // columns to its right.
        EXPECT_EQ(table(26, r).toString(), "'");
        for (int c = 27; c <= 37; ++c)
            EXPECT_FALSE(table(c, r).isValid()) << c;
    }
    // The node has one row for each stream joined to it.
    EXPECT_EQ(heatRows, t.Nodes.StreamCount[node]);
    EXPECT_GT(otherRows, 0);
}

// One balanced heat node NODE in the task's default units (kg/s, m, kg/m^3,
// J/kg) with kelvin and kilopascal: S1 comes in through a pipe of 0.05 m, S2
// leaves without one; 10 kg/s of water at 300 K and 500 kPa, both ends with
// the water method.
class KineticReview : public DataReview {
protected:
    // Order matters: units before InitTaskUnits, array sizes before the elements, and the ends of
    // the streams before BuildNodeIncidence.
    void SetUp() override
    {
        DataReview::SetUp();
        BuildFixedWords();
        gSolver = gSolverEmpty;
        TaskModel& t = gTask;
        t.Units.Temperature = QStringLiteral("K");
        t.Units.Pressure = QStringLiteral("KPA");
        InitTaskUnits(t);
        ResizeStreamArrays(2);
        ResizeNodeArrays(1);
        ResizeTemperatureArrays(1);
        ResizePressureArrays(1);
        ResizeWetnessArrays(1);
        t.Streams.Count = 2;
        t.Nodes.Count = 1;
        t.Nodes.Id[1] = QStringLiteral("NODE");
        t.Nodes.Balancing[1] = 1;
        t.PeriodFactor = 1;
        for (int i = 1; i <= 2; ++i) {
            t.Streams.Name[i] = QStringLiteral("S%1").arg(i);
            t.Streams.Type[i] = QStringLiteral("M");
            t.Streams.MeasuredValue[i] = t.Streams.CalculatedValue[i] = 10;
            t.Streams.MaxError[i] = 0.2;
            t.Master[i] = i;
        }
        // 0 is the outside: S1 runs from there into node 1 and S2 from node 1 out.
        t.FromNode[1] = 0;
        t.ToNode[1] = 1;
        t.FromNode[2] = 1;
        t.ToNode[2] = 0;
        // Just S1 gets a diameter, which is what separates the two rows in the test.
        t.Diameter[1].Value = 0.05;
        t.Temperatures.Count = t.Pressures.Count = 1;
        t.Temperatures.Name[1] = QStringLiteral("T1");
        t.Temperatures.Type[1] = t.Pressures.Type[1] = QStringLiteral("M");
        t.Temperatures.MeasuredValue[1] = t.Temperatures.CalculatedValue[1] = 300;
        t.Pressures.Name[1] = QStringLiteral("P1");
        t.Pressures.MeasuredValue[1] = t.Pressures.CalculatedValue[1] = 500;
        // Derives the streams of each node from FromNode and ToNode; the loop below depends on it
        // for Nodes.StreamCount.
        BuildNodeIncidence();
        ResizeHeatNodeArrays(1);
        t.HeatNodes.Count = 1;
        t.HeatNodes.Node[1] = 1;
        ResizeHeatNodeStreamTable(1, 2);
        for (int k = 1; k <= t.Nodes.StreamCount[1]; ++k) {
            t.HeatNodes.StreamVars(1, k, kEndFunction) = -3;
            t.HeatNodes.StreamVars(1, k, kEndTemperature) = 1;
            t.HeatNodes.StreamVars(1, k, kEndPressure) = 1;
        }
        // Kinetic energy is shown for a solved task with KineticEnergyBalance on; the test turns
        // these two off one at a time.
        t.Solved = 1;
        gSolver.HeatBalance = 1;
        gSolver.KineticEnergyBalance = 1;
    }
    void TearDown() override { gSolver = gSolverEmpty; }
    // The sheet's row of a stream.
    static int rowOf(const ReviewTable& table, const QString& stream)
    {
        // Column 7 holds the stream name with its leading apostrophe; the result is -1 when no row
        // has it.
        for (int r = 0; r <= table.Upper2(); ++r)
            if (table(7, r).toString() == "'" + stream)
                return r;
        return -1;
    }
};

TEST_F(KineticReview, APipeStreamShowsItsDensityAndKineticEnergy)
{
    ReviewSheet sheet = GetNodeReviewSheet();
    ASSERT_GE(sheet.headers.size(), 26);
    EXPECT_EQ(sheet.headers[24], QStringLiteral("S-") + GetText(1709));
    EXPECT_EQ(sheet.headers[25], QStringLiteral("S-") + GetText(1714));
    EXPECT_TRUE(sheet.formats[24].isEmpty() && sheet.formats[25].isEmpty()) << "numbers, not texts";
    const int in = rowOf(sheet.table, QStringLiteral("S1"));
    const int out = rowOf(sheet.table, QStringLiteral("S2"));
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    // Water at 300 K and 5 bar: about 996.5 kg/m^3; v = 4 m / (rho pi D^2)
    // and the specific kinetic energy v^2 / 2 in J/kg.
    ASSERT_EQ(sheet.table(24, in).typeId(), QMetaType::Double);
    const double density = sheet.table(24, in).toDouble();
    EXPECT_NEAR(density, 996.5, 0.5);
    // 4 * 10 / (996.5 * pi * 0.0025) = 5.11 m/s, and v squared over 2 is then about 13.06 J/kg.
    const double v = 4.0 * 10.0 / (density * 3.14159265358979 * 0.05 * 0.05);
    EXPECT_NEAR(v, 5.111, 0.002);
    // Uses the density read from the sheet, so the two cells are checked against each other and
    // the bound can be tight.
    EXPECT_NEAR(sheet.table(25, in).toDouble(), v * v / 2.0, 1e-9);
    // No pipe, no kinetic energy.
    EXPECT_FALSE(sheet.table(24, out).isValid());
    EXPECT_FALSE(sheet.table(25, out).isValid());

    // Without the kinetic-energy balance, or before a run, both stay empty.
    gSolver.KineticEnergyBalance = 0;
    sheet = GetNodeReviewSheet();
    EXPECT_FALSE(sheet.table(24, rowOf(sheet.table, QStringLiteral("S1"))).isValid());
    // Back on before Solved is cleared, so that the missing run alone explains the empty cell.
    gSolver.KineticEnergyBalance = 1;
    gTask.Solved = 0;
    sheet = GetNodeReviewSheet();
    EXPECT_FALSE(sheet.table(25, rowOf(sheet.table, QStringLiteral("S1"))).isValid());
}

class TaskComparison : public DataReview {
protected:
    void SetUp() override
    {
        DataReview::SetUp();
        folder = test::freshFolder(QStringLiteral("review_tasks"));
        // The second task: the example with its first stream in lower case and
        // its last one renamed.
        test::BuildMassBalanceExample();
        // These changes go into OTHER.BDT; the example is then built anew, so the open task has
        // the original names.
        gTask.Streams.Name[1] = gTask.Streams.Name[1].toLower();
        gTask.Streams.Name[gTask.Streams.Count] = QStringLiteral("ZNEW");
        ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("OTHER.BDT")));
        test::BuildMassBalanceExample();
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("FIRST");
        gTaskFile.Extension = QStringLiteral(".BDT");
    }
    void answer(const QString& name)
    {
        // Plays the user in the file dialog: when frmLoad opens, the handler fills gTaskFile with
        // the choice. An empty name acts as a cancelled dialog, with DialogResult false.
        recorder().onModal("frmLoad", [this, name] {
            gTaskFile.Folder = folder;
            gTaskFile.Name = name;
            gTaskFile.Extension = QStringLiteral(".BDT");
            gTaskFile.DialogResult = !name.isEmpty();
        });
    }
    QString folder;
};

TEST_F(TaskComparison, StreamsOfBothTasksSideBySideAndTheOpenTaskUntouched)
{
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    // The handler set by answer overwrites gTaskFile with OTHER, so the command itself has to
    // restore name and folder.
    const TaskFileSpec file = gTaskFile;
    answer(QStringLiteral("OTHER"));
    ASSERT_TRUE(WriteDataReview(nullptr, 3));
    EXPECT_TRUE(gTask == task);
    EXPECT_TRUE(gLayout == layout);
    EXPECT_EQ(gTaskFile.Name, file.Name);
    EXPECT_EQ(gTaskFile.Folder, file.Folder);

    const QList<XlsxSheet> sheets = readBack("EXPORT.xlsx");
    ASSERT_EQ(sheets.size(), 1);  // only the streams: no other list and no registered target
    const XlsxSheet& s = sheets[0];
    EXPECT_EQ(s.name, GetText(746, 0).remove('&'));
    EXPECT_EQ(s.rows[4][0].toString(),
              GetText(12) + QStringLiteral("2: OTHER  -  ") + GetText(1749).toUpper());
    EXPECT_EQ(s.rows[6][2].toString(), GetText(781) + QStringLiteral("2"));
    QStringList firstNames;
    for (int i = 1; i <= task.Streams.Count; ++i)
        firstNames.append(task.Streams.Name[i]);
    firstNames.sort(Qt::CaseInsensitive);
    const QString last = task.Streams.Name[task.Streams.Count];
    // Seven rows above the data, one row per stream of the first task and one for ZNEW, which only
    // the second has.
    ASSERT_EQ(s.rows.size(), 7 + task.Streams.Count + 1);
    for (int r = 0; r < firstNames.size(); ++r) {
        const QVariantList& row = s.rows[7 + r];
        EXPECT_EQ(row[0].toString(), firstNames[r]);
        // The renamed stream has no partner; the rest match whatever their case, and stream 1 is
        // the one written in lower case.
        if (firstNames[r] == last)
            EXPECT_EQ(row[2].toString(), QStringLiteral("---"));
        else
            EXPECT_EQ(row[2].toString().toUpper(), firstNames[r].toUpper());
    }
    // ZNEW sorts behind the names of the example, which puts it in the last row.
    const QVariantList& added = s.rows.last();
    EXPECT_EQ(added[0].toString(), QStringLiteral("---"));
    EXPECT_EQ(added[2].toString(), QStringLiteral("ZNEW"));
}

TEST_F(TaskComparison, NoSecondTaskGivesTheInformationBoxAndNoWorkbook)
{
    // An empty name is the cancelled dialog, MISSING a file that was never written; both end in
    // the same message.
    for (const QString& name : {QString(), QStringLiteral("MISSING")}) {
        recorder().clear();
        answer(name);
        EXPECT_FALSE(WriteDataReview(nullptr, 3));
        ASSERT_EQ(recorder().shown.size(), 1u);
        EXPECT_EQ(recorder().shown[0].title, GetText(12) + QStringLiteral(": FIRST"));
        EXPECT_EQ(recorder().shown[0].text, GetText(12) + QStringLiteral("2: ") + name + QStringLiteral("\n\n") +
                                                GetText(1749) + QStringLiteral(": ") + GetText(2074));
        EXPECT_FALSE(QFile::exists(gFolders.UserPrint + QStringLiteral("EXPORT.xlsx")));
    }
}

TEST_F(DataReview, ExportVariablesWorkbookHasBothArrangements)
{
    gTask.Target = QStringLiteral("PLANTDB");
    ASSERT_TRUE(WriteDataReview(nullptr, 1));
    const QList<XlsxSheet> sheets = readBack("PRINT.xlsx");
    ASSERT_EQ(sheets.size(), 2);
    // In reverse order, the titles in A5.
    EXPECT_EQ(sheets[1].name, GetText(1666, 0).toUpper());
    EXPECT_EQ(sheets[0].name, GetText(1667, 0).toUpper());
    // Because of the reversal the import arrangement, text 1666, is sheets[1] and the listing for
    // the target is sheets[0].
    EXPECT_EQ(sheets[1].rows[4][0].toString(), GetText(1337) + QStringLiteral(": ") + GetText(1666));
    EXPECT_EQ(sheets[0].rows[4][0].toString(), GetText(1622) + QStringLiteral(" PLANTDB"));
    EXPECT_EQ(sheets[1].rows[6][0].toString(), GetText(952));
    EXPECT_EQ(sheets[0].rows[6][0].toString(), GetText(1634));
}

// The small solved task whose target TRG is registered: the export lists of
// the data review hold the values the export would write.
class ExportReview : public ExportLists {
protected:
    // The base class builds the solved task before the target is registered, and gPrintJob is
    // reset so that settings of an earlier job do not carry over.
    void SetUp() override
    {
        ExportLists::SetUp();
        gFolders.UserPrint = test::freshFolder(QStringLiteral("review_export_print"));
        gPrintJob = ExcelPrintJob {};
        RegisterTrg();
    }
    void TearDown() override
    {
        gPrintJob = ExcelPrintJob {};
        gTaskFile = TaskFileSpec {};
        ExportLists::TearDown();
    }
    static QList<XlsxSheet> readBack(const char* file)
    {
        QList<XlsxSheet> sheets;
        QString error;
        EXPECT_TRUE(ReadXlsxWorkbook(gFolders.UserPrint + QString::fromLatin1(file), sheets, &error))
            << error.toStdString();
        return sheets;
    }
    // The rows below the title row, as texts.
    static QList<QStringList> dataRows(const XlsxSheet& sheet, int columns)
    {
        QList<QStringList> out;
        // Index 7 is the first row below the column titles. value(c) gives an empty cell past the
        // end of a short row, so each row gets the full number of columns.
        for (qsizetype r = 7; r < sheet.rows.size(); ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row.append(sheet.rows[r].value(c).toString());
            out.append(row);
        }
        return out;
    }
};

TEST_F(ExportReview, ExportVariablesWorkbookListsTheValuesOfTheTarget)
{
    // Fetched before the workbook is written. The sheets are compared with the export's own lists,
    // and one row is spelled out so that an error common to both would show.
    const QList<QStringList> listing = GetExportValues(5, ExportValuesMode::Listing).Rows;
    const QList<QStringList> imports = GetExportValues(5, ExportValuesMode::Import).Rows;
    ASSERT_GE(listing.size(), 3);
    ASSERT_FALSE(imports.isEmpty());
    ASSERT_TRUE(WriteDataReview(nullptr, 1));
    const QList<XlsxSheet> sheets = readBack("PRINT.xlsx");
    ASSERT_EQ(sheets.size(), 2);
    // The listing (shown first) in the export's order, tag first.
    EXPECT_EQ(dataRows(sheets[0], 5), listing);
    EXPECT_EQ(dataRows(sheets[0], 5).value(0),
              (QStringList {"P_F:S1.M", "[S<S1>] - Stream S1", "T/H", GetText(1628), "FI1"}));
    // The import arrangement: only values with an import tag, that tag first.
    EXPECT_EQ(dataRows(sheets[1], 5), imports);
    EXPECT_EQ(dataRows(sheets[1], 5).value(0).value(0), QStringLiteral("FI1"));
    EXPECT_EQ(sheets[1].rows[7][0].typeId(), QMetaType::QString);
    EXPECT_EQ(gTask.Target, QStringLiteral("TRG"));
}

TEST_F(ExportReview, TaskComparisonPairsTheExportListsOfBothTasks)
{
    // The second task: the same with the export tag of T1 renamed.
    const QString folder = test::freshFolder(QStringLiteral("review_export_tasks"));
    // Goes into the second file only; MakeSolvedExportTask then rebuilds the open task with the
    // old tag.
    gTask.Temperatures.ExportTag[1] = QStringLiteral("TT9[K]");
    ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("OTHER.BDT")));
    test::MakeSolvedExportTask();
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("FIRST");
    gTaskFile.Extension = QStringLiteral(".BDT");
    const TaskModel task = gTask;
    // Kept with duplicates, because the last loop compares how often each tag occurs.
    QStringList firstTags;
    for (const QStringList& row : GetExportValues(5, ExportValuesMode::Listing).Rows)
        firstTags.append(row.value(0));
    ASSERT_GE(firstTags.size(), 3);
    recorder().onModal("frmLoad", [folder] {
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("OTHER");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gTaskFile.DialogResult = true;
    });
    ASSERT_TRUE(WriteDataReview(nullptr, 3));
    EXPECT_TRUE(gTask == task) << "the open task is as it was";

    const QList<XlsxSheet> sheets = readBack("EXPORT.xlsx");
    const QString name = GetText(1643, 0).remove('&');
    const XlsxSheet* exports = nullptr;
    for (const XlsxSheet& s : sheets)
        if (s.name == name)
            exports = &s;
    ASSERT_NE(exports, nullptr) << "both targets are registered";
    EXPECT_EQ(exports->rows[6][1].toString(), GetText(205));
    const QList<QStringList> rows = dataRows(*exports, 4);
    // The values of T1 go out under its own tag: on the first side only under
    // TT1, on the second only under TT9; every other tag of the first task
    // stands on both sides. (The second task is read without its results, so
    // its list may hold more entries, such as the errors of values the first
    // run left undetermined.)
    int onlyFirst = 0, renamed = 0;
    // Columns 0 and 1 are tag and unit of the first task, 2 and 3 those of the second; --- marks a
    // missing partner.
    for (const QStringList& row : rows) {
        SCOPED_TRACE(row.join('|').toStdString());
        if (row[2] == QStringLiteral("---")) {
            ++onlyFirst;
            EXPECT_TRUE(row[0].contains(QStringLiteral("TT1")));
        } else if (row[0] == QStringLiteral("---")) {
            // Extra tags of the second task are allowed, so just the TT9 ones are counted.
            renamed += row[2].contains(QStringLiteral("TT9")) ? 1 : 0;
        } else {
            EXPECT_EQ(row[0], row[2]);
            EXPECT_EQ(row[1], row[3]) << "the same unit on both sides";
        }
    }
    EXPECT_GE(onlyFirst, 1);
    // Each value lost under TT1 has to come back under TT9, so the counts agree.
    EXPECT_EQ(renamed, onlyFirst);
    for (const QString& tag : firstTags) {
        int found = 0;
        for (const QStringList& row : rows)
            found += row[0] == tag ? 1 : 0;
        // Equal counts prove that no tag of the first task is dropped, doubled or merged with
        // another row.
        EXPECT_EQ(found, firstTags.count(tag)) << tag.toStdString();
    }
}

}  // namespace

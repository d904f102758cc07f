// Simulation cases: their files, their row runs and their workbook, on the
// mass-balance example.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/run_flags.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/file_utils.h"
#include "core/xlsx/xlsx_reader.h"
#include "properties/errors/run_error_texts.h"
#include "scenarios/simulation/simulation_cases.h"
#include "solver/run_base.h"
#include "solver/tool_runs.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace voran {
namespace {

// Streams of the example: FEED 101.2 +-2, TOA 59.4 +-1.5, TOB unmeasured,
// FROMA 60.7 +-1.5, FROMB unmeasured, PRODUCT 99.6 +-2 (t/h).
enum Stream { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

// Reference lists as a case file stores them, separated by commas. kInputs also serves as the line
// of inputs at the head of the data files.
const QString kInputs = QStringLiteral("S<FEED>,S<TOA>");
const QString kOutputs = QStringLiteral("S<PRODUCT>,S<TOB>,QMIN<QMIN>");

// Gives each test a fresh folder with the MASSBAL example loaded into gTask. The case files
// written there differ only in the digit after "@S", and that digit is how the code under test
// finds them again: ListSimulationCases and ReadSimulationCaseData take it as text, the runs as a
// number.
class SimulationCasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshFolder(QStringLiteral("simulation"));
        ASSERT_TRUE(test::loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        SetToolRunFlags(ToolRunFlags {});
        // Tests count the messages shown, so those from loading the example must not be among
        // them.
        test::recorder().clear();
    }
    // The runners installed by the tests capture locals by reference, so none may outlive its
    // test. TearDown also runs when an ASSERT ends the test early.
    void TearDown() override { SetToolRunner({}); }

    QString file(const QString& name) const { return folder_ + QStringLiteral("MASSBAL") + name; }
    void defineCase(int n, const QString& inputs, const QString& outputs) const
    {
        const QString path = file(QStringLiteral("@S%1.CFG").arg(n));
        WriteIniValue(path, QStringLiteral("SIMUL"), QStringLiteral("INPUT"), inputs);
        WriteIniValue(path, QStringLiteral("SIMUL"), QStringLiteral("OUTPUT"), outputs);
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper must stay void. A failure
    // here is recorded but does not end the calling test.
    void writeData(int n, const QStringList& lines) const
    {
        ASSERT_TRUE(WriteLinesToFile(file(QStringLiteral("@S%1.DAT").arg(n)), lines));
    }

    QString folder_;
};

TEST_F(SimulationCasesTest, OnlyCasesOneToNineAreListed)
{
    // "10" and "A" give file names that the wildcard "*" matches too, so the listing itself has to
    // drop them.
    for (const QString& n : {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("A")})
        WriteIniValue(file(QStringLiteral("@S") + n + QStringLiteral(".CFG")), QStringLiteral("SIMUL"),
                      QStringLiteral("DESC"), QStringLiteral("case ") + n);
    const StringTable list = ListSimulationCases(QStringLiteral("*"));
    // Upper1 is the highest row index, not a count: 1 means the two rows 0 and 1.
    ASSERT_EQ(list.Upper1(), 1);
    EXPECT_EQ(list.At(0, CaseNumberColumn), QStringLiteral("1"));
    EXPECT_EQ(list.At(1, CaseNumberColumn), QStringLiteral("3"));
    EXPECT_EQ(list.At(1, CaseDescColumn), QStringLiteral("case 3"));
}

TEST_F(SimulationCasesTest, AnOlderThreeLineDefinitionIsConvertedWithItsLists)
{
    // The older form has no section: the description, the inputs and the outputs stand on one line
    // each, with every reference in square brackets.
    ASSERT_TRUE(WriteLinesToFile(file(QStringLiteral("@S2.CFG")),
                                 {QStringLiteral("Old case"), QStringLiteral("[S<FEED>],[S<TOA>]"),
                                  QStringLiteral("[S<PRODUCT>]")}));
    // A current definition with empty lists is never taken for an older one.
    defineCase(4, QString(), QString());
    const StringTable list = ListSimulationCases(QStringLiteral("?"));
    ASSERT_EQ(list.Upper1(), 1);
    EXPECT_EQ(TableRow(list, 0),
              (QStringList {QStringLiteral("2"), QStringLiteral("Old case"), kInputs, QStringLiteral("S<PRODUCT>")}));
    EXPECT_EQ(list.At(1, CaseInputColumn), QString());
    // Listing also rewrites the old file on disk. Reading it back as an INI document proves this,
    // because the three plain lines had no SIMUL section to find.
    IniDocument doc;
    ASSERT_TRUE(doc.load(file(QStringLiteral("@S2.CFG"))));
    EXPECT_EQ(doc.value(QStringLiteral("SIMUL"), QStringLiteral("INPUT")), kInputs);
}

TEST_F(SimulationCasesTest, DataRowsAreTheLinesThatBeginAndEndWithANumber)
{
    // "4,,6" stays a row with an empty middle cell, while "a,5,6" is dropped for its first cell
    // although it ends with a number.
    const StringTable data = ParseSimulationCaseData({kInputs, QString(), QStringLiteral("1,2,3"),
                                                      QStringLiteral("4,,6"), QStringLiteral("a,5,6")});
    ASSERT_EQ(data.Upper1(), 1);
    EXPECT_EQ(TableRow(data, 0), (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(TableRow(data, 1), (QStringList {QStringLiteral("4"), QString(), QStringLiteral("6")}));
    EXPECT_TRUE(IsEmptyTable(ParseSimulationCaseData({kInputs})));
}

// The line of inputs that a damage joined with the first data row, or made
// into something else, is found; a file of data rows only has none.
TEST_F(SimulationCasesTest, ADamagedLineOfInputsIsFound)
{
    const struct {
        QStringList lines;
        // Number of the damaged line counted from 1, or 0 when there is none. Blank lines are
        // passed over but still counted, so a bad line after one blank line gives 2.
        int bad;
    } cases[] = {
        {{kInputs, QStringLiteral("1,2,3")}, 0},
        {{QString(), QStringLiteral("  ") + kInputs, QStringLiteral("1,2,3")}, 0},
        {{QStringLiteral("1,2,3"), QStringLiteral("4,5,6")}, 0},
        {{kInputs + QStringLiteral("1,2,3")}, 1},
        {{QString(), QStringLiteral("S<FEED>,S<TO\x01A,S<C>"), QStringLiteral("1,2,3")}, 2},
        {{QStringLiteral("S<FEED>,,S<C>"), QStringLiteral("1,2,3")}, 1},
        {{QStringLiteral("xx"), QStringLiteral("1,2,3")}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindDamagedSimulationHeader(c.lines), c.bad) << c.lines.join('|').toStdString();
}

TEST_F(SimulationCasesTest, EachRowEqualsASingleSolveWithItsOwnInputs)
{
    // The second row leaves TOA empty: it keeps its base value, not row 1's.
    const QList<QList<double>> rows {{100, 58, 60}, {104, -1, 61}, {97, 61, 62}};
    defineCase(1, kInputs + QStringLiteral(",S<FROMA>"), kOutputs);
    writeData(1, {kInputs, QStringLiteral("100,58,60"), QStringLiteral("104,,61"), QStringLiteral("97,61,62")});
    // Copy of the task before the run. It shows that the run leaves gTask as it found it, and it
    // is the starting point for each single solve below.
    const TaskModel base = gTask;
    const ToolRunFlags flags = CurrentToolRunFlags();
    SimulationResults results;
    ASSERT_TRUE(RunSimulationRows(ProgramTaskRecords(), ListSimulationCases(QStringLiteral("1")),
                                  ReadSimulationCaseData(QStringLiteral("1")), 1, nullptr, nullptr, results));
    EXPECT_EQ(gTask, base);
    EXPECT_EQ(CurrentToolRunFlags(), flags);
    ASSERT_EQ(results.cells.Upper1(), 2);

    for (int i = 0; i < rows.size(); ++i) {
        // Without this reset, the second solve would still hold TOA = 58 from the first row
        // instead of the measured 59.4.
        gTask = base;
        for (const auto& [stream, value] : {std::pair {FEED, rows[i][0]}, {TOA, rows[i][1]}, {FROMA, rows[i][2]}})
            if (value > 0)
                SetMeasuredValue(Kind::S, stream, 0, value);
        // Solves gTask directly, without the case code, which gives an independent reference for
        // row i.
        ASSERT_EQ(RunBase(), 0);
        ASSERT_TRUE(RunSolved());
        EXPECT_EQ(results.cells(i, 0).toInt(), i + 1);
        EXPECT_DOUBLE_EQ(results.cells(i, 1).toDouble(), GetReconciledValue(Kind::S, PRODUCT)) << i;
        EXPECT_DOUBLE_EQ(results.cells(i, 2).toDouble(), GetReconciledValue(Kind::S, TOB)) << i;
        // Column 3 is QMIN asked for as an output of the case, column 4 the QMIN that each run
        // adds after the outputs. Both must be the same number.
        EXPECT_DOUBLE_EQ(results.cells(i, 3).toDouble(), results.cells(i, 4).toDouble()) << i;
    }
}

TEST_F(SimulationCasesTest, AFailedRowShowsItsErrorAndLaterRowsStillRun)
{
    defineCase(1, kInputs, kOutputs);
    // There is no line of inputs here, so the cells go to the references of INPUT by position: 100
    // to FEED, 58 to TOA.
    writeData(1, {QStringLiteral("100,58"), QStringLiteral("104,57"), QStringLiteral("97,61")});
    QList<double> feeds;
    // Replaces the solver: it notes the FEED it was given, hands it back as PRODUCT and fails the
    // second call with error 334.
    SetToolRunner([&feeds](StatusPanels*) {
        feeds << GetMeasuredValue(Kind::S, FEED);
        SetReconciledValue(Kind::S, PRODUCT, 0, feeds.last());
        return feeds.size() == 2 ? ToolRunResult {334, false, 7, 3} : ToolRunResult {0, true, 0.5, 0};
    });
    SimulationResults results;
    ASSERT_TRUE(RunSimulationRows(ProgramTaskRecords(), ListSimulationCases(QStringLiteral("1")),
                                  ReadSimulationCaseData(QStringLiteral("1")), 1, nullptr, nullptr, results));
    // 97 in the list proves that the third row was run after the failure, and that the rows run in
    // file order.
    EXPECT_EQ(feeds, (QList<double> {100, 104, 97}));
    const StringTable texts = SimulationResultTexts(results);
    // Row number, PRODUCT as the run left it, QMIN of the run, no status.
    EXPECT_EQ(texts.At(0, 0), QStringLiteral("1"));
    EXPECT_EQ(texts.At(0, 1), QStringLiteral("100"));
    EXPECT_EQ(texts.At(0, 4), QStringLiteral("0.5"));
    EXPECT_EQ(texts.At(0, 5), QString());
    // The failed run had already set PRODUCT to 104 and returned a QMIN of 7. Neither may appear:
    // a failed row shows just its number and the error text.
    EXPECT_EQ(TableRow(texts, 1), (QStringList {QStringLiteral("2"), QString(), QString(), QString(), QString(),
                                                GetRunErrorText(334)}));
    EXPECT_EQ(texts.At(2, 1), QStringLiteral("97"));
}

TEST_F(SimulationCasesTest, AnErrorInsideTheRowsPutsEverythingBack)
{
    defineCase(1, kInputs, kOutputs);
    writeData(1, {QStringLiteral("100,58"), QStringLiteral("104,57")});
    const TaskModel base = gTask;
    // A mark on the solution kept from before, so that its return after the error can be seen.
    gTaskSolved.Title = QStringLiteral("earlier solution");
    // An exception, unlike an error code in the result, ends the whole run with false instead of
    // marking one row as failed.
    SetToolRunner([](StatusPanels*) -> ToolRunResult { throw std::runtime_error("injected"); });
    SimulationResults results;
    EXPECT_FALSE(RunSimulationRows(ProgramTaskRecords(), ListSimulationCases(QStringLiteral("1")),
                                   ReadSimulationCaseData(QStringLiteral("1")), 1, nullptr, nullptr, results));
    EXPECT_EQ(gTask, base);
    EXPECT_EQ(gTaskSolved.Title, QStringLiteral("earlier solution"));
    EXPECT_EQ(CurrentToolRunFlags(), ToolRunFlags {});
    // The log entry carries the name TaskSimulations even though RunSimulationRows is called
    // directly here.
    EXPECT_TRUE(QString::fromUtf8(test::readFile(gRunFiles.RunLog)).contains(QStringLiteral("TaskSimulations")));
}

TEST_F(SimulationCasesTest, AnUnknownReferenceStopsEverythingBeforeTheFirstSolve)
{
    // Two of the three outputs are unknown, so the test can tell that the message names all of
    // them and not just the first.
    defineCase(1, kInputs, QStringLiteral("S<PRODUCT>,S<NOPE>,T<HOT>"));
    writeData(1, {QStringLiteral("100,58")});
    int runs = 0;
    SetToolRunner([&runs](StatusPanels*) {
        ++runs;
        return ToolRunResult {};
    });
    EXPECT_TRUE(TaskSimulations(ProgramTaskRecords(), 1, nullptr, nullptr).isEmpty());
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("[S<NOPE>], [T<HOT>]")));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("@S1.xlsx"))));
}

TEST_F(SimulationCasesTest, TheWorkbookHoldsHeadingsWithUnitsAndNumbers)
{
    defineCase(1, kInputs, kOutputs);
    writeData(1, {QStringLiteral("100,58"), QStringLiteral("97,61")});
    const QString path = TaskSimulations(ProgramTaskRecords(), 1, nullptr, nullptr);
    ASSERT_EQ(path, file(QStringLiteral("@S1.xlsx")));
    QList<XlsxSheet> book;
    ASSERT_TRUE(ReadXlsxWorkbook(path, book));
    ASSERT_EQ(book.size(), 1);
    const QList<QVariantList>& rows = book[0].rows;
    // Row 0 is the title, row 2 the headings, rows 3 and 4 the two data rows.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].value(0).toString(), GetText(2249) + QStringLiteral(" #1 [<") + GetText(2344) + QStringLiteral(">]"));
    // Inputs come first and outputs follow in the order of the case: after the row number in
    // column 0, FEED and TOA take 1 and 2, PRODUCT, TOB and QMIN take 3 to 5.
    EXPECT_EQ(rows[2].value(1).toString(), QStringLiteral("S<FEED> [T/H]"));
    EXPECT_EQ(rows[2].value(4).toString(), QStringLiteral("S<TOB> [T/H]"));
    EXPECT_EQ(rows[2].value(5).toString(), QStringLiteral("QMIN<QMIN>"));
    EXPECT_EQ(rows[4].value(1).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rows[4].value(1).toDouble(), 97);
    EXPECT_EQ(rows[4].value(3).typeId(), QMetaType::Double);
}

}  // namespace
}  // namespace voran

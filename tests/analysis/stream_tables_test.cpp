/*
 * Checks the text lines of the stream tables: material flows, stocks and their changes, property
 * notes and energy streams, together with two questions about multi-component layouts. A test
 * fills the global task through the fixture's helpers, flowTable sorts the streams and collects
 * what the writer produces, and the result is compared line by line. Expected rows mostly come
 * from FormatVariableRow, so those tests pin down selection, order, units and descriptions rather
 * than digits. The conversion factors and gStreamProperties are globals too and have to be set
 * before the writer runs.
 */
#include "analysis/listing/stream_tables.h"
#include "listing_fixture.h"
#include "solver/listing/listing_blocks.h"
#include "solver/results/stream_properties.h"

namespace voran {
namespace {

class StreamTablesTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        // The writers look their words up by number, so these texts must be set before a heading
        // can be compared. Titles come out letter-spaced, some in capitals: "Streams" turns into
        // "S T R E A M S", while "End" becomes "E n d".
        setTexts({{1575, "Streams"}, {1870, "Name"}, {1074, test::kStatusHeading}, {2110, "normal"},
                  {86, "Changes"}, {87, "Start"}, {89, "End"}, {71, "Energy"}, {84, "Properties"},
                  {132, "Stream"}, {85, "Note"}, {1784, "Molar mass"}, {1771, "Density"}});
        useMassUnits();
        gTask.Units.Volume = QStringLiteral("M3");
        a_ = addNode(QStringLiteral("A"));
        // A density left behind by another test would add a properties block to the listing, hence
        // the clearing here and again in TearDown.
        gStreamProperties.clear();
    }
    void TearDown() override
    {
        gStreamProperties.clear();
        ListingTest::TearDown();
    }
    // Takes the name before the status, the reverse of FormatVariableRow; m, r and e are the
    // measured value, the reconciled value and the result error.
    static QString row(const QString& name, const QString& status, double m, double r, double e)
    {
        return FormatVariableRow(Kind::S, status, name, m, r, e);
    }
    QStringList flowTable(bool single = true)
    {
        // The rows follow the sorted order, so sorting has to come after the last stream is added
        // and before the writer runs. With single false the table gets a component column as well.
        SortStreamsByName();
        return linesOf([single](ListingFile& f) { WriteStreamFlowTable(f, single); });
    }
    int a_ = 0;
};

const QString kHeading = QStringLiteral(" Name             ") + QLatin1String(test::kStatusHeading);
const QString kUnderline = QStringLiteral(" ") + QString(kHeading.size() - 1, QLatin1Char('-'));

TEST_F(StreamTablesTest, MaterialStreamsInNameOrderWithUnitAndDescription)
{
    // ZULU is added first, yet its row is expected second: the table goes by name, not by the
    // order of adding.
    const int z = addStream(QStringLiteral("ZULU"), QStringLiteral("MC"), 2, 2.1, 0.1, 0, a_);
    gTask.Streams.Description[z] = QStringLiteral("last");
    addStream(QStringLiteral("ALPHA"), QStringLiteral("NO"), 1, 1.5, 0.2, a_, 0);
    const QStringList expected {
        QString(),
        QStringLiteral(" S T R E A M S"),
        QString(),
        kHeading,
        kUnderline,
        row(QStringLiteral("ALPHA"), QStringLiteral("NO"), 1, 1.5, 0.2) + QStringLiteral("  KG/S  "),
        row(QStringLiteral("ZULU"), QStringLiteral("MC"), 2, 2.1, 0.1) + QStringLiteral("  KG/S  last"),
        QString(),
        QString(),
    };
    EXPECT_EQ(flowTable(), expected);
    EXPECT_EQ(kHeading.size(), row(QStringLiteral("X"), QStringLiteral("MC"), 1, 1, 1).size())
        << "rows end under the heading";
}

TEST_F(StreamTablesTest, RowsOfConcentrationsLineUpUnderTheLongestNames)
{
    // A task of components whose streams each carry one: the table's rows
    // name the stream's component, the columns as wide as the longest
    // stream and component names.
    setTexts({{126, "Component"}, {2153, "by component"}});
    setComponents({QStringLiteral("H2O"), QStringLiteral("ETHANOL_LONG")});
    const int s1 = addStream(QStringLiteral("S1"), QStringLiteral("MC"), 2, 2.1, 0.1, 0, a_);
    gTask.Streams.Description[s1] = QStringLiteral("feed");
    const int s2 = addStream(QStringLiteral("A_VERY_LONG_NAME"), QStringLiteral("NO"), 1, 1.5, 0.2, a_, 0);
    setConcentration(s1, 1, QStringLiteral("F"), 1, 1, 0);
    setConcentration(s2, 2, QStringLiteral("F"), 1, 1, 0);
    const QStringList lines = flowTable(false);
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral(" S T R E A M S  (by component)"));
    // The 16 characters of A_VERY_LONG_NAME and a blank make the stream column 17 wide; the 12 of
    // ETHANOL_LONG and two blanks make the component column 14.
    EXPECT_EQ(lines[3], QStringLiteral(" Stream           Component     Status     Measured     Reconciled   Result error"));
    // Each value ends under the end of its heading.
    EXPECT_EQ(lines[5], QStringLiteral(" A_VERY_LONG_NAME ETHANOL_LONG  NO            1.000          1.500          0.200"
                                       "  KG/S  "));
    EXPECT_EQ(lines[6], QStringLiteral(" S1               H2O           MC            2.000          2.100          0.100"
                                       "  KG/S  feed"));
}

TEST_F(StreamTablesTest, AStreamMeasuredInVolumeGetsASecondLineInTheBalanceBasis)
{
    const int s = addStream(QStringLiteral("VOL"), QStringLiteral("MC"), 5, 5.5, 0.5, a_, 0);
    // Basis 3 puts the stream's own line in volume units, composed with Units.Volume and the text
    // "normal" to M3/S(normal), while the second line is in KG/S.
    gTask.FlowBasis[s] = 3;
    // The generated auxiliary holds the stream's values in the balance basis.
    gTask.GeneratedEquationCount = 1;
    ResizeVariableList(gTask.Auxiliaries, 1);
    // The bracketed name ties this auxiliary to stream 1, which is VOL. Its values 6, 6.6 and 0.6
    // become the second line.
    gTask.Auxiliaries.Name[1] = QStringLiteral("[S<1>]");
    gTask.Auxiliaries.Type[1] = QStringLiteral("NO");
    gTask.Auxiliaries.MeasuredValue[1] = 6;
    gTask.Auxiliaries.CalculatedValue[1] = 6.6;
    gTask.Auxiliaries.CalculatedError[1] = 0.6;
    const TaskModel before = gTask;
    const QStringList lines = flowTable();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[5].startsWith(row(QStringLiteral("VOL"), QStringLiteral("MC"), 5, 5.5, 0.5)));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("  M3/S(normal)  "))) << lines[5].toStdString();
    EXPECT_EQ(lines[6], row(QStringLiteral("VOL"), QStringLiteral("NO"), 6, 6.6, 0.6) + QStringLiteral("  KG/S  "));
    EXPECT_EQ(gTask, before) << "the generated auxiliaries are exchanged back";
}

TEST_F(StreamTablesTest, PropertyNotesOfStreamsWithADensity)
{
    const int s = addStream(QStringLiteral("WATER"), QStringLiteral("MC"), 1, 1, 0.1, a_, 0);
    addStream(QStringLiteral("DRY"), QStringLiteral("MC"), 1, 1, 0.1, a_, 0);
    gStreamProperties.resize(3);
    gStreamProperties[s].DensityResult = 998.2;
    gStreamProperties[s].DensityTemperature = 293.15;
    // The temperature is held with the offset added: 293.15 - 273.15 gives the 20 C of the note.
    gFactorTempOffset = 273.15;
    const QStringList lines = flowTable();
    // Entries 0 to 6 are the flow table's title, heading and the rows of DRY and WATER, so the
    // tail begins with the two empty lines that close that table.
    const QStringList tail = lines.mid(7);
    const QStringList expected {
        QString(),
        QString(),
        QStringLiteral(" P R O P E R T I E S"),
        QString(),
        QStringLiteral(" Stream           Note"),
        QStringLiteral(" ---------------------"),
        QStringLiteral(" WATER            Density = 998.2 KG/M3 (20 C)"),
        QString(),
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(StreamTablesTest, AStocksOnlyTaskWritesBothStockTablesAndTheChanges)
{
    gTask.BalanceEnd = QStringLiteral("02.01.2027 00:00");
    gTask.BalanceStart = QStringLiteral("01.01.2027 00:00");
    // TANK&PZ is the start state that belongs to TANK. A change is end minus start, 50 - 40 = 10
    // measured and 48 - 40 = 8 reconciled, listed with the type and error of TANK. LONE has no
    // such partner and gets no row among the changes.
    const int tank = addStream(QStringLiteral("TANK"), QStringLiteral("MC"), 50, 48, 1, a_, 0);
    const int start = addStream(QStringLiteral("TANK&PZ"), QStringLiteral("F"), 40, 40, 0, a_, 0);
    const int lone = addStream(QStringLiteral("LONE"), QStringLiteral("MN"), 7, 7, 0.5, a_, 0);
    for (int s : {tank, start, lone})
        gTask.Stock[s] = 1;
    // The description is expected in the table of changes; the rows of the two stock tables stop
    // after the unit.
    gTask.Streams.Description[tank] = QStringLiteral("tank");
    const QStringList lines = flowTable();
    const QStringList expected {
        QString(),
        QStringLiteral(" E n d"),
        QStringLiteral(" 02.01.2027 00:00"),
        QString(),
        kHeading,
        kUnderline,
        row(QStringLiteral("LONE"), QStringLiteral("MN"), 7, 7, 0.5) + QStringLiteral("  KG"),
        row(QStringLiteral("TANK"), QStringLiteral("MC"), 50, 48, 1) + QStringLiteral("  KG"),
        QString(),
        QString(),
        QStringLiteral(" S t a r t"),
        QStringLiteral(" 01.01.2027 00:00"),
        QString(),
        kHeading,
        kUnderline,
        row(QStringLiteral("TANK&PZ"), QStringLiteral("F"), 40, 40, 0) + QStringLiteral("  KG"),
        QString(),
        QString(),
        QStringLiteral(" C h a n g e s"),
        QString(),
        kHeading,
        kUnderline,
        row(QStringLiteral("TANK"), QStringLiteral("MC"), 10, 8, 1) + QStringLiteral("  KG  tank"),
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(StreamTablesTest, EnergyStreamsInTheirOwnTable)
{
    const int q = addStream(QStringLiteral("HEAT"), QStringLiteral("MC"), 100, 110, 5, 0, a_);
    gTask.Energy[q] = 1;
    // Heat flows are divided by the factor for display: 100, 110 and 5 become 50, 55 and 2.5.
    gFactorHeatFlow = 2;
    SortStreamsByName();
    const QStringList lines = linesOf([](ListingFile& f) { WriteEnergyStreamTable(f); });
    const QStringList expected {
        QString(),
        QStringLiteral(" E N E R G Y"),
        QString(),
        kHeading,
        kUnderline,
        row(QStringLiteral("HEAT"), QStringLiteral("MC"), 50, 55, 2.5) + QStringLiteral("  KW  "),
        QString(),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(flowTable().isEmpty()) << "no material stream, no flow table";
}

TEST_F(StreamTablesTest, LayoutTests)
{
    setComponents({QStringLiteral("A"), QStringLiteral("B")});
    const int s1 = addStream(QStringLiteral("S1"), QStringLiteral("MC"), 1, 1, 0);
    const int s2 = addStream(QStringLiteral("S2"), QStringLiteral("MC"), 1, 1, 0);
    setConcentration(s1, 1, QStringLiteral("F"), 1, 1, 0);
    setConcentration(s2, 2, QStringLiteral("F"), 1, 1, 0);
    EXPECT_FALSE(HasMultiComponentStreams());
    // Components are counted per master, not per stream: S1 brings component 1 and S2 component 2,
    // which makes two under master S1.
    gTask.Master[s2] = s1;  // two streams of one master with one non-zero component each
    EXPECT_TRUE(HasMultiComponentStreams());
    gTask.Master[s2] = s2;
    EXPECT_FALSE(HasMultiComponentVirtuals());
    gTask.GeneratedEquationCount = 2;
    ResizeVariableList(gTask.Auxiliaries, 2);
    // Both names carry the same first number, 2, and differ in the component, so with two values
    // of 0.5 they count as one stream with two components.
    gTask.Auxiliaries.Name[1] = QStringLiteral("[C<2:1>]");
    gTask.Auxiliaries.Name[2] = QStringLiteral("[C<2:2>]");
    gTask.Auxiliaries.CalculatedValue[1] = 0.5;
    gTask.Auxiliaries.CalculatedValue[2] = 0.5;
    EXPECT_TRUE(HasMultiComponentVirtuals());
    // A single component makes both answers false, even though the two auxiliaries set above are
    // not removed here.
    setComponents({QStringLiteral("A")});
    EXPECT_FALSE(HasMultiComponentStreams());
    EXPECT_FALSE(HasMultiComponentVirtuals());
}

}  // namespace
}  // namespace voran

/*
 * Checks the lines that the composition listing writes for small hand-made tasks. The fixture
 * builds one stream, FEED, from the outside to node N1 with two components, and replaces the
 * message texts by short words so that expected lines can be spelled out. A test then adds streams
 * or changes a basis, has the listing written and compares its lines with rows put together by
 * componentRow and flowRow. Those helpers call FormatVariableRow, so the tests settle the order,
 * numbering and units of the rows, not the number format itself. SortStreamsByName runs before
 * each writing.
 */
#include "analysis/listing/composition_blocks.h"
#include "listing_fixture.h"
#include "solver/listing/listing_blocks.h"

namespace voran {
namespace {

class CompositionBlocksTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        setTexts({{163, "Flows"}, {824, "compositions"}, {132, "Stream"}, {116, "from"}, {117, "to"}, {38, "No."},
                  {1870, "Name"}, {1074, test::kStatusHeading}, {1153, "Flow"}, {907, "Composition"},
                  {2111, "mass"}, {2112, "mole"}, {2109, "dry"}, {1575, "Streams"}, {2038, "own basis"}});
        useMassUnits();
        gSolver.ComponentBalance = 1;
        n1_ = addNode(QStringLiteral("N1"));
        // Node 0 stands for the outside, so FEED, going from 0 to n1_, is listed as from ENVIRON
        // to N1.
        gTask.Nodes.Id[0] = QStringLiteral("ENVIRON");
        setComponents({QStringLiteral("A"), QStringLiteral("B")});
        // A gets a database name here and B a description, which lets the expected rows show that
        // either can fill the last column.
        gTask.Components.DatabaseName[1] = QStringLiteral("Alpha");
        gTask.Components.Description[2] = QStringLiteral("Beta component");
        feed_ = addStream(QStringLiteral("FEED"), QStringLiteral("MC"), 10, 10.5, 0.2, 0, n1_);
        gTask.Streams.Description[feed_] = QStringLiteral("feed");
        setConcentration(feed_, 1, QStringLiteral("MC"), 0.3, 0.31, 0.01);
        setConcentration(feed_, 2, QStringLiteral("NO"), 0.7, 0.69, 0.01);
    }
    static QString heading()
    {
        return QStringLiteral(" No. Name       ") + QLatin1String(test::kStatusHeading);
    }
    static QString componentRow(int c, const QString& status, const QString& name, double m, double r, double e)
    {
        return QString::number(c).rightJustified(4)
            + FormatVariableRow(Kind::C, status, name, m, r, e);
    }
    // The four blanks take the place of the component number, so the flow lines up with the
    // component rows beneath it.
    static QString flowRow(const QString& status, double m, double r, double e)
    {
        return QStringLiteral("    ") + FormatVariableRow(Kind::C, status, QStringLiteral("Flow"), m, r, e);
    }
    // Sorts again on each call, so streams added after SetUp are in the order the listing runs
    // through.
    QStringList blocks()
    {
        SortStreamsByName();
        return linesOf([](ListingFile& f) { WriteStreamCompositionBlocks(f); });
    }
    int n1_ = 0, feed_ = 0;
};

TEST_F(CompositionBlocksTest, BlockOfAStreamInTheBalanceBasis)
{
    const QStringList expected {
        QString(),
        QStringLiteral(" F L O W S   &   C O M P O S I T I O N S"),
        QString(),
        QStringLiteral(" Stream: FEED  (from ENVIRON -> to N1)"),
        QString(),
        heading(),
        QStringLiteral(" ") + QString(heading().size() - 1, QLatin1Char('-')),
        flowRow(QStringLiteral("MC"), 10, 10.5, 0.2) + QStringLiteral("  KG/S  feed"),
        componentRow(1, QStringLiteral("MC"), QStringLiteral("A"), 0.3, 0.31, 0.01) + QStringLiteral("  %mass  Alpha"),
        componentRow(2, QStringLiteral("NO"), QStringLiteral("B"), 0.7, 0.69, 0.01)
            + QStringLiteral("  %mass  Beta component"),
        QString(),
    };
    EXPECT_EQ(blocks(), expected);
    EXPECT_EQ(heading().size(), flowRow(QStringLiteral("MC"), 1, 1, 1).size());
}

TEST_F(CompositionBlocksTest, AnAliasListsItsMastersConcentrationsAndAPureStreamOnlyItsComponent)
{
    const int alias = addStream(QStringLiteral("ALIAS"), QStringLiteral("NO"), 1, 2, 0.1, n1_, 0);
    gTask.Master[alias] = feed_;
    const int pure = addStream(QStringLiteral("PURE"), QStringLiteral("MC"), 3, 3, 0.1, n1_, 0);
    // Concentration 1 of type F makes the stream pure; its single row keeps the component number
    // 2.
    setConcentration(pure, 2, QStringLiteral("F"), 1, 1, 0);
    const QStringList lines = blocks();
    const qsizetype aliasAt = lines.indexOf(QStringLiteral(" Stream: ALIAS  (from N1 -> to ENVIRON)"));
    ASSERT_GE(aliasAt, 0);
    EXPECT_EQ(lines[aliasAt + 1], QStringLiteral("     Composition = FEED"));
    // Offset 6, one more than for a stream with its own composition: the Composition line, a
    // blank, heading, dashes and flow come first.
    EXPECT_EQ(lines[aliasAt + 6], componentRow(1, QStringLiteral("MC"), QStringLiteral("A"), 0.3, 0.31, 0.01)
                                      + QStringLiteral("  %mass  Alpha"));
    const qsizetype pureAt = lines.indexOf(QStringLiteral(" Stream: PURE  (from N1 -> to ENVIRON)"));
    ASSERT_GE(pureAt, 0);
    EXPECT_EQ(lines[pureAt + 4], flowRow(QStringLiteral("MC"), 3, 3, 0.1) + QStringLiteral("  KG/S  "));
    EXPECT_EQ(lines[pureAt + 5], componentRow(2, QStringLiteral("F"), QStringLiteral("B"), 1, 1, 0)
                                     + QStringLiteral("  %mass  Beta component"));
    EXPECT_EQ(lines[pureAt + 6], QString()) << "only the pure component is listed";
}

TEST_F(CompositionBlocksTest, ADryGasBasisHidesSteamFirstAndListsAllInTheBalanceBasis)
{
    setComponents({QStringLiteral("N2"), QStringLiteral("Steam")});
    gTask.ConcBasis[feed_] = 10;
    setConcentration(feed_, 1, QStringLiteral("MC"), 0.8, 0.8, 0.01);
    setConcentration(feed_, 2, QStringLiteral("NO"), 0.2, 0.2, 0.01);
    // The generated auxiliaries hold the concentrations in the balance basis.
    gTask.GeneratedEquationCount = 2;
    ResizeVariableList(gTask.Auxiliaries, 2);
    // The second number in the name is the component: 0.85 comes out in the row of N2 and 0.15 in
    // that of Steam.
    gTask.Auxiliaries.Name[1] = QStringLiteral("[C<1:1>]");
    gTask.Auxiliaries.Name[2] = QStringLiteral("[C<1:2>]");
    gTask.Auxiliaries.Type[1] = QStringLiteral("NO");
    gTask.Auxiliaries.Type[2] = QStringLiteral("NO");
    gTask.Auxiliaries.CalculatedValue[1] = 0.85;
    gTask.Auxiliaries.CalculatedValue[2] = 0.15;
    // Taken before blocks(), so the final comparison covers the sorting as well as the writing.
    const TaskModel before = gTask;
    const QStringList lines = blocks();
    // Drops the seven lines up to the dashes, which the first test covers.
    const QStringList tail = lines.mid(7);
    const QStringList expected {
        flowRow(QStringLiteral("MC"), 10, 10.5, 0.2) + QStringLiteral("  KG/S  feed"),
        componentRow(1, QStringLiteral("MC"), QStringLiteral("N2"), 0.8, 0.8, 0.01) + QStringLiteral("  %mass(dry)  Alpha"),
        QString(),
        componentRow(1, QStringLiteral("NO"), QStringLiteral("N2"), 0, 0.85, 0) + QStringLiteral("  %mass  Alpha"),
        componentRow(2, QStringLiteral("NO"), QStringLiteral("Steam"), 0, 0.15, 0) + QStringLiteral("  %mass  Beta component"),
        QString(),
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(gTask, before);
}

TEST_F(CompositionBlocksTest, MaterialFlowTableInTheStreamsOwnBases)
{
    gTask.Units.Volume = QStringLiteral("M3");
    // The basis changes the unit from KG/S to M3/S; the values 10, 10.5 and 0.2 are listed as they
    // stand, without conversion.
    gTask.FlowBasis[feed_] = 2;
    SortStreamsByName();
    const QStringList lines = linesOf([](ListingFile& f) { WriteMaterialFlowTable(f); });
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral(" S T R E A M S  (own basis)"));
    EXPECT_EQ(lines[5], FormatVariableRow(Kind::S, QStringLiteral("MC"), QStringLiteral("FEED"), 10, 10.5, 0.2)
                            + QStringLiteral("  M3/S  feed"));
    EXPECT_EQ(lines[6], QString());
}

}  // namespace
}  // namespace voran

/*
 * Checks when the warning block of the results listing is written and what it contains. The
 * fixture sets up a small solved task that raises no warning; a test then changes gTask or gSolver
 * and runs WriteResultWarnings or one of the list writers on these globals. Results are judged by
 * the listing lines, by the shorter warning text and by the counts handed back. Changes have to be
 * made before the writer runs, and the unobservable streams also need gTaskSolvedInternal to match
 * gTask.
 */
#include "analysis/listing/result_warnings.h"
#include "listing_fixture.h"

namespace voran {
namespace {

// The starting state stays clear of each condition: SumSquares 1 is below QminCritical 2, the only
// flow is positive, the fractions 0.4 and 0.6 are in range, and the one unmeasured variable is
// observable.
class ResultWarningsTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        // The texts are short and distinct, so a search for one title cannot hit another. W texts
        // are used in titles and E texts on the line below.
        setTexts({{1118, "WARNINGS"}, {1119, "W1"}, {1155, "E1"}, {1120, "W2"}, {1121, "E2"}, {1122, "W3"},
                  {1123, "E3"}, {189, "W4"}, {208, "W5"}, {50, "Node"}, {2111, "mass"}});
        useMassUnits();
        gTask.InternalUnits = -1;
        a_ = addNode(QStringLiteral("A"));
        b_ = addNode(QStringLiteral("B"));
        // Two components are needed, because concentrations are not checked in a task with one.
        setComponents({QStringLiteral("H2O"), QStringLiteral("N2")});
        const int feed = addStream(QStringLiteral("FEED"), QStringLiteral("MC"), 10, 10, 0.1, a_, b_);
        setConcentration(feed, 1, QStringLiteral("MC"), 0.4, 0.4, 0.01);
        setConcentration(feed, 2, QStringLiteral("MC"), 0.6, 0.6, 0.01);
        EquationSystem& s = gSolver;
        s.SumSquares = 1;
        s.QminCritical = 2;
        s.QEB = 1;
        s.EquationCount = 3;
        s.ReducedEquationCount = 1;
        s.Redundancy = 2;
        s.UnmeasuredCount = 1;
        s.ObservableCount = 1;
    }

    // Returns the warning text and hands the listing lines back through the parameter. The text is
    // filled while linesOf runs the callback, so it is complete only after that call.
    QString warnings(QStringList& lines)
    {
        QString text;
        lines = linesOf([&text](ListingFile& f) { WriteResultWarnings(f, text); });
        return text;
    }

    int a_ = 0, b_ = 0;
};

// Every warning appears exactly when its condition holds, in every combination.
TEST_F(ResultWarningsTest, EachWarningAppearsWhenAndOnlyWhenItsConditionHolds)
{
    // Both globals are restored for each combination; otherwise the streams added for one mask
    // would still be counted in the next.
    const TaskModel base = gTask;
    const EquationSystem baseSolver = gSolver;
    // Five conditions, one bit each, give 32 combinations. Mask 9 = 1 + 8, for example, sets the
    // sum of squares and the negative flow, so W1 gets number 1 and W4 number 2.
    for (int mask = 0; mask < 32; ++mask) {
        gTask = base;
        gSolver = baseSolver;
        const bool sumSquares = mask & 1, residual = mask & 2, unobservable = mask & 4, negative = mask & 8,
                   concentration = mask & 16;
        if (sumSquares)
            gSolver.SumSquares = 2.5;
        if (residual) {
            // In the fixture the equation counts add up, 3 = 1 + 2. Here they do not, 3 against 1
            // + 1, and the last right-hand side is -1.5 instead of zero.
            gSolver.Redundancy = 1;
            gSolver.Eliminated.reserveRhs = {0.0, 0.0, -1.5};
        }
        // An unobservable stream: never listed as negative, however negative.
        if (unobservable) {
            // Two unmeasured variables against one observable leave one unobservable, the count
            // expected after W3.
            gSolver.UnmeasuredCount = 2;
            const int s = addStream(QStringLiteral("UNOBS"), QStringLiteral("NN"), 1, -50, 0, a_, b_);
            // Its Y column (serial 2) lies behind the one observable column.
            gSolver.FlowIndex.resize(static_cast<std::size_t>(s + 1), 0);
            // Streams are indexed from 1, so the vector needs s + 1 entries before entry s can be
            // set.
            gSolver.FlowIndex[static_cast<std::size_t>(s)] = 2;
            gSolver.Eliminated.yPosition = {0, 1};
        }
        if (negative)
            addStream(QStringLiteral("NEG"), QStringLiteral("NO"), 1, -2, 0.1, a_, b_);
        if (concentration) {
            // The flow is positive, so this stream adds nothing to the negative flows.
            const int s = addStream(QStringLiteral("CONC"), QStringLiteral("MC"), 1, 1, 0.1, a_, b_);
            // One value lies just above 1 and the other just below 0, each by 2e-14. Both must be
            // counted, so a tolerance in the check has to be smaller than that.
            setConcentration(s, 1, QStringLiteral("NO"), 0.0, 1.0 + 2e-14, 0.01);
            setConcentration(s, 2, QStringLiteral("NO"), 0.0, -2e-14, 0.01);
        }
        // The classification counts on the solved copy in internal units.
        gTaskSolvedInternal = gTask;
        QStringList lines;
        const QString text = warnings(lines);
        const QString all = lines.join(QLatin1Char('\n'));
        const bool any = sumSquares || residual || unobservable || negative || concentration;
        // Adds the mask to each failure message, which tells the failing combination.
        SCOPED_TRACE(mask);
        EXPECT_EQ(all.contains(QStringLiteral(" WARNINGS")), any);
        EXPECT_EQ(text.isEmpty(), !any);
        EXPECT_EQ(all.contains(QStringLiteral(". W1")), sumSquares);
        EXPECT_EQ(all.contains(QStringLiteral(". W2")), residual);
        EXPECT_EQ(all.contains(QStringLiteral(". W3 (1):")), unobservable);
        EXPECT_EQ(all.contains(QStringLiteral(". W4 (1):")), negative);
        EXPECT_EQ(all.contains(QStringLiteral(". W5 (2):")), concentration);
        // The unobservable stream is only counted under W3. Its name must not appear, although its
        // flow is -50.
        EXPECT_FALSE(all.contains(QStringLiteral("UNOBS")));
        // Items are numbered in order among those written.
        int expectedNumber = 1;
        for (const char* title : {". W1", ". W2", ". W3", ". W4", ". W5"}) {
            const qsizetype at = all.indexOf(QLatin1String(title));
            if (at < 0)
                continue;
            // The two characters before the dot are the number, right-justified. A missing title
            // is skipped above without raising the expected number, so the numbers have no gaps.
            EXPECT_EQ(all.mid(at - 2, 2), QString::number(expectedNumber).rightJustified(2)) << title;
            ++expectedNumber;
        }
    }
}

TEST_F(ResultWarningsTest, BlockLayoutAndWarningText)
{
    gSolver.SumSquares = 2.5;
    addStream(QStringLiteral("NEG"), QStringLiteral("NO"), 1, -2, 0.1, a_, b_);
    QStringList lines;
    const QString text = warnings(lines);
    const QStringList expected {
        QString(),
        QStringLiteral(" WARNINGS"),
        QString(),
        QStringLiteral(" 1. W1"),
        QStringLiteral("    E1"),
        QString(),
        QStringLiteral(" 2. W4 (1):"),
        QString(),
        QStringLiteral("    NEG       (Node A -> Node B)       -2.000  KG/S"),
        QString(),
    };
    EXPECT_EQ(lines, expected);
    // The text keeps titles and explanations but leaves out the streams, the blank lines and the
    // colon after the count, and it ends each line with CR LF.
    EXPECT_EQ(text, QStringLiteral(" 1. W1\r\n    E1\r\n 2. W4 (1)\r\n"));
}

TEST_F(ResultWarningsTest, FlowLimitTurnsSmallNegativeFlowsIntoZero)
{
    addStream(QStringLiteral("SMALL"), QStringLiteral("NO"), 1, -0.5, 0.1, a_, b_);
    // This listing was never given a file; only the count matters here.
    ListingFile none;
    // Starting at -1 shows that the function sets the count itself, even when the result is 0.
    int count = -1;
    // With limit 1 the flow -0.5 is small enough to pass as zero. With limit 0 it counts, and a
    // limit that is not a number behaves like 0.
    gCfg.FLimit = QStringLiteral("1");
    WriteNegativeFlowStreams(none, 1, count);
    EXPECT_EQ(count, 0);
    gCfg.FLimit = QStringLiteral("0");
    WriteNegativeFlowStreams(none, 1, count);
    EXPECT_EQ(count, 1);
    gCfg.FLimit = QStringLiteral("not a number");
    WriteNegativeFlowStreams(none, 1, count);
    EXPECT_EQ(count, 1);
}

// A stream of status NN (any case, blanks around it) has no flow to warn
// about; every other status is counted.
TEST_F(ResultWarningsTest, NegativeFlowsLeaveOutTheStatusNN)
{
    const struct {
        const char* type;
        int counted;
    } cases[] = {{"NN", 0}, {" nn ", 0}, {"nN", 0}, {"NO", 1}, {"N N", 1}, {"NNN", 1}, {"N", 1}, {"", 1}};
    // Only blanks at the ends are ignored: " nn " is NN, but "N N" and "NNN" are other statuses.
    for (const auto& c : cases) {
        const int s = addStream(QStringLiteral("NEG"), QString::fromLatin1(c.type), 1, -2, 0.1, a_, b_);
        ListingFile none;
        int count = -1;
        WriteNegativeFlowStreams(none, 1, count);
        EXPECT_EQ(count, c.counted) << '"' << c.type << '"';
        // Streams add up over the loop, so this one is turned into NN after its check; otherwise
        // the next case would count it too.
        gTask.Streams.Type[s] = QStringLiteral("NN");
    }
}

TEST_F(ResultWarningsTest, ConcentrationsOutOfRangeAreListedWithTheirStreamEnds)
{
    const int s = addStream(QStringLiteral("CONC"), QStringLiteral("MC"), 1, 1, 0.1, a_, b_);
    // The description is set to show that it does not get into the line, which names the stream
    // and its end nodes only.
    gTask.Streams.Description[s] = QStringLiteral("described");
    setConcentration(s, 1, QStringLiteral("NO"), 0.0, 1.0, 0.01);       // exactly 100 %: in range
    setConcentration(s, 2, QStringLiteral("NO"), 0.0, 1.25, 0.01);
    const QStringList lines = linesOf([](ListingFile& f) {
        int count = 0;
        WriteConcentrationsOutOfRange(f, 5, count);
        EXPECT_EQ(count, 1);
    });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("    CONC  (A -> B)      N2                 1.250  %mass"));
    EXPECT_EQ(lines[1], QString());
}

TEST_F(ResultWarningsTest, OneComponentTasksNeverCountConcentrations)
{
    setComponents({QStringLiteral("H2O")});
    const int s = addStream(QStringLiteral("CONC"), QStringLiteral("MC"), 1, 1, 0.1, a_, b_);
    // 1.5 is out of range and would be listed if there were a second component. Here not even the
    // heading is written.
    setConcentration(s, 1, QStringLiteral("NO"), 0.0, 1.5, 0.01);
    QStringList lines;
    EXPECT_TRUE(warnings(lines).isEmpty());
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ResultWarningsTest, HeadingAloneWhenClassificationFindsNothing)
{
    // Three unmeasured against one observable is enough to open the block, but no stream is
    // classified as unobservable. The heading is then left alone, and the warning text stays
    // empty.
    gSolver.UnmeasuredCount = 3;
    QStringList lines;
    EXPECT_TRUE(warnings(lines).isEmpty());
    EXPECT_EQ(lines, (QStringList {QString(), QStringLiteral(" WARNINGS"), QString(), QString()}));
}

TEST_F(ResultWarningsTest, EnergyStreamsWithAnUnknownFlagHaveNoFactorAndAreNotListed)
{
    const int s = addStream(QStringLiteral("HEAT"), QStringLiteral("NO"), 1, -3, 0.1, a_, b_);
    // For flag 2 GetStreamFlowFactor gives 0, and the stream stays out of the count although its
    // flow is -3.
    gTask.Energy[s] = 2;
    EXPECT_EQ(GetStreamFlowFactor(s), 0.0);
    ListingFile none;
    int count = -1;
    WriteNegativeFlowStreams(none, 1, count);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace voran

/*
 * Checks the summary block of a listing: a letter-spaced caption, Yes/No notes on parts of the
 * calculation, then counts of what the task contains. The tests fill gTask and gSolver, call
 * WriteTaskSummary with a single blank as second argument and compare the lines. Expected lines
 * come from count and note, which lay out the same two columns, so a change of width has to be
 * made in both.
 */
#include "analysis/listing/task_summary.h"
#include "listing_fixture.h"

namespace voran {
namespace {

class TaskSummaryTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        setTexts({{759, "Summary"}, {1686, "Yes"}, {1687, "No"}, {920, "&Components"}, {916, "Heat"},
                  {1225, "Kinetic"}, {1223, "Equations"}, {917, "Hydraulics"}, {921, "SQP"}, {70, "Nodes"},
                  {81, "Streams"}, {92, "Components"}, {786, "Wetnesses"}, {1762, "Stocks"}, {766, "Energy"}});
        useMassUnits();
    }
    // A blank, 44 characters for the label and 12 for the number. leftJustified does not cut here,
    // so a longer label needs its expected line spelled out, as the last test does.
    static QString count(const char* label, int n)
    {
        return QStringLiteral(" ") + QString::fromLatin1(label).leftJustified(44) + QString::number(n).rightJustified(12);
    }
    static QString note(const char* label, const char* value)
    {
        return QStringLiteral(" ") + QString::fromLatin1(label).leftJustified(44)
            + QString::fromLatin1(value).rightJustified(12);
    }
};

TEST_F(TaskSummaryTest, EmptyTaskWritesOnlyTheCaption)
{
    const QStringList lines = linesOf([](ListingFile& f) { WriteTaskSummary(f, QStringLiteral(" ")); });
    EXPECT_EQ(lines, (QStringList {QString(), QStringLiteral(" S u m m a r y"), QString(), QString()}));
}

TEST_F(TaskSummaryTest, CountsOfAnUnsolvedTaskAndTheHeatNote)
{
    const int a = addNode(QStringLiteral("A"));
    addNode(QStringLiteral("B"));
    addStream(QStringLiteral("S1"), QStringLiteral("M"), 1, 1, 0, 0, a);
    const int e = addStream(QStringLiteral("Q1"), QStringLiteral("M"), 1, 1, 0, 0, a);
    gTask.Energy[e] = 1;
    gTask.EnergyCount = 1;
    setComponents({QStringLiteral("H2O"), QStringLiteral("N2")});
    const QStringList lines = linesOf([](ListingFile& f) { WriteTaskSummary(f, QStringLiteral(" ")); });
    // The energy stream brings the heat note, with No because this test switches no heat balance
    // on. Two components bring no note of their own while the task is unsolved. Q1 is counted
    // among the 2 streams and again as the 1 energy stream.
    const QStringList expected {
        QString(), QStringLiteral(" S u m m a r y"), QString(),
        note("Heat", "No"), QString(),
        count("Nodes", 2), count("Streams", 2), count("Energy", 1), count("Components", 2),
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(TaskSummaryTest, NotesOfASolvedTask)
{
    setComponents({QStringLiteral("H2O"), QStringLiteral("N2")});
    // Marks the task as solved, which brings out the components note that the unsolved task did
    // not have.
    gTask.Solved = -1;
    gTask.HydraulicCount = 1;
    gSolver.SQPD = 1;
    const QStringList lines = linesOf([](ListingFile& f) { WriteTaskSummary(f, QStringLiteral(" ")); });
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[3], note("Components", "No")) << "the & of the label is removed";
    EXPECT_EQ(lines[4], note("Hydraulics", "No"));
    EXPECT_EQ(lines[5], note("SQP", "Yes"));
    EXPECT_EQ(lines[6], QString());
}

TEST_F(TaskSummaryTest, WetnessesAreCountedFromThreeEntriesAndStocksByHalves)
{
    addVariable(gTask.Wetnesses, QStringLiteral("X1"), QStringLiteral("M"), 0.1, 0.1, 0);
    addVariable(gTask.Wetnesses, QStringLiteral("X2"), QStringLiteral("M"), 0.1, 0.1, 0);
    QStringList lines = linesOf([](ListingFile& f) { WriteTaskSummary(f, QStringLiteral(" ")); });
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Wetnesses")));
    addVariable(gTask.Wetnesses, QStringLiteral("X3"), QStringLiteral("M"), 0.1, 0.1, 0);
    lines = linesOf([](ListingFile& f) { WriteTaskSummary(f, QStringLiteral(" ")); });
    EXPECT_TRUE(lines.contains(count("Wetnesses", 3)));

    gTask.Wetnesses.Count = 0;
    ResizeModelArrays();
    for (int i = 0; i < 4; ++i)
        addStream(QStringLiteral("S%1").arg(i), QStringLiteral("M"), 1, 1, 0);
    // Two stock entries count as one stock: 2 / 2 = 1, and the streams drop by the same amount, 4
    // - 1 = 3.
    gTask.StockCount = 2;
    lines = linesOf([](ListingFile& f) { WriteTaskSummary(f, QStringLiteral(" ")); });
    EXPECT_TRUE(lines.contains(count("Streams", 3)));
    EXPECT_TRUE(lines.contains(count("Stocks", 1)));
}

TEST_F(TaskSummaryTest, LongLabelsAreCutAt45Characters)
{
    setTexts({{70, "A label that is much longer than the forty-five characters of its field"}});
    addNode(QStringLiteral("A"));
    const QStringList lines = linesOf([](ListingFile& f) { WriteTaskSummary(f, QStringLiteral(" ")); });
    ASSERT_GE(lines.size(), 4);
    // 44 characters of the label remain after the leading blank, 45 in total, and the number keeps
    // its 12 columns.
    EXPECT_EQ(lines[3], QStringLiteral(" A label that is much longer than the forty-f") + QStringLiteral("1").rightJustified(12));
}

}  // namespace
}  // namespace voran

// What of the results reaches an export target: the status texts, the
// task's exclusions, the credibility limit on QMIN and the marker of
// undetermined results.

#include "solver/results/result_withholding.h"

#include "core/messages/language_texts.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "solver/equation_system.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Checks which calculated results may leave for an export target and which are dropped or replaced
// by kMissingValue. The exclusion flags come from gTask, QMIN and its limits from gSolver, and the
// stream statuses from gTaskSolved, so a test has to fill these globals before it calls the
// functions. IsResultWithheld gives two answers at once: its return value says whether to drop the
// result, and the value passed in may be rewritten.
class ResultWithholdingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSolver_ = gSolver;
        gTask = gTaskEmpty;
        gTaskSolved = gTaskEmpty;
        // All zeros means nothing is excluded. The lengths must cover the positions the tests
        // write: 4 and 12 here, 0 to 2 in the next list.
        gTask.OutOfExport = QList<int>(14, 0);
        gTask.OutOfExportValues = QList<int>(4, 0);
    }
    void TearDown() override
    {
        gSolver = savedSolver_;
        gTask = gTaskEmpty;
        gTaskSolved = gTaskEmpty;
    }
    // QMIN = q with a critical value of 1.
    void qmin(double q, double statusMax = 0)
    {
        // QMIN is SumSquares / QminCritical, so a divisor of 1 makes it equal to q: 1500 / 1 =
        // 1500.
        gSolver.SumSquares = q;
        gSolver.QminCritical = 1;
        gSolver.EPSA = 1e-14;
        gSolver.STATUSMAX = statusMax;
    }

    EquationSystem savedSolver_;
};

TEST_F(ResultWithholdingTest, StatusTexts)
{
    EXPECT_EQ(GetResultStatusText(0), QString());
    EXPECT_EQ(GetResultStatusText(1), GetText(1134));
    EXPECT_EQ(GetResultStatusText(2), GetText(543));
    EXPECT_EQ(GetResultStatusText(3), GetText(1134) + QStringLiteral(" & ") + GetText(543));
    // 7 contains the bits of 1 and 2 but still has no text, so codes are matched whole and not bit
    // by bit.
    EXPECT_EQ(GetResultStatusText(7), QString());
}

TEST_F(ResultWithholdingTest, CredibilityAndExclusions)
{
    const struct {
        const char* name;
        // QMIN 3 over a limit of 2 makes the result missing. A limit of 0 lets 3 pass, yet QMIN
        // 999 makes results missing even then.
        double qmin, statusMax;
        // Position 0 holds back measured values, 1 reconciled values and 2 errors. QMIN is
        // exported under kind C but ignores position 1.
        int valueFlag;  // OutOfExportValues position set to 1, -1 none
        const char* valueKind;
        const char* kind;
        // Withheld and missing are separate outcomes. The reconciled row at QMIN 999 is withheld
        // with its value still 5, so an excluded result is not also turned into the marker.
        bool withheld;
        double value;  // written value (from 5)
    } cases[] = {
        {"plain reconciled", 0.5, 0, -1, "C", "MF", false, 5},
        {"QMIN 999: reconciled missing", 999, 0, -1, "C", "T", false, kMissingValue},
        {"QMIN 999: error missing", 999, 0, -1, "E", "T", false, kMissingValue},
        {"QMIN 999 itself stays", 999, 0, -1, "C", "QMIN", false, 5},
        {"over the status limit", 3, 2, -1, "C", "MF", false, kMissingValue},
        {"status limit 0 is off", 3, 0, -1, "E", "MF", false, 5},
        {"measured values stay", 999, 0, -1, "M", "MF", false, 5},
        {"measured withheld", 0.5, 0, 0, "M", "MF", true, 5},
        {"reconciled withheld", 999, 0, 1, "C", "MF", true, 5},
        {"QMIN not by the reconciled flag", 0.5, 0, 1, "C", "QMIN", false, 5},
        {"errors withheld", 0.5, 0, 2, "E", "P", true, 5},
    };
    for (const auto& c : cases) {
        // Clears the flag that the previous row set, which would otherwise withhold results in
        // later rows.
        SetUp();
        qmin(c.qmin, c.statusMax);
        if (c.valueFlag >= 0)
            gTask.OutOfExportValues[c.valueFlag] = 1;
        // Passed by reference and possibly overwritten with kMissingValue, so each row needs a new
        // 5.
        double value = 5;
        EXPECT_EQ(IsResultWithheld(QString::fromLatin1(c.valueKind), QString::fromLatin1(c.kind), value), c.withheld)
            << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST_F(ResultWithholdingTest, QminIsCappedAndKindsFollowTheirFlag)
{
    qmin(1500);
    double value = 1500;
    EXPECT_FALSE(IsResultWithheld(QStringLiteral("C"), QStringLiteral("QMIN"), value));
    EXPECT_EQ(value, 999);
    gTask.OutOfExport[12] = 1;  // QMIN
    EXPECT_TRUE(IsResultWithheld(QStringLiteral("C"), QStringLiteral("QMIN"), value));
    // Brings QMIN far below 999, leaving the exclusion flags alone to decide the next two calls.
    qmin(0.5);
    gTask.OutOfExport[4] = 1;  // T
    value = 5;
    EXPECT_TRUE(IsResultWithheld(QStringLiteral("E"), QStringLiteral("T"), value));
    EXPECT_FALSE(IsResultWithheld(QStringLiteral("E"), QStringLiteral("P"), value));
}

TEST_F(ResultWithholdingTest, UndeterminedResultsAreMissing)
{
    gTaskSolved.Streams.Count = 2;
    // The lists count from 1 and entry 0 is filler: stream 1 is undetermined, stream 2 is
    // reconciled.
    gTaskSolved.Streams.Type = {QString(), QStringLiteral("NN"), QStringLiteral("MC")};
    EXPECT_EQ(GetResultValueForExport(QStringLiteral("C"), QStringLiteral("MF"), 7, 1, 0), kMissingValue);
    EXPECT_EQ(GetResultValueForExport(QStringLiteral("E"), QStringLiteral("MF"), 7, 1, 0), kMissingValue);
    // A measurement does not depend on the solution, so it survives the NN status.
    EXPECT_EQ(GetResultValueForExport(QStringLiteral("M"), QStringLiteral("MF"), 7, 1, 0), 7);
    EXPECT_EQ(GetResultValueForExport(QStringLiteral("C"), QStringLiteral("MF"), 7, 2, 0), 7);
    // "NN" in either letter case with blanks around it; nothing else.
    const struct {
        const char* type;
        bool undetermined;
    } cases[] = {{" nn  ", true}, {"Nn", true}, {"N", false},   {"NNN", false},
                 {"N N", false},  {"\tNN", false}, {"", false}, {"  ", false}};
    for (const auto& c : cases) {
        // Only blanks are stripped: "\tNN" stays determined, so QString::trimmed(), which also
        // removes tabs, would be too lenient.
        gTaskSolved.Streams.Type[1] = QString::fromLatin1(c.type);
        EXPECT_EQ(GetResultValueForExport(QStringLiteral("C"), QStringLiteral("MF"), 7, 1, 0),
                  c.undetermined ? kMissingValue : 7)
            << c.type;
    }
}

}  // namespace
}  // namespace voran

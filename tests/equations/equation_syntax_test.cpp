// The structural syntax check of equation texts: one table of texts with
// their verdicts and messages, and the evaluation for the editors, which
// leaves the task and the equation system as they were.

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/units/task_units.h"
#include "equation_task_fixture.h"
#include "equations/language/equation_syntax.h"
#include "solver/editor_evaluation.h"
#include "solver/equation_system.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

struct SyntaxCase {
    const char* text;
    int textNumber;      // 0: passes
    const char* detail;  // what follows the language text
};

QString Expected(const SyntaxCase& c)
{
    if (c.textNumber == 0)
        return QString();
    if (c.textNumber == 996)
        return GetText(996);
    if (c.textNumber == 952)
        return "\n" + GetText(952) + ": \n" + GetText(996);
    return GetText(c.textNumber) + QString::fromLatin1(c.detail);
}

const SyntaxCase kSyntaxCases[] = {
    {"", 0, ""},
    {"[T<1>] + 2 * [P<2>]", 0, ""},
    {"([T<1>] + 2) * SQRT([P<2>])", 0, ""},
    {"[T<1>] .GT. [T<2>]", 0, ""},
    {"{[T<1>] .GT. 2} * 5", 0, ""},
    {"[T<1>] > [T<2>]", 238, " < >\n"},       // ">" between tokens
    {"[T<1>] <> [T<2>]", 1274, ": '<>'\n"},    // "<>" anywhere
    {"2 * ()", 1274, ": '()'\n"},
    {"(1)(2)", 1274, ": ')('\n"},
    {"( [T<1>]", 238, " ( )\n"},              // the outer parentheses are checked too
    {"{[T<1>] .GT. 2", 238, " { }\n"},
    {"[C<1:2>]", 0, ""},
    {"[PSEN<C:1:2:T:3:>]", 0, ""},            // six parts
    {"[PSEN<C:1:2:T:3::>]", 237, " ([<>])\n"},  // seven parts
    {"GETH(1,2)", 237, " ([<>])\n"},          // a comma outside tokens
    {"1:2", 237, " ([<>])\n"},
    {"[IEE([T<1>];[T<2>];[P<1>];[P<2>])] * 2", 0, ""},
    {"[AVG([T<1>];[T<2>])] + [T<3>]", 0, ""},
    {"[AVGT([SRC]:[TAG1;TAG2]:[C]:[]:[])]", 0, ""},          // an empty error field passes
    {"[AVGT([SRC]:[]:[C]:[]:[])]", 952, ""},                 // tags missing
    {"[AVGT([SRC]:[TAG1;;TAG2]:[C]:[]:[])]", 952, ""},
    {"[AVGT([SRC]:[;TAG1]:[C]:[]:[])]", 952, ""},
    {"[AVGT([]:[TAG1]:[C]:[]:[])]", 996, ""},                // source missing
    {"[AVGT([SRC]:[TAG1]:[]:[]:[])]", 996, ""},              // unit missing
    {"[AVGT([SRC]:[TAG1]:[C]:[5%]:[L])] + ((", 0, ""},       // the check ends with AVGT
};

TEST(EquationSyntax, TableOfVerdicts)
{
    for (const SyntaxCase& c : kSyntaxCases)
        EXPECT_EQ(CheckEquationSyntax(QString::fromLatin1(c.text)), Expected(c)) << c.text;
}

TEST(EquationSyntax, AvgtBracketsAndDecimalComma)
{
    EXPECT_EQ(CheckAvgtArguments("[SRC]:[TAG1:[C]:[]:[]"), GetText(237) + " [ ]");
    EXPECT_EQ(GetDecimalCommaWarning("1,5*[T<1>]"), GetText(239));
    EXPECT_EQ(GetDecimalCommaWarning("1.5*[T<1>]"), QString());
    EXPECT_FALSE(GetText(239).isEmpty());
}

class EditorEvaluation : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        gTask.Units.Temperature = "K";
        gTask.Units.Pressure = "PA";
        gTask.Temperatures.MeasuredValue[1] = 300;
        gTask.Temperatures.CalculatedValue[1] = 0;
        gTask.PeriodFactor = 3;
        test::recorder().clear();
    }
};

TEST_F(EditorEvaluation, ShowsTheValueAndLeavesTheTaskAlone)
{
    const TaskModel before = gTask;
    gSolver.Iteration = 7;
    QString result;
    int err = 99;
    // the task is not solved: the measured values are the start values
    EvaluateEquationText("Calculate", "UE1", "[T<T1>] * 2", true, false, result, false, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(result, "600");
    ASSERT_EQ(test::recorder().shown.size(), 1);
    EXPECT_EQ(test::recorder().shown.front().title, "Calculate UE1:");
    // A model equation is evaluated in SI units, and the box says so.
    EXPECT_EQ(test::recorder().shown.front().text, GetText(226) + " = 600 [SI]");
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(gSolver.Iteration, 7);
}

TEST_F(EditorEvaluation, TheValueCarriesTheUnitItIsIn)
{
    gTask.Units.FlowRate = "T/H";
    gTask.Units.Temperature = "C";
    InitTaskUnits(gTask);
    const struct {
        const char* text;
        bool internal;
        const char* unit;
    } cases[] = {
        // Flows added and subtracted: their unit, SI in a model equation.
        {"[S<FEED>]-[S<Prod>]", true, "KG/S"},
        {"[S<FEED>] - ([S<Prod>] + 1.5)", false, "T/H"},
        {"[T<T1>]+[T<T2>]", true, "K"},
        {"[T<T1>]-[T<T2>]", false, "C"},
        // A product, or quantities mixed: no unit can be named.
        {"[S<FEED>]*2", true, "SI"},
        {"[S<FEED>]-[T<T1>]", true, "SI"},
        {"[S<FEED>]/[S<Prod>]", false, ""},
        {"2+3", true, "SI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpressionResultUnit(c.text, c.internal), c.unit) << c.text << " " << c.internal;
    QString result;
    int err = 99;
    gTask.Streams.MeasuredValue[1] = 21.9;
    gTask.Streams.MeasuredValue[2] = 0;
    EvaluateEquationText("Calculate", "UE1", "[S<FEED>]-[S<Prod>]", true, false, result, false, err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(test::recorder().shown.size(), 1);
    EXPECT_EQ(test::recorder().shown.front().text, GetText(226) + " = " + result + " [KG/S]");
}

TEST_F(EditorEvaluation, ShowsTheCodeOfAFailure)
{
    const TaskModel before = gTask;
    QString result = "x";
    int err = 0;
    EvaluateEquationText("Calculate", "UE1", "[T<T1>] / 0", true, true, result, true, err);
    EXPECT_EQ(err, -11);
    EXPECT_TRUE(result.isEmpty());
    ASSERT_EQ(test::recorder().shown.size(), 1);
    EXPECT_EQ(test::recorder().shown.front().text, GetText(1303) + " #-11");
    EXPECT_TRUE(gTask == before);
    // a name that the task does not hold
    EvaluateEquationText(QString(), "UE1", "[T<NOPE>] + 1", true, true, result, false, err);
    EXPECT_EQ(err, -9);
    EXPECT_EQ(test::recorder().shown.size(), 1);  // no label: no box
}

TEST_F(EditorEvaluation, AnIsentropicEfficiencyShowsItsValueAndWritesNothing)
{
    // Steam at 500 C and 100 bar expanding to 10 kPa; the end state would go
    // to T3 and X3.
    for (int i = 1; i <= 3; ++i)
        gTask.Temperatures.Type[i] = gTask.Wetnesses.Type[i] = "N";
    gTask.Temperatures.MeasuredValue[1] = 773.15;
    gTask.Pressures.MeasuredValue[1] = 10e6;
    gTask.Temperatures.MeasuredValue[2] = 330;
    gTask.Pressures.MeasuredValue[2] = 1e4;
    const TaskModel before = gTask;
    QString result;
    int err = 99;
    EvaluateEquationText("Calculate", "UE1", "[IEE([F<H2O:T1:P1:>];[F<H2O:T2:P2:>];[T<T3>];[X<X3>])]", false,
                         false, result, false, err);
    EXPECT_EQ(err, 0);
    const double e = result.toDouble();
    EXPECT_GT(e, 0);
    EXPECT_LT(e, 100);
    ASSERT_EQ(test::recorder().shown.size(), 1);
    EXPECT_EQ(test::recorder().shown.front().text, GetText(226) + " = " + result);
    EXPECT_TRUE(gTask == before);
}

}  // namespace

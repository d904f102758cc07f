// User functions around a run: pre-processing functions give measured
// values before it, post-processing functions values from its results.

#include "solver/results/user_functions.h"
#include "solver/run_base.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "support/example_run.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// The mass-balance example (FEED 101.2 t/h, stream 1) with one function.
class UserFunctionsTest : public ::testing::Test {
protected:
    // The app state, the run flags and the task are globals that outlive a test, so each test
    // starts by setting them anew. If the example does not load, the ASSERT ends the set-up and
    // the test body is not run.
    void SetUp() override
    {
        test::recorder().clear();
        gAppState = AppState{};
        gWhatIfRun = false;
        gSilentRun = true;
        ASSERT_TRUE(test::loadExampleForRun(test::freshFolder(QStringLiteral("udf")), QStringLiteral("MASSBAL")));
    }
    void TearDown() override
    {
        // This runs after a failed test too, so a test that stops while gWhatIfRun is true does
        // not hand the flag on to the tests after it.
        gWhatIfRun = false;
        gSilentRun = false;
    }

    // Appends a function to the task. Indexes start at 1, so the raised count is the new index,
    // and the arrays must be resized before that index is written. The tests use 1 for the first
    // function added and 2 for the second, which holds as long as the loaded example brings no
    // equations of its own.
    void addFunction(const QString& code, int kind)
    {
        EquationList& e = gTask.Equations;
        const int f = ++e.Count;
        ResizeModelArrays();
        e.Name[f] = QStringLiteral("F%1").arg(f);
        e.Code[f] = code;
        e.Kind[f] = kind;
    }
    // Appends an auxiliary variable in the same order, count, then resize, then fill, and returns
    // its index. The start value goes into both the measured and the calculated value, so a later
    // change to either one shows.
    int addAuxiliary(const QString& name, const QString& type, double start)
    {
        VariableList& v = gTask.Auxiliaries;
        const int i = ++v.Count;
        ResizeModelArrays();
        v.Name[i] = name;
        v.Type[i] = type;
        v.MeasuredValue[i] = start;
        v.CalculatedValue[i] = start;
        return i;
    }
    QString runLog() { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }
};

TEST_F(UserFunctionsTest, PreprocessingGivesMeasuredValuesOnlyWhereItShould)
{
    // Each row differs from the first in one respect. Stream 6 is measured as 99.6, so
    // "[S<6>]+1.5" gives 101.1; in the other rows FEED keeps its loaded 101.2. The third code
    // yields 8E+29, the number that stands for a missing value, and the last row renames the
    // stream so that its name ends in "&PZ".
    const struct {
        const char* name;
        const char* code;
        int kind;
        const char* streamName;  // the stream it feeds
        double expected;         // FEED's measured value afterwards
    } cases[] = {
        {"in use", "[S<6>]+1.5", kEquationPreprocessing, "FEED", 101.1},
        {"not in use", "[S<6>]+1.5", kEquationPreprocessingUnused, "FEED", 101.2},
        {"missing value", "8*10^29", kEquationPreprocessing, "FEED", 101.2},
        {"failing", "1/0", kEquationPreprocessing, "FEED", 101.2},
        {"stock companion", "[S<6>]+1.5", kEquationPreprocessing, "FEED&PZ", 101.2},
    };
    for (const auto& c : cases) {
        // The example is loaded afresh for each case, which drops the function and the measured
        // value of the case before and puts F1 back at index 1.
        ASSERT_TRUE(test::loadExampleForRun(test::freshFolder(QStringLiteral("udf")), QStringLiteral("MASSBAL")));
        addFunction(QString::fromLatin1(c.code), c.kind);
        gTask.Streams.Name[1] = QString::fromLatin1(c.streamName);
        gTask.FlowPreproc[1].Equation = 1;
        // A value put in beforehand, so that the check below shows the evaluation leaves the
        // period factor as it found it.
        gTask.PeriodFactor = 86400;
        // The result is true for the failing function as well: 1/0 costs the stream its new value
        // and adds a line to the run log, but does not fail the evaluation.
        EXPECT_TRUE(EvaluateUdfValues()) << c.name;
        EXPECT_NEAR(gTask.Streams.MeasuredValue[1], c.expected, 1e-9) << c.name;
        EXPECT_EQ(gTask.PeriodFactor, 86400) << c.name;
        // Only a failing function is named in the run log.
        EXPECT_EQ(runLog().contains(GetText(9612) + QStringLiteral(" F1 - ")), QByteArray(c.name) == "failing")
            << c.name << runLog().toStdString();
    }
}

TEST_F(UserFunctionsTest, AWhatIfEvaluationAndATaskWithoutFunctionsChangeNothing)
{
    // Comparing whole copies of the task catches a change in a field that the test does not name.
    const TaskModel plain = gTask;
    EXPECT_TRUE(EvaluateUdfValues());
    EXPECT_EQ(gTask, plain);
    addFunction(QStringLiteral("5"), kEquationPreprocessing);
    gTask.FlowPreproc[1].Equation = 1;
    const TaskModel with = gTask;
    gWhatIfRun = true;
    EXPECT_TRUE(EvaluateUdfValues());
    EXPECT_EQ(gTask, with);
    gWhatIfRun = false;
    // The function belongs to stream 1, so asking for temperatures changes nothing, while asking
    // for stream 1 below sets FEED to 5. That second call also shows that the function would have
    // worked without the what-if flag.
    EXPECT_TRUE(EvaluateUdfValuesOfKind(Kind::T, 0, 0));
    EXPECT_EQ(gTask, with);
    EXPECT_TRUE(EvaluateUdfValuesOfKind(Kind::S, 1, 0));
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 5);
}

// A calculation with a pre-processed feed balances the function's value and
// leaves the raw input in the task.
TEST_F(UserFunctionsTest, ARunBalancesThePreprocessedValue)
{
    // The function hands FEED the value of stream 6 unchanged, so the two measured values have the
    // ratio 1 in whatever unit the solved task holds them. That is why the check divides them and
    // does not compare with a number.
    addFunction(QStringLiteral("[S<6>]"), kEquationPreprocessing);
    gTask.FlowPreproc[1].Equation = 1;
    gAppState.AutomaticMode = true;
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunSolved());
    // FEED measured as PRODUCT: the splitter and mixer balances close on it.
    EXPECT_NEAR(gTaskSolvedInternal.Streams.MeasuredValue[1] / gTaskSolvedInternal.Streams.MeasuredValue[6], 1, 1e-12);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 101.2);
}

TEST_F(UserFunctionsTest, PostprocessingSetsTheDefinedVariablesInInternalUnits)
{
    PrepareUnitFactors();
    TaskModel& t = gTask;
    // A result of 0 is taken as it is for a variable of type F only. For type N the reconciled
    // value stays, here 3, and if that is 0 too the variable gets 1.
    const struct {
        const char* name;
        const char* type;
        double reconciled;
        const char* code;
        double expected;
    } cases[] = {
        {"value", "F", 3, "7.5", 7.5},
        {"unmeasured zero", "N", 3, "0", 3},
        {"unmeasured zero at zero", "N", 0, "0", 1},
        {"fixed zero", "F", 3, "0", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(test::loadExampleForRun(test::freshFolder(QStringLiteral("post")), QStringLiteral("MASSBAL")));
        const int v = addAuxiliary(QStringLiteral("V1"), QString::fromLatin1(c.type), 0);
        addFunction(QString::fromLatin1(c.code), kEquationPostprocessing);
        t.AuxiliaryPreproc[v] = 1;
        t.Auxiliaries.CalculatedValue[v] = c.reconciled;
        // An error other than 0, so that its being cleared can be seen.
        t.Auxiliaries.CalculatedError[v] = 0.5;
        // The task is marked as holding internal units before the call, and the mark must still be
        // there afterwards.
        t.InternalUnits = -1;
        const TaskModel before = t;
        ASSERT_TRUE(EvaluatePostprocessingFunctions()) << c.name;
        EXPECT_EQ(t.Auxiliaries.MeasuredValue[v], c.expected) << c.name;
        EXPECT_EQ(t.Auxiliaries.CalculatedValue[v], c.expected) << c.name;
        EXPECT_EQ(t.Auxiliaries.CalculatedError[v], 0) << c.name;
        EXPECT_EQ(t.Streams, before.Streams) << c.name;
        EXPECT_EQ(t.InternalUnits, -1) << c.name;
    }

    // A temperature in degrees Celsius goes into the solved task in kelvin.
    ASSERT_TRUE(test::loadExampleForRun(test::freshFolder(QStringLiteral("post")), QStringLiteral("MASSBAL")));
    t.Temperatures.Count = 1;
    ResizeModelArrays();
    t.Temperatures.Name[1] = QStringLiteral("T1");
    t.Temperatures.Type[1] = QStringLiteral("F");
    // Both values start at 300 so that neither can pass by chance: the function's 50 degrees
    // Celsius must arrive as 50 + 273.15 = 323.15.
    t.Temperatures.MeasuredValue[1] = t.Temperatures.CalculatedValue[1] = 300;
    t.TemperaturePreproc[1] = 1;
    addFunction(QStringLiteral("50"), kEquationPostprocessing);
    PrepareUnitFactors();
    t.InternalUnits = -1;
    ASSERT_TRUE(EvaluatePostprocessingFunctions());
    EXPECT_NEAR(t.Temperatures.CalculatedValue[1], 323.15, 1e-9);
    EXPECT_NEAR(t.Temperatures.MeasuredValue[1], 323.15, 1e-9);
}

TEST_F(UserFunctionsTest, VariablesOfAFunctionAndTheArgumentsOfItsIeeCall)
{
    addFunction(QStringLiteral("1"), kEquationPostprocessing);
    addFunction(QStringLiteral("2"), kEquationPreprocessing);
    const int v = addAuxiliary(QStringLiteral("V1"), QStringLiteral("F"), 0);
    gTask.AuxiliaryPreproc[v] = 1;
    gTask.FlowPreproc[3].Equation = 1;
    QList<FunctionVariable> variables;
    ASSERT_TRUE(GetVariablesOfFunction(1, variables));
    // The list runs by kind, the stream before the auxiliary, whatever order they were linked in.
    // Each entry holds kind, name, index and type.
    EXPECT_EQ(variables, (QList<FunctionVariable>{{Kind::S, "TOB", 3, "N"}, {Kind::V, "V1", v, "F"}}));
    gTask.FlowPreproc[2].Equation = 2;
    // Function 2 is a pre-processing function. Although stream 2 refers to it, the call returns
    // false and empties the list, which still held the two entries of function 1.
    EXPECT_FALSE(GetVariablesOfFunction(2, variables));
    EXPECT_TRUE(variables.isEmpty());

    // After a Monte Carlo step the first defined variable takes the step's value.
    TaskModel step = gTask;
    // Both variables of function 1 get new values in the step, but only stream 3, the first in the
    // list, is carried over; V1 keeps its 0.
    step.Streams.MeasuredValue[3] = 41.5;
    step.Auxiliaries.MeasuredValue[v] = 9;
    EvaluateUdfAuxiliaries(step);
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 41.5);
    EXPECT_EQ(gTask.Auxiliaries.MeasuredValue[v], 0);

    // The call is found in either letter case, with a blank after the semicolon and with text
    // behind it. The index comes back empty when the letter is not among the arguments, and also
    // when the token stands outside an IEE call.
    const struct {
        const char* code;
        const char* letter;
        const char* index;
    } cases[] = {
        {"[iee([T<3>]; [X<12>])]*2", "T", "3"},
        {"[IEE([T<3>];[X<12>])]", "X", "12"},
        {"[IEE([T<3>])]", "X", ""},
        {"[T<3>]", "T", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetIeeArgumentIndex(QString::fromLatin1(c.code), QString::fromLatin1(c.letter)),
                  QString::fromLatin1(c.index))
            << c.code;
}

}  // namespace
}  // namespace voran

// Texts of run and calculation error codes, the calculation-error lines of
// the run log, and the solver's variable labels and token names.

#include "properties/errors/calc_error_log.h"
#include "properties/errors/run_error_texts.h"
#include "solver/equation_system.h"
#include "solver/variable_utilities.h"

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/streams/calc_error_context.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Checks how numeric error codes become texts, how the pending error in gCalcError becomes lines
// of a run log, and how variable labels, token indices and restored statuses come out of gTask.
// This fixture switches library mode on for a test and off afterwards, and the log fixture builds
// on it. The remaining tests use no fixture and count on the mode being off. Much of the state is
// global, so tests fill gCalcError or gTask first, and the order of calls within a test matters.
class LibraryModeTest : public ::testing::Test {
protected:
    void SetUp() override { gAppState.LibraryMode = true; }
    void TearDown() override { gAppState.LibraryMode = false; }
};

TEST_F(LibraryModeTest, RunAndCalculationCodeTexts)
{
    const struct {
        // The text functions share one signature, so a single loop can check them all through this
        // pointer.
        QString (*text)(int);
        int code;
        // A code without a text of its own mostly gives an empty string, as 9, 149 and 200 do.
        // Code 214 instead gets a general line with its offset, 214 - 200 = 14.
        const char* expected;
    } cases[] = {
        {&GetRunErrorText, 333, "Error when creating balance equtions"},
        {&GetRunErrorText, 339, "Time limit for calculations exceeded"},
        {&GetRunErrorText, 340, "Task not converged"},
        {&GetRunErrorText, 13, "No export tag in the task"},
        {&GetRunErrorText, 0, ""},
        {&GetRunErrorText, 9, ""},
        {&GetCalcErrorText, 201, "Heat function - division by zero"},
        {&GetCalcErrorText, 214, "Calculation error  14"},
        {&GetCalcErrorText, 200, ""},
        {&GetCalcErrorText, 101, "Input temperature LESS THAN minimum permissible"},
        {&GetCalcErrorText, 161, "Numerical problem - specific volume NOT permissible"},
        {&GetCalcErrorText, 149, ""},
        {&GetCalcErrorText, 1, "Input Pressure EXCEEDS Critical value"},
        {&GetCalcErrorText, 12, "Input Enthalpy at Given Entropy LESS THAN Minimum Value"},
        {&GetCalcErrorText, 20, "Input Pressure and/or Temperature 2 NOT permissible"},
        {&GetCalcErrorText, 22, "Water/steam library: temperature outside the range of the formulation"},
        {&GetExpressionErrorText, -11, "Division by zero"},
        {&GetExpressionErrorText, -13, "Property calculations failed"},
        {&GetPropertyErrorText, 3, "Density/Viscosity - missing parameters"},
        {&GetPropertyErrorText, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text(c.code), QString::fromLatin1(c.expected)) << c.code;
}

TEST(RunTexts, LanguageTextsOutsideLibraryMode)
{
    // The steam table's codes 1..20 take language texts 1251..1270.
    EXPECT_EQ(GetSteamErrorText(12), QStringLiteral("Input Enthalpy at Given Entropy LESS THAN Minimum Value"));
    // Code 17 reads language text 1250 + 17 = 1267.
    EXPECT_EQ(GetSteamErrorText(17), QStringLiteral("Input Temperature and/or Pressure NOT permissible"));
    // Two codes may share one wording, so a code cannot be recovered from its text.
    EXPECT_EQ(GetSteamErrorText(6), GetSteamErrorText(15));
    EXPECT_EQ(GetCalcErrorText(4), QStringLiteral("Input Temperature LESS THAN Minimum Permissible"));
    EXPECT_EQ(GetRunErrorText(340), QStringLiteral("Task not converged"));
    EXPECT_EQ(GetRunErrorText(338), QStringLiteral("Error when calculating right-hand sides"));
}

// Runs the log tests in library mode, each with a log file and an error context of its own.
class CalcErrorLogTest : public LibraryModeTest {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it has to be called here or library mode would
        // stay off. TearDown is inherited and resets the mode.
        LibraryModeTest::SetUp();
        // LogCalcError adds to the file, so lines left from another test would break the exact
        // comparisons.
        log_ = test::freshFolder(QStringLiteral("calclog")) + QStringLiteral("RUN.LOG");
        // The context is global: without the reset, a Silent flag or object name set by one test
        // would reach the next. Iteration 3 gives the "Iter. 3;" prefix.
        gCalcError = CalcErrorContext{};
        gCalcError.Iteration = 3;
    }
    // The log ends with a line break, so the last element of the split is an empty string.
    QStringList lines() { return QString::fromUtf8(test::readFile(log_)).split(QStringLiteral("\r\n")); }
    QString log_;
};

TEST_F(CalcErrorLogTest, ExchangerLineWithErrorText)
{
    gCalcError.ObjectKind = QStringLiteral("E");
    gCalcError.ObjectName = QStringLiteral("E101");
    SetCalcErrorItem(QStringLiteral("S12"));
    gCalcError.ErrorCode = 212;
    LogCalcError(log_, true);
    const QStringList l = lines();
    // Stops the test before l[0] and l[1] could read past the end of a short log.
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l[0], QStringLiteral("Iter. 3; Exchanger E101; Stream S12; Error #212 "));
    EXPECT_EQ(l[1], QStringLiteral("         [Enthalpy - calculations failed]"));
    // Logging uses up the error by setting its code to 0, which is why the second call below adds
    // no line.
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    LogCalcError(log_, true);  // nothing new to log
    EXPECT_EQ(lines().size(), l.size());
}

TEST_F(CalcErrorLogTest, StreamObjectDropsTheStreamPartAndUserEquationsTheirLabel)
{
    // The item has the same name as the object, S1, so the line names the stream only once.
    gCalcError.ObjectKind = QStringLiteral("HS");
    gCalcError.ObjectName = QStringLiteral("S1");
    SetCalcErrorItem(QStringLiteral("S1"));
    // The text depends on the object kind as well: 12 is a pressure drop error here, while
    // GetCalcErrorText(12) gives a steam table text.
    gCalcError.ErrorCode = 12;
    LogCalcError(log_, true);
    gCalcError.ObjectKind = QStringLiteral("UE");
    gCalcError.ObjectName = QStringLiteral("EQ1");
    SetCalcErrorItem(QStringLiteral("F1"));
    gCalcError.ErrorCode = -11;
    LogCalcError(log_, true);
    gCalcError.ObjectKind = QStringLiteral("N");
    gCalcError.ErrorCode = 5;
    // A silent error leaves no trace in the log, so the expected lines end after the user
    // equation.
    gCalcError.Silent = 1;
    LogCalcError(log_, true);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Iter. 3; Stream S1; Error #12 "),
                                    QStringLiteral("         [Pressure drop: Calculation error]"),
                                    QStringLiteral("Iter. 3; User equation EQ1;  F1; Error #-11 "),
                                    QStringLiteral("         [Division by zero]"), QString()}));
}

TEST(VariableUtilities, LabelsAndTokens)
{
    BuildFixedWords();
    gTask = gTaskEmpty;
    // Arrays must be sized before entries 1 and 2 are written, because a QList does not grow on
    // indexed access.
    ResizeStreamArrays(2);
    gTask.Streams.Count = 2;
    gTask.Streams.Name[1] = QStringLiteral("FEED");
    gTask.Stock[1] = 1;
    gTask.Streams.Name[2] = QStringLiteral("OUT");
    // The kind code is padded to four characters so that names line up: "M" takes three blanks,
    // "MF" two.
    EXPECT_EQ(GetVariableLabel(Kind::S, 1, 0), QStringLiteral("M   FEED"));
    EXPECT_EQ(GetVariableLabel(Kind::MF, 2, 0), QStringLiteral("MF  OUT"));
    // Parts that are not plain digits are read as numbers and rounded.
    const struct {
        const char* token;
        // Worked through: "2.6" rounds to 3, "1e1" is 10 and "0012" is 12. A token with no second
        // part gives 0 for it.
        int first, second;
    } indices[] = {{"[C<12:3>]", 12, 3}, {"[S<7>]", 7, 0}, {"[C< 12 :2.6>]", 12, 3}, {"[C<1e1:0012>]", 10, 12}};
    for (const auto& c : indices) {
        // Starting from -1 proves that the parser writes both outputs, even the 0 for a part that
        // is absent.
        int first = -1, second = -1;
        ParseTokenIndices(QString::fromLatin1(c.token), first, second);
        EXPECT_EQ(first, c.first) << c.token;
        EXPECT_EQ(second, c.second) << c.token;
    }
    EXPECT_EQ(ParseTokenIndex(QStringLiteral("[S<7>]")), 7);
    // Without a kind letter before the bracket the token is not accepted and the index is 0.
    EXPECT_EQ(ParseTokenIndex(QStringLiteral("[<7>]")), 0);
    // A flow kind code is read in upper case where it enters.
    EXPECT_TRUE(IsStreamKind(ParseKind(QStringLiteral("hf").toUpper())));
    EXPECT_FALSE(IsStreamKind(ParseKind(QStringLiteral("T"))));
    EXPECT_EQ(GetFlowQuantityCode(3), QStringLiteral("M"));
    EXPECT_EQ(GetFlowQuantityCode(4), QString());
}

TEST(VariableUtilities, GeneratedAuxiliaryExchangeTwiceIsTheIdentity)
{
    BuildFixedWords();
    gTask = gTaskEmpty;
    ResizeStreamArrays(2);
    ResizeAuxiliaryArrays(1);
    gTask.Streams.Count = 2;
    gTask.Streams.Type[2] = QStringLiteral("N");
    gTask.Streams.CalculatedValue[2] = 5;
    // Count stays 0 while one generated equation exists, so its auxiliary sits just past the
    // counted ones, at index 0 + 1 = 1.
    gTask.Auxiliaries.Count = 0;
    gTask.GeneratedEquationCount = 1;
    // The name is a token pointing at stream 2, which tells the exchange which variable to swap
    // with.
    gTask.Auxiliaries.Name[1] = QStringLiteral("[S<2>]");
    gTask.Auxiliaries.Type[1] = QStringLiteral("M");
    gTask.Auxiliaries.CalculatedValue[1] = 7;
    const TaskModel before = gTask;
    SyncVirtualAuxiliaries();
    // Stream 2 held N and 5 and now shows the auxiliary's M and 7. Calls must therefore come in
    // pairs, as an odd number leaves the two swapped.
    EXPECT_EQ(gTask.Streams.Type[2], QStringLiteral("M"));
    EXPECT_EQ(gTask.Streams.CalculatedValue[2], 7);
    SyncVirtualAuxiliaries();
    // Compares the whole task, so a side effect on any other compared field fails too.
    EXPECT_EQ(gTask, before);
}

TEST(VariableUtilities, RestoredStatusesGiveAZeroStartValueOne)
{
    BuildFixedWords();
    gTask = gTaskEmpty;
    ResizeStreamArrays(3);
    gTask.Streams.Count = 3;
    const QString types[] = {QString(), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("M")};
    for (int i = 1; i <= 3; ++i)
        gTask.Streams.Type[i] = types[i];
    // Streams 1 and 2 are both unmeasured and differ only in this source, which decides whether a
    // zero start value is replaced.
    gTask.Streams.Source[2] = QStringLiteral("TAG");
    gTask.Streams.MeasuredValue[3] = 4;
    // Taken before the changes below, which stand in for what a run leaves behind: a result status
    // and another measured value.
    const TaskModel record = gTask;
    gTask.Streams.Type[1] = QStringLiteral("NO");
    gTask.Streams.MeasuredValue[3] = 9;
    CopyResultStatuses(record, true);
    EXPECT_EQ(gTask.Streams.Type[1], QStringLiteral("N"));
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 1.0);  // no source: 1
    EXPECT_EQ(gTask.Streams.MeasuredValue[2], 0.0);  // from a source: kept
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 4.0);
    // In a Monte Carlo run the measured value 9 must survive; restoring the recorded 4 would undo
    // the perturbation.
    gMonteCarloRun = true;
    gTask.Streams.MeasuredValue[3] = 9;
    CopyResultStatuses(record, true);
    // The flag is global, so it is cleared at once to keep later tests out of this mode.
    gMonteCarloRun = false;
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 9.0);  // the perturbed measurement stays
}

}  // namespace
}  // namespace voran

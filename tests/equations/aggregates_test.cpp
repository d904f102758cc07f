// The aggregates of the equation language evaluated in equation texts: IEE
// over water states, AVG over readings of task variables (median with the
// outlier test, or a reconciliation of their own), AVGT over the tags of a
// text-file data source.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "equation_task_fixture.h"
#include "equations/aggregates/aggregates.h"
#include "equations/aggregates/isentropic_efficiency.h"
#include "equations/aggregates/reading_averages.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/evaluator/expression_evaluator.h"
#include "exchange/source_connections.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/isentropic_states.h"
#include "properties/water/water_properties.h"
#include "solver/equation_system.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Gives each test the equation task, a folder with a run log of its own and an empty memory of
// averages. The fixtures for IEE and AVGT build on it and call its SetUp first, because they
// change the task that it makes.
class Aggregates : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        folder_ = test::freshFolder(QStringLiteral("aggregates"));
        // The reconciliations of readings run beside a task that has a file.
        QFile task(folder_ + QStringLiteral("OUTER.BDT"));
        ASSERT_TRUE(task.open(QIODevice::WriteOnly));
        task.write("task");
        task.close();
        gTaskFile.Folder = folder_;
        gTaskFile.Name = QStringLiteral("OUTER");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gRunFiles.RunLog = folder_ + QStringLiteral("RUN.LOG");
        // The log lines carry this name as "Pre UDE [E1]", which the tests on the log's wording
        // compare.
        gUdeName = QStringLiteral("E1");
        gAppState.LibraryMode = false;
        // Averages are remembered from one evaluation to the next. One left by an earlier test
        // would be returned without a new calculation and without its log lines.
        ForgetAverages();
    }
    void TearDown() override
    {
        gUdeName.clear();
        // Takes out a reader that a test has put in, so that later tests read the text files
        // again.
        SetSourceValueReader(nullptr);
    }

    // Auxiliary variables V1..Vn measured with the values and tolerances.
    static void Readings(const std::vector<double>& values, const std::vector<double>& errors = {})
    {
        VariableList& v = gTask.Auxiliaries;
        v.Count = int(values.size());
        // The arrays must be resized after the count is set and before the loop writes to them,
        // since the loop goes up to index Count.
        ResizeModelArrays();
        for (int i = 1; i <= v.Count; ++i) {
            v.Name[i] = QStringLiteral("V") + QString::number(i);
            v.Type[i] = QStringLiteral("M");
            v.MeasuredValue[i] = values[size_t(i - 1)];
            v.CalculatedValue[i] = values[size_t(i - 1)];
            // A maximum error of 0 means that the reading has none, which leads AVG to the median
            // and not to a reconciliation.
            v.MaxError[i] = errors.empty() ? 0.0 : errors[size_t(i - 1)];
        }
    }
    // Builds the equation text over the first n auxiliary variables: for n = 2 it is
    // [AVG([V<1>];[V<2>])].
    static QString AvgOf(int n)
    {
        QStringList tokens;
        for (int i = 1; i <= n; ++i)
            tokens << QStringLiteral("[V<%1>]").arg(i);
        return QStringLiteral("[AVG(") + tokens.join(QLatin1Char(';')) + QStringLiteral(")]");
    }
    static EvaluationResult Run(const QString& text)
    {
        return EvaluateExpressionValue(text, {false, true, false});
    }
    // Returns the log's lines without blank ones, so the size of the list is the number of
    // messages. The tests that delete the log first rely on a missing file giving an empty list.
    QStringList Log() const
    {
        QStringList lines = QString::fromUtf8(test::readFile(gRunFiles.RunLog)).split(QLatin1Char('\n'));
        for (QString& l : lines)
            l = l.trimmed();
        lines.removeAll(QString());
        return lines;
    }

    QString folder_;
};

// ---- AVG without measurement errors -------------------------------------

TEST_F(Aggregates, AverageOfReadingsIsTheMedianAfterTheOutlierTest)
{
    // The last member is the number of log lines expected, one for each reading dropped. With an
    // even number of readings the median is the mean of the middle two: 12 and 13 give 12.5 in the
    // third case, so the 500 has no pull on it.
    const struct {
        std::vector<double> values;
        double expected;
        int dropped;
    } cases[] = {
        {{10, 10, 10, 10, 10, 10, 100}, 10, 1},    // 100 fails the test
        {{7, 7, 7, 7, 7, 7, 7, 7}, 7, 0},          // equal readings
        {{10, 11, 12, 13, 14, 500}, 12.5, 0},      // six readings are not tested
        {{3, 1, 2}, 2, 0},                         // sorted first
        {{10, 11, 9, 10.5, 9.5, 10, 10.2}, 10, 0}, // no outlier
        {{1, 2, 3, 4, 5, 6, 7}, 4, 0},             // evenly spread: nothing rejected
        {{3, 5}, 4, 0},                            // two readings: their mean
    };
    for (const auto& c : cases) {
        // The memory is not cleared between the cases, and three of them evaluate the same text
        // over seven readings. A remembered average must therefore depend on the readings' values
        // and not just on the text.
        Readings(c.values);
        QFile::remove(gRunFiles.RunLog);
        const EvaluationResult r = Run(AvgOf(int(c.values.size())));
        EXPECT_EQ(r.err, 0);
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.values.back();
        EXPECT_EQ(Log().size(), c.dropped) << c.values.back();
    }
    // Evaluated again in the same run: taken from memory, not logged again.
    Readings({10, 10, 10, 10, 10, 10, 100});
    QFile::remove(gRunFiles.RunLog);
    EXPECT_EQ(Run(AvgOf(7)).value, 10);
    EXPECT_TRUE(Log().isEmpty());
    ForgetAverages();
    Run(AvgOf(7));
    EXPECT_EQ(Log(), QStringList{QStringLiteral("... Pre UDE [E1]; ") + GetText(1001) + QStringLiteral(" V7; ") +
                                 GetText(2330) + QStringLiteral(" (100)")});
}

TEST_F(Aggregates, ThirtyReadingsDropTheMostExtremeUntilTwentyFiveRemain)
{
    QList<Reading> readings;
    // The values run from 1 to 30, so no reading stands out; the five go because of the number of
    // readings alone.
    for (int i = 1; i <= 30; ++i)
        readings.append(Reading{QStringLiteral("R%1").arg(i), double(i), 0});
    RejectedReadings rejected;
    AverageReadings(readings, rejected);
    EXPECT_EQ(rejected.size(), 5);
    // Then the table applies: a clear outlier among 25 is dropped too.
    readings = readings.mid(0, 25);
    // Index 24 is R25, while the others keep their values from 1 to 24. The list of rejected
    // readings still holds the five from the first call, so the expected size of 1 also shows that
    // each call starts it afresh.
    readings[24].value = 1000;
    AverageReadings(readings, rejected);
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_EQ(rejected.first().name, QStringLiteral("R25"));
}

TEST_F(Aggregates, LongNamesKeepTheMedian)
{
    // The three names are 81 characters long and differ only in the last one, so cutting them
    // short would make them equal. Sorted, the values are 1, 2 and 10, with the median 2.
    const QString longName(80, QLatin1Char('A'));
    QList<Reading> readings{{longName + QLatin1Char('1'), 10, 0}, {longName + QLatin1Char('2'), 1, 0},
                            {longName + QLatin1Char('3'), 2, 0}};
    RejectedReadings rejected;
    EXPECT_EQ(AverageReadings(readings, rejected), 2.0);
}

// ---- AVG with measurement errors ----------------------------------------

TEST_F(Aggregates, ConsistentReadingsWithErrorsAreReconciledOnce)
{
    Readings({10.0, 10.2, 9.9, 10.1}, {0.5, 0.5, 0.5, 1.0});
    // The number of solves runs on through the whole program, so the tests compare it before and
    // after.
    const long before = ReadingsSolveCount();
    const EvaluationResult r = Run(AvgOf(4));
    EXPECT_EQ(ReadingsSolveCount() - before, 1);
    EXPECT_EQ(r.err, 0);
    // Weighted least squares: weights 1/0.25 for the first three, 1 for the last.
    const double expected = (4 * (10.0 + 10.2 + 9.9) + 10.1) / 13;
    // With these weights the sum is (120.4 + 10.1) / 13, about 10.0385. The plain median would be
    // 10.05, so the tolerance of 1e-6 tells the two methods apart.
    EXPECT_NEAR(r.value, expected, 1e-6);
    EXPECT_TRUE(Log().isEmpty());

    QList<Reading> readings{{"A", 10.0, 0.5}, {"B", 10.2, 0.5}, {"C", 9.9, 0.5}, {"D", 10.1, 1.0}};
    // Starts outside the range from 0 to 1 that is checked below, so a call that leaves it unset
    // fails the test.
    double qmin = -5;
    RejectedReadings rejected;
    AverageReadingsWithErrors(Kind::V, readings, qmin, rejected);
    EXPECT_GT(qmin, 0);
    EXPECT_LE(qmin, 1);
    EXPECT_TRUE(rejected.isEmpty());
}

TEST_F(Aggregates, StreamReadingsAreReconciledAsStreams)
{
    VariableList& s = gTask.Streams;
    const double flows[] = {100.0, 101.0, 99.0, 100.5};
    for (int i = 1; i <= 4; ++i) {
        s.Type[i] = QStringLiteral("M");
        s.MeasuredValue[i] = flows[i - 1];
        s.MaxError[i] = i == 4 ? -2.0 : 2.0;  // 2 % of its value: 2.01
    }
    const long before = ReadingsSolveCount();
    // The weights are one over the squared tolerance: 1/4 for the first three and 1/2.01², about
    // 0.2475, for the fourth. That gives about 100.124.
    const double expected = ((100.0 + 101.0 + 99.0) / 4 + 100.5 / (2.01 * 2.01)) / (0.75 + 1 / (2.01 * 2.01));
    EXPECT_NEAR(Run(QStringLiteral("[AVG([S<1>];[S<2>];[S<3>];[S<4>])]")).value, expected, 1e-6);
    EXPECT_EQ(ReadingsSolveCount(), before + 1);
}

TEST_F(Aggregates, TwoReadingsWithErrorsGiveTheirMedianWithoutASolve)
{
    Readings({10, 12}, {1, 1});
    const long before = ReadingsSolveCount();
    // Two readings are too few for a reconciliation, even with errors given, so the result is
    // their mean, (10 + 12) / 2, and the count of solves stays as it was.
    EXPECT_EQ(Run(AvgOf(2)).value, 11);
    EXPECT_EQ(ReadingsSolveCount(), before);
}

TEST_F(Aggregates, AnInconsistentReadingWithErrorsIsDropped)
{
    // The fifth reading lies 4 away from the others with a tolerance of 0.3. Once it is dropped,
    // the other four have equal weights and their mean is 10.0.
    Readings({10.0, 10.1, 9.9, 10.0, 14.0}, {0.3, 0.3, 0.3, 0.3, 0.3});
    const EvaluationResult r = Run(AvgOf(5));
    EXPECT_NEAR(r.value, 10.0, 1e-6);
    EXPECT_EQ(Log(), QStringList{QStringLiteral("... Pre UDE [E1]; ") + GetText(1001) + QStringLiteral(" V5; ") +
                                 GetText(2330) + QStringLiteral(" (14)")});
}

TEST_F(Aggregates, ReadingsThatCannotBeReconciledGiveTheMissingValueNeverZero)
{
    // Without the task's file no run can solve.
    QFile::remove(gTaskFile.path());
    // Four readings with errors call for a solve, which cannot succeed here. The failure has to
    // reach the equation as an error code, because a plain number would be taken for an average.
    Readings({10.0, 10.1, 9.9, 14.0}, {0.3, 0.3, 0.3, 0.3});
    const EvaluationResult r = Run(AvgOf(4));
    // The evaluation fails with the missing value's code; the log names the value.
    EXPECT_EQ(r.err, kEvalMissingValue) << r.value;
    EXPECT_TRUE(Log().last().endsWith(GetText(1163) + QStringLiteral(" (8E+29)"))) << Log().join('|').toStdString();
}

// Fills the globals of an outer run with values that are easy to recognise, evaluates an average
// that needs a solve of its own, and then checks that they are unchanged. A global that the nested
// solve starts to use should be added here.
TEST_F(Aggregates, TheNestedSolveLeavesTheLoadedTaskAsItWas)
{
    Readings({10.0, 10.1, 9.9, 14.0}, {0.3, 0.3, 0.3, 0.3});
    gSolver.HeatBalance = 1;
    gSolver.Iteration = 7;
    gSolver.RHS = {0, 1, 2, 3};
    // The address is kept as well as the contents, because the check at the end asks for the same
    // buffer and not for an equal copy.
    const double* rhs = gSolver.RHS.data();
    gTaskSolved = gTask;
    gTaskSolved.Title = QStringLiteral("solved");
    gTaskResults = gTaskSolved;
    gTaskResults.Title = QStringLiteral("results");
    gLayout.NodeX1 = {1, 2, 3};
    const TaskModel task = gTask, solved = gTaskSolved, results = gTaskResults;
    const FlowsheetLayout layout = gLayout;
    const RunFileNames files = gRunFiles;
    const TaskFileSpec file = gTaskFile;
    const AppState state = gAppState;
    // Its own buffer (the copies above share it until a write).
    const double* measured = gTask.Auxiliaries.MeasuredValue.data();

    // The outer run's components cache, property context and unit factors
    // (put back for the tests that follow when this one ends).
    struct PutBack {
        // Takes the factor when the object is made, so it must be declared before the test changes
        // gFactorMassFlow. The destructor also runs when a failed ASSERT leaves the test early.
        double factor = gFactorMassFlow;
        ~PutBack()
        {
            CloseComponentsDatabase();
            gCalcError = CalcErrorContext{};
            gFactorMassFlow = factor;
        }
    } putBack;
    gChemDb.cacheActive = true;
    gChemDb.cache = {CachedComponent{7, QStringLiteral("WATER"), 0, 18.015, 0}};
    gCalcError.ObjectName = QStringLiteral("OUTER");
    gFactorMassFlow = 1.0 / 3.6;

    // A first evaluation opens what the program opens once (the texts).
    Run(AvgOf(4));
    // Without this the second evaluation would take the average from memory, no solve would run
    // and the checks below would prove nothing.
    ForgetAverages();
    // Cleared only after the first evaluation, so that just the calls made by the second one are
    // counted.
    test::recorder().busyCalls.clear();
    Run(AvgOf(4));

    EXPECT_TRUE(gChemDb.cacheActive);
    ASSERT_EQ(gChemDb.cache.size(), 1);
    EXPECT_EQ(gChemDb.cache.first().name, QStringLiteral("WATER"));
    EXPECT_EQ(gCalcError.ObjectName, QStringLiteral("OUTER"));
    EXPECT_EQ(gFactorMassFlow, 1.0 / 3.6);

    // The pointer belongs to whoever evaluates the equation.
    EXPECT_TRUE(test::recorder().busyCalls.empty());
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gTaskSolved, solved);
    EXPECT_EQ(gTaskResults, results);
    EXPECT_EQ(gLayout, layout);
    EXPECT_EQ(gRunFiles.RunLog, files.RunLog);
    EXPECT_EQ(gTaskFile.path(), file.path());
    EXPECT_EQ(gAppState.LibraryMode, state.LibraryMode);
    EXPECT_EQ(gSolver.HeatBalance, 1);
    EXPECT_EQ(gSolver.Iteration, 7);
    EXPECT_EQ(gSolver.RHS, (std::vector<double>{0, 1, 2, 3}));
    // The very same buffers come back.
    EXPECT_EQ(gSolver.RHS.data(), rhs);
    // Reads through constData because data() on a shared Qt container makes a copy first. The
    // copies taken above may share this buffer, and the address would then differ even if the task
    // had come back untouched.
    EXPECT_EQ(gTask.Auxiliaries.MeasuredValue.constData(), measured);
    EXPECT_EQ(gUdeName, QStringLiteral("E1"));
}

// ---- IEE -----------------------------------------------------------------

class Isentropic : public Aggregates {
protected:
    // Temperatures are in kelvin and pressures in pascal, so the inlet is steam at 500 °C and 10
    // MPa. The targets get type N, which lets IEE write to them; it then turns their type into F.
    void SetUp() override
    {
        Aggregates::SetUp();
        // T1, P1 the inlet; T2, P2, X2 the outlet; T3 and X3 receive the end state.
        TaskModel& t = gTask;
        t.Temperatures.CalculatedValue[1] = 773.15;
        t.Pressures.CalculatedValue[1] = 10e6;
        for (int i = 1; i <= 3; ++i) {
            t.Temperatures.Type[i] = QStringLiteral("N");
            t.Wetnesses.Type[i] = QStringLiteral("N");
        }
    }
    // Puts together the call with the inlet first, then the outlet and the two targets. The
    // targets can be given in another order to test that their places do not matter.
    static QString Iee(const QString& outlet, const QString& tOut = QStringLiteral("[T<3>]"),
                       const QString& xOut = QStringLiteral("[X<3>]"))
    {
        return QStringLiteral("[IEE([F<3-:1:1:0>];") + outlet + QLatin1Char(';') + tOut + QLatin1Char(';') + xOut +
               QStringLiteral(")]");
    }
};

TEST_F(Isentropic, AnIsentropicSuperheatedExpansionGivesOneHundred)
{
    bool failed = false;
    const double s1 = GetWaterEntropy(kModelH2OTP, 773.15, 10e6, 0, failed);
    // The outlet temperature is chosen so that the entropy at 2 MPa equals that of the inlet. The
    // real end state is then the isentropic one, and the efficiency must be 100.
    const double T2 = GetRegion2TemperatureFromPS(2e6, s1);
    gTask.Temperatures.CalculatedValue[2] = T2;
    gTask.Pressures.CalculatedValue[2] = 2e6;
    // Within the consistency of the backward equations T(p,s) with h(p,T).
    EXPECT_NEAR(Run(Iee(QStringLiteral("[F<3-:2:2:0>]"))).value, 100, 5e-3);
    EXPECT_NEAR(gTask.Temperatures.CalculatedValue[3], T2, 1e-9);
    EXPECT_EQ(gTask.Temperatures.Type[3], QStringLiteral("F"));
    EXPECT_EQ(gTask.Wetnesses.CalculatedValue[3], 0.0);
}

TEST_F(Isentropic, AnOutletInRegionThreeGivesMinusOne)
{
    gTask.Temperatures.CalculatedValue[2] = 650;
    gTask.Pressures.CalculatedValue[2] = 25e6;
    // A marker: when the outlet cannot be handled and the result is -1, the target must still hold
    // this 5.
    gTask.Temperatures.CalculatedValue[3] = 5;
    EXPECT_EQ(Run(Iee(QStringLiteral("[F<3-:2:2:0>]"))).value, -1);
    EXPECT_EQ(gTask.Temperatures.CalculatedValue[3], 5.0);
}

TEST_F(Isentropic, SwappedTargetsStillTakeTheirOwnQuantity)
{
    // Down to 10 kPa: the isentropic end lies in the wet region.
    gTask.Temperatures.CalculatedValue[2] = 330;
    gTask.Pressures.CalculatedValue[2] = 1e4;
    // X<3> stands in the place of the temperature and T<3> in that of the wetness. The quantity
    // written follows from the kind of the variable, not from its place in the call.
    const double e = Run(Iee(QStringLiteral("[F<3-:2:2:0>]"), QStringLiteral("[X<3>]"), QStringLiteral("[T<3>]"))).value;
    // The outlet at 330 K is above the saturation temperature of 318.96 K, so it is still
    // superheated, while the isentropic end is wet. Less enthalpy is released than in the ideal
    // case, which puts the efficiency between 0 and 100.
    EXPECT_GT(e, 0);
    EXPECT_LT(e, 100);
    EXPECT_NEAR(gTask.Temperatures.CalculatedValue[3], 318.96, 0.01);  // saturation at 10 kPa
    EXPECT_NEAR(gTask.Wetnesses.CalculatedValue[3], 0.2066, 1e-3);    // liquid fraction
    EXPECT_EQ(gTask.Wetnesses.Type[3], QStringLiteral("F"));
}

TEST_F(Isentropic, AMeasuredTargetKeepsItsValue)
{
    gTask.Temperatures.CalculatedValue[2] = 330;
    gTask.Pressures.CalculatedValue[2] = 1e4;
    gTask.Temperatures.Type[3] = QStringLiteral("M");
    gTask.Temperatures.MeasuredValue[3] = 400;
    // The measured and the calculated value differ, so a write to either one would show. The
    // refusal gives one log line and does not stop the wetness from being written.
    gTask.Temperatures.CalculatedValue[3] = 401;
    EXPECT_GT(Run(Iee(QStringLiteral("[F<3-:2:2:0>]"))).value, 0);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[3], 400.0);
    EXPECT_EQ(gTask.Temperatures.CalculatedValue[3], 401.0);
    EXPECT_EQ(gTask.Temperatures.Type[3], QStringLiteral("M"));
    EXPECT_EQ(Log().size(), 1);
    EXPECT_NEAR(gTask.Wetnesses.CalculatedValue[3], 0.2066, 1e-3);
}

// ---- AVGT over a text-file source ------------------------------------------

struct ReadCall {
    QString source, tag;
    bool last = false;
    QString method;
};
// The reader below is a free function, so what it was asked is kept here. A test must clear the
// list before it counts the calls.
QList<ReadCall> gCalls;

// Notes what it is asked and answers 5 for whatever tag comes, without reading the source. The
// source arrives as a number and is noted by its ID.
bool RecordingReader(int source, const QString& tag, double, bool last, const QString& method, QString& value)
{
    gCalls.append({gSources[source].ID, tag, last, method});
    value = QStringLiteral("5");
    return true;
}

class AveragedTags : public Aggregates {
protected:
    void SetUp() override
    {
        Aggregates::SetUp();
        gFolders.Conf = test::freshFolder(QStringLiteral("avgt_conf"));
        data_ = test::freshFolder(QStringLiteral("avgt_data"));
        // The period runs from 09:00 to 10:00. The rows stamped 09:00 belong to it, and the row of
        // TI1 with 150, stamped 10:00, must stay out.
        gTask.BalanceEnd = QStringLiteral("08.03.2024 10:00");
        gTask.BalancingPeriod = 60;
        gTask.Units.Temperature = QStringLiteral("C");
        CloseSourceConnections();
        Register(QStringLiteral("PLANT"), data_);
        // One row per tag and hour, stamped at the start of the hour.
        Write(QStringLiteral("VALUES.TXT"), "DATUM;TAG;VAL\n"
                                           "08.03.2024 09:00:00;TI1;100\n"
                                           "08.03.2024 09:00:00;TI2;102\n"
                                           "08.03.2024 09:00:00;TI3;bad\n"
                                           "08.03.2024 10:00:00;TI1;150\n");
    }
    void TearDown() override
    {
        Aggregates::TearDown();
        gFolders.Conf.clear();
    }
    // Enters a text-file source in the sources database. A failed ASSERT leaves only this function
    // and not the SetUp that called it, so the test would run on without the source.
    static void Register(const QString& id, const QString& folder)
    {
        Db db;
        ASSERT_TRUE(UpgradeSourcesDatabase(db));
        // The five bound values fill ID, CNN, VTAB, TCOL and VCOL in this order; the other columns
        // get the fixed numbers in the statement.
        const ExecResult r = RunStatement(
            db, SqlStatement(QStringLiteral("INSERT INTO SOURCES (ID,CNN,VTAB,TCOL,VCOL,SRC,FMT,BASIS,STAMP) "
                                            "VALUES (?,?,?,?,?,6,0,0,0)"),
                             {id, folder, QStringLiteral("VALUES"), QStringLiteral("TAG"), QStringLiteral("VAL")}));
        EXPECT_EQ(r.rowsAffected, 1);
        db.close();
    }
    void Write(const QString& name, const char* text) const
    {
        QFile f(data_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed and its contents written out when f goes out of scope, before a test
        // evaluates anything.
        f.write(text);
    }
    QString data_;
};

TEST_F(AveragedTags, TheTagsOfThePeriodAreConvertedAndAveraged)
{
    // Read in K, the task holds degrees Celsius.
    const EvaluationResult r = Run(QStringLiteral("[AVGT([plant]:[ti1;ti2]:[K]:[]:[])]"));
    EXPECT_EQ(r.err, 0);
    // The readings 100 and 102 average to 101 K, which is -172.15 °C. A result of 125 K before
    // conversion would mean that the 10:00 row had been read. The source and the tags are written
    // in small letters and must still be found.
    EXPECT_NEAR(r.value, 101 - 273.15, 1e-9);
    EXPECT_TRUE(Log().isEmpty());
}

// Tags A, B, C, D read 10, 10.1, 10.2, 10.3.
bool SpreadReader(int, const QString& tag, double, bool, const QString&, QString& value)
{
    value = QString::number(10 + 0.1 * (tag.at(0).unicode() - u'A'));
    return true;
}

TEST_F(AveragedTags, TagsAreReconciledOnlyWithATolerance)
{
    SetSourceValueReader(SpreadReader);
    const long before = ReadingsSolveCount();
    // None of these is a usable tolerance, so the median of the four tags is taken, (10.1 + 10.2)
    // / 2 = 10.15, without a solve.
    for (const char* error : {"", "abc", "-5%"})
        EXPECT_DOUBLE_EQ(Run(QStringLiteral("[AVGT([PLANT]:[A;B;C;D]:[C]:[%1]:[])]").arg(QLatin1String(error))).value,
                         10.15)
            << error;
    EXPECT_EQ(ReadingsSolveCount(), before);
    // With equal tolerances the reconciled value is the mean, again 10.15. Only the count of
    // solves shows which way was taken.
    EXPECT_NEAR(Run(QStringLiteral("[AVGT([PLANT]:[A;B;C;D]:[C]:[1]:[])]")).value, 10.15, 1e-9);
    EXPECT_EQ(ReadingsSolveCount(), before + 1);
}

TEST_F(AveragedTags, AnUnreadableTagIsLoggedAndLeftOut)
{
    // TI3 has a row whose value is no number and TI9 has no row at all. Both are logged with the
    // same text, and TI1 alone makes the average.
    const EvaluationResult r = Run(QStringLiteral("[AVGT([PLANT]:[TI1;TI3;TI9]:[C]:[]:[])]"));
    EXPECT_DOUBLE_EQ(r.value, 100);
    const QString prefix = QStringLiteral("... Pre UDE [E1]; ") + GetText(1157) + QStringLiteral(" PLANT; ") +
                           GetText(1001) + QLatin1Char(' ');
    EXPECT_EQ(Log(), (QStringList{prefix + QStringLiteral("TI3; ") + GetText(1611),
                                  prefix + QStringLiteral("TI9; ") + GetText(1611)}));
}

TEST_F(AveragedTags, NothingReadGivesTheMissingValueAndOneLine)
{
    for (const char* text : {"[AVGT([PLANT]:[TI8;TI9]:[C]:[]:[])]", "[AVGT([NOSUCH]:[TI1]:[C]:[]:[])]"}) {
        QFile::remove(gRunFiles.RunLog);
        const EvaluationResult r = Run(QString::fromLatin1(text));
        EXPECT_EQ(r.err, kEvalMissingValue) << text;
        const QStringList log = Log();
        // Tags that cannot be read may have lines of their own before it, so only the lines with
        // this text are counted, and one must be the last.
        EXPECT_EQ(log.filter(GetText(235)).size(), 1) << text;
        EXPECT_TRUE(log.last().endsWith(GetText(235))) << text;
    }
}

TEST_F(AveragedTags, LastAsksTheSourceForTheLastValueWithTheSourceAndTagsAsData)
{
    SetSourceValueReader(RecordingReader);
    for (const char* last : {"l", "L", ""}) {
        gCalls.clear();
        // A remembered average could answer without asking the reader and leave the list of calls
        // empty.
        ForgetAverages();
        Run(QStringLiteral("[AVGT([PLANT]:[TI1;X' OR '1'='1]:[C]:[1]:[%1])]").arg(QLatin1String(last)));
        ASSERT_EQ(gCalls.size(), 2) << last;
        // True for "l" and "L" and false for the empty text, whose first character is the closing
        // zero.
        EXPECT_EQ(gCalls[0].last, *last != 0) << last;
        EXPECT_EQ(gCalls[0].method, QStringLiteral("AVG"));
        // The tag must reach the reader letter for letter, with its quotes, and must not be split
        // or altered on the way.
        EXPECT_EQ(gCalls[1].tag, QStringLiteral("X' OR '1'='1"));
    }
}

}  // namespace
}  // namespace voran

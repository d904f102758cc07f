// A pipe network calculated as the program calculates a task: written,
// opened, run. The hydraulic rows close, the listing shows the pipe values,
// and a pipe whose drop cannot be computed logs a calculation error of that
// pipe in every pass and keeps the run from converging.

#include "solver/equation_system.h"
#include "solver/results/stream_properties.h"
#include "solver/run_base.h"
#include "solver/solve.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "solver/solver_settings.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "taskfile/task_open.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

class PipeNetworkRun : public ::testing::Test {
protected:
    ~PipeNetworkRun() override
    {
        gCfg = cfg_;
        gSolverLimits = limits_;
        gAppState = app_;
        gTaskFile = taskFile_;
        gRunFiles = runFiles_;
        gSolver = gSolverEmpty;
    }

    // The network with the change given, written and opened as the current task.
    void open(const std::function<void()>& change = {})
    {
        test::BuildPipeNetworkExample();
        if (change)
            change();
        const QString folder = test::freshFolder(QStringLiteral("pipes"));
        ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("PIPES.BDT")));
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        gSilentRun = false;
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PIPES");
        gTaskFile.Extension = QStringLiteral(".BDT");
        ASSERT_TRUE(OpenTask());
        PrepareSolverSettings(0, 1, true);
        ASSERT_EQ(gSolver.HydraulicCalculation, 1);
        gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
    }

private:
    TypeCFG cfg_ = gCfg;
    SolverLimits limits_ = gSolverLimits;
    AppState app_ = gAppState;
    TaskFileSpec taskFile_ = gTaskFile;
    RunFileNames runFiles_ = gRunFiles;
};

TEST_F(PipeNetworkRun, ReconcilesAndListsThePipes)
{
    open();
    gSolverLimits.QEB = gSolverLimits.QXB = 1e-10;
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunSolved());

    // The tank lies 10 m up: the junction's pressure is the tank's plus the
    // static head less the friction of pipe 1, which the run reports.
    const TaskModel& t = gTaskSolvedInternal;
    const double pt = t.Pressures.CalculatedValue[1];
    const double pj = t.Pressures.CalculatedValue[2];
    const double pu = t.Pressures.CalculatedValue[3];
    const double rho1 = StreamPropertiesOf(2).DensityResult;
    EXPECT_NEAR(rho1, 998.2, 0.5);
    const double drop1 = StreamPropertiesOf(2).PressureDrop * 1e5;
    const double drop2 = StreamPropertiesOf(3).PressureDrop * 1e5;
    const double head = 10.0 * 9.80665 * rho1;
    const double largest = std::max({pt, pj, head});
    EXPECT_NEAR(pt - pj - (drop1 - head), 0.0, 1e-8 * largest);
    EXPECT_NEAR(pj - pu - drop2, 0.0, 1e-8 * largest);
    EXPECT_GT(drop1, 0.0);
    // One flow through equal pipes; only the water's state differs a little.
    EXPECT_NEAR(drop1, drop2, 1e-4 * drop1);
    EXPECT_GT(StreamPropertiesOf(2).Reynolds, 60000);
    EXPECT_NEAR(StreamPropertiesOf(2).ContentMass, 3.14159265 * 0.01 / 4 * 100 * rho1 / 1000.0, 1e-3)
        << "tonnes of water in the pipe";

    // The hydraulic section names both pipes with their values.
    const QString listing = QString::fromLatin1(test::readFile(gRunFiles.ResultListing));
    for (const int s : {2, 3}) {
        const QString pipe = gTask.Streams.Name[s];
        const QRegularExpression row(QStringLiteral("\\n %1 +(\\d+\\.\\d+) +(\\d+\\.\\d+) +(\\d+\\.\\d+) +(\\d+\\.\\d+) +")
                                         .arg(pipe));
        const QRegularExpressionMatch m = row.match(listing);
        ASSERT_TRUE(m.hasMatch()) << pipe.toStdString() << "\n" << listing.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), StreamPropertiesOf(s).DensityResult, 0.001) << s;
        EXPECT_GT(m.captured(3).toDouble(), 0.0) << s;
    }
}

// A pipe without diameter has no drop: each assembly pass logs calculation
// error 12 of the pipe once (its derivatives are still written), its row
// counts as unsatisfied, so the run ends at its iteration limit without
// converging, and no value becomes NaN.
TEST_F(PipeNetworkRun, PipeWithoutDiameterNeverConverges)
{
    open([] { gTask.PipeDiameter[2] = 0.0; });
    gSolverLimits.IterMax = 5;
    RunBase();
    EXPECT_EQ(gSolver.SolvedFlag, 0);
    EXPECT_NE(gSolver.TooManyIterations, 0);
    const QString log = QString::fromLatin1(test::readFile(gRunFiles.RunLog));
    const QStringList lines = log.split(QStringLiteral("\r\n")).filter(QStringLiteral("Stream PIPE1"));
    ASSERT_FALSE(lines.isEmpty()) << log.toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Error #12"))) << log.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Iter. 2;")).size(), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Stream PIPE2")));
    for (const QList<double>* values : {&gTask.Streams.CalculatedValue, &gTask.Pressures.CalculatedValue})
        for (const double v : *values)
            EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace voran

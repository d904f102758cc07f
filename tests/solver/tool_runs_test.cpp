// The guard that tools put around their runs and the runner they call in
// place of RunBase.
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/task_model.h"
#include "core/task/task_records.h"
#include "solver/tool_runs.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace voran {
namespace {

class ToolRunsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        SetToolRunFlags(before_);
        gTask.Title = QStringLiteral("base");
        gTaskSolved.Title = QStringLiteral("solved");
    }
    void TearDown() override
    {
        SetToolRunFlags(ToolRunFlags {});
        SetToolRunner({});
    }
    // Everything a tool might switch, away from the defaults.
    const ToolRunFlags before_ {false, true, false, true, false, 3, 700};
    const ToolRunFlags during_ {true, false, true, false, true, 0, 0};
};

TEST_F(ToolRunsTest, FlagsAndTaskCopiesComeBackOnEveryWayOut)
{
    for (const bool throws : {false, true}) {
        try {
            ToolRunGuard guard(ProgramTaskRecords());
            SetToolRunFlags(during_);
            gTask.Title = QStringLiteral("changed");
            gTaskSolved.Title = QStringLiteral("other solution");
            gSolver.SolutionId = 99;
            if (throws)
                throw std::runtime_error("injected");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(CurrentToolRunFlags(), before_) << throws;
        EXPECT_EQ(gTask.Title, QStringLiteral("base")) << throws;
        EXPECT_EQ(gTaskSolved.Title, QStringLiteral("solved")) << throws;
        EXPECT_EQ(gSolver.SolutionId, 0u) << throws;
    }
}

TEST_F(ToolRunsTest, ATaskKeptForGoodStaysButTheFlagsReturn)
{
    {
        ToolRunGuard guard(ProgramTaskRecords(), ToolRunGuard::Keep {true, false});
        SetToolRunFlags(during_);
        gTask.Title = QStringLiteral("row");
        guard.restoreTask();
        EXPECT_EQ(gTask.Title, QStringLiteral("base"));
        gTask.Title = QStringLiteral("accepted");
        gTaskSolved.Title = QStringLiteral("new solution");
        guard.keepCurrentTask();
    }
    EXPECT_EQ(gTask.Title, QStringLiteral("accepted"));
    EXPECT_EQ(gTaskSolved.Title, QStringLiteral("new solution"));
    EXPECT_EQ(CurrentToolRunFlags(), before_);
}

// The guard keeps the records its caller binds, and only those; the flags
// guard keeps the flags alone.
TEST_F(ToolRunsTest, TheGuardKeepsTheRecordsItIsGiven)
{
    TaskModel task, saved, solved, solvedInternal, results, variant;
    task.Title = QStringLiteral("own");
    results.Title = QStringLiteral("own results");
    {
        const ToolRunGuard guard(TaskRecords {task, saved, solved, solvedInternal, results, variant});
        SetToolRunFlags(during_);
        task.Title = QStringLiteral("changed");
        results.Title = QStringLiteral("changed results");
        gTask.Title = QStringLiteral("program's");
        EXPECT_EQ(guard.task().Title, QStringLiteral("own"));
    }
    EXPECT_EQ(task.Title, QStringLiteral("own"));
    EXPECT_EQ(results.Title, QStringLiteral("own results"));
    EXPECT_EQ(gTask.Title, QStringLiteral("program's")) << "not the guard's record";
    EXPECT_EQ(CurrentToolRunFlags(), before_);
    {
        const ToolRunFlagsGuard flags;
        SetToolRunFlags(during_);
        gTask.Title = QStringLiteral("kept");
        EXPECT_EQ(flags.flags(), before_);
    }
    EXPECT_EQ(CurrentToolRunFlags(), before_);
    EXPECT_EQ(gTask.Title, QStringLiteral("kept"));
}

TEST_F(ToolRunsTest, AScriptedRunnerAnswersInPlaceOfTheEngine)
{
    int calls = 0;
    QList<StatusPanels*> panelsGiven;
    SetToolRunner([&calls, &panelsGiven](StatusPanels* panels) {
        ++calls;
        panelsGiven.append(panels);
        return ToolRunResult {calls == 1 ? 0 : 334, calls == 1, 0.25 * calls, calls == 1 ? 0 : 2};
    });
    // The panels the tool was given reach the run, whatever window the
    // program shows its calculations in.
    StatusPanels* const toolPanels = reinterpret_cast<StatusPanels*>(&calls);
    gCallerForm = nullptr;
    const ToolRunResult first = RunTaskForTool(toolPanels, nullptr);
    const ToolRunResult second = RunTaskForTool(nullptr, nullptr);
    EXPECT_EQ(first.code, 0);
    EXPECT_TRUE(first.solved);
    EXPECT_DOUBLE_EQ(first.qmin, 0.25);
    EXPECT_EQ(second.code, 334);
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(panelsGiven, (QList<StatusPanels*> {toolPanels, nullptr}));
}

}  // namespace
}  // namespace voran

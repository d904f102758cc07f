// A task that a batch run holds opens for viewing only and is not saved.
#include "taskfile/task_lock.h"

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_open.h"
#include "taskfile/task_save.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(TaskLock, HeldTaskOpensForViewingOnlyUntilTheRunEnds)
{
    const QString folder = test::freshFolder(QStringLiteral("lock"));
    gAppState = AppState {};
    const QString task = folder + QStringLiteral("PLANT.BDT");
    ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("examples/MASSBAL.BDT"), task));
    EXPECT_EQ(TaskLockPath(task), folder + QStringLiteral("PLANT.LCK"));
    const QByteArray stored = test::readFile(task);

    auto run = std::make_unique<TaskRunLock>(task);
    ASSERT_EQ(run->acquire(0), TaskRunLock::Outcome::Taken);
    QString holder;
    EXPECT_TRUE(IsTaskHeldByBatchRun(task, &holder));
    EXPECT_EQ(holder.section(u' ', 0, 1),
              QStringLiteral("process %1").arg(QCoreApplication::applicationPid()));
    // A second lock of the same task is refused at once.
    TaskRunLock second(task);
    EXPECT_EQ(second.acquire(0), TaskRunLock::Outcome::Held);

    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("PLANT");
    ASSERT_TRUE(OpenTask());
    test::recorder().clear();
    EXPECT_TRUE(MarkTaskViewOnlyWhenHeld());
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown.back().text.contains(QStringLiteral("open for viewing only")));
    gTask.Title = QStringLiteral("changed while the run holds the task");
    EXPECT_FALSE(SaveTask());
    EXPECT_EQ(test::readFile(task), stored);

    // Once the run has ended the task is the user's again.
    run.reset();
    EXPECT_FALSE(IsTaskHeldByBatchRun(task));
    EXPECT_TRUE(MayTaskBeSaved());
    EXPECT_FALSE(gTaskViewOnly);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PLANT.LCK")));
}

}  // namespace
}  // namespace voran

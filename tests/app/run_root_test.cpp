// Where a batch run writes: the program's root unless the task path names
// another installation, and nothing beside a task path that is refused.
#include "batch_process.h"
#include "support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace voran;
using namespace voran::test;

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

// A task in a TASK folder below another folder is refused, and leaves nothing
// there, until that folder is an installation of its own; then the run uses
// it and says so.
TEST(RunRoot, ATaskPathNamesAnotherRootOnlyWhenItIsAnInstallation)
{
    const QString home = freshFolder("root-home");
    const QString other = rootWithTask("root-other", "OTHER");
    const QStringList arguments = calculation(other, "01.01.2024", "01.01.2024", "OTHER");

    const Finished refused = runProgram(home, arguments);
    EXPECT_EQ(refused.exitCode, 12) << refused.errors.toStdString();
    const QString why = "Inacceptable path: the folder " + other
        + " that the task path names as the program root is no program root (it holds no CONF/VORAN.CFG)";
    EXPECT_TRUE(refused.errors.contains(why)) << refused.errors.toStdString();
    EXPECT_EQ(entriesOf(other), QStringList {"TASK"});
    EXPECT_EQ(entriesOf(other + "TASK"), QStringList {"OTHER.BDT"});
    EXPECT_EQ(runLog(home, "OTHER").count(why), 1) << runLog(home, "OTHER").toStdString();

    // A run of its own makes the other folder an installation.
    ASSERT_EQ(runProgram(other, arguments).exitCode, 0);
    ASSERT_TRUE(QFileInfo(other + "CONF/VORAN.CFG").isFile());
    const Finished used = runProgram(home, arguments);
    EXPECT_EQ(used.exitCode, 0) << used.errors.toStdString();
    const QString log = runLog(other, "OTHER");
    EXPECT_EQ(log.count("This run uses the program root " + other + ", which the task path names; the program's own "
                        "root is " + home + "."),
              1)
        << log.toStdString();
    EXPECT_EQ(log.count(": OTHER - End"), 2);
    EXPECT_FALSE(runLog(home, "OTHER").contains("This run uses"));
}

// A task path that is refused writes its line into the root's own run log
// and creates nothing beside the path.
TEST(RunRoot, ARefusedTaskPathWritesNothingBesideIt)
{
    const QString home = freshFolder("root-refused");
    const QString base = freshFolder("root-refused-place");
    ASSERT_TRUE(QDir().mkpath(base + "work"));
    QProcess p;
    startProgram(p, home, {"/A=AC", "/tN=../outside/TASK/OUT.BDT", "/d1=01.01.2024", "/nI"}, QString(),
                 base + "work");
    const Finished run = finish(p);
    EXPECT_EQ(run.exitCode, 11) << run.errors.toStdString();
    EXPECT_EQ(entriesOf(base), QStringList {"work"});
    EXPECT_TRUE(entriesOf(base + "work").isEmpty());
    EXPECT_TRUE(runLog(home, "OUT").contains("Unknown file")) << runLog(home, "OUT").toStdString();
}

// The what-if application started as a process on a root of its own: under
// the program's name "qir", and as the program of the tests that enters
// through the program's own entry and plays its user (programs/qir_user.cpp).
#include "batch_process.h"
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/folders/folder_tree.h"
#include "core/platform/cipher.h"
#include "scenarios/whatif/whatif_db.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace voran::test {
namespace {

void listTasks(const QString& home, const QStringList& tasks)
{
    QDir().mkpath(home + "CONF");
    QFile f(home + "CONF/VORAN.QIR");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& task : tasks)
        f.write((task + "\r\n").toUtf8());
}

Finished runAsUser(const QString& home)
{
    QProcess p;
    startProgramFile(p, QStringLiteral(VORAN_QIR_USER_EXE), home, {});
    return finish(p);
}

TEST(WhatIfApplication, WithoutATaskTheFileDialogIsOfferedThreeTimesAndTheProgramEnds)
{
    const QString home = rootWithTask("app-qir-none");
    const Finished run = runAsUser(home);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output.count("dialog frmLoad"), 3) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("window ")) << run.output.toStdString();
}

// The process owner is not in the fresh root's users database: rights "1".
TEST(WhatIfApplication, AMissingFirstTaskOpensTheWindowModelessWithLimitedRightsAndRefusesTheStart)
{
    const QString home = rootWithTask("app-qir-gone");
    listTasks(home, {home + "TASK/GONE.BDT", home + "TASK/MASSBAL.BDT"});
    const Finished run = runAsUser(home);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.output.toStdString();
    EXPECT_EQ(lines[0], "window modal=0 rank=Limited task= enabled=cmdTask,cmdCalc login=1");
    // Text 56.
    EXPECT_EQ(lines[1], "message What-If? Simulations:|No task has been chosen");
}

// The process owner (limited rights in a fresh root) starts the queries,
// leaves them by Give up and starts them again: the queries window opens both
// times. The root's task has
// its what-if tables and names the registered target PLANT as data source.
TEST(WhatIfApplication, AfterGiveUpInTheQueriesTheNextStartOpensThemAgain)
{
    const QString home = rootWithTask("app-qir-give-up");
    listTasks(home, {home + "TASK/MASSBAL.BDT"});
    gFolders.Conf = home + "CONF/";
    ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
    ResetSourceTables();
    ++gSources.Count;
    ResizeSourceTableArrays();
    gSources[1].ID = QStringLiteral("PLANT");
    gSources[1].SRC = source_kind::kMySql;
    gSources[1].CNN = QStringLiteral("plant");
    gSources[1].VTAB = QStringLiteral("PLANTVAL");
    ASSERT_EQ(SaveSourceRecord(1, QString()), 0);
    ASSERT_TRUE(AddTargetFromSource(1));
    ASSERT_EQ(SaveTargetRecord(1, false), 0);
    ResetSourceTables();
    gFolders = FolderSet {};
    ASSERT_TRUE(SetProfileString(home + "TASK/MASSBAL.CFG", "QIR", "DTB", "PLANT"));
    gTaskFile.Folder = home + "TASK/";
    gTaskFile.Name = QStringLiteral("MASSBAL");
    Db db;
    ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
    ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfInputs, {"MF", "FEED", "Feed from storage", "101.2", "[T/H]", "5"}));
    ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "TOB", "Splitter to line B", "40", "[T/H]", ""}));
    db.close();
    gTaskFile = TaskFileSpec {};

    qputenv("VORAN_QIR_USER_STARTS", "2");
    const Finished run = runAsUser(home);
    qunsetenv("VORAN_QIR_USER_STARTS");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output.count("dialog frmQiR3"), 2) << run.output.toStdString();
}

// Under its own name on the offscreen platform the window stays open, the
// program waiting for its user; without any platform it says so and ends.
TEST(WhatIfApplication, TheQirProgramWaitsOnItsWindowAndNeedsAPlatform)
{
    const QString home = rootWithTask("app-qir-program");
    listTasks(home, {home + "TASK/MASSBAL.BDT"});
    const QString qir = QFileInfo(QStringLiteral(VORAN_EXE)).path() + "/qir";
    QProcess p;
    startProgramFile(p, qir, home, {});
    const bool ended = p.waitForFinished(5000);
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_FALSE(ended) << "ended with " << p.exitCode() << ": " << errors.toStdString();
    EXPECT_FALSE(errors.contains("not available")) << errors.toStdString();
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();

    QProcess bare;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORAN_HOME", home);
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    bare.setProcessEnvironment(env);
    bare.start(qir, {});
    const Finished refused = finish(bare);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains("no display to open the what-if application's window on"))
        << refused.errors.toStdString();
}

}  // namespace
}  // namespace voran::test

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "sources/jet_writer.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "startup/app_startup.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace voran;

namespace {

const QStringList kAllFolders = {"LOGBOOK", "TASK", "CONF", "DATA", "DATA-EXCEL", "DOCS",
                                 "SHARED", "SHARED/REPORT", "SHARED/YIELD", "USER"};

// Each test starts from a fresh program root and no mode set.
class InitApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHome_ = qEnvironmentVariable("VORAN_HOME");
        root_ = test::freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        qputenv("VORAN_HOME", root_.toUtf8());
        gAppState = AppState{};
        gRunFiles = RunFileNames{};
        test::recorder().clear();
    }
    void TearDown() override
    {
        gAppState = AppState{};
        gRunFiles = RunFileNames{};
        qputenv("VORAN_HOME", savedHome_.toUtf8());
    }
    QStringList existingFolders() const
    {
        QStringList found;
        for (const QString& f : kAllFolders) {
            if (QFileInfo(root_ + f).isDir())
                found << f;
        }
        return found;
    }
    QString root_;
    QString savedHome_;
};

// The text of the task's run log in the root's LOGBOOK.
QString runLogText(const QString& root, const QString& task)
{
    return test::dayLogText(root + "LOGBOOK/", "_" + task + ".LOG");
}

}  // namespace

TEST_F(InitApplicationTest, InteractiveStartMakesTheWholeTree)
{
    ASSERT_TRUE(InitApplication(QString()));
    EXPECT_EQ(existingFolders(), kAllFolders);
    EXPECT_FALSE(gAppState.AutomaticMode);
    EXPECT_EQ(gFolders.Root, root_);
    EXPECT_EQ(gFolders.Task, root_ + "TASK/");
    EXPECT_EQ(gFolders.SharedYield, root_ + "SHARED/YIELD/");
    EXPECT_EQ(gTaskFile.Folder, root_ + "TASK/");
    EXPECT_EQ(gTaskFile.Name, "");
    EXPECT_EQ(gTaskFile.Extension, ".BDT");
    EXPECT_EQ(gRunFiles.InteractiveLog, root_ + "TASK/VORAN.ERR");
    EXPECT_EQ(gTaskSections.size(), 30);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(gCfg.Version, gProgramVersion);
    // The register of data sources is there from the first start on.
    EXPECT_TRUE(QFileInfo(root_ + "CONF/DSOURCES.DB").isFile());
    // So are the shipped vapour-liquid parameter workbooks.
    EXPECT_GT(QFileInfo(root_ + "DATA/Wilson.xlsx").size(), 0);
    EXPECT_GT(QFileInfo(root_ + "DATA/ChaoSead.xlsx").size(), 0);
}

TEST_F(InitApplicationTest, AStartKeepsTheUsersParameterWorkbooks)
{
    ASSERT_TRUE(QDir().mkpath(root_ + "DATA"));
    QFile own(root_ + "DATA/Wilson.xlsx");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own pairs");
    own.close();
    ASSERT_TRUE(InitApplication(QString()));
    EXPECT_EQ(test::readFile(root_ + "DATA/Wilson.xlsx"), QByteArray("the user's own pairs"));
    EXPECT_GT(QFileInfo(root_ + "DATA/ChaoSead.xlsx").size(), 0);  // the missing one is written
}

TEST_F(InitApplicationTest, AnInteractiveStartTakesOverTheRegisterOfAnOlderVersion)
{
    ASSERT_TRUE(QDir().mkpath(root_ + "CONF"));
    const test::JetTable sources{"SOURCES",
                                 {{"ID", test::JetType::Text, 10},
                                  {"CNN", test::JetType::Text, 255},
                                  {"VTAB", test::JetType::Text, 16},
                                  {"SRC", test::JetType::Short},
                                  {"FMT", test::JetType::Short},
                                  {"BASIS", test::JetType::Short}},
                                 {QVariantList{"PLANT", "/plant/values.mdb", "MVALUES", 3, 0, 0}}};
    ASSERT_TRUE(test::WriteJetDatabase(root_ + "CONF/SOURCES.MDB", {sources}));
    ASSERT_TRUE(InitApplication(QString()));
    EXPECT_TRUE(QFileInfo(root_ + "CONF/SOURCES.BAK").isFile());
    EXPECT_FALSE(QFileInfo(root_ + "CONF/SOURCES.MDB").exists());
    // The tables are empty after the start; the first user loads the register.
    EXPECT_EQ(gSources.Count, 0);
    LoadSources(QString());
    ASSERT_EQ(gSources.Count, 1);
    EXPECT_EQ(gSources[1].ID, "PLANT");
    EXPECT_EQ(gSources[1].CNN, "/plant/values.mdb");
    EXPECT_EQ(gSources[1].SRC, 3);
    ResetSourceTables();
}

// A task path that names another installation (one with its CONF/VORAN.CFG)
// makes that the root, and the run log says so.
TEST_F(InitApplicationTest, BatchRunTakesItsRootFromTheTaskPath)
{
    const QString plant = root_ + "plant/";
    ASSERT_TRUE(QDir().mkpath(plant + "CONF"));
    QFile cfg(plant + "CONF/VORAN.CFG");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();
    ASSERT_TRUE(InitApplication("  " + plant + "TASK/Boiler.BDT "));
    EXPECT_TRUE(gAppState.AutomaticMode);
    EXPECT_EQ(gFolders.Root, plant);
    EXPECT_EQ(gFolders.Conf, plant + "CONF/");
    EXPECT_EQ(gTaskFile.Name, "Boiler");
    EXPECT_EQ(gTaskFile.Folder, plant + "TASK/");
    // Automatic mode makes no user folder.
    EXPECT_TRUE(QFileInfo(plant + "DOCS").isDir());
    EXPECT_FALSE(QFileInfo(plant + "USER").exists());
    // A batch run reads the register of data sources, so it makes one.
    EXPECT_TRUE(QFileInfo(plant + "CONF/DSOURCES.DB").exists());

    const QString log = runLogText(plant, "Boiler");
    EXPECT_TRUE(log.startsWith(QString(80, '-') + "\r\n\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains(": Boiler - Start")) << log.toStdString();
    EXPECT_TRUE(log.contains("This run uses the program root " + plant + ", which the task path names; the "
                             "program's own root is " + root_ + ".")) << log.toStdString();
    EXPECT_EQ(gRunFiles.RunLog, test::dayLog(plant + "LOGBOOK/", "_Boiler.LOG"));
}

// A window that chooses a task starts the application on it without a batch
// run: the warnings of the task's last batch run stay, and so do the user
// and the mode.
TEST_F(InitApplicationTest, AStartOnATaskChosenInAWindowKeepsTheBatchFilesTheUserAndTheMode)
{
    ASSERT_TRUE(InitApplication(QString()));
    const QString warnings = gFolders.Logbook + "Boiler.WRN";
    QFile last(warnings);
    ASSERT_TRUE(last.open(QIODevice::WriteOnly));
    last.write("warnings of the last batch run\r\n");
    last.close();
    gUser.Id = "ANNA";
    gUser.Rights = "1";
    ASSERT_TRUE(InitApplicationOnTask(gFolders.Task + "Boiler.BDT"));
    EXPECT_FALSE(gAppState.AutomaticMode);
    EXPECT_EQ(gTaskFile.Name, "Boiler");
    EXPECT_EQ(gTaskFile.Folder, root_ + "TASK/");
    EXPECT_EQ(gUser.Id, "ANNA");
    EXPECT_EQ(test::readFile(warnings), QByteArray("warnings of the last batch run\r\n"));
    EXPECT_TRUE(test::dayLogs(root_ + "LOGBOOK/", "_Boiler.LOG").isEmpty());
    gUser = gUserEmpty;
}

TEST_F(InitApplicationTest, LibraryModeMakesOnlyTheWorkingFolders)
{
    gAppState.LibraryMode = true;
    ASSERT_TRUE(InitApplication(root_ + "TASK/A.BDT"));
    const QStringList folders = existingFolders();
    for (const char* f : {"LOGBOOK", "TASK", "CONF"})
        EXPECT_TRUE(folders.contains(f)) << f;
    for (const char* f : {"DATA-EXCEL", "DOCS", "SHARED", "USER"})
        EXPECT_FALSE(folders.contains(f)) << f;
    const QString log = runLogText(root_, "A");
    EXPECT_TRUE(log.contains(": A - Start")) << log.toStdString();
}

TEST_F(InitApplicationTest, FolderThatCannotBeMadeIsReportedAndTheRestIsMade)
{
    QFile blocker(root_ + "DOCS");  // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(InitApplication(QString()));
    QStringList expected = kAllFolders;
    expected.removeAll("DOCS");
    EXPECT_EQ(existingFolders(), expected);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, "Can't create '" + root_ + "DOCS/'!");
}

TEST_F(InitApplicationTest, MissingLanguageDatabaseEndsAnInteractiveStart)
{
    QFile blocker(root_ + "DATA");  // the database cannot be written
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(InitApplication(QString()));
    ASSERT_FALSE(test::recorder().shown.empty());
    const MessageRequest& box = test::recorder().shown.back();
    EXPECT_TRUE(box.text.startsWith("Missing text database '" + root_ + "DATA/VORAN.DB' !")) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("\nCan't continue."));
    EXPECT_EQ(box.icon, MsgIcon::Critical);
}

TEST_F(InitApplicationTest, MissingLanguageDatabaseIsLoggedInABatchRun)
{
    QFile blocker(root_ + "DATA");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(InitApplication(root_ + "TASK/A.BDT"));
    EXPECT_TRUE(test::recorder().shown.empty());
    const QString log = runLogText(root_, "A");
    EXPECT_TRUE(log.contains("Missing text database '" + root_ + "DATA/VORAN.DB'\r\n")) << log.toStdString();
}

TEST_F(InitApplicationTest, OlderConfigurationVersionIsRaised)
{
    QDir().mkpath(root_ + "CONF");
    QFile cfg(root_ + "CONF/VORAN.CFG");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[MERIDO]\r\nLANGUAGE= 0\r\nVERSION= 9000\r\n");
    cfg.close();
    ASSERT_TRUE(InitApplication(QString()));
    EXPECT_EQ(gCfg.Version, gProgramVersion);
    EXPECT_EQ(gUserDefaults.Version, gProgramVersion);
    EXPECT_TRUE(test::readFile(root_ + "CONF/VORAN.CFG").contains("VERSION= " + QByteArray::number(gProgramVersion)));
}

TEST_F(InitApplicationTest, TextsAreStillThereAfterShutdown)
{
    ASSERT_TRUE(InitApplication(QString()));
    const QString start = GetText(511, 0);
    EXPECT_FALSE(start.isEmpty());
    ShutdownApplication();
    EXPECT_FALSE(gAppState.TextsLoaded);
    EXPECT_EQ(GetText(511, 0), start);
}

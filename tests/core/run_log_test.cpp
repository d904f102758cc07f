#include "core/messages/run_log.h"

#include "core/messages/kept_log_files.h"
#include "messages_fixture.h"
#include "support/day_logs.h"

namespace voran {
namespace {

using RunLogTest = test::MessagesTest;

TEST_F(RunLogTest, StartingTwiceOnOneDayContinuesOneFile)
{
    gTaskFile.Name = QStringLiteral("PLANT");
    StartRunLog(QDate(2024, 3, 5));
    AppendToLog(QString(), QStringLiteral("line"));
    StartRunLog(QDate(2024, 3, 5), QString());
    EXPECT_EQ(gRunFiles.RunLog, gFolders.Logbook + QStringLiteral("20240305_PLANT.LOG"));
    const QString dashes(80, u'-');
    EXPECT_EQ(fileLines(gRunFiles.RunLog), (QStringList {dashes, QString(), QStringLiteral("line"), dashes, QString()}));
    EXPECT_TRUE(test::readFile(gRunFiles.RunLog).startsWith(dashes.toLatin1() + "\r\n\r\n"));
}

// A run keeps its logs open: each call reaches the file at once, a log
// started anew (truncated) goes on at its end, and one removed or renamed
// meanwhile is made again at its path.
TEST_F(RunLogTest, ARunKeepsItsLogsOpenAndFollowsTheirPath)
{
    const QString log = gFolders.Logbook + QStringLiteral("KEPT.LOG");
    const LogFilesKeptOpen run;
    AppendToLog(log, QStringLiteral("one"));
    EXPECT_EQ(fileLines(log), QStringList {QStringLiteral("one")});
    QFile truncated(log);
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly | QIODevice::Truncate));
    truncated.close();
    AppendToLog(log, QStringLiteral("two"));
    EXPECT_EQ(fileLines(log), QStringList {QStringLiteral("two")});
    ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".OLD")));
    AppendToLog(log, QStringLiteral("three"));
    EXPECT_EQ(fileLines(log), QStringList {QStringLiteral("three")});
    EXPECT_EQ(fileLines(log + QStringLiteral(".OLD")), QStringList {QStringLiteral("two")});
    ASSERT_TRUE(QFile::remove(log));
    AppendToLog(log, QStringList {QStringLiteral("four"), QStringLiteral("five")});
    EXPECT_EQ(fileLines(log), (QStringList {QStringLiteral("four"), QStringLiteral("five")}));
}

TEST_F(RunLogTest, AppendWithoutRunLogIsDropped)
{
    AppendToLog(QString(), QStringList {QStringLiteral("lost")});
    EXPECT_TRUE(QDir(gFolders.Logbook).entryList(QDir::Files).isEmpty());
    AppendToLog(gFolders.Logbook + QStringLiteral("X.LOG"), QStringList {QString()});
    EXPECT_EQ(test::readFile(gFolders.Logbook + QStringLiteral("X.LOG")), QByteArray("\r\n"));
}

TEST_F(RunLogTest, AutomaticRunMirrorsItsLinesIntoTheWarningsCopy)
{
    gAppState.AutomaticMode = true;
    gTaskFile.Name = QStringLiteral("PLANT");
    gFolders.Task = test::freshFolder(QStringLiteral("TASK"));
    SetResultFileNames(gFolders.Task, gTaskFile.Name);
    ASSERT_EQ(gRunFilesLog.Warnings, gFolders.Logbook + QStringLiteral("PLANT.WRN"));
    StartRunLog(QDate(2024, 3, 5));
    StartBatchWarningsFile(gRunFilesLog.Warnings);
    AppendToLog(QString(), QStringList {
                               QStringLiteral("05.03.2024 10:15:30: PLANT - Start"),
                               QStringLiteral("Balance: [05.03.2024 00:00; 06.03.2024 00:00)"),
                               QStringLiteral("...continued: here"),
                               QStringLiteral("Stream S1: too low: 01.03.2024"),
                               QStringLiteral("plain message"),
                           });
    EXPECT_EQ(fileLines(gRunFilesLog.Warnings),
              (QStringList {QStringLiteral("ERRORS/WARNINGS"), QStringLiteral("==============="), QString(),
                            QStringLiteral("PLANT - Start"), QStringLiteral("...continued: here"),
                            QStringLiteral("Stream S1:too low"), QStringLiteral("plain message")}));
    // In library mode nothing is mirrored.
    gAppState.AutomaticMode = false;
    gAppState.LibraryMode = true;
    AppendToLog(QString(), QStringLiteral("library line"));
    EXPECT_FALSE(fileLines(gRunFilesLog.Warnings).contains(QStringLiteral("library line")));
}

TEST_F(RunLogTest, RunResultLines)
{
    gRunFiles.RunLog = gFolders.Logbook + QStringLiteral("R.LOG");
    runLogServices().runErrorText = [](int code) { return code == 5 ? QStringLiteral("Task not converged") : QString(); };
    LogRunResult(0, QStringLiteral("nothing"));
    LogRunResult(-2, QString());
    LogRunResult(5, QString());
    LogRunResult(7, QStringLiteral("given"));
    LogRunResult(8, QString());
    runLogServices().runErrorText = nullptr;
    EXPECT_EQ(fileLines(gRunFiles.RunLog),
              (QStringList {QStringLiteral("Error #-2"), QStringLiteral("Task not converged"), QStringLiteral("given"),
                            QStringLiteral("Error #8")}));
}

TEST_F(RunLogTest, FileNamesOfATask)
{
    gFolders.UserRoot = QStringLiteral("/r/USER/");
    gUser.Id = QStringLiteral("ANN");
    SetResultFileNames(QStringLiteral("/r/TASK/"), QStringLiteral("A"));
    EXPECT_EQ(gRunFiles.ResultListing, QStringLiteral("/r/TASK/A.RES"));
    EXPECT_EQ(gRunFiles.GrossErrorReport, QStringLiteral("/r/TASK/REPORT.GER"));
    EXPECT_EQ(gRunFiles.InteractiveLog, QStringLiteral("/r/TASK/VORAN.ERR"));
    EXPECT_EQ(gRunFiles.TopologyReport, QStringLiteral("/r/USER/ANN/REPORT.TOP"));
    EXPECT_EQ(gFolders.User, QStringLiteral("/r/USER/ANN/"));
    EXPECT_EQ(gRunFilesVariant.Warnings, QStringLiteral("/r/TASK/A@V.WRN"));
    // The InSQL text store never takes the name of the task's comment file.
    EXPECT_EQ(gRunFiles.TaskText, QStringLiteral("/r/TASK/A_INSQL.TXT"));
    EXPECT_EQ(gRunFilesVariant.TaskText, QStringLiteral("/r/TASK/A@V_INSQL.TXT"));
    EXPECT_EQ(gRunFilesVariant.ClassReport, QStringLiteral("/r/TASK/REPORT.CLS"));
    EXPECT_EQ(gRunFilesLog.GrossErrorReport, gFolders.Logbook + QStringLiteral("A.GER"));
    EXPECT_TRUE(gRunFilesLog.ResultListing.isEmpty());

    SetResultFileNames(QStringLiteral("/r/TASK/"), QString());
    EXPECT_TRUE(gRunFiles.ResultListing.isEmpty());
    EXPECT_TRUE(gRunFiles.Warnings.isEmpty());
    EXPECT_TRUE(gRunFiles.TaskText.isEmpty());
    EXPECT_EQ(gRunFiles.SensitivityReport, QStringLiteral("/r/TASK/REPORT.SEN"));
}

TEST_F(RunLogTest, DebugLogOnlyWhenAskedFor)
{
    WriteDebugLog(QStringList {QStringLiteral("OpenTask - in")});
    EXPECT_TRUE(QDir(gFolders.Logbook).entryList(QDir::Files).isEmpty());
    gCfg.Debug = 1;
    gUser.Id = QStringLiteral("ANN");
    gTaskFile.Name = QStringLiteral("PLANT");
    WriteDebugLog(QStringList {QStringLiteral("OpenTask - in"), QStringLiteral("  ")});
    const QStringList lines = fileLines(test::dayLog(gFolders.Logbook, QStringLiteral("_DEBUG.LOG")));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("; ANN; PLANT; OpenTask - in")));
}

TEST_F(RunLogTest, CaughtErrorIsShownWhenNotDebugging)
{
    WriteDebugLog2(QStringList {QStringLiteral("mnuOpen"), QStringLiteral("Division by zero")});
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("mnuOpen\r\nDivision by zero\r\n"));
}

TEST_F(RunLogTest, FileIsCopiedIntoTheLogAfterAnEmptyLine)
{
    const QString log = gFolders.Logbook + QStringLiteral("L.LOG");
    const QString src = gFolders.Logbook + QStringLiteral("S.TXT");
    EXPECT_FALSE(AppendFileToLog(log, src, QStringLiteral("> ")));
    AppendToLog(log, QStringLiteral("head"));
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one\r\ntwo\n");
    f.close();
    EXPECT_TRUE(AppendFileToLog(log, src, QStringLiteral("> ")));
    EXPECT_EQ(fileLines(log), (QStringList {QStringLiteral("head"), QString(), QStringLiteral("> one"),
                                            QStringLiteral("> two")}));
}

TEST(LogTimeStamp, MidnightIsTheEndOfTheDayBefore)
{
    EXPECT_EQ(LogTimeStamp(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("04.03.2024 24:00:00"));
    EXPECT_EQ(LogTimeStamp(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), QStringLiteral("05.03.2024 07:08:09"));
}

}  // namespace
}  // namespace voran

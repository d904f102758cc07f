// Batch runs of the built program under faults: a second run of a running
// task, dates out of range, damaged and empty task files, signals, long names
// and a password that must be changed.
#include "batch_process.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace voran;
using namespace voran::test;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The root's MASSBAL task file with `from` replaced by `to`; the bytes written.
QByteArray editTask(const QString& home, const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = test::readFile(home + "TASK/MASSBAL.BDT");
    EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
    bytes.replace(from, to);
    writeFile(home + "TASK/MASSBAL.BDT", bytes);
    return bytes;
}

// True once the process has stopped itself (state "T" in /proc).
bool waitUntilStopped(qint64 pid)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const qsizetype close = text.lastIndexOf(')');
            if (close > 0 && text.mid(close + 2, 1) == "T")
                return true;
        }
        QThread::msleep(20);
    }
    return false;
}

}  // namespace

// The first run stops itself after its first period; a second run of the same
// task meanwhile waits for the lock, gives up with its line and a status of
// its own; the first run then goes on and its logs are whole.
TEST(BatchFaults, SecondRunOfARunningTaskIsRefused)
{
    const QString home = rootWithTask("batch-lock");
    QProcess first;
    startProgram(first, home, calculation(home, "01.01.2024", "03.01.2024"), QStringLiteral("1:%1").arg(SIGSTOP));
    ASSERT_TRUE(waitUntilStopped(first.processId()));
    EXPECT_TRUE(QFileInfo::exists(home + "TASK/MASSBAL.LCK"));

    const Finished second = runProgram(home, calculation(home, "01.01.2024", "03.01.2024"));
    EXPECT_EQ(second.exitCode, 19) << second.errors.toStdString();
    EXPECT_TRUE(second.errors.contains("A batch calculation of this task is running (process "))
        << second.errors.toStdString();
    EXPECT_TRUE(second.errors.contains("this run waited 3 s for it and ends.")) << second.errors.toStdString();

    ::kill(pid_t(first.processId()), SIGCONT);
    const Finished done = finish(first);
    EXPECT_EQ(done.exitCode, 0) << done.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "TASK/MASSBAL.LCK"));

    const QString log = runLog(home);
    EXPECT_EQ(log.count("A batch calculation of this task is running (process "), 1) << log.toStdString();
    // The refusal stands under a header of its own, with the time.
    const QRegularExpression refusal(QStringLiteral("\r\n\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d: MASSBAL - Run not "
                                                    "started\r\nA batch calculation of this task is running \\(process "));
    EXPECT_TRUE(refusal.match(log).hasMatch()) << log.toStdString();
    EXPECT_FALSE(log.contains("Unknown command line"));
    EXPECT_EQ(log.count(": MASSBAL - End\r\n"), 1);
    // The warnings file holds the first run's three periods, in order.
    const QString warnings = logbookFile(home, "MASSBAL.WRN");
    const qsizetype p1 = warnings.indexOf("Balance: [01.01.2024 06:00; 02.01.2024 06:00)");
    const qsizetype p3 = warnings.indexOf("Balance: [03.01.2024 06:00; 04.01.2024 06:00)");
    EXPECT_TRUE(p1 >= 0 && p3 > p1) << warnings.toStdString();
    EXPECT_EQ(warnings.count("Balance: ["), 3);
    EXPECT_TRUE(logbookFile(home, "MASSBAL.GER").contains("N o   g r o s s   e r r o r"));
}

// A lock left by a run that no longer exists is taken over.
TEST(BatchFaults, LockOfAVanishedRunIsTakenOver)
{
    const QString home = rootWithTask("batch-stale");
    QProcess first;
    startProgram(first, home, calculation(home, "01.01.2024", "02.01.2024"), QStringLiteral("1:%1").arg(SIGKILL));
    first.waitForFinished(60000);
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFileInfo::exists(home + "TASK/MASSBAL.LCK"));
    const Finished next = runProgram(home, calculation(home, "01.01.2024", "02.01.2024"));
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
}

// Dates the date texts do not accept are refused; no default period is calculated.
TEST(BatchFaults, DatesOutOfRangeAreRefused)
{
    const struct {
        const char* d1;
        const char* d2;
    } cases[] = {{"01.01.2024", "02.01.10000"}, {"", "01.01.1899"}, {"01.01.1899", ""},
                 {"01.01.2024", "31.02.2024"}, {"31.12.9999", ""}, {"01.01.2024_25:00", ""},
                 {"01.01.2024 23:61", ""}, {"01.01.2024", "02.01.2024 12:00:60"}};
    for (const auto& c : cases) {
        const QString home = rootWithTask("batch-dates");
        const Finished run = runProgram(home, calculation(home, c.d1, c.d2));
        const QString which = QStringLiteral("%1 / %2").arg(c.d1, c.d2);
        EXPECT_EQ(run.exitCode, 14) << which.toStdString();
        const QString log = runLog(home);
        EXPECT_TRUE(log.contains("Inacceptable date(s)")) << which.toStdString() << log.toStdString();
        EXPECT_TRUE(run.errors.contains("Inacceptable date(s)")) << which.toStdString();
        EXPECT_FALSE(log.contains("Balance: ")) << which.toStdString();
        EXPECT_FALSE(log.contains("Unknown command line")) << which.toStdString();
    }
}

// SIGTERM and SIGINT end the run after the period it is in.
TEST(BatchFaults, SignalEndsTheRunAfterThePeriod)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        const QString home = rootWithTask("batch-signal");
        const Finished run =
            runProgram(home, calculation(home, "01.01.2024", "05.01.2024"), QStringLiteral("2:%1").arg(signal));
        EXPECT_EQ(run.exitCode, 128 + signal) << run.errors.toStdString();
        const QString line = QStringLiteral("interrupted by signal %1 after period [02.01.2024 06:00; 03.01.2024 06:00)")
                                 .arg(signal);
        const QString log = runLog(home);
        EXPECT_TRUE(log.contains(line + "\r\n")) << log.toStdString();
        EXPECT_TRUE(run.errors.contains(line)) << run.errors.toStdString();
        EXPECT_FALSE(log.contains("[03.01.2024 06:00;"));
        EXPECT_TRUE(log.contains(": MASSBAL - End\r\n"));
        const QString warnings = logbookFile(home, "MASSBAL.WRN");
        EXPECT_EQ(warnings.count("Balance: ["), 2) << warnings.toStdString();
        EXPECT_TRUE(warnings.contains(line + "\r\n"));
        // The gross-error file holds the last finished period, whole.
        EXPECT_TRUE(logbookFile(home, "MASSBAL.GER").contains("N o   g r o s s   e r r o r"));
        EXPECT_FALSE(QFileInfo::exists(home + "TASK/MASSBAL.LCK"));
    }
}

// Damaged and empty task files are refused with what is wrong and where, and
// the command line is not called unknown.
TEST(BatchFaults, DamagedTaskFilesSayWhereAndWhat)
{
    {
        const QString home = rootWithTask("batch-empty");
        QFile(home + "TASK/MASSBAL.BDT").resize(0);
        const Finished run = runProgram(home, calculation(home, "01.01.2024", "01.01.2024"));
        EXPECT_EQ(run.exitCode, 13);
        const QString log = runLog(home);
        EXPECT_TRUE(log.contains("The task file is empty.")) << log.toStdString();
        EXPECT_FALSE(log.contains("Main file of the task not found."));
        EXPECT_FALSE(log.contains("Unknown command line"));
        EXPECT_FALSE(run.errors.isEmpty());
    }
    {
        const QString home = rootWithTask("batch-damaged");
        const QByteArray bytes = editTask(home, "\"M:101.2:2[T/H]\"", "\"M:inf:2[T/H]\"");
        const Finished run = runProgram(home, calculation(home, "01.01.2024", "01.01.2024"));
        EXPECT_EQ(run.exitCode, 13);
        const QString log = runLog(home);
        EXPECT_TRUE(log.contains("[STREAMS]:")) << log.toStdString();
        EXPECT_TRUE(log.contains("line 12, field 6: The measurement text M:inf:2[T/H]")) << log.toStdString();
        EXPECT_FALSE(log.contains("Unknown command line"));
        EXPECT_EQ(test::readFile(home + "TASK/MASSBAL.BDT"), bytes);
    }
}

// Control bytes of a damaged field reach neither the terminal nor the run log
// as themselves.
TEST(BatchFaults, ControlBytesOfADamagedFieldAreShownAsCodes)
{
    const QString home = rootWithTask("batch-control");
    editTask(home, "\"M:101.2:2[T/H]\"", "\"M:\x1b[31mRED\x07:2[T/H]\"");
    const Finished run = runProgram(home, calculation(home, "01.01.2024", "01.01.2024"));
    EXPECT_EQ(run.exitCode, 13);
    const QString log = runLog(home);
    for (const QString& text : {log, run.errors}) {
        EXPECT_TRUE(text.contains("\\x1B[31mRED\\x07")) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x1b)));
        EXPECT_FALSE(text.contains(QChar(0x07)));
    }
}

// The warnings file names the import once a period and holds no line of blanks.
TEST(BatchFaults, WarningsFileListsTheImportOnceAPeriod)
{
    const QString home = rootWithTask("batch-warnings");
    const Finished run = runProgram(home, {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024",
                                           "/d2=02.01.2024", "/nH", "/nE"});
    EXPECT_NE(run.exitCode, -1);
    const QString warnings = logbookFile(home, "MASSBAL.WRN");
    EXPECT_EQ(warnings.count("Balance: ["), 2) << warnings.toStdString();
    EXPECT_EQ(warnings.count("Import of measured values ..."), 2) << warnings.toStdString();
    for (const QString& line : warnings.split("\r\n"))
        EXPECT_TRUE(line.isEmpty() || !line.trimmed().isEmpty()) << warnings.toStdString();
}

// A run closes every database connection it opened: nothing is still in use
// at its end, and standard error holds no warning of Qt's.
TEST(BatchFaults, ARunLeavesNoConnectionInUse)
{
    const QString home = rootWithTask("batch-connections");
    const Finished run = runProgram(home, {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/nI", "/nE"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("QSql")) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("still in use")) << run.errors.toStdString();
}

// A program that returns from main after a run, without the program's
// shutdown, ends cleanly whatever the run left open.
TEST(BatchFaults, ReturningFromMainWithoutShutdownEndsCleanly)
{
    const QString home = rootWithTask("batch-no-shutdown");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORAN_HOME", home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORAN_END_WITHOUT_SHUTDOWN_EXE), {home + "TASK/MASSBAL.BDT"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("still in use")) << errors.toStdString();
}

// The short form naming a task file that is missing is refused as an unknown
// file in that task's own log.
TEST(BatchFaults, ShortFormWithAMissingTaskIsAnUnknownFile)
{
    const QString home = rootWithTask("batch-short-missing");
    const QString missing = home + "TASK/GONE.BDT";
    const Finished run = runProgram(home, {"\"" + missing + "\"", "01.01.2024", "02.01.2024"});
    EXPECT_EQ(run.exitCode, 11) << run.errors.toStdString();
    const QString log = runLog(home, "GONE");
    EXPECT_TRUE(log.contains("Unknown file \"" + missing + "\"")) << log.toStdString();
    EXPECT_TRUE(test::dayLogs(home + "LOGBOOK/", "_???.LOG").isEmpty());
}

// A version line this program has no reader for is named with the versions it
// reads; a task of a newest older format is written anew without a copy.
TEST(BatchFaults, VersionLinesOfOlderAndUnknownFormats)
{
    for (const char* version : {"99.0.0", "6.0.0"}) {
        const QString home = rootWithTask("batch-version");
        const QByteArray bytes = editTask(home, "\"11.2.0\"\r\n", "\"" + QByteArray(version) + "\"\r\n");
        const Finished run = runProgram(home, calculation(home, "01.01.2024", "01.01.2024"));
        EXPECT_EQ(run.exitCode, 13) << version;
        const QString named = QStringLiteral("The task file's version %1 is not one this program reads.").arg(version);
        EXPECT_TRUE(run.errors.contains(named)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("versions 7.0.0 to ")) << run.errors.toStdString();
        EXPECT_FALSE(runLog(home).contains("[NODES]")) << runLog(home).toStdString();
        EXPECT_EQ(test::readFile(home + "TASK/MASSBAL.BDT"), bytes);
    }
    // A 10.7.0 task: the 10.x sample of the task file tests under that version.
    const QString home = rootWithTask("batch-version");
    QByteArray old = test::readFile(test::sourceDir() + "tests/taskfile/legacy/fixtures/V10300.BDT");
    old.replace("\"10.8.0\"", "\"10.7.0\"");
    writeFile(home + "TASK/OLD.BDT", old);
    const Finished run = runProgram(home, calculation(home, "01.01.2024", "01.01.2024", "OLD"));
    EXPECT_NE(run.exitCode, -1);
    EXPECT_TRUE(QDir(home + "TASK").entryList({"OLD.[0-9][0-9][0-9]"}).isEmpty())
        << QDir(home + "TASK").entryList().join(' ').toStdString();
    EXPECT_TRUE(test::readFile(home + "TASK/OLD.BDT").startsWith("\"11.")) << run.errors.toStdString();
}

// A task name too long for a dated log name gets a shortened log that says so;
// a refused run's path is echoed cut.
TEST(BatchFaults, LongNamesStillLeaveALog)
{
    const QString name = QString(250, u'L');
    const QString home = rootWithTask("batch-long", name);
    const Finished run = runProgram(home, calculation(home, "01.01.2024", "01.01.2024", name));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList logs = QDir(home + "LOGBOOK").entryList({"*.LOG"});
    ASSERT_EQ(logs.size(), 1);
    EXPECT_LE(logs.first().toUtf8().size(), 255);
    const QString log = logbookFile(home, logs.first());
    EXPECT_TRUE(log.contains("The task name (250 characters) is too long for the name of a run log")) << log.toStdString();
    EXPECT_TRUE(log.contains(" - End\r\n"));

    const QString missing = home + "TASK/" + QString(100000, u'x') + ".BDT";
    const Finished refused = runProgram(home, {"/A=AC", "/tN=" + missing, "/d1=01.01.2024", "/nI"});
    EXPECT_EQ(refused.exitCode, 11);
    EXPECT_TRUE(refused.errors.contains("Unknown file")) << refused.errors.left(400).toStdString();
    EXPECT_LT(refused.errors.size(), 1000);
}

// The built-in administrator with its initial password may not run a batch mode.
TEST(BatchFaults, PasswordThatMustBeChangedIsRefused)
{
    const QString home = rootWithTask("batch-password");
    const Finished run = runProgram(home, {"/A=GEE", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/uN=KELPO",
                                           "/uP=KELPO"});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("The password of this user must be changed first")) << run.errors.toStdString();
}

// A range that reaches into the future ends with the last period that has
// ended; the run log says how many were left out.
TEST(BatchFaults, PeriodsThatHaveNotEndedAreLeftOut)
{
    const QString home = rootWithTask("batch-future");
    const QString start = QDate::currentDate().addDays(-3).toString("dd.MM.yyyy");
    const Finished run = runProgram(home, calculation(home, start, "01.01.2099"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString log = runLog(home);
    // Daily periods from 06:00 three days ago: two or three of them have ended.
    EXPECT_GE(log.count("Balance: ["), 2) << log.toStdString();
    EXPECT_LE(log.count("Balance: ["), 3) << log.toStdString();
    const QRegularExpressionMatch leftOut =
        QRegularExpression(QStringLiteral("Periods that have not ended yet were left out: (\\d+)\r\n")).match(log);
    ASSERT_TRUE(leftOut.hasMatch()) << log.toStdString();
    EXPECT_GT(leftOut.captured(1).toInt(), 26000);
    EXPECT_TRUE(log.contains(": MASSBAL - End\r\n"));
}

// A root that never saw the window: the batch run makes the register of data
// sources, so that a source the task names is merely not registered. A
// register that cannot be read is named by its file, and its sources are not
// called unregistered.
TEST(BatchFaults, TheRegisterOfDataSourcesIsMadeAndNamedByItsFile)
{
    const QString home = rootWithTask("batch-register");
    QByteArray task = test::readFile(home + "TASK/MASSBAL.BDT");
    ASSERT_TRUE(task.contains("\"FI101.PV\""));
    task.replace("\"FI101.PV\"", "\"M1:FI101[T/H]\"");
    QFile file(home + "TASK/MASSBAL.BDT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(task);
    file.close();
    const QStringList line {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/nH", "/nE"};

    const Finished fresh = runProgram(home, line);
    EXPECT_EQ(fresh.exitCode, 1) << fresh.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home + "CONF/DSOURCES.DB"));
    QString log = runLog(home);
    EXPECT_FALSE(log.contains("The data sources database cannot be opened or created.")) << log.toStdString();
    EXPECT_TRUE(log.contains("The measurement definitions name data sources that are not registered:\r\n"
                             "          Data source M1\r\n"))
        << log.toStdString();

    QFile damaged(home + "CONF/DSOURCES.DB");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray(9000, 'x'));
    damaged.close();
    const Finished unreadable = runProgram(home, line);
    EXPECT_EQ(unreadable.exitCode, 1) << unreadable.errors.toStdString();
    log = runLog(home);
    log = log.mid(log.lastIndexOf("MASSBAL - Start"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("The data sources database cannot be opened or created\\.: '[^'\r\n]*/"
                                                  "CONF/DSOURCES\\.DB' "))
                    .match(log)
                    .hasMatch())
        << log.toStdString();
    EXPECT_FALSE(log.contains("not registered")) << log.toStdString();
    EXPECT_FALSE(log.contains("DSOURCES.MDB")) << log.toStdString();
}

// A gross-error run of a user who may not run it is canceled, and says so.
TEST(BatchFaults, AGrossErrorRunOfAnUnauthorizedUserIsCanceled)
{
    const QString home = rootWithTask("batch-gee-user");
    const Finished run = runProgram(home, {"/A=GEE", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024",
                                           "/uN=NOBODY", "/uP=none"});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("The user is not authorized for the given operation. Operation canceled."))
        << run.errors.toStdString();
}

/*
 * Prepares a task folder, runs the program in it as a child process and reads back what the run
 * left on disk. Paths are built by plain concatenation, so the `home` that passes through these
 * functions must end with a slash. A started process has to go through `finish` before its exit
 * code and output are known; `runProgram` joins both steps for a run that needs nothing in
 * between. Failures to prepare, start or open something are reported as gtest failures, mostly
 * without stopping the caller.
 */
#include "batch_process.h"

#include "core/db/db_access.h"
#include "history/history_db.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace voran::test {

QString rootWithTask(const QString& folder, const QString& name, const QString& example)
{
    const QString home = freshFolder(folder);
    QDir().mkpath(home + "TASK");
    // QFile::copy does not overwrite, so this relies on the fresh folder. EXPECT is used because
    // ASSERT cannot return from a function with a result.
    EXPECT_TRUE(QFile::copy(sourceDir() + "examples/" + example + ".BDT", home + "TASK/" + name + ".BDT"));
    return home;
}

void writeTaskWithGrossError(const QString& home)
{
    QDir().mkpath(home + "TASK");
    QString task = QString::fromUtf8(readFile(sourceDir() + "examples/MASSBAL.BDT"));
    const QStringList edits[] = {
        {"\"M\",101.2,2,\"M:101.2:2[T/H]\"", "\"M\",130,2,\"M:130:2[T/H]\""},
        {"\"M\",59.4,1.5,\"M:59.4:1.5[T/H]\"", "\"N\",59.4,0,\"N:59.4[T/H]\""},
        {"\"M\",60.7,1.5,\"M:60.7:1.5[T/H]\"", "\"N\",60.7,0,\"N:60.7[T/H]\""},
    };
    for (const QStringList& e : edits) {
        // QString::replace does nothing when the text is not found, so a changed example would
        // otherwise run without the gross error. ASSERT leaves only this function; the caller goes
        // on.
        ASSERT_TRUE(task.contains(e[0])) << e[0].toStdString();
        task.replace(e[0], e[1]);
    }
    QFile out(home + "TASK/MASSBAL.BDT");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(task.toUtf8());
}

QStringList calculation(const QString& home, const QString& d1, const QString& d2, const QString& name)
{
    return {"/A=AC", "/tN=" + home + "TASK/" + name + ".BDT", "/d1=" + d1, "/d2=" + d2, "/nI", "/nH", "/nE"};
}

namespace {

QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORAN_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A value inherited from the shell of the tests would signal runs that did not ask for it;
    // `startProgram` sets the variable again only when given one.
    env.remove("VORAN_TEST_SIGNAL_AFTER_PERIOD");
    return env;
}

}  // namespace

void startProgram(QProcess& p, const QString& home, const QStringList& arguments, const QString& signalAfterPeriod,
                  const QString& workingFolder)
{
    QProcessEnvironment env = programEnvironment(home);
    if (!signalAfterPeriod.isEmpty())
        env.insert("VORAN_TEST_SIGNAL_AFTER_PERIOD", signalAfterPeriod);
    p.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(QStringLiteral(VORAN_EXE), arguments);
    EXPECT_TRUE(p.waitForStarted());
}

void startProgramFile(QProcess& p, const QString& program, const QString& home, const QStringList& arguments)
{
    p.setProcessEnvironment(programEnvironment(home));
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForStarted());
}

Finished finish(QProcess& p)
{
    Finished f;
    // On a timeout or a crash the exit code stays -1 and both texts stay empty, even if the
    // program had written something.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return f;
    f.exitCode = p.exitCode();
    f.errors = QString::fromLocal8Bit(p.readAllStandardError());
    f.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return f;
}

Finished runProgram(const QString& home, const QStringList& arguments, const QString& signalAfterPeriod)
{
    QProcess p;
    startProgram(p, home, arguments, signalAfterPeriod);
    return finish(p);
}

QString runLog(const QString& home, const QString& task)
{
    return dayLogText(home + "LOGBOOK/", "_" + task + ".LOG");
}

void removeRunLog(const QString& home, const QString& task)
{
    removeDayLogs(home + "LOGBOOK/", "_" + task + ".LOG");
}

QString logbookFile(const QString& home, const QString& name)
{
    return QString::fromUtf8(readFile(home + "LOGBOOK/" + name));
}

QString lastRunLog(const QString& home, const QString& task)
{
    const QString text = runLog(home, task);
    // Without a start line lastIndexOf gives -1, and mid(-1) returns the whole text.
    return text.mid(text.lastIndexOf(task + QStringLiteral(" - Start")));
}

QStringList HourlyFeedPeriods(const QString& home)
{
    Db db = Db::openFile(HistoryDbFile(home + "TASK/", QStringLiteral("MASSBAL")), false);
    EXPECT_TRUE(db.isOpen());
    const Recordset rs = OpenRecordset(
        db, SqlStatement(QStringLiteral("SELECT H2.DTM, H2.MVAL FROM HIST2 H2, HIST H WHERE H2.IDX=H.COUNT AND "
                                        "H.QTP='MF' AND H.QNM='FEED' AND H2.CD=60 ORDER BY H2.DTM")));
    EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
    QStringList out;
    // The first 16 characters end at the minutes: "2024-01-01 05:00:00" becomes "2024-01-01
    // 05:00".
    for (const auto& r : rs.rows)
        out << r.value(0).toString().left(16) + u'|' + QString::number(r.value(1).toDouble());
    db.close();
    return out;
}

}  // namespace voran::test

// Every database a run creates, killed at chosen writes of its creation: the
// built program runs under strace, which sends it SIGKILL at the n-th write
// of a page (pwrite64, the call SQLite writes its files with). A first run
// of the same line counts the writes and tells which of them go to which
// database; the kills hit the first, the second, the middle and the last
// write of each. The next normal run of the line must heal what the kill
// left: it ends as a run in a fresh root does, and the database is sound,
// with no journal left beside it and its rows in place.
#include "batch_process.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>

using namespace voran;
using namespace voran::test;

namespace {

QString straceProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// A database the program creates, the run that creates it, and what the
// next run of the same line must end with.
struct CreatedDatabase {
    const char* file;         // below the root
    const char* rowsTable;    // a table that holds rows once the file is made
    std::function<QStringList(const QString& home)> line;
    std::function<void(const QString& home)> prepare;  // the root before the first run
    int exitCode;             // of a run in a fresh root and of the healing run
    const char* said;         // in the healing run's run log or standard error
};

QStringList plainRun(const QString& home)
{
    return {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/nI", "/nE"};
}

QStringList registerRun(const QString& home)
{
    return {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/nH", "/nE"};
}

QStringList loginRun(const QString& home)
{
    return {"/A=GEE", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/uN=NOBODY", "/uP=none"};
}

// The task reads FEED from a data source M1 that is not registered: the run
// needs the register of data sources, and says the source is not in it.
void taskWithASource(const QString& home)
{
    QByteArray task = readFile(home + "TASK/MASSBAL.BDT");
    ASSERT_TRUE(task.contains("\"FI101.PV\""));
    task.replace("\"FI101.PV\"", "\"M1:FI101[T/H]\"");
    QFile file(home + "TASK/MASSBAL.BDT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(task);
}

const CreatedDatabase kDatabases[] = {
    {"DATA/VORAN.DB", "TEXTS", plainRun, {}, 0, "MASSBAL - End"},
    {"DATA/VFCH.DB", "CHEMCOMP", plainRun, {}, 0, "MASSBAL - End"},
    {"DATA/STRAPS.DB", "DENS", plainRun, {}, 0, "MASSBAL - End"},
    {"TASK/MASSBAL.DB", "HIST2", plainRun, {}, 0, "MASSBAL - End"},
    {"CONF/DSOURCES.DB", "", registerRun, taskWithASource, 1, "Data source M1"},
    {"USER/VUSERS.DB", "USERS", loginRun, {}, 1, "The user is not authorized for the given operation."},
};

// The database a page write goes to: the file below the root, without the
// journal's suffix and the private name a file is built under.
QString databaseOf(const QString& home, QString path)
{
    if (!path.startsWith(home))
        return QString();
    path = path.mid(home.size());
    path.remove(QRegularExpression(QStringLiteral("-(journal|wal)$")));
    path.remove(QRegularExpression(QStringLiteral("\\.NEW-\\d+-\\d+$")));
    return path;
}

// The page writes of a whole run, in the order of the thread that made
// them: for each write its database and its number in that thread.
struct PageWrite {
    QString database;
    int number = 0;
};

QList<PageWrite> countWrites(const QString& home, const QStringList& line)
{
    const QString trace = home + "writes.trace";
    QProcess p;
    startProgramFile(p, straceProgram(), home,
                     QStringList {"-f", "-qq", "-y", "-e", "trace=pwrite64", "-o", trace, QStringLiteral(VORAN_EXE)} +
                         line);
    finish(p);
    QList<PageWrite> writes;
    QHash<QString, int> perThread;
    static const QRegularExpression kWrite(QStringLiteral("^(\\d+)\\s+pwrite64\\(\\d+<([^>]*)>"));
    for (const QString& l : QString::fromUtf8(readFile(trace)).split(u'\n')) {
        const QRegularExpressionMatch m = kWrite.match(l);
        if (m.hasMatch())
            writes.append({databaseOf(home, m.captured(2)), ++perThread[m.captured(1)]});
    }
    QFile::remove(trace);
    return writes;
}

// The numbers of the first, the second, the middle and the last write to
// `database`.
QList<int> killPoints(const QList<PageWrite>& writes, const QString& database)
{
    QList<int> all;
    for (const PageWrite& w : writes)
        if (w.database == database)
            all.append(w.number);
    QList<int> points;
    if (all.isEmpty())
        return points;
    for (qsizetype at : {qsizetype(0), qsizetype(1), all.size() / 2, all.size() - 1})
        if (at < all.size() && !points.contains(all[at]))
            points.append(all[at]);
    return points;
}

// The run killed at its write `number`: true when it was killed.
bool runKilledAt(const QString& home, const QStringList& line, int number)
{
    QProcess p;
    startProgramFile(p, straceProgram(), home,
                     QStringList {"-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                                  QStringLiteral("inject=pwrite64:signal=KILL:when=%1").arg(number),
                                  QStringLiteral(VORAN_EXE)} +
                         line);
    if (!p.waitForFinished(120000))
        return false;
    // strace ends itself with the signal that ended the program.
    return p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + 9;
}

QString freshRoot(const CreatedDatabase& d, const QString& name)
{
    const QString home = rootWithTask(name);
    if (d.prepare)
        d.prepare(home);
    return home;
}

}  // namespace

TEST(KillPoints, EveryDatabaseARunCreatesHealsAfterAKillDuringItsCreation)
{
    ASSERT_FALSE(straceProgram().isEmpty()) << "strace is needed (deps/debian-packages.txt)";
    for (const CreatedDatabase& d : kDatabases) {
        const QString file = QString::fromLatin1(d.file);
        const QString counted = freshRoot(d, "kill-count");
        const QList<int> points = killPoints(countWrites(counted, d.line(counted)), file);
        ASSERT_FALSE(points.isEmpty()) << d.file << ": no page of it was written";
        for (int point : points) {
            const QString where = QStringLiteral("%1, write %2").arg(file).arg(point);
            const QString home = freshRoot(d, "kill-point");
            ASSERT_TRUE(runKilledAt(home, d.line(home), point)) << where.toStdString();

            const Finished healing = runProgram(home, d.line(home));
            EXPECT_EQ(healing.exitCode, d.exitCode) << where.toStdString() << ": " << healing.errors.toStdString();
            const QString said = runLog(home) + healing.errors;
            EXPECT_TRUE(said.contains(QString::fromLatin1(d.said))) << where.toStdString() << ": " << said.toStdString();
            EXPECT_FALSE(said.contains("damaged")) << where.toStdString() << ": " << said.toStdString();
            EXPECT_FALSE(said.contains("cannot be opened")) << where.toStdString() << ": " << said.toStdString();
            EXPECT_TRUE(PassesIntegrityCheck(home + file)) << where.toStdString();
            EXPECT_FALSE(QFileInfo(home + file + "-journal").size() > 0) << where.toStdString();
            if (*d.rowsTable) {
                Db db = Db::openFile(home + file, false, nullptr, true);
                EXPECT_NE(RetrieveStrValue(db, SqlStatement(QStringLiteral("SELECT count(*) FROM ") +
                                                            QString::fromLatin1(d.rowsTable)),
                                           false)
                              .toInt(),
                          0)
                    << where.toStdString();
                db.close();
            }
        }
    }
}

// A batch run killed (kill -9) right after its run log has passed a period:
// every period the log has passed is in the history, whole.
#include "batch_process.h"

#include "core/db/db_access.h"
#include "history/history_db.h"
#include "support/test_env.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace voran::test {

namespace {

// The number of value rows of each stored period start ("yyyy-mm-dd hh:nn").
QMap<QString, int> storedPeriods(const QString& home)
{
    Db db = Db::openFile(HistoryDbFile(home + "TASK/", QStringLiteral("MASSBAL")), false);
    EXPECT_TRUE(db.isOpen());
    const Recordset rs = OpenRecordset(db, SqlStatement(QStringLiteral("SELECT DTM, COUNT(*) FROM HIST2 GROUP BY DTM")));
    EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
    QMap<QString, int> out;
    for (const auto& r : rs.rows)
        out.insert(r.value(0).toString().left(16), r.value(1).toInt());
    db.close();
    return out;
}

}  // namespace

TEST(BatchKill, APeriodTheRunLogHasPassedSurvivesAKill)
{
    const QString home = rootWithTask("batch-kill");
    // A year of daily periods, stored in the history; the log passes the
    // fourth period when the fifth begins.
    const QStringList arguments {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2020", "/d2=31.12.2020",
                                 "/nI", "/nE"};
    QProcess run;
    startProgram(run, home, arguments);
    const QString passed = QStringLiteral("Balance: [05.01.2020 06:00; 06.01.2020 06:00)");
    QElapsedTimer waited;
    waited.start();
    bool seen = false;
    while (!seen && run.state() == QProcess::Running && waited.elapsed() < 60000) {
        seen = runLog(home).contains(passed);
        if (!seen)
            QThread::usleep(500);
    }
    ASSERT_TRUE(seen) << runLog(home).toStdString();
    run.kill();
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << "the run ended before the kill";

    const QMap<QString, int> stored = storedPeriods(home);
    ASSERT_TRUE(stored.contains("2020-01-01 06:00")) << stored.size();
    const int rows = stored.value("2020-01-01 06:00");
    EXPECT_GT(rows, 0);
    for (const char* start : {"2020-01-02 06:00", "2020-01-03 06:00", "2020-01-04 06:00"})
        EXPECT_EQ(stored.value(start), rows) << start;
    // Whatever the kill met: a period is in the history with all its rows or not at all.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(it.value(), rows) << it.key().toStdString();
}

}  // namespace voran::test

// The tests' reading of day logs: the logs of yesterday and today with the
// tail, oldest first, and nothing of another day or another tail.
#include "support/day_logs.h"
#include "support/test_env.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace voran {
namespace {

// WriteOnly truncates, so writing the same path twice keeps only the later bytes. The ASSERT
// leaves only this helper: the calling test records the failure and goes on. The file is closed
// when f goes out of scope.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Counts back from the local date: if today were 1 March 2023, dated(1, "_A.LOG") would give
// 20230228_A.LOG.
QString dated(int daysBack, const QString& tail)
{
    return QDate::currentDate().addDays(-daysBack).toString(QStringLiteral("yyyyMMdd")) + tail;
}

TEST(DayLogs, TheLogsOfYesterdayAndTodayAreFoundOldestFirst)
{
    struct Case {
        const char* what;
        QList<int> daysBack;  // the logs "_A.LOG" written, by days before today
        QList<int> found;     // the ones found, in that order
    } cases[] = {
        {"none", {}, {}},
        {"today's", {0}, {0}},
        {"yesterday's: the run started before midnight", {1}, {1}},
        {"both: the runs crossed midnight", {0, 1}, {1, 0}},
        {"an older day's is not this run's", {2, 0}, {0}},
    };
    for (const Case& c : cases) {
        const QString folder = test::freshFolder(QStringLiteral("day-logs"));
        for (int back : c.daysBack)
            write(folder + dated(back, QStringLiteral("_A.LOG")), QByteArray::number(back) + "\r\n");
        // Written in every case, the empty one too, so that a search that ignored the tail would
        // list a file too many.
        write(folder + dated(0, QStringLiteral("_B.LOG")), "other task\r\n");
        QStringList expected;
        QByteArray text;
        // Names and text are built in the order of c.found: for {1, 0} the text is "1\r\n0\r\n",
        // yesterday's log before today's, although today's was written first.
        for (int back : c.found) {
            expected << folder + dated(back, QStringLiteral("_A.LOG"));
            text += QByteArray::number(back) + "\r\n";
        }
        EXPECT_EQ(test::dayLogs(folder, QStringLiteral("_A.LOG")), expected) << c.what;
        EXPECT_EQ(test::dayLogBytes(folder, QStringLiteral("_A.LOG")), text) << c.what;
        EXPECT_EQ(test::dayLogText(folder, QStringLiteral("_A.LOG")), QString::fromUtf8(text)) << c.what;
        test::removeDayLogs(folder, QStringLiteral("_A.LOG"));
        EXPECT_TRUE(test::dayLogs(folder, QStringLiteral("_A.LOG")).isEmpty()) << c.what;
        // Removal takes only what dayLogs would list. The log of two days ago must outlive it in
        // the case that wrote one, and must not appear in the others.
        EXPECT_EQ(QFile::exists(folder + dated(2, QStringLiteral("_A.LOG"))), c.daysBack.contains(2)) << c.what;
        EXPECT_TRUE(QFile::exists(folder + dated(0, QStringLiteral("_B.LOG")))) << c.what;
    }
}

TEST(DayLogs, TheOneLogIsNamed)
{
    const QString folder = test::freshFolder(QStringLiteral("day-log-one"));
    write(folder + dated(1, QStringLiteral("_A.LOG")), "started before midnight\r\n");
    EXPECT_EQ(test::dayLog(folder, QStringLiteral("_A.LOG")), folder + dated(1, QStringLiteral("_A.LOG")));
}

TEST(DayLogs, NoneOrSeveralFailTheTestThatWantsTheOne)
{
    static QString folder;
    folder = test::freshFolder(QStringLiteral("day-log-none"));
    // The macro catches the failure that dayLog records and passes only if there is exactly one,
    // nonfatal, with this text in it. The number is the count of matching logs.
    EXPECT_NONFATAL_FAILURE(test::dayLog(folder, QStringLiteral("_A.LOG")), "found 0");
    write(folder + dated(1, QStringLiteral("_A.LOG")), "before midnight\r\n");
    write(folder + dated(0, QStringLiteral("_A.LOG")), "after midnight\r\n");
    EXPECT_NONFATAL_FAILURE(test::dayLog(folder, QStringLiteral("_A.LOG")), "found 2");
}

}  // namespace
}  // namespace voran

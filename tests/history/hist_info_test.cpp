// Information records of the history: the production view keeps a node's
// record under the node's imbalance variable, per balancing period, in the
// task's own history file and in a shared history on a PostgreSQL server that
// the test starts itself.

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "history/hist_info.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_tasks.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "history/local_pg_server.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace voran {
namespace {

// Saving and loading a node's record, as the production view does; the same
// steps on either form of the history.
void CheckImbalanceInfo(const std::function<int()>& storedRecords)
{
    const QString period = gTask.BalanceEnd;  // 02.01.2024 06:00, daily
    QStringList record = EmptyHistInfo();
    record[0] = QStringLiteral("1");
    record[1] = QStringLiteral("1,5");
    record[2] = QStringLiteral("2.25");
    record[10] = QStringLiteral("O'Brien'); DROP TABLE HIST4; --");
    record[11] = QStringLiteral(" null ");
    ASSERT_TRUE(SaveImbalanceInfo(period, 2, record));
    EXPECT_EQ(storedRecords(), 1);
    // The stored values: numbers with a point, the text NULL and empty
    // elements as no value. A shared history may hold records of other
    // tasks without a first number: only this record has one.
    ASSERT_TRUE(IsHistOpen());
    const QString table = HistTableName(QStringLiteral("HIST4"));
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT VAL1*2 FROM ") + table + QStringLiteral(" WHERE VAL1 IS NOT NULL"), true),
              QStringLiteral("3"));
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM ") + table +
                                       QStringLiteral(" WHERE VAL1 IS NOT NULL AND TXT2 IS NULL AND TXT3 IS NULL AND "
                                                      "VAL3 IS NULL AND QUT IS NULL"),
                                   true),
              QStringLiteral("1"));
    CloseHistoryDb(false);

    QStringList expected = EmptyHistInfo();
    expected[0] = QStringLiteral("1");
    expected[1] = QStringLiteral("1.5");
    expected[2] = QStringLiteral("2.25");
    expected[10] = record[10];
    QStringList loaded = EmptyHistInfo();
    ASSERT_TRUE(LoadImbalanceInfo(period, 2, loaded));
    EXPECT_EQ(loaded, expected);
    // A later period without its own record gets the latest earlier one; an
    // earlier period gets nothing and the record stays as it was.
    loaded = EmptyHistInfo();
    ASSERT_TRUE(LoadImbalanceInfo(QStringLiteral("09.01.2024 06:00"), 2, loaded));
    EXPECT_EQ(loaded, expected);
    loaded = QStringList(kHistInfoSize, QStringLiteral("x"));
    EXPECT_FALSE(LoadImbalanceInfo(QStringLiteral("01.01.2024 06:00"), 2, loaded));
    EXPECT_EQ(loaded, QStringList(kHistInfoSize, QStringLiteral("x")));
    // Another node has no record.
    EXPECT_FALSE(LoadImbalanceInfo(period, 3, loaded));

    // Saving the period again replaces its record.
    record[0] = QStringLiteral("3");
    record[1] = QStringLiteral("-7");
    record[10] = QStringLiteral("output");
    ASSERT_TRUE(SaveImbalanceInfo(period, 2, record));
    EXPECT_EQ(storedRecords(), 1);
    ASSERT_TRUE(LoadImbalanceInfo(period, 2, loaded));
    EXPECT_EQ(loaded.mid(0, 3), QStringList({"3", "-7", "2.25"}));
    EXPECT_EQ(loaded[10], QStringLiteral("output"));
    // A record of the next period stands beside it.
    ASSERT_TRUE(SaveImbalanceInfo(QStringLiteral("03.01.2024 06:00"), 2, record));
    EXPECT_EQ(storedRecords(), 2);

    // The environment node has none.
    EXPECT_FALSE(SaveImbalanceInfo(period, 0, record));
    EXPECT_FALSE(LoadImbalanceInfo(period, 0, loaded));
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_FALSE(gHistoryDb.Database.isOpen());
}

class OwnHistoryInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::BuildMassBalanceExample();
        folder = test::StartWithNoHistory(QStringLiteral("hist_info"), QStringLiteral("PLANT"));
    }
    void TearDown() override { test::EndWithNoHistory(); }
    QString folder;
};

TEST_F(OwnHistoryInfo, NodeRecordsPerPeriodInTheTasksOwnFile)
{
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("PLANT"), true));
    CloseHistoryDb(false);
    CheckImbalanceInfo([this] {
        Db file = Db::openFile(HistoryDbFile(folder, QStringLiteral("PLANT")), false);
        return RetrieveStrValue(file, QStringLiteral("SELECT count(*) FROM HIST4"), true).toInt();
    });
}

TEST_F(OwnHistoryInfo, WithoutAHistoryNothingIsStoredAndSavingBeeps)
{
    const QString log = folder + QStringLiteral("RUN.LOG");
    gRunFiles.RunLog = log;
    QStringList record = EmptyHistInfo();
    record[0] = QStringLiteral("2");
    EXPECT_FALSE(SaveImbalanceInfo(gTask.BalanceEnd, 2, record));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_FALSE(QFile::exists(HistoryDbFile(folder, QStringLiteral("PLANT"))));
    EXPECT_FALSE(LoadImbalanceInfo(gTask.BalanceEnd, 2, record));

    // A record the history refuses (a type that is no number) is named in the run log.
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("PLANT"), true));
    CloseHistoryDb(false);
    gAppState.AutomaticMode = true;
    record[0] = QStringLiteral("block");
    EXPECT_FALSE(SaveImbalanceInfo(gTask.BalanceEnd, 2, record));
    EXPECT_TRUE(QString::fromUtf8(test::readFile(log)).contains(QStringLiteral(": DTM=01.01.2024 06:00:00,QTP=IMB,QID=2,CID=0 (HIST4)")))
        << test::readFile(log).toStdString();
    gRunFiles.RunLog.clear();
}

class SharedHistoryInfo : public OwnHistoryInfo {
protected:
    void SetUp() override
    {
        test::ServerAbsence why;
        test::LocalPgServer* server = test::LocalPgServer::processServer(why);
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        OwnHistoryInfo::SetUp();
        QString failure;
        ASSERT_TRUE(server->resetSharedHistory(failure)) << failure.toStdString();
        login = server->login();
        gTaskData.HistoryDtb = QStringLiteral("SHARED");
        QString message;
        ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message)) << message.toStdString();
        gHistoryDb.ExistsAtOpen = true;
        ASSERT_GT(GetHistTaskId(QStringLiteral("PLANT"), gTask.Title, QString(), true), 0);
    }
    ServerLogin login;
};

TEST_F(SharedHistoryInfo, NodeRecordsPerPeriodInASharedHistory)
{
    // Another task of the shared history with a record of the same node.
    ASSERT_GT(GetHistTaskId(QStringLiteral("OTHER"), QString(), QString(), true), 0);
    gTaskFile.Name = QStringLiteral("OTHER");
    gHistoryDb.TaskId = 0;
    QStringList other = EmptyHistInfo();
    other[0] = QStringLiteral("2");
    other[10] = QStringLiteral("not mine");
    ASSERT_TRUE(SaveImbalanceInfo(QStringLiteral("05.01.2024 06:00"), 2, other));
    gTaskFile.Name = QStringLiteral("PLANT");
    gHistoryDb.TaskId = 0;

    CheckImbalanceInfo([this] {
        Db server = Db::openServer(login);
        return RetrieveStrValue(server,
                                SqlStatement(QStringLiteral("SELECT count(*) FROM VORANHIST4 R, VORANHIST H, VORANHIST1 T "
                                                            "WHERE R.IDX=H.COUNT AND H.TID=T.COUNT AND T.TASKNM=?"),
                                             {QStringLiteral("PLANT")}),
                                true)
            .toInt();
    });
}

}  // namespace
}  // namespace voran

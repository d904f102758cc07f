// Statements on a shared history: a PostgreSQL server that the test starts
// itself on loopback.

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_report.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_tasks.h"
#include "history/local_pg_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <gtest/gtest.h>


namespace voran {
namespace {

class SharedHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing;
        if (!test::LocalPgServer::installed(missing))
            GTEST_SKIP() << missing;
        QString why;
        ASSERT_TRUE(server.start(why)) << "the PostgreSQL server did not start: " << why.toStdString();
        test::recorder().clear();
        gAppState = AppState{};
        gTaskData.HistoryDtb = QStringLiteral("SHARED");
        login.host = QStringLiteral("127.0.0.1");
        login.port = server.port();
        login.database = QStringLiteral("postgres");
        login.user = test::LocalPgServer::user();
        debug.clear();
        dbReport().hooks.debugLog = [this](const QString& t) { debug.append(t); };
    }
    void TearDown() override
    {
        dbReport().hooks = {};
        CloseHistoryDb(false);
        gTaskData = TaskDataSettings{};
        gAppState = AppState{};
        server.stop();
    }
    static SqlStatement insertVariable(int qid, const QString& name)
    {
        return SqlStatement(QStringLiteral("INSERT INTO VORANHIST (TID,QTP,QID,QNM,CID) VALUES(?,?,?,?,0)"),
                            {1, QStringLiteral("S"), qid, name});
    }
    test::LocalPgServer server;
    ServerLogin login;
    QStringList debug;
};

// One server start for the whole path: connecting, writing, reading, failing.
TEST_F(SharedHistory, StatementsRunOnTheServerDatabase)
{
    QString message;
    // A database with another program's table of the history's name is no
    // shared history, and stays as it is.
    Db setup = Db::openServer(login);
    ASSERT_TRUE(setup.isOpen());
    ASSERT_TRUE(ExecuteSql(setup, QStringLiteral("CREATE TABLE VORANHIST (COUNT SERIAL PRIMARY KEY, TID INTEGER)")));
    EXPECT_FALSE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message));
    EXPECT_TRUE(message.contains(QStringLiteral("SHARED")) && message.contains(QStringLiteral("VORANHIST")))
        << message.toStdString();
    EXPECT_EQ(setup.connection().tables(), QStringList({QStringLiteral("voranhist")}));
    // Without it the database is empty and gets the history's tables.
    ASSERT_TRUE(ExecuteSql(setup, QStringLiteral("DROP TABLE VORANHIST")));
    setup.close();
    ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(HistoryHandle().route(), DbRoute::Connection);
    const QString table = HistTableName(QStringLiteral("HIST"));
    EXPECT_EQ(table, QStringLiteral("VORANHIST"));

    const QString odd = QStringLiteral("Ölwerk 'A'; --");
    ASSERT_TRUE(ExecuteHistoryDML(insertVariable(1, QStringLiteral("Feed")), true));
    ASSERT_TRUE(ExecuteHistoryDML(insertVariable(2, odd), true));
    // On the server a statement that ran counts as done, rows or not.
    EXPECT_TRUE(ExecuteHistoryDML(SqlStatement(QStringLiteral("UPDATE VORANHIST SET QNM=? WHERE QID=?"), {QStringLiteral("x"), 9}), true));

    bool found = false;
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT QNM FROM VORANHIST WHERE QID=?"), {2}), true, &found), odd);
    EXPECT_TRUE(found);
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT QNM FROM VORANHIST WHERE QID=?"), {5}), true, &found), QString());
    EXPECT_FALSE(found);
    const ColumnTable columns =
        RetrieveHistoryColumnValues(QStringLiteral("SELECT QID,QNM FROM VORANHIST ORDER BY QID"), true, &found);
    EXPECT_TRUE(found);
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0], QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(columns[1], QStringList({QStringLiteral("Feed"), odd}));
    EXPECT_TRUE(test::recorder().shown.empty());

    // A duplicate key: silent without the report flag, shown with it, and
    // left out of the debug log in automatic mode.
    EXPECT_FALSE(ExecuteHistoryDML(insertVariable(1, QStringLiteral("again")), false));
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_FALSE(ExecuteHistoryDML(insertVariable(1, QStringLiteral("again")), true));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("INSERT INTO VORANHIST")));
    gAppState.AutomaticMode = true;
    EXPECT_FALSE(ExecuteHistoryDML(insertVariable(1, QStringLiteral("again")), true));
    EXPECT_TRUE(debug.isEmpty());
    EXPECT_FALSE(ExecuteHistoryDML(QStringLiteral("DELETE FROM VORANNOPE"), true));
    EXPECT_EQ(debug, QStringList({QStringLiteral("ExecuteDML failed: DELETE FROM VORANNOPE")}));
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM VORANHIST"), true), QStringLiteral("2"));

    // A server that cannot be reached leaves the history unconnected.
    CloseHistoryDb(false);
    server.stop();
    EXPECT_FALSE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message));
    EXPECT_TRUE(message.endsWith(QStringLiteral(" SHARED ! "))) << message.toStdString();
    EXPECT_FALSE(HistoryHandle().isOpen());
}

// Closing the history keeps its server connection for the next opening with
// the same source and login; a reset, another login or a server that no
// longer answers makes a new one.
TEST_F(SharedHistory, TheServerConnectionIsKeptBetweenUses)
{
    {
        Db setup = Db::openServer(login);
        ASSERT_TRUE(setup.isOpen());
        ASSERT_TRUE(ExecuteSql(setup, QStringLiteral("CREATE ROLE other LOGIN")));
    }
    const auto session = [] { return RetrieveHistoryValue(QStringLiteral("SELECT pg_backend_pid()"), true); };
    QString message;
    ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message)) << message.toStdString();
    const QString first = session();
    ASSERT_FALSE(first.isEmpty());
    CloseHistoryDb(false);
    EXPECT_FALSE(HistoryHandle().isOpen());
    ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("shared"), login, message));
    EXPECT_EQ(session(), first);

    // Another login.
    CloseHistoryDb(false);
    ServerLogin other = login;
    other.user = QStringLiteral("other");
    ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), other, message)) << message.toStdString();
    const QString second = session();
    EXPECT_NE(second, first);
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT current_user"), true), QStringLiteral("other"));

    // A reset closes it for good.
    CloseHistoryDb(true);
    ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), other, message));
    const QString third = session();
    EXPECT_NE(third, second);

    // A kept connection that the server ended is replaced.
    CloseHistoryDb(false);
    {
        Db setup = Db::openServer(login);
        ASSERT_TRUE(setup.isOpen());
        EXPECT_FALSE(RetrieveStrValue(setup, SqlStatement(QStringLiteral("SELECT pg_terminate_backend(?)"), {third.toInt()}),
                                      true)
                         .isEmpty());
    }
    ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), other, message)) << message.toStdString();
    const QString fourth = session();
    EXPECT_FALSE(fourth.isEmpty());
    EXPECT_NE(fourth, third);
}

// The history server is a registered PostgreSQL source: its login is read
// from the register, the password deciphered on the way.
TEST_F(SharedHistory, ARegisteredPostgreSqlSourceIsTheHistoryServer)
{
    gFolders.Conf = test::freshFolder(QStringLiteral("shared_history_conf"));
    ResetSourceTables();
    const struct {
        const char* id;
        int kind;
    } sources[] = {{"PGHIST", kHistoryServerKind}, {"ORAHIST", SourceKindCode(QStringLiteral("ORA"))}};
    for (const auto& s : sources) {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = QString::fromLatin1(s.id);
        e.CNN = login.database;
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(login.port);
        e.USR = login.user;
        e.SRC = s.kind;
        ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0);
    }
    ResetSourceTables();

    QString message;
    ASSERT_TRUE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("pghist"), message)) << message.toStdString();
    EXPECT_EQ(gHistoryDb.Server.Login.port, server.port());
    EXPECT_EQ(gHistoryDb.Server.Login.kind, ServerKind::PostgreSql);
    EXPECT_EQ(HistoryHandle().route(), DbRoute::Connection);
    CloseHistoryDb(false);
    EXPECT_FALSE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("ORAHIST"), message));
    EXPECT_FALSE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("NONE"), message));
    ResetSourceTables();
    gFolders = FolderSet {};
}

}  // namespace
}  // namespace voran

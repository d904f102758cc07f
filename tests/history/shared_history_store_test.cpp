// A shared history on a PostgreSQL server that the test starts itself on
// loopback: its tables as the program creates them, tasks registered once
// whatever the letter case, the first connection through a registered
// source, and a period stored as in a task's own file.

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/db_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_dialect.h"
#include "history/history_period_writer.h"
#include "history/history_store.h"
#include "history/history_tasks.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "history/local_pg_server.h"
#include "history/store_fixture.h"
#include "solver/equation_system.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace voran {
namespace {

QStringList GoldenRows()
{
    const QString text = QString::fromUtf8(test::readFile(test::sourceDir() + "tests/history/golden/store_fixture.txt"));
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

class SharedHistoryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ServerAbsence why;
        server_ = test::LocalPgServer::processServer(why);
        if (!server_)
            VORAN_END_WITHOUT_SERVER(why);
        QString failure;
        ASSERT_TRUE(server_->resetSharedHistory(failure)) << failure.toStdString();
        folder_ = test::StartWithNoHistory(QStringLiteral("shared_store"), QStringLiteral("PLANT"));
        gFolders.Conf = test::freshFolder(QStringLiteral("shared_store_conf"));
        gRunFiles = RunFileNames {};
        gRunFiles.RunLog = folder_ + QStringLiteral("RUN.LOG");
        historyWriteHooks() = HistoryWriteHooks {};
        ResetSourceTables();
        registerSource(QStringLiteral("PGHIST"), QStringLiteral("postgres"));
        gTaskData.HistoryDtb = QStringLiteral("PGHIST");
        gHistoryDb.ExistsAtOpen = true;
        test::BuildStoreFixtureTask();
    }
    void TearDown() override
    {
        historyWriteHooks() = HistoryWriteHooks {};
        gRunFiles = RunFileNames {};
        test::EndWithNoHistory();
        ResetSourceTables();
        gFolders = FolderSet {};
        gSolver = gSolverEmpty;
        ClearModel();
    }
    void registerSource(const QString& id, const QString& database)
    {
        const ServerLogin login = server_->login();
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = id;
        e.CNN = database;
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(login.port);
        e.USR = login.user;
        e.SRC = kHistoryServerKind;
        ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0);
    }
    int countTasks(const QString& name)
    {
        Db other = Db::openServer(server_->login());
        return RetrieveStrValue(other, SqlStatement(QStringLiteral("SELECT count(*) FROM VORANHIST1 WHERE ") +
                                                        TextEqualsText(HistDialect::PostgreSql, QStringLiteral("TASKNM")),
                                                    {name}),
                                true)
            .toInt();
    }

    test::LocalPgServer* server_ = nullptr;
    QString folder_;
};

TEST_F(SharedHistoryStore, ATaskIsRegisteredOnceWhateverTheLetterCase)
{
    const int mill = GetHistTaskId(QStringLiteral("MILL"), QStringLiteral("The mill"), QString(), true);
    ASSERT_GT(mill, 0);
    // A second program with a connection of its own.
    CloseHistoryDb(false);
    EXPECT_EQ(GetHistTaskId(QStringLiteral("Mill"), QString(), QString(), true), mill);
    EXPECT_EQ(GetHistTaskId(QStringLiteral("mill"), QString(), QString(), false), mill);
    EXPECT_EQ(countTasks(QStringLiteral("MILL")), 1);
    // The server itself refuses a second entry of the name.
    Db other = Db::openServer(server_->login());
    EXPECT_TRUE(RunStatement(other, SqlStatement(QStringLiteral("INSERT INTO VORANHIST1 (TASKNM) VALUES(?)"),
                                                 {QStringLiteral("mIlL")}))
                    .error.failed());
    // Apostrophes and letters beyond ASCII.
    const int obrien = GetHistTaskId(QStringLiteral("O'BRIEN"), QString(), QString(), true);
    EXPECT_GT(obrien, 0);
    EXPECT_NE(obrien, mill);
    EXPECT_EQ(GetHistTaskId(QStringLiteral("o'brien"), QString(), QString(), false), obrien);
    const int oil = GetHistTaskId(QStringLiteral("ÖLWERK"), QString(), QString(), true);
    EXPECT_EQ(GetHistTaskId(QStringLiteral("ölwerk"), QString(), QString(), true), oil);
    EXPECT_EQ(countTasks(QStringLiteral("Ölwerk")), 1);
}

TEST_F(SharedHistoryStore, NoServerIsAskedWhileTheOpeningDidNotFindIt)
{
    gHistoryDb.ExistsAtOpen = false;
    EXPECT_FALSE(CreateOrOpenHistoryDb());
    EXPECT_FALSE(IsHistOpen());
    EXPECT_FALSE(SaveTaskToHistory(nullptr, false));
    EXPECT_FALSE(gHistoryDb.Connection.isOpen());
    EXPECT_EQ(countTasks(QStringLiteral("PLANT")), 0);
}

// A new, empty database registered as the shared history gets every table
// at its first connection; a database that holds another program's table of
// one of the history's names is refused and left as it is.
TEST_F(SharedHistoryStore, AnEmptyDatabaseGetsTheTablesAndAForeignOneIsLeftAlone)
{
    QString message;
    EXPECT_FALSE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("NOSUCH"), message));
    EXPECT_EQ(message, dbReport().text(881) + QStringLiteral(" NOSUCH ! "));
    {
        Db setup = Db::openServer(server_->login());
        for (const char* database : {"emptyhist", "foreignhist"}) {
            RunStatement(setup, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(database)));
            ASSERT_FALSE(
                RunStatement(setup, QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(database))).error.failed());
        }
        ServerLogin foreign = server_->login();
        foreign.database = QStringLiteral("foreignhist");
        Db other = Db::openServer(foreign);
        ASSERT_TRUE(ExecuteSql(other, QStringLiteral("CREATE TABLE VORANHIST2 (NAME VARCHAR(20))")));
        ASSERT_TRUE(ExecuteSql(other, QStringLiteral("INSERT INTO VORANHIST2 VALUES ('kept')")));
    }
    registerSource(QStringLiteral("EMPTY"), QStringLiteral("emptyhist"));
    registerSource(QStringLiteral("FOREIGN"), QStringLiteral("foreignhist"));

    EXPECT_FALSE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("foreign"), message));
    EXPECT_EQ(message, GetText(9481).arg(QStringLiteral("foreign"), QStringLiteral("VORANHIST2")));
    EXPECT_FALSE(gHistoryDb.Connection.isOpen());
    {
        ServerLogin foreign = server_->login();
        foreign.database = QStringLiteral("foreignhist");
        Db other = Db::openServer(foreign);
        EXPECT_EQ(other.connection().tables(), QStringList({QStringLiteral("voranhist2")}));
        EXPECT_EQ(RetrieveStrValue(other, QStringLiteral("SELECT NAME FROM VORANHIST2"), true), QStringLiteral("kept"));
    }

    ASSERT_TRUE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("empty"), message)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
    QStringList tables = gHistoryDb.Connection.connection().tables();
    tables.sort();
    EXPECT_EQ(tables, QStringList({"voranhist", "voranhist1", "voranhist2", "voranhist3", "voranhist4", "voranhist5"}));
    EXPECT_TRUE(QString::fromUtf8(test::readFile(gRunFiles.RunLog)).contains(GetText(9480).arg(QStringLiteral("empty"))));
    // The next connection finds them.
    CloseHistoryDb(true);
    ASSERT_TRUE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("empty"), message)) << message.toStdString();
    ASSERT_TRUE(ConnectSqlHistory(QStringLiteral("SQL"), QStringLiteral("pghist"), message)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
}

// A task in a shared history is its name and its folder: a task of the same
// name in another folder is refused (the run log names both folders) and
// stores nothing. An entry of an earlier version (no folder, or a Windows
// folder) is the task's and gets the task's folder at its first store; a
// variable stored under another item's name is refused too.
TEST_F(SharedHistoryStore, ATaskIsItsNameAndItsFolder)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false)) << QString::fromUtf8(test::readFile(gRunFiles.RunLog)).toStdString();
    const int plant = gHistoryDb.TaskId;
    ASSERT_GT(plant, 0);
    Db other = Db::openServer(server_->login());
    const auto values = [&] {
        return RetrieveStrValue(
            other, QStringLiteral("SELECT string_agg(IDX || '|' || RVAL, ',' ORDER BY IDX) FROM VORANHIST2"), true);
    };
    const auto folderOf = [&] {
        return RetrieveStrValue(other, SqlStatement(QStringLiteral("SELECT BDT FROM VORANHIST1 WHERE COUNT=?"), {plant}),
                                true);
    };
    const QString stored = values();
    const QString own = QDir::cleanPath(folder_);
    EXPECT_EQ(folderOf(), own);

    const QString elsewhere = QDir::cleanPath(test::freshFolder(QStringLiteral("shared_store_elsewhere")));
    const auto openIn = [&](const QString& folder) {
        CloseHistoryDb(true);
        gTaskFile.Folder = folder + QLatin1Char('/');
    };
    openIn(elsewhere);
    EXPECT_EQ(GetHistTaskId(QStringLiteral("PLANT"), QString(), QString(), true), 0);
    EXPECT_FALSE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(values(), stored);
    EXPECT_EQ(countTasks(QStringLiteral("PLANT")), 1);
    EXPECT_EQ(folderOf(), own);
    const QString log = QString::fromUtf8(test::readFile(gRunFiles.RunLog));
    EXPECT_TRUE(log.contains(GetText(9483).arg(QStringLiteral("PLANT"), own, elsewhere))) << log.toStdString();
    // The same folder by another path is the same task.
    openIn(own + QStringLiteral("/../") + QFileInfo(own).fileName());
    EXPECT_EQ(GetHistTaskId(QStringLiteral("PLANT"), QString(), QString(), false), plant);

    for (const char* earlier : {"", "D:\\PLANT\\TASK"}) {
        ASSERT_TRUE(ExecuteSql(other, SqlStatement(QStringLiteral("UPDATE VORANHIST1 SET BDT=? WHERE COUNT=?"),
                                                   {QString::fromLatin1(earlier), plant})));
        openIn(elsewhere);
        EXPECT_EQ(GetHistTaskId(QStringLiteral("PLANT"), QString(), QString(), false), plant) << earlier;
        EXPECT_EQ(folderOf(), QString::fromLatin1(earlier));
        EXPECT_EQ(GetHistTaskId(QStringLiteral("PLANT"), QString(), QString(), true), plant) << earlier;
        EXPECT_EQ(folderOf(), elsewhere);
        openIn(own);
        EXPECT_EQ(GetHistTaskId(QStringLiteral("PLANT"), QString(), QString(), false), 0) << earlier;
    }

    // The entry's variable of the feed holds another item's values.
    ASSERT_TRUE(ExecuteSql(other, SqlStatement(QStringLiteral("UPDATE VORANHIST SET QNM='FUEL' WHERE TID=? AND QTP='MF' "
                                                              "AND QID=1 AND CID=0"),
                                               {plant})));
    openIn(elsewhere);
    gTask.Streams.CalculatedValue[1] = 10.25;
    EXPECT_FALSE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(values(), stored);
    EXPECT_TRUE(QString::fromUtf8(test::readFile(gRunFiles.RunLog))
                    .contains(GetText(9484).arg(QStringLiteral("FUEL"), QStringLiteral("FEED"))));
}

// A shared history made before the trend index existed gets it when the
// program connects; its rows stay as they were.
TEST_F(SharedHistoryStore, AnEarlierHistoryGetsTheMissingIndexOnConnecting)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    const QStringList rows = test::StoredRows();
    CloseHistoryDb(true);
    const QString trendIndex = QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname='voranhist2_trend'");
    Db other = Db::openServer(server_->login());
    ASSERT_TRUE(ExecuteSql(other, QStringLiteral("DROP INDEX VORANHIST2_TREND")));
    ASSERT_EQ(RetrieveStrValue(other, trendIndex, true), QStringLiteral("0"));
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(RetrieveStrValue(other, trendIndex, true), QStringLiteral("1"));
    EXPECT_EQ(test::StoredRows(), rows);
}

TEST_F(SharedHistoryStore, AStoredPeriodIsTheSameAsInATasksOwnFile)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false)) << QString::fromUtf8(test::readFile(gRunFiles.RunLog)).toStdString();
    EXPECT_EQ(countTasks(QStringLiteral("plant")), 1);
    EXPECT_EQ(test::StoredRows(), GoldenRows());
    // Storing again updates.
    const int variables = test::CountRows(QStringLiteral("HIST"));
    gTask.Streams.CalculatedValue[1] = 10.25;
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST")), variables);
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST2")), variables);
    EXPECT_TRUE(test::StoredRows().contains(
        QStringLiteral("MF|1|FEED|0||2024-01-05 05:00:00|60|T/H|M|FI101|10|10.25|0.15")));

    // A store that fails half way leaves the period as it was.
    const QStringList before = test::StoredRows();
    gTask.Streams.CalculatedValue[1] = 11;
    historyWriteHooks().rowsPerStatement = 4;
    historyWriteHooks().beforeValueStatement = [](int written) { return written < 8; };
    EXPECT_FALSE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(test::StoredRows(), before);
    historyWriteHooks() = HistoryWriteHooks {};

    // The tag is found whatever its letter case.
    const QString sql = QStringLiteral("SELECT count(*) FROM VORANHIST2 WHERE ") +
                        TextEqualsText(DialectOf(HistoryHandle()), QStringLiteral("MTAG"));
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(sql, {QStringLiteral("TČ101")}), true), QStringLiteral("1"));
    // Three texts of a row come from the shared connection too; no row is no value.
    QString unit, type, tag;
    bool found = false;
    const QString three = QStringLiteral("SELECT QUT, MTP, MTAG FROM VORANHIST2 WHERE ") +
                          TextEqualsText(DialectOf(HistoryHandle()), QStringLiteral("MTAG"));
    RetrieveHistory3StrValues(SqlStatement(three, {QStringLiteral("fi101")}), true, unit, type, tag, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(QStringList({unit, type, tag}), QStringList({QStringLiteral("T/H"), QStringLiteral("M"), QStringLiteral("FI101")}));
    RetrieveHistory3StrValues(SqlStatement(three, {QStringLiteral("NO-TAG")}), true, unit, type, tag, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(unit + type + tag, QString());

    // Another task of the same database keeps its own rows; replacing a
    // period touches only the task's own.
    CloseHistoryDb(false);
    gTaskFile.Name = QStringLiteral("OTHER");
    gTask.Pressures.Count = 0;
    ResizeModelArrays();
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false, StoredPeriod::Replace));
    EXPECT_EQ(test::StoredRows().size(), GoldenRows().size() - 1);
    CloseHistoryDb(false);
    gTaskFile.Name = QStringLiteral("PLANT");
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(test::StoredRows(), before);
}

}  // namespace
}  // namespace voran

// Statements on the task's history: the task's own file when no shared
// history source is named.

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_report.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran {
namespace {

// Default task settings name no shared history, so statements go to the task's own file. The
// folder starts empty and each test opens or creates the file itself; the open handle is global
// and has to be closed in TearDown.
class TaskHistoryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gAppState = AppState{};
        gTaskData = TaskDataSettings{};
        folder = test::freshFolder(QStringLiteral("history"));
    }
    void TearDown() override
    {
        CloseHistoryDb(false);
        gTaskData = TaskDataSettings{};
        gAppState = AppState{};
    }
    static SqlStatement insertVariable(const QString& qtp, int qid, const QString& name)
    {
        // The values are bound and not written into the text. Names with quotes therefore need no
        // escaping, and a reported statement text does not contain them.
        return SqlStatement(QStringLiteral("INSERT INTO HIST (QTP,QID,QNM,CID) VALUES(?,?,?,0)"), {qtp, qid, name});
    }
    QString folder;
};

TEST_F(TaskHistoryFile, IsCreatedWithItsTablesBesideTheTask)
{
    // The last argument allows creation. Without it a missing file is a failure and no empty file
    // may appear, although SQLite by default creates one on opening.
    EXPECT_FALSE(OpenHistoryFile(folder, QStringLiteral("Plant"), false));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Plant.DB")));
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("Plant"), true));
    // The folder already ends with its separator, so the name is simply appended.
    EXPECT_EQ(gHistoryDb.Path, folder + QStringLiteral("Plant.DB"));
    for (const char* table : {"HIST", "HIST2", "HIST3", "HIST4", "HIST5"})
        EXPECT_TRUE(TableExists(HistoryHandle(), QString::fromLatin1(table))) << table;
    CloseHistoryDb(false);
    EXPECT_FALSE(HistoryHandle().isOpen());
    // A second opening finds the file as it was left.
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("Plant"), false));
    EXPECT_TRUE(TableExists(HistoryHandle(), QStringLiteral("HIST5")));
    // This covers the first attempt as well: a file that does not exist is no reason for a
    // message.
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(TaskHistoryFile, StatementsRunOnTheTasksOwnFile)
{
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("Plant"), true));
    // The task's own file uses the plain table names; the prefix is added for a shared history
    // only.
    EXPECT_EQ(HistTableName(QStringLiteral("HIST")), QStringLiteral("HIST"));
    ASSERT_TRUE(ExecuteHistoryDML(insertVariable(QStringLiteral("S"), 1, QStringLiteral("Feed")), true));
    ASSERT_TRUE(ExecuteHistoryDML(insertVariable(QStringLiteral("S"), 2, QStringLiteral("O'Neil's \"line\"")), true));
    // An update that meets no row is no success on the task's own file.
    EXPECT_FALSE(ExecuteHistoryDML(SqlStatement(QStringLiteral("UPDATE HIST SET QNM=? WHERE QID=?"), {QStringLiteral("x"), 9}), true));

    bool found = false;
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT QNM FROM HIST WHERE QID=?"), {2}), true, &found),
              QStringLiteral("O'Neil's \"line\""));
    EXPECT_TRUE(found);
    // No row has QID 7. The flag is still true from the call before, so the lookup has to clear
    // it; the empty text alone could not tell a missing row from an empty name.
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT QNM FROM HIST WHERE QID=?"), {7}), true, &found),
              QString());
    EXPECT_FALSE(found);
    // A stored Null is no value either.
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT CNM FROM HIST WHERE QID=?"), {1}), true, &found),
              QString());
    EXPECT_FALSE(found);

    // The table is ordered by column first: columns[1] is the list of names, one per row. The
    // ORDER BY fixes the order of the rows that the comparisons rely on.
    const ColumnTable columns =
        RetrieveHistoryColumnValues(QStringLiteral("SELECT QID,QNM FROM HIST ORDER BY QID"), true, &found);
    EXPECT_TRUE(found);
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0], QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(columns[1], QStringList({QStringLiteral("Feed"), QStringLiteral("O'Neil's \"line\"")}));
    // Without rows the result has no columns at all, rather than one empty column.
    EXPECT_TRUE(RetrieveHistoryColumnValues(SqlStatement(QStringLiteral("SELECT QID FROM HIST WHERE QID>?"), {5}), true, &found)
                    .isEmpty());
    EXPECT_FALSE(found);

    QString a, b, c;
    // The numeric QID also arrives as text.
    RetrieveHistory3StrValues(SqlStatement(QStringLiteral("SELECT QTP,QID,QNM FROM HIST WHERE QID=?"), {1}), true, a, b, c, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(QStringList({a, b, c}), QStringList({QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("Feed")}));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(TaskHistoryFile, TheReportFlagDecidesWhetherAFailureIsShown)
{
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("Plant"), true));
    ASSERT_TRUE(ExecuteHistoryDML(insertVariable(QStringLiteral("S"), 1, QStringLiteral("Feed")), true));
    // The same variable twice breaks the table's key.
    EXPECT_FALSE(ExecuteHistoryDML(insertVariable(QStringLiteral("S"), 1, QStringLiteral("secret")), false));
    // It starts as true so that the failed query must be seen to clear it.
    bool found = true;
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT NOPE FROM HIST"), false, &found), QString());
    EXPECT_FALSE(found);
    EXPECT_TRUE(test::recorder().shown.empty());

    // The same insert fails again, now with the flag set, and leaves exactly one message.
    EXPECT_FALSE(ExecuteHistoryDML(insertVariable(QStringLiteral("S"), 1, QStringLiteral("secret")), true));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    const QString text = test::recorder().shown[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("ExecuteDML"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("INSERT INTO HIST"))) << text.toStdString();
    // The report shows the statement with its placeholders; the bound name must not reach the
    // user.
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    RetrieveHistoryColumnValues(QStringLiteral("SELECT NOPE FROM HIST"), true, &found);
    EXPECT_FALSE(found);
    // The recorder was not cleared, so this is the insert's message plus the one of the query.
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown[1].text.contains(QStringLiteral("RetrieveColValues_JET")));
    // The file kept its one row.
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM HIST"), true), QStringLiteral("1"));
}

TEST_F(TaskHistoryFile, ASharedHistoryNeverFallsBackToTheTasksFile)
{
    // The own file is open before the shared history is named, so a fallback would have a working
    // target.
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("Plant"), true));
    gTaskData.HistoryDtb = QStringLiteral("SHARED");
    EXPECT_EQ(HistTableName(QStringLiteral("HIST2")), QStringLiteral("VORANHIST2"));
    // Not connected: the statement fails rather than change the task's file.
    EXPECT_FALSE(ExecuteHistoryDML(insertVariable(QStringLiteral("S"), 1, QStringLiteral("Feed")), false));
    gTaskData.HistoryDtb.clear();
    // With the shared name gone, statements reach the own file again, and the zero shows that the
    // insert did not.
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM HIST"), true), QStringLiteral("0"));
}

TEST_F(TaskHistoryFile, AFileOfAnotherKindIsReportedAndLeftAlone)
{
    QFile other(folder + QStringLiteral("Plant.DB"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The length is given because the text contains zero bytes, at the first of which a plain
    // string write would stop. 15 characters, 8 zeros and the literal's own terminator make 24.
    other.write("Standard Jet DB\0\0\0\0\0\0\0\0", 24);
    // Closing writes the buffered bytes to disk before they are read and the file is opened as a
    // history.
    other.close();
    const QByteArray before = test::readFile(folder + QStringLiteral("Plant.DB"));
    EXPECT_FALSE(OpenHistoryFile(folder, QStringLiteral("Plant"), false));
    // Unlike a missing file, a file that cannot be used is reported, and only once.
    EXPECT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_FALSE(HistoryHandle().isOpen());
    EXPECT_EQ(test::readFile(folder + QStringLiteral("Plant.DB")), before);
}

TEST_F(TaskHistoryFile, AnUnreachableServerLeavesTheSharedHistoryClosedAndKeepsItsPassword)
{
    gTaskData.HistoryDtb = QStringLiteral("SHARED");
    for (ServerKind kind : {ServerKind::PostgreSql, ServerKind::SqlServer}) {
        ServerLogin login;
        login.kind = kind;
        login.host = QStringLiteral("127.0.0.1");
        login.port = 1;  // nothing listens there
        login.database = QStringLiteral("hist");
        login.user = QStringLiteral("voran");
        // In a connection string a semicolon separates the parts. The checks below look for the
        // piece in front of it, so a password cut off there would be found as well.
        login.password = QStringLiteral("S3cret;pw");
        DbError error;
        // The connection is tried first on the database layer and then through the history, as
        // each forms its own error text.
        EXPECT_FALSE(Db::openServer(login, &error).isOpen());
        EXPECT_TRUE(error.failed());
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_FALSE(error.description.contains(QStringLiteral("S3cret")));
        QString message;
        EXPECT_FALSE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message));
        EXPECT_TRUE(message.endsWith(QStringLiteral(" SHARED ! "))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("S3cret")));
        EXPECT_FALSE(HistoryHandle().isOpen());
    }
    // The failure is handed back in the message argument; showing it is left to the caller.
    EXPECT_TRUE(test::recorder().shown.empty());
}

}  // namespace
}  // namespace voran

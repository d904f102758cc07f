// The task's family in a shared history: saving under another name copies the
// task's history there, deleting a task removes it, and the task is found
// when it is opened. The history is a PostgreSQL server that the test starts
// itself on loopback.

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/task/task_model.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_selects.h"
#include "history/history_tasks.h"
#include "history/history_variables.h"
#include "history/local_pg_server.h"
#include "support/test_env.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_delete.h"
#include "taskfile/task_family.h"
#include "taskfile/task_open.h"
#include "taskfile/task_save.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>

#include <memory>

namespace voran {
namespace {

// One fixed time for all rows, so that queries can look for it by equality. Later rows are placed
// relative to it, by 60 or 3600 seconds.
const QDateTime kPeriod(QDate(2026, 3, 7), QTime(14, 0));

// Connects each test to an emptied shared history and offers helpers to open a task, store a known
// set of rows for it and read them back.
class SharedHistoryFamily : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The macro has to leave SetUp when there is no server, because the pointer is used in the
        // next lines.
        test::ServerAbsence why;
        server = test::LocalPgServer::processServer(why);
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        login = server->login();
        QString failure;
        // Tests count rows over whole tables, so nothing from an earlier test may be left.
        ASSERT_TRUE(server->resetSharedHistory(failure)) << failure.toStdString();
        folder = test::freshFolder(QStringLiteral("shared_history"));
        gFolders.Conf = test::freshFolder(QStringLiteral("shared_history_conf"));
        gFolders.Task = folder;
        gAppState = AppState {};
        gUser = UserSettings {};
        InitRecentTasks(6);
        test::recorder().clear();
        test::recorder().modalHandlers.clear();
        gProgramCfg.HistoryDtb = QStringLiteral("SHARED");
        // The program's and the task's settings both name the shared history. Opening a task reads
        // the task's setting anew, which is why OpenTaskNamed also writes a .CFG file.
        gTaskData.HistoryDtb = QStringLiteral("SHARED");
        QString message;
        ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message)) << message.toStdString();
    }
    // Runs even when SetUp stopped early. The connection is closed before the state that describes
    // it is replaced.
    void TearDown() override
    {
        CloseHistoryDb(false);
        gHistoryDb = HistoryDbState {};
        gProgramCfg.HistoryDtb.clear();
        gTaskData = TaskDataSettings {};
        gAppState = AppState {};
    }

    // A task file of the examples under a name, with the shared history in its
    // configuration, opened as the current task.
    void OpenTaskNamed(const QString& name)
    {
        QFile task(folder + name + QStringLiteral(".BDT"));
        ASSERT_TRUE(task.open(QIODevice::WriteOnly));
        task.write(test::readFile(test::sourceDir() + QStringLiteral("examples/MASSBAL.BDT")));
        // Closed before OpenTask runs, so that the buffered bytes are in the file when it is read.
        task.close();
        QFile config(folder + name + QStringLiteral(".CFG"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[HISTORY]\r\nDTB=SHARED\r\n");
        config.close();
        gTaskFile.Folder = folder;
        gTaskFile.Name = name;
        ASSERT_TRUE(OpenTask());
        // Shows that the setting came from the .CFG file. With another history the test would go
        // on without touching the shared one.
        ASSERT_EQ(gTaskData.HistoryDtb, QStringLiteral("SHARED"));
    }

    static void Run(const QString& sql, const QVariantList& values)
    {
        ASSERT_TRUE(ExecuteHistoryDML(SqlStatement(sql, values), true)) << sql.toStdString();
    }
    // Gives the first value of a query as a number. It serves for fetching a single index as well
    // as for counts.
    static int Count(const QString& sql, const QVariantList& values = {})
    {
        return RetrieveHistoryValue(SqlStatement(sql, values), true).toInt();
    }

    // Variables and rows of the current task: two streams with values, a
    // comment, an information record and a change log of the second.
    static void StoreHistoryOfCurrentTask(double offset)
    {
        // Stores seven rows under two variables for the task that is current. The offset shifts
        // only the FEED values: 10.5 becomes 110.5 with an offset of 100, so rows mixed up between
        // two tasks would show.
        ASSERT_TRUE(ExecuteHistoryDML(SqlInsertHistVariable("MF", 1, "FEED", 0, ""), true));
        // The umlaut and the single quotes test that a name passes through the insert and the
        // later copying unchanged.
        ASSERT_TRUE(ExecuteHistoryDML(SqlInsertHistVariable("C", 2, "PRODUCT", 3, "Ölwerk 'A'"), true));
        const long feed = GetHistVarIndex(QStringLiteral("MF"), 1, 0);
        const long product = GetHistVarIndex(QStringLiteral("C"), 2, 3);
        ASSERT_GT(feed, 0);
        ASSERT_GT(product, 0);
        ASSERT_NE(feed, product);
        const QString hist2 = QStringLiteral("INSERT INTO VORANHIST2 (") + kHist2Columns +
                              QStringLiteral(") VALUES(?,?,?,?,?,?,?,?,?)");
        Run(hist2, {qlonglong(feed), kPeriod, 60, "t/h", "M", "FI101", 10.5 + offset, 10.25 + offset, 0.125});
        // The empty QVariants are stored as NULL, so the copying is also tested on columns without
        // a value.
        Run(hist2, {qlonglong(feed), kPeriod.addSecs(3600), 60, "t/h", "N", QVariant(), QVariant(), 11.0 + offset,
                    QVariant()});
        Run(hist2, {qlonglong(product), kPeriod, 60, "%", "F", QVariant(), 99.5, 99.5, 0.0});
        Run(QStringLiteral("INSERT INTO VORANHIST3 (IDX,DTM,CD,COMM) VALUES(?,?,?,?)"),
            {qlonglong(feed), kPeriod, 60, "pump 2 off"});
        Run(QStringLiteral("INSERT INTO VORANHIST4 (IDX,DTM,CD,TP,VAL1,VAL9,TXT1,TXT5) VALUES(?,?,?,?,?,?,?,?)"),
            {qlonglong(product), kPeriod, 60, 2, 1.5, -3.0, "left", "right"});
        Run(QStringLiteral("INSERT INTO VORANHIST5 (") + kHist5Columns + QStringLiteral(") VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
            {qlonglong(product), kPeriod, "original", "%", "M", 99.5, -2.0, "original", kPeriod, "original", 0});
        // The second log record differs from the first in time, user and number, so a copy that
        // kept only one record per variable would be noticed.
        Run(QStringLiteral("INSERT INTO VORANHIST5 (") + kHist5Columns + QStringLiteral(") VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
            {qlonglong(product), kPeriod.addSecs(60), "JOE", "%", "N", 98.0, -2.0, "drifts", QVariant(), "", 1});
    }

    // The rows of a task, in a form that does not depend on the variables'
    // indexes: each row begins with its variable's kind, item and sub-item.
    static QStringList RowsOfTask(const QString& task)
    {
        // The last argument false only looks the task up. Reading the rows must not register a
        // task that is missing.
        const int id = GetHistTaskId(task, QString(), QString(), false);
        QStringList rows;
        const struct { const char* table; const QString& columns; } tables[] = {
            {"VORANHIST2", kHist2Columns}, {"VORANHIST3", kHist3Columns},
            {"VORANHIST4", kHist4Columns}, {"VORANHIST5", kHist5Columns}};
        for (const auto& t : tables) {
            QString columns = t.columns;
            // A copied variable gets an index of its own, so this column would differ between two
            // otherwise equal tasks.
            columns.replace(QStringLiteral("IDX,"), QString());
            QStringList prefixed;
            // The prefix ties each column to the table being read, because the query joins it with
            // VORANHIST.
            for (const QString& c : columns.split(u','))
                prefixed.append(QStringLiteral("R.") + c);
            // The first five columns describe the variable, so 6 in the ORDER BY is the first
            // column of the table itself. The fixed order lets two tasks be compared list against
            // list.
            const RowTable table = RecordsetToArray(OpenRecordset(
                HistoryHandle(),
                SqlStatement(QStringLiteral("SELECT H.QTP,H.QID,H.QNM,H.CID,H.CNM,") + prefixed.join(u',') +
                                 QStringLiteral(" FROM ") + QString::fromLatin1(t.table) +
                                 QStringLiteral(" R, VORANHIST H WHERE R.IDX=H.COUNT AND H.TID=? ORDER BY 1,2,4,6"),
                             {id})));
            for (const QStringList& row : table)
                rows.append(QString::fromLatin1(t.table) + u':' + row.join(u'|'));
        }
        return rows;
    }

    test::LocalPgServer* server = nullptr;
    ServerLogin login;
    QString folder;
};

TEST_F(SharedHistoryFamily, SaveAsCopiesTheHistoryUnderTheNewTask)
{
    // OTHER is a bystander whose rows must not change. OLD is opened last, because saving starts
    // from the current task.
    OpenTaskNamed(QStringLiteral("OTHER"));
    StoreHistoryOfCurrentTask(100.0);
    OpenTaskNamed(QStringLiteral("OLD"));
    StoreHistoryOfCurrentTask(0.0);
    const int oldId = GetHistTaskId(QStringLiteral("OLD"), QString(), QString(), false);
    ASSERT_GT(oldId, 0);
    // The task that is replaced has a history with a change log of its own.
    const int oldTaskId = gHistoryDb.TaskId;
    // The current task's id is set aside while NEW is registered with an entry of its own, and put
    // back afterwards so that OLD stays current.
    gHistoryDb.TaskId = 0;
    const int staleId = GetHistTaskId(QStringLiteral("NEW"), QStringLiteral("stale"), QString(), true);
    gHistoryDb.TaskId = oldTaskId;
    Run(QStringLiteral("INSERT INTO VORANHIST (TID,QTP,QID,QNM,CID,CNM) VALUES(?,?,?,?,?,?)"),
        {staleId, "T", 9, "OLDTEMP", 0, ""});
    const int staleIndex = Count(QStringLiteral("SELECT COUNT FROM VORANHIST WHERE TID=?"), {staleId});
    Run(QStringLiteral("INSERT INTO VORANHIST2 (IDX,DTM,CD) VALUES(?,?,?)"), {staleIndex, kPeriod, 60});
    Run(QStringLiteral("INSERT INTO VORANHIST5 (IDX,NUM,DTM,USR) VALUES(?,?,?,?)"), {staleIndex, 4, kPeriod, "ANN"});
    // The file only has to exist, so that saving finds a task to replace; its content is not used.
    QFile replaced(folder + QStringLiteral("NEW.BDT"));
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write("x");
    replaced.close();
    const QStringList oldRows = RowsOfTask(QStringLiteral("OLD"));
    const QStringList otherRows = RowsOfTask(QStringLiteral("OTHER"));
    // Three value rows, one comment, one information record and two log records. The check keeps
    // the later comparison from passing on empty lists.
    ASSERT_EQ(oldRows.size(), 7);

    // Stands in for the file dialog and returns the new name through gTaskFile, as a confirmed
    // dialog would.
    test::recorder().onModal(QStringLiteral("frmLoad"), [this] {
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("NEW");
        gTaskFile.DialogResult = true;
    });
    // The answers are used up in the order of the questions, so their order here must follow the
    // steps of SaveTaskAs.
    test::recorder().scriptAnswer(MsgAnswer::Yes);  // replace the task NEW
    test::recorder().scriptAnswer(MsgAnswer::Ok);   // its change log stays
    test::recorder().scriptAnswer(MsgAnswer::Yes);  // copy the history
    ASSERT_TRUE(SaveTaskAs());
    ASSERT_EQ(gTaskFile.Name, QStringLiteral("NEW"));
    // Replacing the task removed its values and kept its change log; copying
    // replaced the rest.
    int told = 0;
    for (const auto& shown : test::recorder().shown)
        told += shown.text == QStringLiteral("History of error management left for further use.");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST WHERE TID=?"), {staleId}), 0);
    // Asked by the remembered index and not by way of the task, because the variable is already
    // gone and a join would find nothing even if log rows remained.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST5 WHERE IDX=?"), {staleIndex}), 0);

    const int newId = GetHistTaskId(QStringLiteral("NEW"), QString(), QString(), false);
    EXPECT_GT(newId, 0);
    EXPECT_NE(newId, oldId);
    // Exactly one entry: the copy must not leave the replaced task's registration beside its own.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST1 WHERE TASKNM='NEW'")), 1);
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT TASKDSC FROM VORANHIST1 WHERE COUNT=?"), {newId}), true),
              gTask.Title);
    // The same rows under the new task's own variables; the old task and the
    // other task keep theirs.
    QStringList copied = RowsOfTask(QStringLiteral("NEW"));
    // Equal although the indexes differ, because RowsOfTask leaves the index out.
    EXPECT_EQ(copied, oldRows);
    EXPECT_EQ(RowsOfTask(QStringLiteral("OLD")), oldRows);
    EXPECT_EQ(RowsOfTask(QStringLiteral("OTHER")), otherRows);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST WHERE TID=?"), {newId}), 2);
    // Joins the variables of both tasks on their index. One hit would mean that old and new task
    // share a variable, and deleting one would then damage the other.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST A, VORANHIST B WHERE A.TID=? AND B.TID=? "
                                   "AND A.COUNT=B.COUNT"),
                    {newId, oldId}),
              0);
    // Copied dates are the stored dates.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST2 R, VORANHIST H WHERE R.IDX=H.COUNT AND H.TID=? "
                                   "AND R.DTM=?"),
                    {newId, kPeriod}),
              2);
}

// The log, the variables it refers to and the task's entry stay together or go together. They stay
// only if there is a log and not everything is to be deleted.
TEST_F(SharedHistoryFamily, RemovingATaskKeepsItsChangeLogUnlessAllGoes)
{
    struct Case {
        bool deleteAll;
        bool withLog;
        bool entryStays;
    };
    for (const Case c : {Case {false, true, true}, Case {false, false, false}, Case {true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "delete all " << c.deleteAll << ", log " << c.withLog);
        test::recorder().clear();
        OpenTaskNamed(QStringLiteral("OTHER"));
        StoreHistoryOfCurrentTask(100.0);
        const QStringList otherRows = RowsOfTask(QStringLiteral("OTHER"));
        const int otherId = gHistoryDb.TaskId;
        OpenTaskNamed(QStringLiteral("MILL"));
        StoreHistoryOfCurrentTask(0.0);
        const int id = GetHistTaskId(QStringLiteral("MILL"), QString(), QString(), false);
        // Produces the case without a log by removing the two log rows while the variables and
        // values stay.
        if (!c.withLog)
            Run(QStringLiteral("DELETE FROM VORANHIST5 WHERE IDX IN (SELECT COUNT FROM VORANHIST WHERE TID=?)"), {id});

        // Another task is current; the name is found in any letter case.
        gTaskFile.Name = QStringLiteral("OTHER");
        // Makes OTHER current again, so the test can show that removing a task by name neither
        // needs its id as the current one nor changes that id.
        gHistoryDb.TaskId = otherId;
        RemoveTaskHistory(QStringLiteral("mill"), c.deleteAll);
        EXPECT_EQ(gHistoryDb.TaskId, otherId);
        const QString ofTask = QStringLiteral(" WHERE IDX IN (SELECT COUNT FROM VORANHIST WHERE TID=?)");
        for (const char* table : {"VORANHIST2", "VORANHIST3", "VORANHIST4"})
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table) + ofTask, {id}), 0) << table;
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST5") + ofTask, {id}), c.entryStays ? 2 : 0);
        // Log rows are reached through their variables, so both variables have to stay as long as
        // the log does.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST WHERE TID=?"), {id}), c.entryStays ? 2 : 0);
        EXPECT_EQ(GetHistTaskId(QStringLiteral("MILL"), QString(), QString(), false), c.entryStays ? id : 0);
        EXPECT_EQ(RowsOfTask(QStringLiteral("OTHER")), otherRows);
        const bool told = !test::recorder().shown.empty() &&
                          test::recorder().shown.back().text == QStringLiteral("History of error management left for further use.");
        EXPECT_EQ(told, c.entryStays);
        // Clean tables for the next case.
        CloseHistoryDb(false);
        // Empties the history and connects again, which needs the old connection closed first.
        SetUp();
    }
}

TEST_F(SharedHistoryFamily, OpeningFindsTheTaskAndKeepsItsId)
{
    OpenTaskNamed(QStringLiteral("MILL"));
    // A task that is not registered yet counts as having its history there.
    EXPECT_TRUE(gHistoryDb.ExistsAtOpen);
    // Opening alone does not register the task. The id stays 0 until the lookup below is called
    // with true as its last argument.
    EXPECT_EQ(gHistoryDb.TaskId, 0);
    const int id = GetHistTaskId(QStringLiteral("MILL"), QStringLiteral("Mill"), QString(), true);
    ASSERT_GT(id, 0);
    // The folder is stored without its closing slash, so the last character is cut off before the
    // comparison.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST1 WHERE TASKNM='MILL' AND USR='Anonymous' "
                                   "AND TASKPRFX='' AND BDT=?"),
                    {folder.left(folder.size() - 1)}),
              1);
    CloseHistoryDb(false);
    OpenTaskNamed(QStringLiteral("MILL"));
    EXPECT_TRUE(gHistoryDb.HistoryAvailable);
    // The reopened task gets the id of its earlier registration, not a new one.
    EXPECT_EQ(gHistoryDb.TaskId, id);
    // Another task's lookup leaves the current id alone.
    QString other = QStringLiteral("ELSEWHERE");
    // ELSEWHERE has never been registered and still counts as present, as MILL did at its first
    // opening.
    EXPECT_TRUE(HistoryDbExists(other));
    EXPECT_EQ(gHistoryDb.TaskId, id);
    // Without the flag of the opening the server is not asked.
    CloseHistoryDb(false);
    gHistoryDb.ExistsAtOpen = false;
    EXPECT_FALSE(HistoryDbExists());
    // The answer has to come from the flag alone; a connection opened here would show that the
    // server was asked after all.
    EXPECT_FALSE(HistoryHandle().isOpen());
    EXPECT_EQ(gHistoryDb.TaskId, 0);
}

TEST_F(SharedHistoryFamily, DeletingATaskRemovesItsWholeHistory)
{
    OpenTaskNamed(QStringLiteral("GONE"));
    StoreHistoryOfCurrentTask(0.0);
    // Taken while GONE is current, because its entry can no longer be looked up once it is
    // deleted.
    const int id = gHistoryDb.TaskId;
    ASSERT_GT(id, 0);
    // Opens a second task, so the task that is deleted is not the current one.
    OpenTaskNamed(QStringLiteral("KEPT"));
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    ASSERT_TRUE(DeleteTaskOrHistory(DeleteRequest::Task, folder, QStringLiteral("GONE.BDT"), QStringLiteral("Tasks")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("GONE.BDT")));
    EXPECT_EQ(GetHistTaskId(QStringLiteral("GONE"), QString(), QString(), false), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST WHERE TID=?"), {id}), 0);
    // Counts the whole table without a join. KEPT has stored nothing, so any row found would be a
    // leftover of GONE, even one whose variable no longer exists.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM VORANHIST5")), 0);
}

}  // namespace
}  // namespace voran

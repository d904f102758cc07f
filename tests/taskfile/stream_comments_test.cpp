// Stream comments typed into a task come back when the task is saved and
// opened again: they live in the task's history under the task's balancing
// period, in the task's own history file and in a shared history on a
// PostgreSQL server that the test starts itself.

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/task/task_model.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_tasks.h"
#include "history/local_pg_server.h"
#include "history/stream_comments.h"
#include "support/test_env.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_open.h"
#include "taskfile/task_save.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran {
namespace {

// The application state is global, so SetUp() puts it into a known state and TearDown() clears it
// again. A test starts with the mass-balance example named PLANT in a fresh folder without a
// history, and has to create one itself.
class StreamComments : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("stream_comments"));
        gFolders.Conf = test::freshFolder(QStringLiteral("stream_comments_conf"));
        gFolders.Task = folder;
        gAppState = AppState {};
        gTaskData = TaskDataSettings {};
        gProgramCfg.HistoryDtb.clear();
        gHistoryDb = HistoryDbState {};
        InitRecentTasks(6);
        test::recorder().clear();
        test::BuildMassBalanceExample();
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
    }
    void TearDown() override
    {
        // The database is closed before gHistoryDb is replaced, while the state that describes the
        // open connection is still there.
        CloseHistoryDb(false);
        gHistoryDb = HistoryDbState {};
        gProgramCfg.HistoryDtb.clear();
        gTaskData = TaskDataSettings {};
        gAppState = AppState {};
    }
    // Rebuilds the example, which sets no comments, before opening the saved task, so a comment
    // found afterwards was read from storage and is not left over in memory. The period end also
    // goes back to 02.01.2024 06:00 until OpenTask() reads the saved one.
    bool Reopen()
    {
        test::BuildMassBalanceExample();
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
        return OpenTask();
    }
    // The stored rows of the task's history, "QTP QID:COMM" in stream order.
    QStringList StoredRows()
    {
        const bool wasOpen = HistoryHandle().isOpen();
        if (!wasOpen && !IsSharedHistory())
            OpenHistoryFile(folder, QStringLiteral("PLANT"), false);
        // Neither the period nor the task narrows the query, so comparing the complete list fits a
        // history that holds one task and one period.
        const RowTable rows = RecordsetToArray(OpenRecordset(
            HistoryHandle(), SqlStatement(QStringLiteral("SELECT H.QTP,H.QID,H3.COMM FROM ") +
                                          HistTableName(QStringLiteral("HIST")) + QStringLiteral(" H, ") +
                                          HistTableName(QStringLiteral("HIST3")) +
                                          QStringLiteral(" H3 WHERE H3.IDX=H.COUNT ORDER BY H.QID"))));
        QStringList out;
        for (const QStringList& row : rows) {
            // Leaving out rows without a QTP makes an empty table give an empty list even if it
            // arrives as one blank row.
            if (!row.value(0).isEmpty())
                out.append(row.value(0) + u' ' + row.value(1) + u':' + row.value(2));
        }
        if (!wasOpen)
            CloseHistoryDb(false);
        return out;
    }
    QString folder;
};

TEST_F(StreamComments, TypedCommentsSurviveSaveAndReopenInTheTasksOwnHistory)
{
    // The history has to exist before the task is saved, since storing comments does not create
    // one; the NOHIST case of the next test checks that.
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("PLANT"), true));
    CloseHistoryDb(false);

    // Neither the history nor the task holds a comment: nothing is written.
    ASSERT_TRUE(SaveTask());
    EXPECT_EQ(StoredRows(), QStringList());

    // The first comment is stored as typed, and with it a row for every
    // stream of the period.
    gTask.Streams.Comment[2] = QStringLiteral("  valve 'A' shut; -- ");
    ASSERT_TRUE(SaveTask());
    // The quotes, the semicolon and the two dashes would change the meaning of an SQL statement if
    // they reached it unquoted.
    EXPECT_EQ(StoredRows(), QStringList({"MF 1:", "MF 2:  valve 'A' shut; -- ", "MF 3:", "MF 4:", "MF 5:", "MF 6:"}));

    ASSERT_TRUE(Reopen());
    EXPECT_EQ(gTask.Streams.Comment[2], QStringLiteral("  valve 'A' shut; -- "));
    EXPECT_EQ(gTask.Streams.Comment[1], QString());

    // Later saves compare and store the trimmed comment.
    gTask.Streams.Comment[5] = QStringLiteral("sampled");
    ASSERT_TRUE(SaveTask());
    // Stream 2 was not typed again: its row loses the outer blanks because this save finds the
    // stored text different from the trimmed one.
    EXPECT_EQ(StoredRows(), QStringList({"MF 1:", "MF 2:valve 'A' shut; --", "MF 3:", "MF 4:", "MF 5:sampled", "MF 6:"}));
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(gTask.Streams.Comment[2], QStringLiteral("valve 'A' shut; --"));
    EXPECT_EQ(gTask.Streams.Comment[5], QStringLiteral("sampled"));

    // Another balancing period has comments of its own.
    gTask.BalanceEnd = QStringLiteral("03.01.2024 06:00");
    gTask.Streams.Comment[2].clear();
    gTask.Streams.Comment[5].clear();
    ASSERT_TRUE(SaveTask());
    // Reopen() resets the period to 02.01.2024, under which stream 2 still has a comment, so an
    // empty one here also shows that the saved period end was read back.
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(gTask.Streams.Comment[2], QString());
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(StreamComments, LoadingKeepsOwnCommentsAndAStreamOfAnotherKindIsLeftAlone)
{
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("PLANT"), true));
    CloseHistoryDb(false);
    gTask.Streams.Comment[1] = QStringLiteral("feed");
    gTask.Streams.Comment[3] = QStringLiteral("line B");
    ASSERT_TRUE(SaveStreamCommentsToHistory(gTask.BalanceEnd));

    // Stream 3 turns into an energy stream: its stored row is not its own.
    gTask.Energy[3] = 1;
    gTask.Streams.Comment[3] = QStringLiteral("heat");
    gTask.Streams.Comment[4] = QStringLiteral("own");
    // The mismatch at stream 3 gives a beep and a false result, yet the comment of stream 4 is
    // stored: false does not mean that nothing was written.
    EXPECT_FALSE(SaveStreamCommentsToHistory(gTask.BalanceEnd));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(StoredRows().contains(QStringLiteral("MF 3:line B")));
    EXPECT_TRUE(StoredRows().contains(QStringLiteral("MF 4:own")));

    gTask.Streams.Comment[1] = QStringLiteral("typed");
    gTask.Streams.Comment[6] = QStringLiteral("kept");
    gTask.Streams.Comment[4].clear();
    // A stored comment replaces the typed one (stream 1) or fills an empty one (stream 4), an
    // empty stored comment leaves the typed text (stream 6), and stream 3 is skipped with a second
    // beep because its kind differs.
    EXPECT_TRUE(LoadStreamCommentsFromHistory(gTask.BalanceEnd));
    EXPECT_EQ(test::recorder().beeps, 2);
    EXPECT_EQ(gTask.Streams.Comment[1], QStringLiteral("feed"));
    EXPECT_EQ(gTask.Streams.Comment[3], QStringLiteral("heat"));
    EXPECT_EQ(gTask.Streams.Comment[4], QStringLiteral("own"));
    EXPECT_EQ(gTask.Streams.Comment[6], QStringLiteral("kept"));
    EXPECT_FALSE(HistoryHandle().isOpen());

    // Library mode leaves the task's comments alone; without a history
    // nothing is stored and nothing is created.
    gAppState.LibraryMode = true;
    EXPECT_FALSE(LoadStreamCommentsFromHistory(gTask.BalanceEnd));
    EXPECT_EQ(gTask.Streams.Comment[1], QStringLiteral("feed"));
    gAppState.LibraryMode = false;
    gTaskFile.Name = QStringLiteral("NOHIST");
    EXPECT_FALSE(SaveStreamCommentsToHistory(gTask.BalanceEnd));
    EXPECT_FALSE(QFile::exists(HistoryDbFile(folder, QStringLiteral("NOHIST"))));
}

class SharedStreamComments : public StreamComments {
protected:
    void SetUp() override
    {
        test::ServerAbsence why;
        test::LocalPgServer* server = test::LocalPgServer::processServer(why);
        // The check precedes the base set-up, so without a server this fixture has changed no
        // folder and no global state.
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        StreamComments::SetUp();
        QString failure;
        ASSERT_TRUE(server->resetSharedHistory(failure)) << failure.toStdString();
        const ServerLogin login = server->login();
        // Both names are set after the base set-up, which clears them.
        gProgramCfg.HistoryDtb = QStringLiteral("SHARED");
        gTaskData.HistoryDtb = QStringLiteral("SHARED");
        QString message;
        ASSERT_TRUE(ConnectHistoryServer(QStringLiteral("SHARED"), login, message)) << message.toStdString();
        gHistoryDb.ExistsAtOpen = true;
        ASSERT_GT(GetHistTaskId(QStringLiteral("PLANT"), gTask.Title, QString(), true), 0);
        // Another task of the shared history with a comment of the same stream
        // and period.
        ASSERT_GT(GetHistTaskId(QStringLiteral("OTHER"), QString(), QString(), true), 0);
        gTaskFile.Name = QStringLiteral("OTHER");
        gTask.Streams.Comment[2] = QStringLiteral("not mine");
        ASSERT_TRUE(SaveStreamCommentsToHistory(gTask.BalanceEnd));
        gTask.Streams.Comment[2].clear();
        gTaskFile.Name = QStringLiteral("PLANT");
        // Saving for OTHER may leave its id here; zero keeps it from being used for PLANT.
        gHistoryDb.TaskId = 0;
        QFile config(folder + QStringLiteral("PLANT.CFG"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // Opening PLANT takes the history name from this file. Its contents reach the disk at the
        // latest when config is destroyed at the end of SetUp(), before the test body runs.
        config.write("[HISTORY]\r\nDTB=SHARED\r\n");
    }
};

TEST_F(SharedStreamComments, TypedCommentsSurviveSaveAndReopenInASharedHistory)
{
    ASSERT_TRUE(SaveTask());
    gTask.Streams.Comment[2] = QStringLiteral("O'Brien's \"valve\"");
    ASSERT_TRUE(SaveTask());
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(gTaskData.HistoryDtb, QStringLiteral("SHARED"));
    // OTHER holds a comment for the same stream and period, so a lookup that ignored the task
    // could return "not mine" here.
    EXPECT_EQ(gTask.Streams.Comment[2], QStringLiteral("O'Brien's \"valve\""));
    EXPECT_EQ(gTask.Streams.Comment[1], QString());

    gTask.Streams.Comment[2] = QStringLiteral("changed ");
    ASSERT_TRUE(SaveTask());
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(gTask.Streams.Comment[2], QStringLiteral("changed"));
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_TRUE(test::recorder().shown.empty());
}

}  // namespace
}  // namespace voran

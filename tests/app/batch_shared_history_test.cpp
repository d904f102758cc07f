// Batch mode AC of the built program storing into a shared history on a
// PostgreSQL server of the test's own: a new, empty database gets its tables
// at the first store, and a task named like a task of another folder is
// refused without storing anything.
#include "app/batch_process.h"
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/folders/folder_tree.h"
#include "core/messages/language_texts.h"
#include "core/platform/cipher.h"
#include "history/local_pg_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace voran;
using test::LocalPgServer;

namespace {

class BatchSharedHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ServerAbsence why;
        server_ = LocalPgServer::processServer(why);
        if (!server_)
            VORAN_END_WITHOUT_SERVER(why);
        home_ = test::freshFolder(QStringLiteral("batch-shared-history"));
        // Every test its own new database.
        database_ = QStringLiteral("batch_%1").arg(::testing::UnitTest::GetInstance()->current_test_info()->line());
        Db admin = Db::openServer(server_->login());
        ASSERT_TRUE(admin.isOpen());
        RunStatement(admin, QStringLiteral("DROP DATABASE IF EXISTS ") + database_);
        ASSERT_FALSE(RunStatement(admin, QStringLiteral("CREATE DATABASE ") + database_).error.failed());
        registerHistory();
    }
    void TearDown() override
    {
        ResetSourceTables();
        gFolders = FolderSet {};
        gTaskData = TaskDataSettings {};
    }

    // The server registered as the shared history PGHIST of the root.
    void registerHistory()
    {
        gFolders.Conf = FolderBelow(home_, folder_names::kConf);
        QDir().mkpath(gFolders.Conf);
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ResetSourceTables();
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = QStringLiteral("PGHIST");
        e.CNN = database_;
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(server_->port());
        e.USR = LocalPgServer::user();
        e.SRC = kHistoryServerKind;
        ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0);
        ResetSourceTables();
    }

    // The example task in `folder` of the root, keeping its history in PGHIST.
    void writeTask(const QString& folder)
    {
        const QString path = home_ + folder + QLatin1Char('/');
        QDir().mkpath(path);
        ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/MASSBAL.BDT", path + "MASSBAL.BDT"));
        gTaskData.HistoryDtb = QStringLiteral("PGHIST");
        ASSERT_TRUE(WriteTaskHistorySection(TaskConfigPath(path, QStringLiteral("MASSBAL"))));
    }

    // A day calculated from the task's own values and stored, not exported.
    int run(const QString& folder, const QString& day) const
    {
        return test::runProgram(home_, {"/A=AC", "/tN=" + home_ + folder + "/MASSBAL.BDT", "/d1=" + day, "/d2=" + day,
                                      "/nI", "/nE"})
            .exitCode;
    }
    QString lastRunLog() const { return test::lastRunLog(home_, QStringLiteral("MASSBAL")); }

    Db history() const
    {
        ServerLogin login = server_->login();
        login.database = database_;
        return Db::openServer(login);
    }

    // "name|folder" of every task, and "task|variable|day|measured" of every value.
    QStringList tasks() const
    {
        QStringList out;
        for (const QStringList& row :
             RecordsetToArray(OpenRecordset(history(), QStringLiteral("SELECT TASKNM,BDT FROM VORANHIST1 ORDER BY COUNT"))))
            out.append(row.join(u'|'));
        return out;
    }
    QStringList values() const
    {
        QStringList out;
        for (const QStringList& row : RecordsetToArray(OpenRecordset(
                 history(), QStringLiteral("SELECT H.TID,H.QTP || H.QID || '/' || H.CID,to_char(H2.DTM,'YYYY-MM-DD'),"
                                           "H2.MVAL FROM VORANHIST2 H2, VORANHIST H WHERE H2.IDX=H.COUNT "
                                           "ORDER BY 1,2,3"))))
            out.append(row.join(u'|'));
        return out;
    }

    LocalPgServer* server_ = nullptr;
    QString home_;
    QString database_;
};

}  // namespace

// The database registered as the shared history is new and empty: the first
// store creates the tables, then stores the period.
TEST_F(BatchSharedHistory, ANewEmptyDatabaseGetsItsTablesAtTheFirstStore)
{
    writeTask(QStringLiteral("TASK"));
    ASSERT_EQ(run(QStringLiteral("TASK"), QStringLiteral("01.03.2024")), 0) << lastRunLog().toStdString();
    EXPECT_TRUE(lastRunLog().contains(GetText(9480).arg(QStringLiteral("PGHIST")))) << lastRunLog().toStdString();
    EXPECT_EQ(tasks(), QStringList({"MASSBAL|" + home_ + "TASK"}));
    const QStringList stored = values();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(stored.first().contains(QStringLiteral("|2024-03-0"))) << stored.join('\n').toStdString();
    // The next day goes into the tables made.
    ASSERT_EQ(run(QStringLiteral("TASK"), QStringLiteral("02.03.2024")), 0) << lastRunLog().toStdString();
    EXPECT_EQ(values().size(), 2 * stored.size());
}

// A second task MASSBAL in another folder (below the first one's): refused with both folders named,
// status 3 (calculated, not stored), and the first task's history as it was.
TEST_F(BatchSharedHistory, ATaskNamedLikeATaskOfAnotherFolderIsRefused)
{
    writeTask(QStringLiteral("TASK"));
    writeTask(QStringLiteral("TASK/OTHER"));
    ASSERT_EQ(run(QStringLiteral("TASK"), QStringLiteral("01.03.2024")), 0) << lastRunLog().toStdString();
    const QStringList stored = values();
    ASSERT_FALSE(stored.isEmpty());

    EXPECT_EQ(run(QStringLiteral("TASK/OTHER"), QStringLiteral("02.03.2024")), 3);
    const QString log = lastRunLog();
    EXPECT_TRUE(log.contains(GetText(9483).arg(QStringLiteral("MASSBAL"), home_ + "TASK", home_ + "TASK/OTHER")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(GetText(405))) << log.toStdString();
    EXPECT_EQ(values(), stored);
    EXPECT_EQ(tasks(), QStringList({"MASSBAL|" + home_ + "TASK"}));
}

// A database file whose writer was killed in the middle of a transaction, as
// every check of a database of ours meets it: a child process writes the file
// through SQLite with a cache small enough that pages reach the file before
// the commit, and kills itself before committing. The read-only open that the
// checks use rolls the journal back first and sees what was committed.
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace voran {
namespace {

// In a child: `committed` rows committed, then a transaction that writes
// many more and is killed before its commit. True when the child was killed.
bool writeAndKill(const QString& path, int committed)
{
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "PRAGMA cache_size=2", nullptr, nullptr, nullptr);
        if (committed > 0) {
            sqlite3_exec(db, "CREATE TABLE T (X BLOB)", nullptr, nullptr, nullptr);
            const QByteArray rows =
                QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) "
                               "INSERT INTO T SELECT randomblob(300) FROM N")
                    .arg(committed)
                    .toLatin1();
            sqlite3_exec(db, rows.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS T (X BLOB)", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<3000) "
                     "INSERT INTO T SELECT randomblob(300) FROM N",
                     nullptr, nullptr, nullptr);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(KilledWriter, AReadOnlyCheckRollsTheLeftJournalBackFirst)
{
    const struct {
        const char* what;
        int committed;  // rows committed before the killed transaction (0: it created the file)
    } cases[] = {{"killed while creating the file", 0}, {"killed while adding rows", 40}};
    for (const auto& c : cases) {
        const QString path = test::freshFolder(QStringLiteral("killed-writer")) + QStringLiteral("KILLED.DB");
        ASSERT_TRUE(writeAndKill(path, c.committed)) << c.what;
        ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0) << c.what << ": no journal was left";

        DbError error;
        Db db = Db::openFile(path, false, &error, true);
        ASSERT_TRUE(db.isOpen()) << c.what << ": " << error.description.toStdString();
        if (c.committed == 0) {
            EXPECT_FALSE(TableExists(db, QStringLiteral("T"))) << c.what;
        } else {
            EXPECT_EQ(RetrieveStrValue(db, SqlStatement(QStringLiteral("SELECT count(*) FROM T")), false),
                      QString::number(c.committed))
                << c.what;
        }
        db.close();
        EXPECT_TRUE(PassesIntegrityCheck(path)) << c.what;
        EXPECT_FALSE(QFileInfo(path + QStringLiteral("-journal")).size() > 0) << c.what;
    }
}

}  // namespace
}  // namespace voran

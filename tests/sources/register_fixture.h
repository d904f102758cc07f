#pragma once
// A fresh configuration folder with an empty register, interactive mode, the
// default cipher key, and small helpers to fill the in-memory tables and read
// the stored rows back.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/messages/run_log.h"
#include "core/platform/cipher.h"
#include "sources/source_connection.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran::test {

// The text of the debug log of yesterday and today; empty when there is none.
inline QString TodaysDebugLog()
{
    return dayLogText(gFolders.Logbook, QStringLiteral("_DEBUG.LOG"));
}

// Counts how often the program closed it.
class CountingConnection : public SourceConnection {
public:
    explicit CountingConnection(int& closes) : closes_(closes) {}
    void close() override { ++closes_; }

private:
    int& closes_;
};

class Register : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        gAppState.AutomaticMode = gAppState.LibraryMode = false;
        gFolders.Conf = freshFolder(QStringLiteral("register_conf"));
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ResetSourceTables();
    }
    void TearDown() override
    {
        ResetSourceTables();
        gFolders = FolderSet {};
        gAppState.AutomaticMode = false;
    }

    QString file() const { return gFolders.Conf + QStringLiteral("DSOURCES.DB"); }

    // Appends a source entry to gSources (not stored).
    static SourceTableEntry& addSource(const QString& id, int kind, const QString& cnn = QStringLiteral("/data/"))
    {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = id;
        e.CNN = cnn;
        e.SRC = kind;
        return e;
    }
    // Appends and stores a source entry; its index.
    static int storeSource(const QString& id, int kind, const QString& cnn = QStringLiteral("/data/"))
    {
        addSource(id, kind, cnn);
        EXPECT_EQ(SaveSourceRecord(gSources.Count, QString()), 0) << id.toStdString();
        return gSources.Count;
    }

    // One value of the register ("" when missing).
    QString stored(const SqlStatement& query) const
    {
        Db db = Db::openFile(file(), false);
        const QString value = RetrieveStrValue(db, query, false);
        db.close();
        return value;
    }
    int rows(const QString& table) const
    {
        return stored(SqlStatement(QStringLiteral("SELECT count(*) FROM ") + table)).toInt();
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest& r : recorder().shown)
            texts << r.text;
        return texts;
    }
};

}  // namespace voran::test

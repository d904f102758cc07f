// Variables and task entries on the task's own history file, where a task has
// no entry and no id.

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/task/task_model.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_selects.h"
#include "history/history_tasks.h"
#include "history/history_variables.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran {
namespace {

class OwnHistoryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gAppState = AppState {};
        gTaskData = TaskDataSettings {};
        gHistoryDb = HistoryDbState {};
        folder = test::freshFolder(QStringLiteral("own_history"));
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
    }
    void TearDown() override
    {
        CloseHistoryDb(false);
        gHistoryDb = HistoryDbState {};
    }
    QString folder;
};

TEST_F(OwnHistoryFile, VariablesAreAddedAndFoundByKindItemAndSubItem)
{
    // No file, no history: the lookup gives 0 and creates nothing.
    EXPECT_FALSE(IsHistOpen());
    EXPECT_EQ(GetHistVarIndex(QStringLiteral("MF"), 1, 0), 0);
    EXPECT_FALSE(QFile::exists(HistoryDbFile(folder, QStringLiteral("PLANT"))));

    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("PLANT"), true));
    CloseHistoryDb(false);
    ASSERT_TRUE(IsHistOpen());
    EXPECT_TRUE(gHistoryDb.HistoryAvailable);
    const struct {
        const char* qtp;
        int qid;
        const char* qnm;
        int cid;
        const char* cnm;
    } variables[] = {{"MF", 1, "FEED", 0, ""}, {"C", 1, "FEED", 2, "Water"}, {"C", 1, "FEED", 3, "O'Brien"},
                     {"T", 1, "T1", 0, ""}};
    QList<long> indexes;
    for (const auto& v : variables) {
        ASSERT_TRUE(ExecuteHistoryDML(SqlInsertHistVariable(QString::fromUtf8(v.qtp), v.qid, QString::fromUtf8(v.qnm),
                                                            v.cid, QString::fromUtf8(v.cnm)),
                                      true));
        indexes.append(GetHistVarIndex(QString::fromUtf8(v.qtp), v.qid, v.cid));
        EXPECT_GT(indexes.back(), 0) << v.qtp << v.cid;
        EXPECT_EQ(indexes.count(indexes.back()), 1) << v.qtp << v.cid;
    }
    // The stored names as they were given, empty ones as empty texts.
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT CNM FROM HIST WHERE COUNT=?"), {qlonglong(indexes[2])}),
                                   true),
              QStringLiteral("O'Brien"));
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM HIST WHERE CNM=''"), true), QStringLiteral("2"));
    EXPECT_EQ(GetHistVarIndex(QStringLiteral("C"), 1, 4), 0);
    EXPECT_EQ(GetHistVarIndex(QStringLiteral("C"), 2, 2), 0);
    // A variable is there once.
    EXPECT_FALSE(ExecuteHistoryDML(SqlInsertHistVariable(QStringLiteral("T"), 1, QStringLiteral("T1"), 0, QString()), false));

    // All variables of the file, in the order they were added.
    int count = 0;
    const Recordset all = OpenHistRecordset(SqlSelectHistVariables(0, QStringLiteral("COUNT,QTP")), count);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(all.rows[i].value(0).toLongLong(), indexes[i]);
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(OwnHistoryFile, TaskEntriesBelongToTheSharedHistoryOnly)
{
    ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("PLANT"), true));
    ASSERT_TRUE(ExecuteHistoryDML(SqlInsertHistVariable(QStringLiteral("MF"), 1, QStringLiteral("FEED"), 0, QString()), true));
    EXPECT_EQ(GetHistTaskId(QStringLiteral("PLANT"), QStringLiteral("Plant"), QString(), true), 0);
    RemoveTaskHistory(QStringLiteral("PLANT"), true);
    EXPECT_EQ(GetHistVarIndex(QStringLiteral("MF"), 1, 0), 1);
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST(HistorySelections, NamesOtherThanPlainOnesAreRefused)
{
    gTaskData.HistoryDtb = QStringLiteral("SHARED");
    const SqlStatement rows = SqlSelectTaskRows(7, QStringLiteral("VORANHIST2"), kHist2Columns);
    EXPECT_FALSE(rows.isRefused());
    EXPECT_EQ(rows.values, QVariantList({7}));
    EXPECT_TRUE(rows.text.contains(QStringLiteral("FROM VORANHIST2 WHERE IDX IN (SELECT COUNT FROM VORANHIST H")));
    EXPECT_TRUE(SqlSelectTaskRows(7, QStringLiteral("VORANHIST2; DROP TABLE X"), kHist2Columns).isRefused());
    EXPECT_TRUE(SqlSelectTaskRows(7, QStringLiteral("VORANHIST2"), QStringLiteral("IDX,(SELECT 1)")).isRefused());
    const SqlStatement variables = SqlSelectHistVariables(7);
    EXPECT_EQ(variables.values, QVariantList({7}));
    EXPECT_TRUE(variables.text.contains(QStringLiteral("FROM VORANHIST WHERE TID=?")));
    gTaskData = TaskDataSettings {};
    EXPECT_TRUE(SqlSelectHistVariables(7).values.isEmpty());
}

}  // namespace
}  // namespace voran

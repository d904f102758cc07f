// The log of measurement-type changes on both storage forms of the history:
// the snapshot of the original settings, change rows with their comment,
// restores by the user and by the system, the printed history and the items
// of the picker.

#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "history/history_store.h"
#include "history/history_variables.h"
#include "history/store_fixture.h"
#include "history/type_change_fixture.h"
#include "history/type_change_log.h"
#include "history/error_management_tasks.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

const QString kHist5 = QStringLiteral("HIST5");

class TypeChangeLog : public test::HistoryBackendTest {
protected:
    void SetUp() override
    {
        HistoryBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::StartTypeChangeTest(QStringLiteral("O'NEIL"));
    }
    void TearDown() override
    {
        test::EndTypeChangeTest();
        HistoryBackendTest::TearDown();
    }

    // The rows of the log with the variable's kind and name, ordered.
    QStringList logRows(const QString& columns, const QString& where = QStringLiteral("1=1"))
    {
        EXPECT_TRUE(IsHistOpen());
        return rowsOf(SqlStatement(QStringLiteral("SELECT H.QTP,H.QNM,H.CID,") + columns + QStringLiteral(" FROM ") +
                                   HistTableName(kHist5) + QStringLiteral(" H5,") +
                                   HistTableName(QStringLiteral("HIST")) + QStringLiteral(" H WHERE H5.IDX=H.COUNT AND ") +
                                   where + QStringLiteral(" ORDER BY H.QTP,H.QID,H.CID,H5.NUM")));
    }
    int count(const QString& table)
    {
        EXPECT_TRUE(IsHistOpen());
        return RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM ") + HistTableName(table), true).toInt();
    }
    // The comment dialog answers with `comment`, or is cancelled when it is null.
    void answerComment(const QString& comment)
    {
        test::recorder().onModal(QStringLiteral("frmName"), [comment] {
            gCancelled = comment.isNull();
            gNameDialog.Name = comment;
        });
    }
    // The snapshot as the elimination takes it. Collecting the fixture's
    // rows reports items its arrays lack; what the tests look at starts after.
    void snapshot()
    {
        ASSERT_TRUE(SaveTypeLogSnapshot(NowDateTime(), QStringLiteral("original"), QStringLiteral("original"), 0));
        test::recorder().shown.clear();
        test::recorder().beeps = 0;
    }
};

TEST_P(TypeChangeLog, TheSnapshotKeepsTheOriginalSettingsOfEveryTypedVariableOnce)
{
    snapshot();
    ASSERT_TRUE(EnsureTypeLogTable(QString()));
    EXPECT_EQ(count(QStringLiteral("HIST2")), 0);  // a task without stored runs keeps no values
    // Measured and unmeasured variables and the concentrations of both
    // components (the measured value 8E+29 of BRINE is no value); no run
    // statistics, exchangers or reaction extents.
    EXPECT_EQ(logRows(QStringLiteral("H5.MTP,H5.MVAL,H5.MERR,H5.USR,H5.COMM,H5.USR2,H5.NUM"),
                      QStringLiteral("H.QTP IN ('T','P','MF','C','QMIN','HTC','RE') AND H.QID<=2")),
              QStringList({"C|FEED|1|M|99|0|original|original|original|0",
                           "C|FEED|2|N|0|0|original|original|original|0",
                           "C|BRINE|1|M|80|0|original|original|original|0",
                           "C|BRINE|2|N|0|0|original|original|original|0",
                           "MF|FEED|0|M|10|0.2|original|original|original|0",
                           "MF|BRINE|0|M|NULL|0.2|original|original|original|0",
                           "P|P1|0|N|0|0|original|original|original|0",
                           "T|T1|0|M|85|1|original|original|original|0"}));
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM ") + HistTableName(kHist5) +
                                       QStringLiteral(" WHERE DTM<>DTM2 OR NUM<>0"),
                                   true),
              QStringLiteral("0"));
    const int rows = count(kHist5);
    // Taken once: a second snapshot writes nothing.
    CloseHistoryDb(false);
    snapshot();
    EXPECT_EQ(count(kHist5), rows);

    // A task of one component keeps no concentration rows.
    run(QStringLiteral("DELETE FROM ") + HistTableName(kHist5));
    CloseHistoryDb(false);
    gTask.Components.Count = 1;
    snapshot();
    EXPECT_TRUE(logRows(QStringLiteral("H5.NUM"), QStringLiteral("H.QTP='C'")).isEmpty());
    EXPECT_FALSE(logRows(QStringLiteral("H5.NUM"), QStringLiteral("H.QTP='T'")).isEmpty());
}

TEST_P(TypeChangeLog, AHistoryWithRunsOfAnotherPeriodLengthKeepsEveryValue)
{
    ASSERT_TRUE(CreateOrOpenHistoryDb());
    ASSERT_TRUE(SaveHistRec(false));  // hourly
    const int stored = count(QStringLiteral("HIST2"));
    ASSERT_GT(stored, 0);
    CloseHistoryDb(false);
    gTask.BalancingPeriod = 1440;
    snapshot();
    EXPECT_EQ(count(QStringLiteral("HIST2")), stored);
    EXPECT_GT(count(kHist5), 0);
}

TEST_P(TypeChangeLog, ChangeNumbersRunOverTheWholeTable)
{
    snapshot();
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(NextTypeChangeNumber(), 1);
    const long idx = GetHistVarIndex(QStringLiteral("T"), 1, 0);
    for (long number : {4L, -7L})
        ASSERT_TRUE(ExecuteHistoryDML(SqlInsertTypeLog(idx, NowDateTime(), QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("N"),
                                                       QStringLiteral("85"), QStringLiteral("1"), QStringLiteral("c"), 0, QString(),
                                                       number),
                                      true));
    EXPECT_EQ(NextTypeChangeNumber(), 8);
}

TEST_P(TypeChangeLog, AChangeIsLoggedWithItsCommentAsTypedOrNotAtAll)
{
    snapshot();
    // The elimination has set T1 to N.
    SetMeasurementText(Kind::T, 1, 0, QStringLiteral("N"));
    answerComment(QString());
    EXPECT_FALSE(LogMeasTypeChange(Kind::T, 1, 0));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.startsWith(GetText(1564) + QStringLiteral(" \"")));
    EXPECT_TRUE(logRows(QStringLiteral("H5.NUM"), QStringLiteral("H5.NUM<>0")).isEmpty());
    CloseHistoryDb(false);

    // An empty comment asks again.
    int asked = 0;
    test::recorder().onModal(QStringLiteral("frmName"), [&asked] {
        gCancelled = false;
        gNameDialog.Name = ++asked == 1 ? QString() : QStringLiteral("O'Brien said \"stuck\"; --");
        EXPECT_EQ(gNameDialog.KindCode, QStringLiteral("HD"));
        EXPECT_EQ(gNameDialog.MaxLength, 60);
    });
    ASSERT_TRUE(LogMeasTypeChange(Kind::T, 1, 0));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(logRows(QStringLiteral("H5.NUM,H5.MTP,H5.MVAL,H5.MERR,H5.USR,H5.COMM,H5.DTM2,H5.USR2"),
                      QStringLiteral("H5.NUM<>0")),
              QStringList({"T|T1|0|1|N|85|1|O'NEIL|O'Brien said \"stuck\"; --|NULL|"}));

    // A variable the history does not know yet gets its row first.
    CloseHistoryDb(false);
    const int t2 = test::AddVariable(gTask.Temperatures, QStringLiteral("T2"), QStringLiteral("N"), 50, 0, QStringLiteral("C"));
    answerComment(QStringLiteral("new"));
    ASSERT_TRUE(LogMeasTypeChange(Kind::T, t2, 0));
    EXPECT_EQ(logRows(QStringLiteral("H5.NUM,H5.COMM"), QStringLiteral("H5.NUM<>0")),
              QStringList({"T|T1|0|1|O'Brien said \"stuck\"; --", "T|T2|0|2|new"}));
}

TEST_P(TypeChangeLog, ARestoreMarksTheLatestPendingChange)
{
    snapshot();
    SetMeasurementText(Kind::T, 1, 0, QStringLiteral("N"));
    answerComment(QStringLiteral("first"));
    ASSERT_TRUE(LogMeasTypeChange(Kind::T, 1, 0));
    answerComment(QStringLiteral("second"));
    ASSERT_TRUE(LogMeasTypeChange(Kind::T, 1, 0));
    ASSERT_TRUE(MarkTypeChangeRestored(QStringLiteral("ANNA"), Kind::T, 1, 0));
    EXPECT_EQ(logRows(QStringLiteral("H5.NUM,H5.COMM,H5.USR2,CASE WHEN H5.DTM2 IS NULL THEN 'no' ELSE 'yes' END"),
                      QStringLiteral("H5.NUM<>0")),
              QStringList({"T|T1|0|-2|second|ANNA|yes", "T|T1|0|1|first||no"}));
    // The other stays pending; once that is restored too there is nothing left.
    ASSERT_TRUE(MarkTypeChangeRestored(QStringLiteral("ANNA"), Kind::T, 1, 0));
    EXPECT_FALSE(MarkTypeChangeRestored(QStringLiteral("ANNA"), Kind::T, 1, 0));
}

TEST_P(TypeChangeLog, TheAutomaticRestoreFindsChangesUndoneInTheTask)
{
    snapshot();
    for (const Kind kind : {Kind::T, Kind::MF}) {
        SetMeasurementText(kind, 1, 0, QStringLiteral("N"));
        answerComment(QStringLiteral("suspect"));
        ASSERT_TRUE(LogMeasTypeChange(kind, 1, 0));
    }
    // Without the task file the list stays as logged.
    StringTable list;
    EXPECT_TRUE(ListTypeChanges(list));
    EXPECT_EQ(ItemRowCount(list), 2);
    EXPECT_EQ(test::recorder().beeps, 1);

    // The saved task has T1 measured again with another value, and FEED
    // measured again as it was (85 written as "85.0" elsewhere is the same).
    typeChangeLogServices().ReloadTask = [] {
        SetMeasurementText(Kind::T, 1, 0, QStringLiteral("M"));
        SetMeasuredValue(Kind::T, 1, 0, 86.5);
        SetMeasurementText(Kind::MF, 1, 0, QStringLiteral("M"));
        return true;
    };
    EXPECT_FALSE(ListTypeChanges(list));
    EXPECT_TRUE(IsEmptyTable(list));
    EXPECT_EQ(logRows(QStringLiteral("H5.NUM,H5.MVAL,H5.USR2"), QStringLiteral("H.QID=1 AND H.QTP IN ('T','MF')")),
              QStringList({"MF|FEED|0|-2|10|voranuser", "MF|FEED|0|0|10|original", "T|T1|0|-1|85|voranuser",
                           "T|T1|0|0|86.5|voranuser"}));
}

TEST_P(TypeChangeLog, ThePrintedHistoryAndThePickersItems)
{
    QStringList header;
    StringTable rows;
    QStringList shown;
    test::recorder().onModal(QStringLiteral("frmBrow"), [&shown] { shown = gBrowseLines; });
    EXPECT_FALSE(ShowTypeHistory(true, header, rows));
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown[3], QStringLiteral("H I S T O R Y   O F   T Y P E - C H A N G E S"));
    EXPECT_EQ(shown[4], QString(shown[3].size(), u'='));
    EXPECT_EQ(shown[6], QStringLiteral(" Variable ChangedBy ChangedAt Type Error | RestoredBy RestoredAt"));
    EXPECT_EQ(shown.mid(8), QStringList({GetText(1174), GetText(422)}));
    EXPECT_TRUE(gBrowseLines.isEmpty());
    EXPECT_TRUE(IsEmptyTable(ListTypeChangeItems()));

    snapshot();
    for (int t : {1, 2}) {
        if (t == 2)
            test::AddVariable(gTask.Temperatures, QStringLiteral("T3"), QStringLiteral("M"), 50, 2, QStringLiteral("C"));
        answerComment(QStringLiteral("c") + QString::number(t));
        SetMeasurementText(Kind::T, t == 1 ? 1 : 3, 0, QStringLiteral("N"));
        ASSERT_TRUE(LogMeasTypeChange(Kind::T, t == 1 ? 1 : 3, 0));
    }
    ASSERT_TRUE(MarkTypeChangeRestored(QStringLiteral("ANNA"), Kind::T, 1, 0));
    answerComment(QStringLiteral("again"));
    ASSERT_TRUE(LogMeasTypeChange(Kind::T, 1, 0));

    ASSERT_TRUE(ShowTypeHistory(true, header, rows));
    EXPECT_EQ(header[6], QStringLiteral("| RestoredBy"));
    // T1 with its original row (no dates), the restored and the pending change.
    const QString original = shown[8];
    EXPECT_TRUE(original.startsWith(QStringLiteral("T")) && original.contains(QStringLiteral("original")));
    EXPECT_FALSE(original.contains(QStringLiteral(".20")));
    EXPECT_TRUE(shown[9].contains(QStringLiteral("O'NEIL")) && shown[9].contains(QStringLiteral("M->N")) &&
                shown[9].contains(QStringLiteral("| ANNA")));
    EXPECT_EQ(shown[7].count(u'|'), 1);
    EXPECT_EQ(shown[7].indexOf(u'|'), shown[6].indexOf(u'|'));
    EXPECT_EQ(ItemRowCount(rows), 4);  // T1: original and two changes; T3 (added later): its change

    const StringTable items = ListTypeChangeItems();
    ASSERT_EQ(ItemRowCount(items), 2);
    EXPECT_EQ(TableRow(items, 0), QStringList({"T T1", "M / N      (N set currently)"}));
    EXPECT_EQ(TableRow(items, 1), QStringList({"T T3", "M / N      (N set currently)"}));
    // Once T1's latest change is restored it shows as restored, after the pending ones.
    ASSERT_TRUE(MarkTypeChangeRestored(QStringLiteral("ANNA"), Kind::T, 1, 0));
    const StringTable after = ListTypeChangeItems();
    ASSERT_EQ(ItemRowCount(after), 2);
    EXPECT_EQ(TableRow(after, 0), QStringList({"T T3", "M / N      (N set currently)"}));
    EXPECT_EQ(TableRow(after, 1), QStringList({"T T1", "M / N / M (N set in history)"}));
}

// The launcher of the error management lists the tasks of a shared history
// whose log holds changes still to restore.
TEST_P(TypeChangeLog, TheTasksUnderErrorManagementInASharedHistory)
{
    if (!shared())
        GTEST_SKIP() << "only a shared history lists its tasks";
    for (const char* task : {"PLANT", "OTHER", "THIRD"}) {
        useTask(QString::fromLatin1(task));
        CloseHistoryDb(false);
        if (QLatin1String(task) == QLatin1String("THIRD"))
            continue;  // registered, without a log
        snapshot();
        SetMeasurementText(Kind::T, 1, 0, QStringLiteral("N"));
        answerComment(QStringLiteral("suspect"));
        ASSERT_TRUE(LogMeasTypeChange(Kind::T, 1, 0));
        SetMeasurementText(Kind::T, 1, 0, QStringLiteral("M"));
    }
    // The history keeps a task's folder without its closing "/".
    const QString folder = folder_.chopped(1);
    const auto names = [] {
        QStringList listed;
        for (const HistoryTaskEntry& t : ListErrorManagementTasks(QStringLiteral("PGHIST")))
            listed << t.name + u'|' + t.folder;
        return listed;
    };
    EXPECT_EQ(names(), QStringList({"OTHER|" + folder, "PLANT|" + folder}));
    // Every change of OTHER restored: it leaves the list.
    useTask(QStringLiteral("OTHER"));
    ASSERT_TRUE(MarkTypeChangeRestored(QStringLiteral("ANNA"), Kind::T, 1, 0));
    EXPECT_EQ(names(), QStringList({"PLANT|" + folder}));
}

INSTANTIATE_TEST_SUITE_P(BothForms, TypeChangeLog,
                         ::testing::Values(test::HistBackend::OwnFile, test::HistBackend::SharedServer),
                         test::HistBackendName);

}  // namespace
}  // namespace voran

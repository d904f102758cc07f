// Repairing and taking the data of a trend point's period, over the
// mass-balance example saved as a task file with its own history: the
// questions before a repair, a repair whose solution passes the gross-error
// test and one that is put back, an import that delivers nothing, the point
// menu while Monte Carlo results are viewed and the taking of a Monte Carlo
// period into the base task.
#include "analysis/gross_errors/run_gross_errors.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "exchange/measured_import.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_store.h"
#include "history/history_test_state.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/ui/trend_point_operations.h"
#include "history/ui/trend_window.h"
#include "solver/tool_runs.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "taskfile/task_save.h"
#include "ui/equations/selection/selection_request.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

namespace voran {
namespace {

constexpr int kToA = 2;  // the measured flow "Splitter to line A"
const QString kPoint = QStringLiteral("02.01.2026 10:00");
const QString kPeriodEnd = QStringLiteral("02.01.2026 11:00");

class TrendPointOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::StartWithNoHistory(QStringLiteral("trend_point_operations"), QStringLiteral("PLANT"));
        savedFolders_ = gFolders;
        gFolders.Conf = folder_;
        test::BuildMassBalanceExample();
        gTask.BalancingPeriod = 60;
        gTaskFile.Extension = QStringLiteral(".BDT");
        gUser.Id = QStringLiteral("ANNA");
        gRunFiles = RunFileNames {};
        ASSERT_TRUE(SaveTask());
        caption_ = QStringLiteral("Main window");
        repairMainWindow() = RepairMainWindow {[this] { return caption_; },
                                               [this](const QString& caption) { caption_ = caption; },
                                               [this] { ++shown_; }};
        // The gross-error analysis after a failed repair stops at its level.
        grossErrorWindows().pickLevel = [](const QString&) { return std::optional<QString>(); };
    }
    void TearDown() override
    {
        repairMainWindow() = RepairMainWindow {};
        grossErrorWindows() = GrossErrorWindows {};
        setMeasuredValuesReader({});
        test::EndWithNoHistory();
        gUser = UserSettings {};
        gRunFiles = RunFileNames {};
        gFolders = savedFolders_;
    }

    QString taskFile() const { return folder_ + QStringLiteral("PLANT.BDT"); }

    // The history holds the reconciled QMIN `qmin` for the point's period.
    void StoreQmin(double qmin)
    {
        Db db;
        ASSERT_TRUE(CreateHistoryTables(HistoryDbFile(gTaskFile.Folder, gTaskFile.Name), db));
        for (const QString& row :
             {QStringLiteral("INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(1,'QMIN',1,'QMIN',0,'')"),
              QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) "
                             "VALUES(1,'2026-01-02 10:00:00',60,'','',NULL,%1)")
                  .arg(qmin)})
            ASSERT_TRUE(ExecuteDML(db, row, true)) << row.toStdString();
        CloseObject(db);
    }

    // The answers to the questions of a repair, in their order.
    static void Answer(std::initializer_list<MsgAnswer> answers)
    {
        for (MsgAnswer a : answers)
            test::recorder().scriptAnswer(a);
    }
    static QStringList Shown()
    {
        QStringList texts;
        for (const MessageRequest& m : test::recorder().shown)
            texts << m.text;
        return texts;
    }

    QString folder_;
    FolderSet savedFolders_;
    QString caption_;
    int shown_ = 0;
};

TEST_F(TrendPointOperations, AStoredSolutionWithoutGrossErrorIsRepairedOnlyAfterAsking)
{
    StoreQmin(0.8);
    const QByteArray file = test::readFile(taskFile());
    const QString balanceEnd = gTask.BalanceEnd;
    Answer({MsgAnswer::Cancel});
    EXPECT_EQ(RepairPointPeriod(kPoint, {}), RepairEnd::Cancelled);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown().front(), GetText(1037) + QStringLiteral(".\n") + GetText(162));
    EXPECT_EQ(test::recorder().shown.front().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(gTask.BalanceEnd, balanceEnd);
    EXPECT_EQ(caption_, QStringLiteral("Main window"));
    EXPECT_EQ(test::readFile(taskFile()), file);
}

TEST_F(TrendPointOperations, ATaskWithoutSourcesIsSolvedWithoutImportingAndKeptWhenItPasses)
{
    StoreQmin(2);
    // Cancelled at the question about the missing sources: nothing changes.
    Answer({MsgAnswer::Cancel});
    EXPECT_EQ(RepairPointPeriod(kPoint, {}), RepairEnd::Cancelled);
    EXPECT_EQ(Shown(), QStringList {GetText(310) + QLatin1Char('\n') + GetText(162)});
    EXPECT_NE(gTask.BalanceEnd, kPeriodEnd);

    test::recorder().clear();
    shown_ = 0;
    Answer({MsgAnswer::Ok});
    int reread = 0;
    EXPECT_EQ(RepairPointPeriod(kPoint, [&reread] { ++reread; }), RepairEnd::Kept);
    EXPECT_TRUE(test::recorder().modalsShown.filter(QStringLiteral("frmSelec")).isEmpty());
    EXPECT_TRUE(Shown().contains(GetText(1037) + QStringLiteral(".\n") + GetText(1507)));
    // The solved task of the point's period stays, saved, and the main window shows it.
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_EQ(gTask.BalanceEnd, kPeriodEnd);
    EXPECT_EQ(caption_, GetFormCaption(true, true));
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(reread, 0);
    EXPECT_TRUE(QString::fromUtf8(test::readFile(taskFile())).contains(kPeriodEnd));
}

TEST_F(TrendPointOperations, ASolutionWithAGrossErrorPutsTheTaskBack)
{
    SetMeasuredValue(Kind::MF, kToA, 0, 90);
    ASSERT_TRUE(SaveTask());
    const QString balanceEnd = gTask.BalanceEnd;
    StoreQmin(2);
    for (const char* extension : {".RES", ".WRN"}) {
        QFile f(folder_ + QStringLiteral("PLANT") + QLatin1String(extension));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Answer({MsgAnswer::Ok});
    int reread = 0;
    EXPECT_EQ(RepairPointPeriod(kPoint, [&reread] { ++reread; }), RepairEnd::Restored);
    EXPECT_EQ(reread, 1);
    EXPECT_EQ(gTask.Solved, 0);
    EXPECT_EQ(gTask.BalanceEnd, balanceEnd);
    EXPECT_DOUBLE_EQ(GetMeasuredValue(Kind::MF, kToA), 90);
    EXPECT_EQ(caption_, QStringLiteral("Main window"));
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("PLANT.RES")));
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("PLANT.WRN")));
    // The task file holds the task as it was again.
    ASSERT_TRUE(ReadTaskFile(taskFile()));
    EXPECT_EQ(gTask.BalanceEnd, balanceEnd);
}

TEST_F(TrendPointOperations, AnImportThatDeliversNothingBeepsAndPutsTheTaskBack)
{
    gTask.Streams.Source[1] = QStringLiteral("PI:F1[T/H]");
    ASSERT_TRUE(SaveTask());
    StoreQmin(2);
    const QString balanceEnd = gTask.BalanceEnd;
    int reads = 0;
    setMeasuredValuesReader([&reads](StatusPanels*, int, int, const bool&, QString&) {
        ++reads;
        return 0;
    });
    struct Case {
        bool picked;
        int reads;
    };
    for (const Case c : {Case {false, 0}, Case {true, 1}}) {
        test::recorder().clear();
        reads = 0;
        test::recorder().onModal(QStringLiteral("frmSelec"), [c] {
            gCancelled = !c.picked;
            gSelection.Id = QStringLiteral("1");
        });
        EXPECT_EQ(RepairPointPeriod(kPoint, {}), RepairEnd::NoImport) << c.picked;
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(test::recorder().beeps, 1);
        EXPECT_EQ(gTask.BalanceEnd, balanceEnd);
        EXPECT_EQ(caption_, QStringLiteral("Main window"));
    }
}

TEST_F(TrendPointOperations, APointWithoutADateBeeps)
{
    EXPECT_EQ(RepairPointPeriod(QStringLiteral("not a date"), {}), RepairEnd::NoDate);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(TrendPointOperations, MonteCarloResultsOfferTakingTheDataInsteadOfRemovingOrRepairingIt)
{
    ResetTrendRequest();
    ChooseTrendPeriod(gTrendAxis, 46024, 46024);
    AddTrendSeries(Kind::MF, kToA, 0);
    const auto visibleItems = [] {
        frmTrend form;
        QStringList names;
        for (QAction* a : form.pointMenu()->actions())
            if (a->isVisible())
                names << a->objectName();
        return names;
    };
    EXPECT_EQ(visibleItems(), (QStringList {"mnuTrend20", "mnuTrend21"}));
    {
        const ToolRunFlagsGuard guard;
        gMonteCarloRun = true;
        EXPECT_EQ(visibleItems(), QStringList {"mnuTrend22"});
    }
    EXPECT_FALSE(gMonteCarloRun);
    ResetTrendRequest();
}

TEST_F(TrendPointOperations, TakingAMonteCarloPeriodLoadsTheBaseTaskWithItsStoredValues)
{
    // The base task's file, and the Monte Carlo task's history holding a flow
    // of 123 for the point's period.
    gTaskFile.Name = QStringLiteral("Plant");
    ASSERT_TRUE(SaveTask());
    const double base = GetMeasuredValue(Kind::MF, kToA);
    gTaskFile.Name = QStringLiteral("Plant@mc");
    gTask.BalanceEnd = kPeriodEnd;
    SetMeasuredValue(Kind::MF, kToA, 0, 123);
    // Measured values are stored for the variables with a tag.
    gTask.Streams.Source[kToA] = QStringLiteral("PI:F2[T/H]");
    ASSERT_TRUE(SaveTaskToHistory(nullptr, true));
    CloseHistoryDb(false);
    gTask.Title = QStringLiteral("Monte Carlo view");

    const ToolRunFlagsGuard guard;
    gMonteCarloRun = true;
    gAppState.DataTime = QStringLiteral("kept");
    Answer({MsgAnswer::Yes});
    ASSERT_TRUE(TakePointData(kPoint));
    EXPECT_NE(gTask.Title, QStringLiteral("Monte Carlo view"));
    EXPECT_DOUBLE_EQ(GetMeasuredValue(Kind::MF, kToA), 123);
    EXPECT_NE(base, 123);
    EXPECT_EQ(gAppState.DataTime, QStringLiteral("kept"));

    // A period without stored values leaves the task shown as it is.
    gTask.Title = QStringLiteral("Monte Carlo view");
    test::recorder().clear();
    EXPECT_FALSE(TakePointData(QStringLiteral("03.01.2026 10:00")));
    EXPECT_EQ(gTask.Title, QStringLiteral("Monte Carlo view"));
    EXPECT_EQ(test::recorder().beeps, 1);
}

}  // namespace
}  // namespace voran

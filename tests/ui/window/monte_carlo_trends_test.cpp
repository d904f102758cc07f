// The Monte Carlo dialog's history box and Trends button over the
// mass-balance example saved as a task file, solved for real: the runs
// stored in the Monte Carlo history, the history set-up dialog in its trend
// mode on them, the trend window's point menu and the taking of one run's
// data into the task.
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/hist_setup_request.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "history/ui/hist_setup_dialog.h"
#include "history/ui/trend_window.h"
#include "scenarios/montecarlo/monte_carlo_history.h"
#include "scenarios/ui/monte_carlo_dialog.h"
#include "solver/tool_runs.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_save.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTest>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::Control;
using test::recorder;

constexpr int kFeed = 1;  // the measured feed, 101.2 t/h within 2

class MonteCarloTrends : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::StartWithNoHistory(QStringLiteral("MC_TRENDS"), QStringLiteral("PLANT"));
        savedFolders_ = gFolders;
        gFolders.Conf = folder_;
        SetToolRunner({});
        test::BuildMassBalanceExample();
        gTask.BalancingPeriod = 60;
        gTask.BalanceEnd = QStringLiteral("16.12.2026 24:00");
        gTaskFile.Extension = QStringLiteral(".BDT");
        ASSERT_TRUE(SaveTask());
        SetResultFileNames(folder_, gTaskFile.Name);
        gRunFiles.RunLog = gRunFiles.InteractiveLog;
    }
    void TearDown() override
    {
        test::EndWithNoHistory();
        gRunFiles = RunFileNames {};
        gFolders = savedFolders_;
    }

    // The feed's measured value stored for the period that starts at `start`.
    static double storedFeed(const QString& start)
    {
        const MonteCarloHistoryScope history;
        const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(QStringLiteral("PLANT")));
        EXPECT_TRUE(IsHistOpen());
        bool ok = false;
        const QString value = RetrieveHistoryValue(
            SqlStatement(QStringLiteral("SELECT H2.MVAL FROM HIST2 H2 JOIN HIST H ON H.COUNT=H2.IDX "
                                        "WHERE H.QTP='MF' AND H.QID=? AND H2.DTM=?"),
                         {kFeed, HistDateValue(ParseDateTimeText(start, ok))}),
            true);
        EXPECT_TRUE(ok);
        return value.toDouble(&ok);
    }

    QString folder_;
    FolderSet savedFolders_;
};

TEST_F(MonteCarloTrends, TheTrendsOfTheStoredRunsTakeOneRunsDataIntoTheTask)
{
    const double base = GetMeasuredValue(Kind::MF, kFeed);
    const ToolRunFlags flags = CurrentToolRunFlags();
    frmMonte form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* box = Control<QCheckBox>(form, "chkDatabase");
    auto* trends = Control<QPushButton>(form, "cmdTrend");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), GetText(694) + QStringLiteral(" (") + GetText(1796) + QStringLiteral(") "));
    EXPECT_FALSE(trends->isEnabled());
    // Checked, but no runs stored yet.
    box->setChecked(true);
    EXPECT_FALSE(trends->isEnabled());

    // Ten hourly runs, the last one the task's own hour.
    Control<QListWidget>(form, "List1")->setCurrentRow(1);
    Control<QPushButton>(form, "cmdStart")->click();
    ASSERT_FALSE(form.running());
    EXPECT_TRUE(trends->isEnabled());
    box->setChecked(false);
    EXPECT_FALSE(trends->isEnabled());
    box->setChecked(true);
    ASSERT_TRUE(trends->isEnabled());
    test::SaveScreenshot(form, QStringLiteral("monte-carlo-history.png"));

    // Trends: the flows of the stored runs; the point of run 5 (its hour
    // starts at 18:00) is picked and its data taken.
    const QString run5 = QStringLiteral("16.12.2026 18:00");
    const double taken = storedFeed(run5);
    EXPECT_NE(taken, base);
    const QString dataTime = gAppState.DataTime;
    gTask.Title = QStringLiteral("edited, not saved");
    const TaskModel task = gTask;
    MsgAnswer keep = MsgAnswer::No;
    int trendShown = 0;
    recorder().onModal(QStringLiteral("frmHist"), [] {
        EXPECT_EQ(gHistRequest.Mode, 3);
        EXPECT_EQ(gTaskFile.Name, QStringLiteral("PLANT@MC"));
        EXPECT_EQ(gAppState.DataTime, QStringLiteral("16.12.2026 24:00"));
        frmHist hist;
        hist.kindOption(0)->click();
        hist.itemList()->setCurrentRow(kFeed - 1);
        hist.OkClick();
    });
    recorder().onModal(QStringLiteral("frmTrend"), [&] {
        ++trendShown;
        EXPECT_TRUE(gMonteCarloRun);
        frmTrend trend;
        trend.resize(1000, 600);
        trend.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&trend));
        bool ok = false;
        ASSERT_TRUE(trend.PickNearest(0, 0, ParseDateTimeText(run5, ok)));
        QLabel* date = trend.headLabel(0, 3);
        EXPECT_EQ(date->text(), run5);
        // Clicked at its foot, so that the menu leaves the date in sight.
        const QPoint inside(4, date->height() - 1);
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, date->mapToGlobal(inside));
        QApplication::sendEvent(date, &click);
        QMenu* menu = trend.pointMenu();
        ASSERT_TRUE(menu->isVisible());
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                items << a;
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->text(), GetText(1080));
        test::SaveScreenshotWithPopup(trend, *menu, QStringLiteral("monte-carlo-trends.png"));
        menu->hide();
        recorder().scriptAnswer(keep);  // keep the new data?
        items[0]->trigger();
    });
    // Data that the user does not keep leave the task as it was, unsaved
    // edits and all.
    trends->click();
    ASSERT_EQ(trendShown, 1);
    EXPECT_TRUE(gTask == task);
    keep = MsgAnswer::Yes;
    trends->click();
    ASSERT_EQ(trendShown, 2);

    // The task holds run 5's measured feed; names, flags, the data time and
    // the history source are as before.
    EXPECT_DOUBLE_EQ(GetMeasuredValue(Kind::MF, kFeed), taken);
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("PLANT"));
    EXPECT_TRUE(CurrentToolRunFlags() == flags);
    EXPECT_EQ(gAppState.DataTime, dataTime);
    EXPECT_FALSE(gHistoryDb.Database.isOpen());
    EXPECT_TRUE(trends->isEnabled());
}

}  // namespace
}  // namespace voran

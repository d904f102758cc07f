// The history set-up dialog over a solved task stored for three hours in its
// own history: removing periods, the workbook of a day range given the wrong
// way round, the trend mode's kinds and what the trend window hands back,
// storing under a period, and a picture of each mode.

#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/date_text.h"
#include "core/xlsx/excel_sheets.h"
#include "history/hist_date_lists.h"
#include "history/hist_setup_request.h"
#include "history/history_db.h"
#include "history/history_store.h"
#include "history/history_test_state.h"
#include "history/store_fixture.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/ui/hist_setup_dialog.h"
#include "solver/results/result_status.h"
#include "solver/equation_system.h"
#include "support/form_controls.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace voran {
namespace {

using test::recorder;

const double kDay = DateSerial(2024, 1, 5);

class HistSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::StartWithNoHistory(QStringLiteral("hist_setup_dialog"), QStringLiteral("PLANT"));
        gRunFiles = RunFileNames {};
        gRunFiles.RunLog = folder_ + QStringLiteral("RUN.LOG");
        test::BuildStoreFixtureTask();
        // The periods 04:00, 05:00 and 06:00 of 5 January.
        for (const char* end : {"05.01.2024 05:00", "05.01.2024 06:00", "05.01.2024 07:00"}) {
            gTask.BalanceEnd = QLatin1String(end);
            ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
        }
        CloseHistoryDb(false);
        gHistRequest = gHistReportLast = gHistTrendLast = HistSetupRequest {};
        recorder().clear();
        gPrintJob.Folder = folder_;
    }
    void TearDown() override
    {
        SetExcelSheetsWriter({});
        CloseHistoryDb(false);
        gRunFiles = RunFileNames {};
    }

    QString folder_;
};

// A period stored with a gross error carries its mark in the list, which is
// wide enough to show it whole.
TEST_F(HistSetupDialogTest, TheRemoveListShowsTheGrossErrorMarkWhole)
{
    gSolver.SumSquares = 50;
    gSolver.QminCritical = 2;
    ASSERT_GT(GetQmin(), 1);
    gTask.BalanceEnd = QStringLiteral("05.01.2024 08:00");
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    CloseHistoryDb(false);
    gHistRequest.Mode = 1;
    frmHist form;
    form.show();
    QApplication::processEvents();
    QListWidget* list = form.dateList();
    ASSERT_EQ(list->count(), 4);
    const QString marked = list->item(3)->text();
    EXPECT_TRUE(marked.endsWith(GetText(543))) << marked.toStdString();
    EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(marked));
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    test::SaveScreenshot(form, QStringLiteral("hist-remove-gross-error.png"));
}

TEST_F(HistSetupDialogTest, RemoveModeRemovesTheSelectedPeriods)
{
    gHistRequest.Mode = 1;
    frmHist form;
    QListWidget* list = form.dateList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("05.01.2024 04:00   ")));
    EXPECT_FALSE(form.okButton()->isEnabled());
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    EXPECT_TRUE(form.okButton()->isEnabled());
    test::SaveScreenshot(form, QStringLiteral("hist-remove.png"));
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.OkClick();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(594) + QStringLiteral("\r\n") + GetText(598));
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("05.01.2024 05:00")));
    LoadStoredPeriodList();
    EXPECT_EQ(gHistDates.Dates.size(), 2);
}

TEST_F(HistSetupDialogTest, WorkbookModeSwapsReversedDaysAndWritesTheRange)
{
    QList<ExcelSheet> written;
    SetExcelSheetsWriter([&written](const QList<ExcelSheet>& sheets, int) {
        written = sheets;
        return QStringLiteral("PRINT.xlsx");
    });
    gHistRequest.Mode = 2;
    gHistRequest.Since = DateSerial(2023, 12, 1);  // before the stored days: clamped
    frmHist form;
    EXPECT_EQ(form.openingLabel()->text(), QStringLiteral("05.01.2024"));
    EXPECT_EQ(form.closingLabel()->text(), QStringLiteral("05.01.2024"));
    // No groups in the task: no group choice.
    EXPECT_FALSE(form.valueOption(4)->isEnabled());
    EXPECT_TRUE(form.valueOption(2)->isChecked());
    test::SaveScreenshot(form, QStringLiteral("hist-workbook.png"));
    form.SetDateLabels(QStringLiteral("06.01.2024"), QStringLiteral("01.01.2024"));
    form.valueOption(1)->setChecked(true);
    form.OkClick();
    EXPECT_EQ(gHistRequest.Since, kDay);
    EXPECT_EQ(gHistRequest.Till, kDay);
    EXPECT_EQ(gHistRequest.ValueKind, 1);
    EXPECT_EQ(gHistReportLast, gHistRequest);
    ASSERT_FALSE(written.isEmpty());
    // The export is handed the sheets last first.
    EXPECT_EQ(written.last().name, QStringLiteral("MF_R"));
    for (const ExcelSheet& s : written)
        EXPECT_TRUE(s.name.contains(QStringLiteral("_R"))) << s.name.toStdString();
}

// A trend is offered the days that hold stored periods: the three periods of
// 5 January and one of 20 March give two days, not every day between them.
TEST_F(HistSetupDialogTest, TrendModeOffersTheStoredDays)
{
    gTask.BalanceEnd = QStringLiteral("20.03.2024 10:00");
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    CloseHistoryDb(false);
    gHistRequest.Mode = 3;
    frmHist form;
    form.show();
    QApplication::processEvents();
    QListWidget* list = form.dateList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("05.01.2024"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("20.03.2024"));
    test::SaveScreenshot(form, QStringLiteral("hist-trend-stored-days.png"));
}

TEST_F(HistSetupDialogTest, TrendModeOffersTheKindsOfTheTaskAndTakesBackWhatWasViewed)
{
    gHistRequest.Mode = 3;
    gHistTrendLast.QuantityKind = 4;  // temperatures
    gHistTrendLast.ItemIndex = 1;
    HistSetupRequest shown;
    recorder().onModal(QStringLiteral("frmTrend"), [&shown] {
        shown = gHistRequest;
        EXPECT_FALSE(gTrendSeries.isEmpty());
        // The user scrolls to the second series.
        gTrend.Position = 2;
    });
    {
        frmHist form;
        EXPECT_TRUE(form.kindOption(3)->isChecked());
        EXPECT_TRUE(form.kindOption(1)->isEnabled());   // two components
        EXPECT_FALSE(form.kindOption(11)->isEnabled());  // no groups
        EXPECT_TRUE(form.trendButton()->isVisibleTo(&form));
        EXPECT_FALSE(form.okButton()->isVisibleTo(&form));
        // Concentrations are chosen in the second list, which then looks like
        // the date list; flows leave it with the form's background.
        const auto background = [](const QWidget* w, QPalette::ColorRole role) {
            return w->palette().color(QPalette::Active, role);
        };
        form.kindOption(1)->click();
        EXPECT_EQ(background(form.secondList(), QPalette::Base), background(form.dateList(), QPalette::Base));
        // Flows, with two streams or more to scroll through.
        form.kindOption(0)->click();
        EXPECT_EQ(background(form.secondList(), QPalette::Base), background(&form, QPalette::Window));
        ASSERT_GE(form.itemList()->count(), 2);
        test::SaveScreenshot(form, QStringLiteral("hist-trends.png"));
        form.OkClick();
        EXPECT_EQ(shown.QuantityKind, 1);
        EXPECT_EQ(gHistRequest.ItemIndex, 2);
        EXPECT_EQ(form.itemList()->currentRow(), 1);
        EXPECT_EQ(gHistTrendLast.QuantityKind, 1);
        EXPECT_GT(gHistRequest.Since, 0);
        EXPECT_LE(gHistRequest.Since, gHistRequest.Till);
    }
    // One component: no concentrations.
    gTask.Components.Count = 1;
    ResizeModelArrays();
    gHistRequest.Mode = 3;
    frmHist again;
    EXPECT_FALSE(again.kindOption(1)->isEnabled());
    // The last kind and item come back.
    EXPECT_TRUE(again.kindOption(0)->isChecked());
    EXPECT_EQ(again.itemList()->currentRow(), 1);
}

TEST_F(HistSetupDialogTest, StoreModeShowsThePeriodAndRefusesATextThatIsNoPeriod)
{
    gHistRequest.Mode = 0;
    frmHist form;
    EXPECT_EQ(form.periodLabel()->text(), QStringLiteral("05.01.2024 06:00"));
    EXPECT_EQ(form.dateList()->count(), 3);
    form.dateList()->item(0)->setSelected(true);
    test::SaveScreenshot(form, QStringLiteral("hist-store.png"));
    form.periodLabel()->setText(QStringLiteral("5.1.24"));
    form.OkClick();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(495) + QStringLiteral("\r\n") + GetText(494));
    form.periodLabel()->setText(QStringLiteral("05.01.2024 04:00"));
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.OkClick();
    // The question comes first; the store's own reports may follow.
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_TRUE(recorder().shown[0].text.endsWith(GetText(608)));
    EXPECT_FALSE(gCancelled);
}

}  // namespace
}  // namespace voran

// Starting a trend of a variable group and from the history set-up dialog's
// request: the position the window opens at, the series set up from the
// dialog's lists, what the request holds after the window, and the empty and
// missing histories.

#include "history/trend_starts.h"

#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/result_codes.h"
#include "core/task/task_model.h"
#include "history/group_rows.h"
#include "history/hist_setup_request.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "history/store_fixture.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Starts trends from variable groups and from the history dialog's request, against a history the
// tests fill themselves. A handler for the modal frmTrend plays the part of the window: it copies
// the trend records into viewed and may move the position, as a user scrolling would. The records
// are emptied once the window closes, so the tests check the copy for what was shown and the
// globals for what remains.
constexpr double kDay = 45292;  // 1 January 2024

// Filled only while the window is open; a start that shows no window leaves the values of the
// previous one.
struct Viewed {
    int position = 0;
    int count = 0;
    QString title;
    QStringList names;
    QStringList units;
};

class TrendStarts : public test::HistoryBackendTest {
protected:
    void SetUp() override
    {
        test::HistoryBackendTest::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it has to be
        // checked before the fixture goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        test::recorder().clear();
        test::BuildStoreFixtureTask();
        gHistRequest = HistSetupRequest {};
        gTrendAxis = TrendAxisTable {};
        // The handler holds a pointer to this fixture and must not be called after the test object
        // is gone.
        test::recorder().onModal(QStringLiteral("frmTrend"), [this] {
            viewed.position = gTrend.Position;
            viewed.count = gTrend.SeriesCount;
            viewed.title = gTrend.Title;
            viewed.names.clear();
            viewed.units.clear();
            for (const TrendSeries& s : gTrendSeries) {
                viewed.names << s.Name;
                viewed.units << s.Unit;
            }
            // Done after the copy, so viewed.position stays the opening position; 0 means the user
            // does not scroll.
            if (scrollTo > 0)
                gTrend.Position = scrollTo;
        });
    }
    void TearDown() override
    {
        test::recorder().clear();
        test::HistoryBackendTest::TearDown();
    }

    // The trend window's records, which the shown window reads.
    TrendRecords window {gTrend, gTrendSeries, gTrendAxis, gHistRequest};

    // storeHours(3) stores rows at 00:00, 01:00 and 02:00 of kDay with the values 10, 11 and 12.
    void storeHours(int hours)
    {
        for (int h = 0; h < hours; ++h)
            store(kDay + h / 24.0, 60, {test::Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QString(), 10 + h)});
    }

    // Takes at most five members, the length of rows. The split keeps empty parts, so "S,1," still
    // gives the three cells read below.
    int group(const QString& name, int members)
    {
        const int g = AddGroup();
        gTask.Groups.Name[g] = name;
        const QStringList rows {"S,1,", "T,1,", "C,3,2", "IMB,1,2", "QMIN,1,"};
        for (int i = 0; i < members; ++i) {
            const QStringList cells = rows.at(i).split(QLatin1Char(','));
            int row = 0;
            // Called to enter the member in the new group; the row number it returns is not
            // needed.
            FindGroupRow(g, ParseKind(cells.at(0)), cells.at(1), cells.at(2), row);
        }
        return g;
    }

    Viewed viewed;
    int scrollTo = 0;
};

TEST_P(TrendStarts, AGroupOpensAtTheMemberNumberedAsTheGroup)
{
    storeHours(3);
    group(QStringLiteral("ONE"), 1);
    group(QStringLiteral("TWO"), 2);
    // The two groups before it make this number 3, which differs from both the first position and
    // the member count of 5.
    const int g = group(QStringLiteral("FIVE"), 5);
    Trend_StartG(window, g);
    ASSERT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmTrend")));
    EXPECT_EQ(viewed.position, 3);
    EXPECT_EQ(viewed.title, QStringLiteral("FIVE"));
    EXPECT_EQ(viewed.names, (QStringList {"FEED", "T1", "SALT<PROD>", "IMB<MIX>", "QMIN"}));
    EXPECT_EQ(viewed.units.at(3), QStringLiteral("%"));
    // The records end with the window.
    EXPECT_TRUE(gTrendSeries.isEmpty());
    EXPECT_TRUE(gTrend.Title.isEmpty());

    // Group 2 has two members: the window opens at its second.
    Trend_StartG(window, 2);
    EXPECT_EQ(viewed.position, 2);
    EXPECT_EQ(viewed.count, 2);
}

TEST_P(TrendStarts, AnEmptyHistoryTellsAndAMissingOneBeeps)
{
    // Nothing has been stored yet, so the start finds a history without records.
    const int g = group(QStringLiteral("FLOWS"), 2);
    Trend_StartG(window, g);
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmTrend")));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown.front().text, GetText(1023) + QLatin1Char('\n') + GetText(1507));

    if (shared())
        return;
    test::recorder().clear();
    // The open history is closed before the task is renamed, so the next start has to look for one
    // under the new name.
    CloseHistoryDb(false);
    gTaskFile.Name = QStringLiteral("NOHIST");
    Trend_StartG(window, g);
    EXPECT_GE(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_P(TrendStarts, ADialogStartForConcentrationsGivesOneSeriesPerComponent)
{
    storeHours(2);
    HistTrendDialog dialog;
    dialog.quantityLabel = QStringLiteral("FEED");
    dialog.secondLabel = QStringLiteral("Component");
    dialog.items = QStringList {"FEED", "BRINE"};
    dialog.seconds = QStringList {"WATER", "SALT"};
    gHistRequest.Mode = 3;
    gHistRequest.QuantityKind = 2;
    gHistRequest.ItemIndex = 1;
    // With concentrations the item picks the stream and the sub-item picks the opening series:
    // FEED is item 1, SALT is component 2, so the window opens at position 2.
    gHistRequest.SubItemIndex = 2;
    gHistRequest.Since = kDay;
    gHistRequest.Till = kDay;
    StartHistTrend(window, dialog);
    EXPECT_EQ(viewed.names, (QStringList {"WATER<FEED>", "SALT<FEED>"}));
    EXPECT_EQ(viewed.title, QStringLiteral("Component<FEED>"));
    EXPECT_EQ(viewed.position, 2);
    EXPECT_EQ(gHistRequest.SubItemIndex, 2);
}

TEST_P(TrendStarts, AfterTheWindowTheRequestHoldsThePositionAndDatesLastViewed)
{
    storeHours(2);
    HistTrendDialog dialog;
    dialog.quantityLabel = QStringLiteral("Flow");
    dialog.items = QStringList {"FEED", "BRINE", "PROD", "OUT", "TANK"};
    gHistRequest.Mode = 3;
    gHistRequest.QuantityKind = 1;
    gHistRequest.ItemIndex = 1;
    gHistRequest.Since = kDay;
    gHistRequest.Till = kDay + 1;
    // The window opens for item 1 and is left at series 4, which the request must then hold as its
    // item.
    scrollTo = 4;
    StartHistTrend(window, dialog);
    ASSERT_EQ(viewed.names.size(), 5);
    EXPECT_EQ(viewed.units.front(), QStringLiteral("T/H"));
    EXPECT_EQ(gHistRequest.ItemIndex, 4);
    // Two days of hours end at the midnight after the last day.
    EXPECT_DOUBLE_EQ(gHistRequest.Since, kDay);
    // The axis ends at kDay + 2, so Till has to be one day less to name the last day viewed.
    EXPECT_DOUBLE_EQ(gHistRequest.Till, kDay + 1);
    EXPECT_TRUE(gTrendSeries.isEmpty());
    EXPECT_EQ(gTrendAxis.StepCount, 0);

    // A status entry is named by its result code.
    gHistRequest.QuantityKind = 11;
    // The previous start left 4 here, but the list below has a single entry.
    gHistRequest.ItemIndex = 1;
    scrollTo = 0;
    int code = 0;
    dialog.items = QStringList {GetResultCodeTextAndGroup(1, code)};
    StartHistTrend(window, dialog);
    EXPECT_EQ(viewed.names, QStringList {QStringLiteral("QMIN")});

    // No series: a beep and no window.
    test::recorder().clear();
    // With the recorder just cleared, the beep and the absent window can only come from this
    // start.
    dialog.items.clear();
    StartHistTrend(window, dialog);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, TrendStarts, ::testing::Values(test::HistBackend::OwnFile),
                         test::HistBackendName);

}  // namespace
}  // namespace voran

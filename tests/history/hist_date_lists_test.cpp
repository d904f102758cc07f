// The date lists of the history dialogs without a database: selecting a range
// in a day list, taking the selected range into the request, the remembered
// requests of the workbook and trend modes; and the removal of a task's own
// history file with its companions.

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/hist_date_lists.h"
#include "history/hist_setup_request.h"
#include "history/history_db.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "support/test_env.h"
#include "taskfile/task_delete.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran {
namespace {

// Dates are doubles counted in days, so kDay1 + 9 is 10.03.2024 and a fraction is a time of day.
const double kDay1 = DateSerial(2024, 3, 1);

// The box and the page are new for each test, while the day list in gHistDates and the request in
// gHistRequest are globals that a test leaves changed, hence the reset in TearDown.
class DayList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The end carries a time of day; the list must still stop at day kDay1 + 9 and hold whole
        // days.
        BuildDayList(kDay1, kDay1 + 9.75);
        // Index 0 of Texts holds no day, so the box is filled from index 1. Row r of the box then
        // shows day kDay1 + r: row 3 is 04.03.2024.
        FillListFromArray(box, gHistDates.Texts.mid(1));
        page.list = &box;
    }
    void TearDown() override
    {
        ResetHistDateList();
        gHistRequest = HistSetupRequest {};
    }
    QList<int> selected() const
    {
        QList<int> rows;
        for (int i = 0; i < box.count(); ++i)
            if (box.isSelected(i))
                rows.append(i);
        return rows;
    }

    MemoryDateListBox box;
    DatePage page;
};

TEST_F(DayList, EveryDayFromTheFirstToTheLast)
{
    // Ten days plus the entry at index 0.
    ASSERT_EQ(gHistDates.Texts.size(), 11);
    EXPECT_EQ(gHistDates.Texts[1], QStringLiteral("01.03.2024"));
    EXPECT_EQ(gHistDates.Texts[10], QStringLiteral("10.03.2024"));
    EXPECT_EQ(gHistDates.Dates[10], kDay1 + 9);
    EXPECT_EQ(gHistDates.Statuses, QStringList(11));
}

TEST_F(DayList, TheRangeBetweenTheLabelsIsSelectedClippedToTheList)
{
    // The rows follow from the day numbers: 08.03 is row 7 and the list ends at row 9, so an end
    // of 20.03 is cut to 7, 8, 9. Limits in reverse order give the same range, and the current row
    // is the last one selected. A range wholly before or after the list selects nothing and leaves
    // no current row.
    const struct {
        const char* opening;
        const char* closing;
        QList<int> rows;
        int current;
    } cases[] = {
        {"25.02.2024", "03.03.2024", {0, 1, 2}, 2},
        {"03.03.2024", "25.02.2024", {0, 1, 2}, 2},
        {"08.03.2024", "20.03.2024", {7, 8, 9}, 9},
        {"04.03.2024", "04.03.2024", {3}, 3},
        {"11.03.2024", "20.03.2024", {}, -1},
        {"01.01.2024", "29.02.2024", {}, -1},
    };
    for (const auto& c : cases) {
        box.list.current = -1;
        // No range of the table contains row 5, so its selection shows that each call drops the
        // earlier one.
        box.setSelected(5, true);
        page.opening = QString::fromLatin1(c.opening);
        page.closing = QString::fromLatin1(c.closing);
        SelectDatesInRange(page);
        EXPECT_EQ(selected(), c.rows) << c.opening << " " << c.closing;
        EXPECT_EQ(box.currentIndex(), c.current) << c.opening << " " << c.closing;
    }
    // An empty label changes nothing.
    page.opening.clear();
    box.setSelected(5, true);
    // The closing label still holds the date of the last case; one empty label is enough to leave
    // the selection alone.
    SelectDatesInRange(page);
    EXPECT_EQ(selected(), QList<int> {5});
}

TEST_F(DayList, TheSelectedBlockBecomesTheRequestsRangeInTheReportAndTrendModes)
{
    page.opening = QStringLiteral("09.03.2024");
    page.closing = QStringLiteral("02.03.2024");
    // The two labels are exchanged in the page itself.
    OrderOpeningClosing(page);
    EXPECT_EQ(page.opening, QStringLiteral("02.03.2024"));
    EXPECT_EQ(page.closing, QStringLiteral("09.03.2024"));

    box.setSelected(3, true);
    box.setSelected(4, true);
    // Mode 1 takes no dates from the list: Since keeps the 0 of a fresh request although two rows
    // are selected.
    gHistRequest.Mode = 1;
    SetRequestDatesFromList(gHistRequest, page);
    EXPECT_EQ(gHistRequest.Since, 0);
    for (int mode : {2, 3}) {
        gHistRequest.Mode = mode;
        SetRequestDatesFromList(gHistRequest, page);
        EXPECT_EQ(gHistRequest.Since, kDay1 + 3);
        EXPECT_EQ(gHistRequest.Till, kDay1 + 4);
        // The labels follow the selection too: rows 3 and 4 replace the wider 02.03 to 09.03 set
        // above.
        EXPECT_EQ(page.opening, QStringLiteral("04.03.2024"));
        EXPECT_EQ(page.closing, QStringLiteral("05.03.2024"));
    }
    // Nothing selected: the whole list.
    box.setSelected(3, false);
    box.setSelected(4, false);
    // The mode is still 3 from the loop, so the missing selection alone widens the range to the
    // first and last day.
    SetRequestDatesFromList(gHistRequest, page);
    EXPECT_EQ(gHistRequest.Since, kDay1);
    EXPECT_EQ(gHistRequest.Till, kDay1 + 9);
}

// The choices of modes 2 and 3 are remembered apart, so a workbook request stored in between does
// not displace that of the trend mode.
TEST(HistSetupRequests, TheLastChoiceOfAModeComesBackWithTheCallersDates)
{
    gHistRequest = HistSetupRequest {};
    gHistRequest.Mode = 3;
    gHistRequest.QuantityKind = 4;
    gHistRequest.ItemIndex = 2;
    gHistRequest.ValueKind = 1;
    RememberHistRequest();
    // A workbook in between.
    gHistRequest = HistSetupRequest {2, 0, 5, 0, 0, 2, kDay1, kDay1 + 1, 0};
    RememberHistRequest();
    // The trend mode again, with new dates and filter from the caller.
    gHistRequest = HistSetupRequest {3, 0, 0, 0, 0, 0, kDay1 + 5, kDay1 + 6, 1.5};
    MergeRememberedHistRequest();
    // Kind 4, item 2 and value kind 1 come from the remembered request; the two dates and the 1.5
    // stay as the caller set them.
    EXPECT_EQ(gHistRequest, (HistSetupRequest {3, 4, 2, 0, 0, 1, kDay1 + 5, kDay1 + 6, 1.5}));
    // Modes 0 and 1 have no remembered choice.
    gHistRequest = HistSetupRequest {1, 0, 0, 0, 0, 0, kDay1, kDay1, 0};
    MergeRememberedHistRequest();
    EXPECT_EQ(gHistRequest, (HistSetupRequest {1, 0, 0, 0, 0, 0, kDay1, kDay1, 0}));
    ForgetRememberedHistRequests();
    EXPECT_EQ(gHistReportLast, HistSetupRequest {});
    EXPECT_EQ(gHistTrendLast, HistSetupRequest {});
    // There is no fixture here to reset the global request for the tests that follow.
    gHistRequest = HistSetupRequest {};
}

TEST(TaskHistoryDeletion, TheOwnFileGoesWithItsCompanionsAfterTheQuestion)
{
    const QString folder = test::StartWithNoHistory(QStringLiteral("history_deletion"), QStringLiteral("PLANT"));
    // The database stays open, so the deletion below meets a file in use.
    ASSERT_TRUE(CreateOrOpenHistoryDb());
    const QString file = HistoryDbFile(folder, QStringLiteral("PLANT"));
    // An open file in write-ahead mode has its log and index beside it.
    ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
    // Cancel has to come first, because the Ok pass removes the file that both questions name.
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
        test::recorder().clear();
        test::recorder().scriptAnswer(answer);
        EXPECT_EQ(DeleteTaskHistory(), answer == MsgAnswer::Ok);
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text,
                  GetText(1796) + QStringLiteral(": \r\n") + file + QStringLiteral("\r\n\r\n") + GetText(611));
    }
    // The empty suffix stands for the database file itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(file + QString::fromLatin1(suffix))) << suffix;
    EXPECT_FALSE(gHistoryDb.HistoryAvailable);
    test::EndWithNoHistory();
}

}  // namespace
}  // namespace voran

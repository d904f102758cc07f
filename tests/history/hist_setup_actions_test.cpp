// What the history set-up dialog does without its widgets: storing the
// solution under a period (asking first, replacing what was stored, keeping
// it when the store fails, refusing a text that is no period), the kinds it
// offers and the day range held to the stored days.

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/date_text.h"
#include "history/hist_date_lists.h"
#include "history/hist_setup_actions.h"
#include "history/history_db.h"
#include "history/history_period_writer.h"
#include "history/history_store.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "history/store_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::recorder;

// The messages shown, without the reports of the fixture's measurement types
// that its store leaves (they do not concern the period).
std::vector<MessageRequest> Said()
{
    // The order of the messages is kept, so in a test that reaches the store entry 0 is the
    // question and entry 1 the result.
    std::vector<MessageRequest> said;
    for (const MessageRequest& m : recorder().shown)
        if (!m.text.contains(QStringLiteral("GetMeasurementText")))
            said.push_back(m);
    return said;
}

// The fixture's period: 05.01.2024 05:00 to 06:00.
const QString kPeriodStart = QStringLiteral("05.01.2024 05:00");

// Each test starts with the fixture's solution already stored under its period. The rows read
// after that store are the baseline in stored_, against which the tests check what their own store
// left behind.
class HistSetupActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::StartWithNoHistory(QStringLiteral("hist_setup_actions"), QStringLiteral("PLANT"));
        gRunFiles = RunFileNames {};
        gRunFiles.RunLog = folder_ + QStringLiteral("RUN.LOG");
        // The hooks are global and can make a write fail, so they are cleared before the baseline
        // is stored.
        historyWriteHooks() = HistoryWriteHooks {};
        test::BuildStoreFixtureTask();
        ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
        ASSERT_TRUE(IsHistOpen());
        stored_ = test::StoredRows();
        CloseHistoryDb(false);
        // Messages of the baseline store must not count in the tests.
        recorder().clear();
    }
    void TearDown() override
    {
        // A test that ends early on a failed assertion would otherwise leave its hooks to the next
        // one.
        historyWriteHooks() = HistoryWriteHooks {};
        gRunFiles = RunFileNames {};
        CloseHistoryDb(false);
    }

    QStringList rowsNow()
    {
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure.
        EXPECT_TRUE(IsHistOpen());
        const QStringList rows = test::StoredRows();
        CloseHistoryDb(false);
        return rows;
    }

    QString folder_;
    QStringList stored_;
};

TEST_F(HistSetupActions, StoringOverAStoredPeriodAsksReplacesItAndSaysSo)
{
    // This differs from the period being stored, which makes it visible at the end that the task's
    // own period was put back.
    gTask.BalanceEnd = QStringLiteral("06.01.2024 00:00");
    recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_EQ(StoreSolutionForPeriod(kPeriodStart, nullptr), HistStoreOutcome::Stored);
    ASSERT_EQ(Said().size(), 2u);
    // The closing text tells the two questions apart: 608 for a period that already holds values,
    // 606 for a free one, as in the test of the answer No.
    EXPECT_TRUE(Said()[0].text.startsWith(GetText(482) + QStringLiteral(": ")));
    EXPECT_TRUE(Said()[0].text.endsWith(GetText(608)));
    EXPECT_EQ(Said()[0].icon, MsgIcon::Question);
    // The dialog closes after the store; the message names the period stored.
    EXPECT_EQ(Said()[1].text, GetText(482) + QStringLiteral(": [05.01.2024 05:00; 05.01.2024 06:00)\r\n") +
                                  GetText(9312));
    EXPECT_EQ(Said()[1].icon, MsgIcon::Information);
    // Equal rows mean the old values were replaced; values added beside them would make the list
    // longer.
    EXPECT_EQ(rowsNow(), stored_);
    // The task's own period is back.
    EXPECT_EQ(gTask.BalanceEnd, QStringLiteral("06.01.2024 00:00"));
}

TEST_F(HistSetupActions, AFailedStoreKeepsTheStoredValues)
{
    // With one row per statement, the calls with 0 and 1 written pass and the one with 2 stops the
    // store. The failure thus comes when part of the period is already written.
    historyWriteHooks().beforeValueStatement = [](int written) { return written < 2; };
    historyWriteHooks().rowsPerStatement = 1;
    recorder().scriptAnswer(MsgAnswer::Yes);
    const QString end = gTask.BalanceEnd;
    EXPECT_EQ(StoreSolutionForPeriod(kPeriodStart, nullptr), HistStoreOutcome::Failed);
    ASSERT_EQ(Said().size(), 2u);
    EXPECT_EQ(Said()[1].text, GetText(405));
    historyWriteHooks() = HistoryWriteHooks {};
    // Neither the statements that had run nor the replacement of the old values may leave a trace.
    EXPECT_EQ(rowsNow(), stored_);
    EXPECT_EQ(gTask.BalanceEnd, end);
}

TEST_F(HistSetupActions, AnswerNoOrATextThatIsNoPeriodStoresNothing)
{
    recorder().scriptAnswer(MsgAnswer::No);
    // Nothing is stored for 06.01.2024 05:00, yet the question is still asked.
    EXPECT_EQ(StoreSolutionForPeriod(QStringLiteral("06.01.2024 05:00"), nullptr), HistStoreOutcome::Declined);
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_TRUE(Said()[0].text.endsWith(GetText(606)));
    recorder().clear();
    // February has no 31st day. The refusal is the only message, so no question is asked and no
    // answer needs to be scripted.
    EXPECT_EQ(StoreSolutionForPeriod(QStringLiteral("31.02.2024 5"), nullptr), HistStoreOutcome::InvalidPeriod);
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said()[0].text, GetText(495) + QStringLiteral("\r\n") + GetText(494));
    // One comparison covers both attempts, the declined and the refused one.
    EXPECT_EQ(rowsNow(), stored_);
}

TEST_F(HistSetupActions, ATaskWithoutPeriodTakesTheStoredOne)
{
    gTask.BalanceEnd.clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_EQ(StoreSolutionForPeriod(QStringLiteral("05.01.2024 07:00"), nullptr), HistStoreOutcome::Stored);
    // The argument is the start of the period while BalanceEnd holds its end: 07:00 plus the
    // fixture's one hour gives 08:00. A task that has a period keeps its own instead.
    EXPECT_EQ(gTask.BalanceEnd, QStringLiteral("05.01.2024 08:00"));
}

TEST_F(HistSetupActions, KindsFollowTheItemsOfTheTask)
{
    // The result is a copy indexed by kind, so it has to be fetched again after the task changes.
    std::array<bool, kHistKindCount> enabled = EnabledHistKinds();
    EXPECT_TRUE(enabled[0]);
    EXPECT_TRUE(enabled[1]);  // two components
    gTask.Components.Count = 1;
    // The arrays of the model are brought in line with the new count before the kinds are worked
    // out from it.
    ResizeModelArrays();
    enabled = EnabledHistKinds();
    EXPECT_FALSE(enabled[1]);
    EXPECT_TRUE(enabled[3]);
    EXPECT_FALSE(enabled[11]);  // no groups
}

TEST_F(HistSetupActions, TheDayRangeIsHeldToTheStoredDays)
{
    BuildDayList(DateSerial(2024, 1, 3), DateSerial(2024, 1, 5));
    // A zero means no date was given: Since becomes the first stored day and Till the last one,
    // where plain clamping would pull Till to the first. Dates outside the list move to its nearer
    // end, and a range inside it stays as it is.
    const struct {
        double since, till, wantSince, wantTill;
    } cases[] = {
        {0, 0, DateSerial(2024, 1, 3), DateSerial(2024, 1, 5)},
        {DateSerial(2024, 1, 1), DateSerial(2024, 1, 9), DateSerial(2024, 1, 3), DateSerial(2024, 1, 5)},
        {DateSerial(2024, 1, 4), DateSerial(2024, 1, 4), DateSerial(2024, 1, 4), DateSerial(2024, 1, 4)},
    };
    for (const auto& c : cases) {
        HistSetupRequest r;
        r.Since = c.since;
        r.Till = c.till;
        ClampHistRequestDates(r);
        EXPECT_EQ(r.Since, c.wantSince);
        EXPECT_EQ(r.Till, c.wantTill);
    }
}

}  // namespace
}  // namespace voran

// The offers after a run: the questions they ask, what the answers do, and
// the status maximum, which each store or export may switch off for itself
// and which is back afterwards on every path.
#include "analysis/after_run_offers.h"
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "history/history_db.h"
#include "solver/equation_system.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <vector>

using namespace voran;

namespace {

using test::recorder;

// Swaps the operations behind the offers for lambdas that write down gSolver.STATUSMAX at the
// moment they are called, so a test sees under which status maximum a store or export ran and not
// just that it ran.
class AfterRunOffers : public ::testing::Test {
protected:
    // A solved task with a balancing period and an export target.
    static void solvedTask()
    {
        // The recorder is cleared after the start, so whatever starting the task recorded does not
        // count as a question of the offer under test.
        test::StartEmptyTask();
        recorder().clear();
        gTask.Solved = -1;
        gTask.BalancingPeriod = 1440;
        gTask.BalanceEnd = QStringLiteral("02.01.2024 06:00");
        gTask.Target = QStringLiteral("PLANTDB");
        gTask.Components.Count = 1;
        gGuiMode = 0;
        // The empty solver state has to go in before setQmin, because setQmin writes two fields of
        // gSolver that this assignment would wipe.
        gSolver = gSolverEmpty;
        setQmin(1);
        gHistoryDb.HistoryAvailable = true;
    }
    void SetUp() override
    {
        solvedTask();
        kept_ = afterRunOperations();
        AfterRunOperations& o = afterRunOperations();
        o.saveToHistory = [this](StatusPanels*) {
            stored.push_back(gSolver.STATUSMAX);
            // Read when the operation runs, so a test can still turn storeSucceeds to false after
            // SetUp.
            return storeSucceeds;
        };
        o.showHistoryDialog = [this](int mode) {
            dialogModes.push_back(mode);
            return true;
        };
        o.runExport = [this](StatusPanels*) {
            exported.push_back(gSolver.STATUSMAX);
            return true;
        };
        o.runExportPreview = [this](StatusPanels*) {
            previewed.push_back(gSolver.STATUSMAX);
            return true;
        };
        o.openWorkbook = [this](const QString& path) {
            opened.push_back(path);
            return true;
        };
    }
    void TearDown() override
    {
        // The lambdas hold the address of this fixture, which ends with the test; left installed,
        // they would let a later call write into a destroyed object.
        afterRunOperations() = kept_;
        gHistoryDb.HistoryAvailable = false;
    }
    // Sets Qmin as the quotient SumSquares / QminCritical: qmin 1.2 gives 4.8 / 4, above the limit
    // of 1, and 0.5 gives 2 / 4.
    static void setQmin(double qmin)
    {
        gSolver.QminCritical = 4;
        gSolver.SumSquares = 4 * qmin;
    }
    // Expects exactly one message since the last clear and hands out a reference into the
    // recorder's list, so the result must not be used once the recorder is cleared again.
    static const MessageRequest& onlyQuestion()
    {
        EXPECT_EQ(recorder().shown.size(), 1u);
        return recorder().shown.front();
    }

    bool storeSucceeds = true;
    // stored, exported and previewed get one entry per call, the status maximum in force during
    // that call.
    std::vector<double> stored;
    std::vector<int> dialogModes;
    std::vector<double> exported;
    std::vector<double> previewed;
    std::vector<QString> opened;
    AfterRunOperations kept_;
};

// Each row is one dialog: a status maximum of 0 gives Yes/No, while 3 and -1 add Cancel, and No
// then means an export without the maximum. Row {3, 1, No} exports once under 0 and finds 3 again
// afterwards.
TEST_F(AfterRunOffers, TheExportQuestionFollowsTheStatusMaximumAndQmin)
{
    struct Case {
        double statusMax;
        double qmin;
        MsgAnswer answer;
        MsgButtons buttons;
        // Counted from 0. With Qmin 2 the default moves to the last button, 1 for No or 2 for
        // Cancel, so that pressing Enter does not export.
        int defaultButton;
        bool exported;
        double statusMaxDuringExport;
    } cases[] = {
        {0, 1, MsgAnswer::Yes, MsgButtons::YesNo, 0, true, 0},
        {0, 2, MsgAnswer::No, MsgButtons::YesNo, 1, false, 0},
        {0, 2, MsgAnswer::Yes, MsgButtons::YesNo, 1, true, 0},
        {3, 1, MsgAnswer::Yes, MsgButtons::YesNoCancel, 0, true, 3},
        {3, 1, MsgAnswer::No, MsgButtons::YesNoCancel, 0, true, 0},
        {3, 2, MsgAnswer::Cancel, MsgButtons::YesNoCancel, 2, false, 0},
        {-1, 1, MsgAnswer::No, MsgButtons::YesNoCancel, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.statusMax << " " << c.qmin << " " << int(c.answer));
        // onlyQuestion and the size of exported count from here, so both lists start empty in each
        // round.
        recorder().clear();
        exported.clear();
        gSolver.STATUSMAX = c.statusMax;
        setQmin(c.qmin);
        recorder().scriptAnswer(c.answer);
        ConfirmExportAfterRun();
        const MessageRequest& q = onlyQuestion();
        EXPECT_EQ(q.buttons, c.buttons);
        EXPECT_EQ(q.defaultButton, c.defaultButton);
        EXPECT_EQ(q.icon, MsgIcon::Question);
        // A Qmin of exactly 1 still counts as within the limit and brings no such text.
        EXPECT_EQ(q.text.contains(GetText(543)), c.qmin > 1);
        EXPECT_TRUE(q.text.endsWith(GetText(587) + QStringLiteral(" PLANTDB ?")));
        EXPECT_EQ(q.text.contains(QStringLiteral("This task has maximum status defined")), c.statusMax != 0);
        ASSERT_EQ(exported.size(), c.exported ? 1u : 0u);
        if (c.exported) {
            EXPECT_EQ(exported[0], c.statusMaxDuringExport);
        }
        EXPECT_EQ(gSolver.STATUSMAX, c.statusMax);
    }
}

TEST_F(AfterRunOffers, TheExportQuestionStatesPeriodAndQmin)
{
    setQmin(0.5);
    recorder().scriptAnswer(MsgAnswer::No);
    ConfirmExportAfterRun();
    const QString text = onlyQuestion().text;
    EXPECT_TRUE(text.startsWith(GetText(482) + QStringLiteral(": "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n") + GetText(278) + QStringLiteral(": 0.5\r\n"))) << text.toStdString();
}

TEST_F(AfterRunOffers, NothingIsOfferedWithoutResultsTargetOrPeriod)
{
    for (int k = 0; k < 4; ++k) {
        // A fresh solved task per round, so that just the one condition broken below can be what
        // suppresses the offer.
        solvedTask();
        if (k == 0)
            gTask.Solved = 0;
        if (k == 1)
            gTask.Target.clear();
        if (k == 2)
            gTask.BalanceEnd.clear();
        if (k == 3)
            gGuiMode = GuiModeViewOnly;
        ConfirmExportAfterRun();
        EXPECT_TRUE(recorder().shown.empty()) << k;
        EXPECT_TRUE(exported.empty()) << k;
    }
    // Several components balanced without their balances: no offer either.
    solvedTask();
    gTask.Components.Count = 2;
    ConfirmSaveToHistory();
    ConfirmExportAfterRun();
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(AfterRunOffers, TheHistoryOfferStoresWithoutTheStatusMaximum)
{
    gSolver.STATUSMAX = 2.5;
    recorder().scriptAnswer(MsgAnswer::Ok);
    ConfirmSaveToHistory();
    const MessageRequest& q = onlyQuestion();
    EXPECT_EQ(q.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(q.defaultButton, 0);
    EXPECT_FALSE(q.text.contains(GetText(543)));
    EXPECT_TRUE(q.text.endsWith(GetText(592)));
    // It names the history file as it is on disk.
    EXPECT_TRUE(q.text.contains(GetText(1796) + ": " + gTaskFile.Name + ".DB\r\n")) << q.text.toStdString();
    ASSERT_EQ(stored.size(), 1u);
    // 2.5 is set aside for the store, which sees 0, and is back right after.
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(gSolver.STATUSMAX, 2.5);
}

// Qmin 1.2 moves the default from 0 to 1, and the false returned by saveToHistory brings a second
// message with text 405; the status maximum is restored on this path too.
TEST_F(AfterRunOffers, AGrossErrorMakesCancelTheDefaultAndAFailedStoreIsReported)
{
    gSolver.STATUSMAX = 2.5;
    setQmin(1.2);
    storeSucceeds = false;
    recorder().scriptAnswer(MsgAnswer::Ok);
    ConfirmSaveToHistory();
    ASSERT_EQ(recorder().shown.size(), 2u);
    EXPECT_EQ(recorder().shown[0].defaultButton, 1);
    EXPECT_TRUE(recorder().shown[0].text.contains(GetText(543) + QStringLiteral(" !")));
    EXPECT_EQ(recorder().shown[1].text, GetText(405));
    EXPECT_EQ(gSolver.STATUSMAX, 2.5);
}

// Without an end of the period saveToHistory is not called; OK opens the history dialog in mode 0
// instead, and the preview stops at a message.
TEST_F(AfterRunOffers, WithoutABalanceEndTheHistoryDialogOpensAndThePreviewRefuses)
{
    gTask.BalanceEnd.clear();
    recorder().scriptAnswer(MsgAnswer::Ok);
    ConfirmSaveToHistory();
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(dialogModes, std::vector<int>{0});

    recorder().clear();
    ShowExportPreview();
    EXPECT_EQ(onlyQuestion().text, GetText(2087) + QLatin1Char(' ') + GetText(1206));
    EXPECT_TRUE(previewed.empty());
}

// Unlike the export question, the preview runs without asking for -1. For 4, No runs it under 0,
// and Cancel leaves the count of previews at 2.
TEST_F(AfterRunOffers, ThePreviewAsksOnlyForAPositiveStatusMaximum)
{
    gFolders.UserPrint = test::freshFolder(QStringLiteral("print"));
    gSolver.STATUSMAX = -1;
    ShowExportPreview();
    EXPECT_TRUE(recorder().shown.empty());
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(opened, std::vector<QString>{gFolders.UserPrint + QStringLiteral("EXPORT.xlsx")});

    gSolver.STATUSMAX = 4;
    recorder().scriptAnswer(MsgAnswer::No);
    ShowExportPreview();
    EXPECT_EQ(onlyQuestion().title, QStringLiteral("Export-Preview"));
    EXPECT_EQ(onlyQuestion().buttons, MsgButtons::YesNoCancel);
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(previewed[1], 0);
    EXPECT_EQ(gSolver.STATUSMAX, 4);

    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Cancel);
    ShowExportPreview();
    EXPECT_EQ(previewed.size(), 2u);
    EXPECT_EQ(gSolver.STATUSMAX, 4);
}

}  // namespace

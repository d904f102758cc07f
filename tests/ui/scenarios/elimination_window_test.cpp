// The elimination window frmElim with scripted trial runs: the suspects in
// reverse table order, the choosing buttons that only beep, Start with the
// best line selected and the labels of the results panel, and the flags as at
// open after closing.

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "scenarios/ui/elimination_window.h"
#include "solver/tool_runs.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <deque>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Gives each test a solved-looking start without a solver: the mass-balance task written to a file
// of its own, three suspects in gGridData as the window expects them, and a cleared recorder.
// Trial runs are scripted by the tests through SetToolRunner.
class ElimWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        test::BuildMassBalanceExample();
        const QString folder = test::freshFolder(QStringLiteral("elim_window"));
        // Folder, name and extension together must give the path written below, so that the
        // current task and its file agree.
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("MASSBAL");
        gTaskFile.Extension = QStringLiteral(".BDT");
        ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("MASSBAL.BDT")));
        // Sorted by ascending |test value|: the last row is the most suspect.
        gGridData.Recreate(2, 9);
        // The leading blanks belong to the table's texts, and the window's list shows the names
        // without them. FEED has the largest absolute value, 4.87, and so stands last here and
        // first in the list.
        const char* rows[][3] = {{"  MF  TOA", "1.64", "FI102"}, {"  MF  PRODUCT", "2.31", "FI106"},
                                 {"  MF  FEED", "-4.87", "FI101"}};
        // The third text of a row goes to column 3, not 2: for c = 2 the index becomes 3, and
        // column 2 is left unfilled.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                gGridData(r, c == 2 ? 3 : c) = QLatin1String(rows[r][c]);
        gAppState = AppState {};
        test::recorder().clear();
    }
    // The runner may refer to locals of the finished test, and the grid and application state are
    // global, so all three are reset for the next test.
    void TearDown() override
    {
        SetToolRunner({});
        ResetGridData();
        gAppState = AppState {};
    }
    // A missing control is recorded with its name but still returned as null, and callers that use
    // the result directly would then crash.
    template <class T>
    T* child(QWidget& form, const char* name)
    {
        T* w = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// The beep counter is never reset within the test, so the expected values 1, 2 and 3 add up over
// the steps.
TEST_F(ElimWindow, ChoosingBeepsWhenThereIsNothingToDo)
{
    frmElim form;
    form.show();
    auto* suspects = child<QListWidget>(form, "lstSuspect");
    ASSERT_EQ(suspects->count(), 3);
    EXPECT_TRUE(suspects->item(0)->text().startsWith(QStringLiteral("MF  FEED")));
    EXPECT_TRUE(suspects->item(2)->text().startsWith(QStringLiteral("MF  TOA")));
    EXPECT_FALSE(child<QPushButton>(form, "cmdStart")->isEnabled());

    QTest::mouseClick(child<QPushButton>(form, "cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(test::recorder().beeps, 1) << "Add without a selection";
    suspects->setCurrentRow(0);
    // The first Add takes FEED silently; the second finds it already chosen and beeps. That is one
    // more beep for two clicks, and one line in the chosen list.
    QTest::mouseClick(child<QPushButton>(form, "cmdAdd"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(form, "cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(test::recorder().beeps, 2) << "Add twice";
    auto* chosen = child<QListWidget>(form, "lstSelec");
    ASSERT_EQ(chosen->count(), 1);
    EXPECT_EQ(chosen->item(0)->text(), QStringLiteral("MF  FEED "));
    EXPECT_TRUE(child<QPushButton>(form, "cmdStart")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "cmdCorrel")->isHidden()) << "correlations need two";
    // The handler is called directly and not through its button, so its own check for a missing
    // selection is what gets tested.
    form.cmdAccept_Click();
    EXPECT_EQ(test::recorder().beeps, 3) << "Accept without a selection";
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(ElimWindow, StartRanksTheTrialsAndSelectsTheBest)
{
    // One result for each of the three trials, handed out in the order of the runs. The number has
    // to match the trials, because the runner takes the front element without checking for an
    // empty queue.
    std::deque<ToolRunResult> runs {{0, true, 0.42, 0}, {0, true, 1.85, 2}, {0, true, 2.9, 2}};
    SetToolRunner([&runs](StatusPanels*) {
        const ToolRunResult r = runs.front();
        runs.pop_front();
        return r;
    });
    // Taken before the window is built, to be compared after it closes, since the trials run with
    // the same global flags.
    const ToolRunFlags before = CurrentToolRunFlags();
    frmElim form;
    form.show();
    // All three suspects are chosen, which also meets the need of the correlations for at least
    // two.
    QTest::mouseClick(child<QPushButton>(form, "cmdAddAll"), Qt::LeftButton);
    EXPECT_TRUE(child<QPushButton>(form, "cmdCorrel")->isVisible());
    QTest::mouseClick(child<QPushButton>(form, "cmdStart"), Qt::LeftButton);
    EXPECT_TRUE(form.resultsShown());
    auto* results = child<QListWidget>(form, "lstResults");
    ASSERT_EQ(results->count(), 3);
    // FEED, tried first, received 0.42, the smallest of the three values, and is selected as the
    // best. The label shows the same number as 4.200E-01.
    EXPECT_EQ(results->currentRow(), 0);
    EXPECT_TRUE(results->item(0)->text().startsWith(QStringLiteral("MF  FEED ")));
    EXPECT_EQ(child<QLabel>(form, "lblResults5")->text(), QStringLiteral("4.200E-01"));
    EXPECT_EQ(child<QLabel>(form, "sbrElim")->text(), GetText(722) + QStringLiteral(" !"));
    EXPECT_TRUE(child<QPushButton>(form, "cmdAccept")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "cmdExcel")->isVisible());
    EXPECT_TRUE(child<QPushButton>(form, "cmdStop")->isHidden());
    // The headings stand apart over their columns.
    const QString heading = child<QLabel>(form, "lblResults2")->text();
    EXPECT_TRUE(heading.contains(GetText(1133) + u' ')) << heading.toStdString();
    // The two headings must not run into each other without a gap.
    EXPECT_FALSE(heading.contains(GetText(1139) + GetText(1140))) << heading.toStdString();
    test::SaveScreenshot(form, QStringLiteral("frmElim_trials.png"));

    // The row is set from code and the click handler called explicitly, so that the labels are
    // filled for row 1.
    results->setCurrentRow(1);
    form.lstResults_Click();
    EXPECT_EQ(child<QLabel>(form, "lblResults9")->text(), QStringLiteral("\"?\" :  ") + GetText(543));
    QTest::mouseClick(child<QPushButton>(form, "cmdBack"), Qt::LeftButton);
    EXPECT_FALSE(form.resultsShown());
    // Closing has to undo two things: the flags changed for the trials and the suspects left in
    // gGridData.
    form.reject();
    EXPECT_EQ(CurrentToolRunFlags(), before);
    EXPECT_EQ(gGridData.Upper1(), 0) << "closing empties the suspects handed over";
}

}  // namespace
}  // namespace voran

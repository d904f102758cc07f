// The propagation of errors and the parametric sensitivity from the
// Calculation menu of a task calculated in the main window: the computed
// variable is chosen in the item picker, the report is shown and the
// workbook of all computed variables is offered.
#include "main_window_fixture.h"

#include "analysis/propagation/propagation.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "solver/equation_system.h"
#include "solver/results/solved_lookups.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/program_start.h"

#include <QFile>
#include <QFileInfo>

using namespace voran;

namespace {

using test::recorder;

// Stream numbers of the example, counted from 1, so TOB is stream 3 when it is passed to
// FindUnmeasuredIndex.
enum { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

// Split at CR LF, so that contains() on the result matches a whole line, leading blank included,
// and not a part of one.
QStringList reportLines(const QString& path) { return QString::fromUtf8(test::readFile(path)).split("\r\n"); }

// Each test starts from the example already solved, since the analyses read that solution. The
// picker's handler stores what it saw in the members, and the test checks them after the menu item
// returns.
class PropagationMenu : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        registerProgramForms();
        logIn("KELPO", "7");
        openExample();
        // Files left by an earlier run would otherwise pass for output of this one.
        for (const char* name : {"REPORT.PRP", "REPORT.SEN", "MASSBAL.RES", "MASSBAL.WRN", "VORAN.ERR"})
            QFile::remove(gFolders.Task + name);
        window->show();
        window->Activate();
        // The example measures neither line B's inlet nor its outlet.
        recorder().onModal("frmSolver", [] { gCancelled = false; });
        item("mnuSolver", menu::kCalculate)->trigger();
        EXPECT_EQ(gTask.Solved, -1);
        // Drops the boxes and forms of the calculation, so that the tests count only those of the
        // analysis.
        recorder().clear();
    }
    void TearDown() override
    {
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    // The picker chooses TOB (or cancels).
    void pickLineBInlet(bool cancel = false)
    {
        recorder().onModal("frmSelec", [this, cancel] {
            // Noted while the picker is open: by the end of the command gTask is the window's task
            // again, and the comparison would say nothing about what was listed.
            askedKind_ = PickCodeText(gSelection.Code);
            listed_ = gTask == gTaskSolvedInternal;
            // A cancelled choice leaves gCancelled and the selection untouched; only an accepted
            // one sets the flag to false.
            if (cancel)
                return;
            gSelection.Id = " MF  TOB ";
            // The index is looked up in the solved system at this moment, not written as a fixed
            // number, so it follows the order of the unmeasured variables.
            gSelection.ItemIndex = FindUnmeasuredIndex(Kind::S, TOB, 0, 0);
            gCancelled = false;
        });
    }
    void choose(int index)
    {
        QAction* a = item("mnuSolver", index);
        // Triggering a disabled action does nothing, so a disabled item must fail here. The
        // assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        a->trigger();
    }
    static QString report(const char* name) { return gFolders.Task + name; }

    QString askedKind_;
    bool listed_ = false;
};

TEST_F(PropagationMenu, PropagationOfErrorsShowsTheSharesOfTheChosenVariable)
{
    // Copies from before the command, compared at the end: the analysis must leave the open task
    // and its solution as they were.
    const TaskModel task = gTask, solved = gTaskSolved;
    pickLineBInlet();
    recorder().scriptAnswer(MsgAnswer::No);  // no workbook
    choose(menu::kCalcPropagation);
    EXPECT_EQ(askedKind_, "EP-");
    EXPECT_TRUE(listed_) << "the picker lists the solved copy";
    ASSERT_TRUE(recorder().modalsShown.contains("frmBrow"));
    EXPECT_EQ(gBrowsePath, report("REPORT.PRP"));
    const QStringList lines = reportLines(report("REPORT.PRP"));
    EXPECT_TRUE(lines.contains(" " + GetText(1043).toUpper()));
    EXPECT_TRUE(lines.contains(" " + GetText(1089))) << lines.join('\n').toStdString();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].title, GetText(1043).toUpper());
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gTaskSolved, solved);
}

TEST_F(PropagationMenu, ParametricSensitivityShowsItsReportAndACancelledChoiceWritesNone)
{
    pickLineBInlet();
    recorder().scriptAnswer(MsgAnswer::No);
    choose(menu::kCalcSensitivity);
    EXPECT_EQ(askedKind_, "PS-");
    EXPECT_EQ(gBrowsePath, report("REPORT.SEN"));
    const QStringList lines = reportLines(report("REPORT.SEN"));
    EXPECT_TRUE(lines.contains(" " + GetText(1064))) << lines.join('\n').toStdString();

    // The first half wrote this report, so it must go before its absence can prove that the
    // cancelled run wrote none.
    QFile::remove(report("REPORT.SEN"));
    recorder().clear();
    pickLineBInlet(true);
    recorder().scriptAnswer(MsgAnswer::No);
    choose(menu::kCalcSensitivity);
    EXPECT_FALSE(QFileInfo::exists(report("REPORT.SEN")));
    ASSERT_EQ(recorder().shown.size(), 1u) << "the workbook is still offered";
    EXPECT_EQ(recorder().shown[0].title, GetText(1064));
}

}  // namespace

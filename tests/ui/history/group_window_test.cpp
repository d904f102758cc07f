// The variable groups editor on the furnace example: members added through
// its buttons and grids, the IMB units, the close box asking before the edits
// are dropped, and a picture of a group of four members.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "history/group_lists.h"
#include "history/ui/group_window.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace voran;
using test::Control;

namespace {

// Drives the group editor through its own buttons, tabs and grids, then checks the result in the
// member list, in gTask.Groups and in the recorded messages. SetUp builds the example task, resets
// the application state and installs an answer for the name dialog, all of which must exist before
// a form is loaded. Each test calls Load and then show before it touches a control. TearDown puts
// an empty task back, so that the groups made here do not reach other tests.
class GroupWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        test::BuildReactionExample();
        gAppState = AppState {};
        // Answers the dialog that asks for a group's name; clearing gCancelled makes the name
        // count as confirmed.
        test::recorder().onModal(QStringLiteral("frmName"), [] {
            gNameDialog.Name = QStringLiteral("FURNACE");
            gCancelled = false;
        });
    }
    void TearDown() override
    {
        test::recorder().clear();
        test::StartEmptyTask();
    }

    // Makes the row of `name` current in a grid.
    static void Pick(QTableView* grid, const QString& name)
    {
        // A name that is not in the grid leaves the current row as it was, and with duplicates the
        // last one wins.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == name)
                grid->setCurrentIndex(grid->model()->index(r, 0));
    }
    // Compares the end of the text because tabs carry a numbered prefix, as in "&1: S".
    static void ShowTab(QTabWidget* tabs, const QString& kind)
    {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).endsWith(kind))
                tabs->setCurrentIndex(i);
    }
};

TEST_F(GroupWindow, AFourMemberGroupBuiltWithTheButtons)
{
    frmGrp form;
    form.Load();
    form.resize(1000, 560);
    form.show();
    // Lets pending show and layout events run before the controls are read.
    QTest::qWait(20);
    auto* tabs = Control<QTabWidget>(form, "tabImp");
    auto* grdImp = Control<QTableView>(form, "grdImp");
    auto* grdImpC = Control<QTableView>(form, "grdImpC");
    auto* lstGM = Control<QListWidget>(form, "lstGM");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("&1: S"));
    EXPECT_EQ(tabs->tabText(tabs->count() - 1), QStringLiteral("&%1: ").arg(tabs->count()) + GetText(1585));
    EXPECT_FALSE(Control<QPushButton>(form, "cmdSave")->isEnabled());

    Pick(grdImp, QStringLiteral("FUEL"));
    // The first member needs a group to go into, so this click leads to the name dialog, and the
    // scripted FURNACE appears in the combo box.
    Control<QPushButton>(form, "cmdAdd")->click();
    EXPECT_EQ(Control<QComboBox>(form, "cboGroup")->currentText(), QStringLiteral("FURNACE"));
    Pick(grdImp, QStringLiteral("FLUE"));
    // Stops the test here if the component grid is hidden, since the steps below depend on picking
    // from it.
    ASSERT_TRUE(grdImpC->isVisibleTo(&form));
    Pick(grdImpC, QStringLiteral("O2"));
    Control<QPushButton>(form, "cmdAddC")->click();
    // The exit takes the flue gas's composition: no button for its components.
    Pick(grdImp, QStringLiteral("EXIT"));
    EXPECT_FALSE(Control<QPushButton>(form, "cmdAddC")->isVisibleTo(&form));

    ShowTab(tabs, QStringLiteral("RE"));
    EXPECT_FALSE(Control<QPushButton>(form, "cmdAdd")->isVisibleTo(&form));
    Control<QPushButton>(form, "cmdAddC")->click();
    ShowTab(tabs, QStringLiteral("IMB"));
    Pick(grdImp, QStringLiteral("STACK"));
    Pick(grdImpC, QStringLiteral("2"));
    // The position is relative to the viewport, which is the widget that receives an item view's
    // mouse events.
    const QPoint cell = grdImpC->visualRect(grdImpC->currentIndex()).center();
    // A Qt item view accepts a double click only on the index that was pressed before it, so the
    // press has to come first.
    QTest::mousePress(grdImpC->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grdImpC->viewport(), Qt::LeftButton, {}, cell);
    // The four are FUEL, the O2 of FLUE, the RE entry and unit 2 of STACK, in the order they were
    // added.
    ASSERT_EQ(lstGM->count(), 4);
    EXPECT_EQ(lstGM->currentRow(), 3);
    EXPECT_EQ(lstGM->item(1)->text().left(5), QStringLiteral("C<S> "));
    EXPECT_TRUE(Control<QPushButton>(form, "cmdSave")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdTrends")->isEnabled());
    // Groups and members count from 1 in the model, so member 4 is the list's row 3.
    EXPECT_EQ(gTask.Groups.Members.At(1, 4, kGroupKind), QStringLiteral("IMB"));
    EXPECT_EQ(gTask.Groups.Members.At(1, 4, kGroupSubIndex), QStringLiteral("2"));
    lstGM->setCurrentRow(1);
    QTest::qWait(50);
    test::SaveScreenshot(form, QStringLiteral("groups-four-members.png"));

    // The close box asks; No keeps the editor and the group.
    test::recorder().scriptAnswer(MsgAnswer::No);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(gTask.Groups.Count, 1);
    // The group was already in gTask while the editor was open; OK keeps it and leaves the task
    // marked as modified.
    Control<QPushButton>(form, "cmdOK")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(gTask.Groups.Count, 1);
    EXPECT_TRUE(gAppState.TaskModified);
}

// No answer is scripted, and the empty message record proves that an unchanged editor closes
// without a question while still reporting a cancel.
TEST_F(GroupWindow, CancelWithoutChangesAsksNothing)
{
    frmGrp form;
    form.Load();
    form.show();
    Control<QPushButton>(form, "cmdCancel")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(gCancelled);
}

}  // namespace

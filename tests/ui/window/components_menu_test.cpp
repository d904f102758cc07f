// Accessories > Components, Reactions and Heat functions on the open example
// open the program's own editors: what OK takes reaches the task, and closing
// without OK puts the task back.
#include "program_forms_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "ui/editors/components/component_editor.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/heatfunctions/heat_function_editor.h"
#include "ui/editors/reactions/reaction_editor.h"
#include "ui/main/window/program_start.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <map>

using namespace voran;

namespace {

using test::recorder;

// Each test hands open() a callback that works on the live editor, then checks gTask and
// gCancelled once the menu command has returned. The editors write into gTask while they are still
// open, so closing without OK must undo changes already made, not merely drop pending ones. What a
// test compares afterwards is therefore copied before the edit.
class ComponentsMenuTest : public test::ProgramFormsWindowTest {
protected:
    // The menu entry opens the registered editor; `drive` acts on it once it shows.
    template <class Editor>
    void open(const char* form, int entry, std::function<void(Editor&)> drive)
    {
        // Registered before the trigger below, since the command looks for the form while it runs.
        OpenRegistered(form, [drive](QWidget& shown) {
            auto* editor = qobject_cast<Editor*>(&shown);
            // ASSERT leaves only this lambda: drive is skipped for a form of another type, but the
            // test itself goes on.
            ASSERT_NE(editor, nullptr);
            drive(*editor);
        });
        // QAction::trigger() does nothing on a disabled action, so the entry is enabled first.
        item("mnuAccessories", entry)->setEnabled(true);
        item("mnuAccessories", entry)->trigger();
    }
    void openComponents(std::function<void(frmComp&)> drive) { open<frmComp>("frmComp", 0, drive); }
};

}  // namespace

TEST_F(ComponentsMenuTest, TheMenuOpensTheComponentEditorAndOkTakesARename)
{
    // A task without components gets its first one when the editor opens.
    QString first;
    QString typed;
    openComponents([&first, &typed](frmComp& editor) {
        first = editor.componentTable().At(0, 0);
        // The editor's table counts from 0 and the task's arrays from 1: row 0 is component 1.
        EXPECT_EQ(first, gTask.Components.Name[1]);
        EXPECT_FALSE(first.isEmpty());
        editor.grdComp()->setCurrentCell(0, 0);
        test::TypeIntoGrid(editor.grdComp(), QStringLiteral("Z"));
        typed = editor.componentTable().At(0, 0);
        editor.okButton()->click();
    });
    EXPECT_NE(typed, first);
    // Holds whether the typed letter replaces the name or is appended to it.
    EXPECT_TRUE(typed.endsWith(QLatin1Char('Z')));
    EXPECT_EQ(gTask.Components.Name[1], typed);
    EXPECT_FALSE(gCancelled);
}

TEST_F(ComponentsMenuTest, ClosingWithoutOkPutsTheNameBack)
{
    QString first;
    openComponents([&first](frmComp& editor) {
        first = editor.componentTable().At(0, 0);
        editor.grdComp()->setCurrentCell(0, 0);
        test::TypeIntoGrid(editor.grdComp(), QStringLiteral("Z"));
        // Shows that the edit has already reached the task, without which the check after closing
        // would prove nothing.
        EXPECT_NE(gTask.Components.Name[1], first);
        // Queued ahead of reject(), because a question asked during closing needs its answer at
        // once.
        recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_EQ(gTask.Components.Name[1], first);
    EXPECT_TRUE(gCancelled);
}

TEST_F(ComponentsMenuTest, TheReactionEditorTakesABalancedReaction)
{
    TaskModel& t = gTask;
    const int components = AddTwoComponents();
    const int reactions = t.Reactions.Count;
    open<frmReac>("frmReac", 1, [&](frmReac& editor) {
        editor.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        ASSERT_EQ(gTask.Reactions.Count, reactions + 1);
        EditorGrid* grid = editor.grdReac2();
        // Rows count from 0 and Coef from 1. With components = 3, rows 3 and 4 are filled here and
        // read back below as Coef columns 4 and 5.
        grid->setCurrentCell(components, 1);
        test::TypeIntoGrid(grid, QStringLiteral("\b1"));
        grid->setCurrentCell(components + 1, 1);
        test::TypeIntoGrid(grid, QStringLiteral("\b-1"));
        editor.okButton()->click();
    });
    ASSERT_EQ(gTask.Reactions.Count, reactions + 1);
    EXPECT_EQ(gTask.Reactions.Coef(reactions + 1, components + 1), 1);
    EXPECT_EQ(gTask.Reactions.Coef(reactions + 1, components + 2), -1);
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(ComponentsMenuTest, TheHeatFunctionEditorClosedWithoutOkPutsTheTaskBack)
{
    // Copied as a number, because cmdAdd raises the count in gTask itself.
    const int functions = gTask.HeatFunctions.Count;
    open<frmFunc>("frmFunc", 2, [&](frmFunc& editor) {
        editor.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        EXPECT_EQ(gTask.HeatFunctions.Count, functions + 1);
        recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_EQ(gTask.HeatFunctions.Count, functions);
    EXPECT_TRUE(gCancelled);
}

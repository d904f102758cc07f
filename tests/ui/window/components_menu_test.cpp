// Accessories > Components on the open example opens the program's own
// component editor: a rename there reaches the task after OK, and closing
// without OK leaves the task as it was.
#include "main_window_fixture.h"

#include "core/messages/form_registry.h"
#include "core/task/task_model.h"
#include "taskfile/dialog_requests.h"
#include "ui/editors/components/frm_comp.h"
#include "ui/editors/editor_test_support.h"
#include "ui/main/window/program_start.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace voran;

namespace {

using test::recorder;

class ComponentsMenuTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        ASSERT_TRUE(window->isTaskShown());
        registerProgramForms();
        recorder().clear();
    }
    // The menu opens the registered editor; `drive` acts on it once it shows.
    void openComponents(std::function<void(frmComp&)> drive)
    {
        recorder().onModal("frmComp", [drive] {
            QTimer::singleShot(0, [drive] {
                auto* editor = qobject_cast<frmComp*>(QApplication::activeModalWidget());
                ASSERT_NE(editor, nullptr);
                drive(*editor);
            });
            const ModalFormOpener* opener = findModalForm("frmComp");
            ASSERT_NE(opener, nullptr);
            (*opener)();
        });
        item("mnuAccessories", 0)->trigger();
    }
};

}  // namespace

TEST_F(ComponentsMenuTest, TheMenuOpensTheComponentEditorAndOkTakesARename)
{
    ASSERT_GE(gTask.Components.Count, 1);
    const QString first = gTask.Components.Name[1];
    QString typed;
    openComponents([&typed](frmComp& editor) {
        EXPECT_EQ(editor.componentTable().At(0, 0), gTask.Components.Name[1]);
        editor.grdComp()->setCurrentCell(0, 0);
        test::TypeIntoGrid(editor.grdComp(), QStringLiteral("Z"));
        typed = editor.componentTable().At(0, 0);
        editor.okButton()->click();
    });
    EXPECT_NE(typed, first);
    EXPECT_TRUE(typed.endsWith(QLatin1Char('Z')));
    EXPECT_EQ(gTask.Components.Name[1], typed);
    EXPECT_FALSE(gCancelled);
}

TEST_F(ComponentsMenuTest, ClosingWithoutOkLeavesTheTaskAsItWas)
{
    const TaskModel before = gTask;
    openComponents([](frmComp& editor) {
        editor.grdComp()->setCurrentCell(0, 0);
        test::TypeIntoGrid(editor.grdComp(), QStringLiteral("Z"));
        recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_TRUE(gTask == before);
    EXPECT_TRUE(gCancelled);
}

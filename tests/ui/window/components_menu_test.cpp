// Accessories > Components on the open example opens the program's own
// component editor: a rename there reaches the task after OK, and closing
// without OK puts the name back.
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

#include <map>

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
        // The program's own forms for this test only: the others run with
        // the forms they registered themselves.
        for (const QString& name : registeredModalForms())
            if (const ModalFormOpener* opener = findModalForm(name))
                kept_[name] = *opener;
        registerProgramForms();
        recorder().clear();
    }
    void TearDown() override
    {
        for (const QString& name : registeredModalForms())
            registerModalForm(name, kept_.count(name) ? kept_[name] : ModalFormOpener {});
        test::MainWindowTest::TearDown();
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

private:
    std::map<QString, ModalFormOpener> kept_;
};

}  // namespace

TEST_F(ComponentsMenuTest, TheMenuOpensTheComponentEditorAndOkTakesARename)
{
    // A task without components gets its first one when the editor opens.
    QString first;
    QString typed;
    openComponents([&first, &typed](frmComp& editor) {
        first = editor.componentTable().At(0, 0);
        EXPECT_EQ(first, gTask.Components.Name[1]);
        EXPECT_FALSE(first.isEmpty());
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

TEST_F(ComponentsMenuTest, ClosingWithoutOkPutsTheNameBack)
{
    QString first;
    openComponents([&first](frmComp& editor) {
        first = editor.componentTable().At(0, 0);
        editor.grdComp()->setCurrentCell(0, 0);
        test::TypeIntoGrid(editor.grdComp(), QStringLiteral("Z"));
        EXPECT_NE(gTask.Components.Name[1], first);
        recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_EQ(gTask.Components.Name[1], first);
    EXPECT_TRUE(gCancelled);
}

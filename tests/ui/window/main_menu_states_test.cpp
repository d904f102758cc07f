// The states of the menus, recomputed from the task, the user and the view,
// and the rights checked where a command runs.
#include "main_window_fixture.h"

#include "core/task/task_sizing.h"
#include "solver/equation_system.h"
#include "ui/main/permissions.h"
#include "ui/main/window/main_menu_tree.h"

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

TEST_F(MainWindowTest, AViewOnlyUserSeesTaskFlowsheetAndCalculationAndOpensTasksOnly)
{
    logIn("VIEWER", "2");  // rank 2 counts as rank 1
    openExample();
    EXPECT_EQ(gGuiMode, GuiModeViewOnly);
    EXPECT_EQ(visibleItems("mnuGUI"), (QList<int> {0, 1, 8}));
    // The recent items without an entry are hidden, which disables them too.
    EXPECT_EQ(enabledItems("mnuTask"), (QList<int> {1, 18, 24}));
    EXPECT_FALSE(MayEditTask());
    // Their states still let the items that only look be reached.
    window->UpdateEditMenus();
    EXPECT_EQ(enabledItems("mnuNodes"), (QList<int> {4, 9, 12, 14, 15, 16}));
}

TEST_F(MainWindowTest, ItemLimitsComponentRuleAndTheStreamDrawingLock)
{
    logIn("KELPO", "7");
    openExample();
    EXPECT_EQ(gGuiMode, GuiModeFull);
    window->UpdateEditMenus();
    EXPECT_TRUE(item("mnuNodes", 0)->isEnabled());

    gTask.Nodes.Count = gLimits.MaxNodes;
    window->UpdateEditMenus();
    EXPECT_FALSE(item("mnuNodes", 0)->isEnabled());
    EXPECT_FALSE(item("mnuRM", 0)->isEnabled());
    EXPECT_TRUE(item("mnuRM", 1)->isEnabled());

    // A solved task of two components whose last run left out the component
    // balances may not be exported or stored.
    gTask.Solved = -1;
    gTask.Target = "PLANTDB";
    gTask.Components.Count = 2;
    for (int balance : {0, 1}) {
        gSolver.ComponentBalance = balance;
        window->UpdateCalculationMenu();
        EXPECT_EQ(item("mnuSolver", 5)->isEnabled(), balance == 1) << balance;
        EXPECT_TRUE(item("mnuSolver", 8)->isEnabled());
    }

    window->LockMenusForStreamDrawing(true);
    EXPECT_EQ(visibleItems("mnuGUI"), (QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    for (int i = 0; i <= 8; ++i)
        EXPECT_FALSE(item("mnuGUI", i)->isEnabled()) << i;
    window->mnuGUI_Click(1);
    EXPECT_EQ(enabledItems("mnuSystem"), QList<int> {});
    window->LockMenusForStreamDrawing(false);
    window->mnuGUI_Click(1);
    EXPECT_FALSE(item("mnuGUI", 10)->isVisible());
    EXPECT_TRUE(item("mnuSystem", 0)->isEnabled());
}

TEST_F(MainWindowTest, AdministrationFollowsTheUser)
{
    struct Case {
        const char* id;
        const char* rights;
        bool menu;
        bool users;
        bool limits;
    };
    for (const Case& c : {Case {"KELPO", "7", true, true, true}, Case {"CHIEF", "7", true, false, true},
                          Case {"KELPO", "5", true, true, false}, Case {"ENGINEER", "5", false, false, false},
                          Case {"", "", false, false, false}}) {
        logIn(c.id, c.rights);
        window->UpdateProgramMenu();
        SCOPED_TRACE(std::string(c.id) + " " + c.rights);
        EXPECT_EQ(item("mnuProgram", 3)->isEnabled(), c.menu);
        EXPECT_EQ(item("mnuProgramAdmin", 0)->isEnabled(), c.users);
        EXPECT_EQ(item("mnuProgramAdmin", 13)->isEnabled(), c.users);
        EXPECT_EQ(item("mnuProgramAdmin", 16)->isEnabled(), c.limits);
        EXPECT_EQ(item("mnuProgram", 2)->isEnabled(), c.id[0] != 0);
    }
}

TEST_F(MainWindowTest, ARightsFiveUserCallingAnAdministrationCommandIsRefused)
{
    logIn("ENGINEER", "5");
    for (int i : {0, 5, 13, 16}) {
        recorder().clear();
        window->mnuProgramAdmin_Click(i);
        EXPECT_EQ(recorder().beeps, 1) << i;
        EXPECT_TRUE(recorder().shown.empty()) << i;
    }
    // The same command runs for the administrator.
    logIn("KELPO", "7");
    recorder().clear();
    window->mnuProgramAdmin_Click(0);
    EXPECT_EQ(recorder().beeps, 0);
    EXPECT_TRUE(recorder().modalsShown.contains("frmUsers"));
}

// Task > Exit, hidden on the opening screen, is offered once a task is open,
// also to a user who may only look.
TEST_F(MainWindowTest, TaskExitIsShownOnceATaskIsOpen)
{
    for (const char* rights : {"7", "2"}) {
        SCOPED_TRACE(rights);
        TearDown();
        SetUp();
        window->show();
        window->Activate();
        ASSERT_FALSE(item("mnuTask", menu::kTaskExit)->isVisible());
        logIn("KELPO", rights);
        openExample();
        EXPECT_TRUE(item("mnuTask", menu::kTaskExit)->isVisible());
        EXPECT_TRUE(item("mnuTask", menu::kTaskExit)->isEnabled());
    }
}

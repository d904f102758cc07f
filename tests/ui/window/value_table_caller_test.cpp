// Update guesses on the solved example hands the values it could not take
// over to the value tables editor, whose OK writes the typed value.
#include "main_window_fixture.h"

#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "taskfile/dialog_requests.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/tables/frm_edit.h"
#include "ui/main/window/main_menu_tree.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace voran;
using test::recorder;

namespace {

enum { TOB = 3 };

class ValueTableCallerTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        for (const char* ext : {".RES", ".WRN", ".BAK"})
            QFile::remove(gFolders.Task + "MASSBAL" + ext);
        openExample();
        registerModalForm("frmSolver", [] {});
    }
    void TearDown() override
    {
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
};

}  // namespace

TEST_F(ValueTableCallerTest, AFlowNotTakenOverIsTypedInTheValueTable)
{
    recorder().onModal("frmSolver", [] { gCancelled = false; });
    item("mnuSolver", menu::kCalculate)->trigger();
    ASSERT_EQ(gTask.Solved, -1);
    ASSERT_EQ(gTask.Streams.Type[TOB], "N");
    // A zero flow is no start value: it is left to the user.
    gTask.Streams.CalculatedValue[TOB] = 0;
    recorder().clear();
    QString kindWhileOpen;
    recorder().onModal("frmEdit", [&] {
        test::RunOpener<frmEdit>(ShowValueTableEditor, [&](frmEdit& form) {
            kindWhileOpen = gEdit.GridKind;
            ASSERT_EQ(gGridData(0, 0), gTask.Streams.Name[TOB]);
            form.grid()->setFocus();
            form.grid()->setCurrentCell(0, 4);
            test::TypeIntoGrid(form.grid(), QStringLiteral("3.5"));
            // Yes to keeping the change, then No to taking reconciled values
            // as measured values.
            recorder().scriptAnswer(MsgAnswer::Yes);
            recorder().scriptAnswer(MsgAnswer::No);
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
        });
    });
    // Ok to the start values, Yes to completing the values not taken.
    recorder().scriptAnswer(MsgAnswer::Ok);
    recorder().scriptAnswer(MsgAnswer::Yes);
    window->mnuSolver_Click(menu::kCalcUpdateGuesses);
    EXPECT_EQ(recorder().modalsShown, QStringList({"frmEdit"}));
    EXPECT_EQ(recorder().shown.size(), 4u);
    EXPECT_EQ(kindWhileOpen, "MISS");
    EXPECT_EQ(gEdit.GridKind, "IMPROP");
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[TOB], 3.5);
    EXPECT_TRUE(gAppState.TaskModified);
}

// Calculation > Calculate through the solver settings dialog, and Update
// guesses on the solved example, with the value table of what it could not
// take over.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/tables/value_table_editor.h"
#include "ui/main/window/main_menu_tree.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace voran;

namespace {

using test::recorder;

enum { TOB = 3, FROMB = 5 };

class CalculationSettingsTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        for (const char* ext : {".RES", ".WRN", ".BAK"})
            QFile::remove(gFolders.Task + "MASSBAL" + ext);
        openExample();
        // The dialog is part of the program; the test answers for the user.
        registerModalForm("frmSolver", [] {});
    }
    void TearDown() override
    {
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    void calculate(bool cancel)
    {
        recorder().onModal("frmSolver", [cancel] { gCancelled = cancel; });
        item("mnuSolver", menu::kCalculate)->trigger();
    }
};

TEST_F(CalculationSettingsTest, CancellingTheSettingsRunsNothing)
{
    calculate(true);
    EXPECT_TRUE(recorder().modalsShown.contains("frmSolver"));
    EXPECT_NE(gTask.Solved, -1);
    EXPECT_FALSE(QFileInfo::exists(gFolders.Task + "MASSBAL.RES"));

    calculate(false);
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_TRUE(QFileInfo::exists(gFolders.Task + "MASSBAL.RES"));
}

TEST_F(CalculationSettingsTest, UpdateGuessesTakesTheUnmeasuredFlowsAndClearsTheSolution)
{
    calculate(false);
    ASSERT_EQ(gTask.Solved, -1);
    const double reconciled = gTask.Streams.CalculatedValue[TOB];
    ASSERT_NE(reconciled, gTask.Streams.MeasuredValue[TOB]);
    const double measured = gTask.Streams.MeasuredValue[1];
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Ok);
    // No to taking reconciled values as measured values.
    recorder().scriptAnswer(MsgAnswer::No);
    window->mnuSolver_Click(menu::kCalcUpdateGuesses);
    ASSERT_EQ(recorder().shown.size(), 2u);
    EXPECT_EQ(recorder().shown[0].text, GetText(2025) + " (N):\r\n" + GetText(2012));
    EXPECT_EQ(recorder().shown[1].text, GetText(2024) + " (M):\r\n" + GetText(2026));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[TOB], reconciled);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], measured);
    EXPECT_EQ(gTask.Solved, 0);
    EXPECT_TRUE(gAppState.TaskModified);
}

TEST_F(CalculationSettingsTest, AFlowNotTakenOverIsTypedInTheValueTable)
{
    calculate(false);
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

}  // namespace

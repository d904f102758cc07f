// The variant view: entering it from the Calculation menu, the Variants menu
// and its two run submenus, and leaving it, with the variant calculation and
// the import faked.
#include "main_window_fixture.h"

#include "core/config/run_flags.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "exchange/measured_import.h"
#include "exchange/variant_calculation.h"
#include "scenarios/variants/variant_check.h"
#include "scenarios/variants/variant_mode.h"
#include "scenarios/variants/variant_rows.h"
#include "solver/equation_system.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/window/main_menu_tree.h"

#include <QFile>
#include <QMenu>

using namespace voran;

namespace {

using test::recorder;

// The fixture stores variants 1 and 2, solves the base task and gives variant 2 a measured value
// for stream 1 that is 1.5 times the base value. The faked dialog lays variant 2 over gSnapTask,
// the base task of the view. The faked calculation notes the variant's number and hands gTask back
// as solved, so the tests follow the globals and menu states around a run without solving a
// variant.
class VariantViewTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        // Files left by an earlier run would bring in other variants, while the tests count on 1
        // and 2 being stored and 3 being the next number.
        for (const char* f : {"VORAN.ERR", "MASSBAL.WRN", "MASSBAL@V.DB", "MASSBAL.RES"})
            QFile::remove(gFolders.Task + f);
        openExample();
        // Two stored variants.
        Db db;
        ASSERT_TRUE(OpenVariantsDatabase(db, true));
        ASSERT_TRUE(ExecuteDML(db, SqlInsertVariant(1, "Summer", 0), false));
        ASSERT_TRUE(ExecuteDML(db, SqlInsertVariant(2, "Winter", 5), false));
        db.close();
        // The base task solved.
        window->MenuItemClicked("mnuSolver", menu::kCalculate);
        // Solved is -1 for a solved task. The leave test compares with this solution later, so a
        // failed solve has to stop here.
        ASSERT_EQ(gTask.Solved, -1);
        recorder().clear();
        // Variant 2 measures stream 1 higher; the variants dialog opens it
        // as its Open does.
        ASSERT_TRUE(SaveVari2Row(VariantValue {2, "MF", 1, gTask.Streams.Name[1], 0, QString(), "T/H", "M", QString(),
                                               "2", QString::number(gTask.Streams.MeasuredValue[1] * 1.5)}));
        CloseVariantsDb();
        recorder().onModal("frmVari", [] {
            // Starting from the base task keeps values of a variant shown before out of the one
            // being opened.
            gTask = gSnapTask;
            variants::OpenVariantIntoTask(ProgramTaskRecords(), 2, QStringLiteral("Winter"), 5);
            gCancelled = false;
        });
        // Taken before the two assignments below, because variantCalculation() hands out one
        // shared object and TearDown has to put the original back.
        installed = variantCalculation();
        variantCalculation().calculate = [this](int id, StatusPanels*) {
            calculated << id;
            // The fake leaves its result in gVariantResult and gTaskSolved, so a run overwrites
            // the solution of the base task too.
            gVariantResult = gTask;
            gVariantResult.Solved = -1;
            gTaskSolved = gVariantResult;
            return true;
        };
        variantCalculation().offerExport = [this](StatusPanels*) { ++exportOffers; };
    }
    void TearDown() override
    {
        // The faked functions hold this fixture's address, so they have to go before the fixture
        // is destroyed.
        variantCalculation() = installed;
        // The tests' readers capture local variables by reference and must not outlive the test
        // body.
        setMeasuredValuesReader({});
        CloseVariantsDb();
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    void enter() { window->MenuItemClicked("mnuSolver", menu::kCalcVariants); }
    // Opens a run submenu (3 Calculate, 4 Calculate with import) and runs it.
    void run(int which)
    {
        // Qt emits aboutToShow when a user opens the menu. Here it is emitted by hand, because the
        // handler behind it sets the tag of the Variants item, and clicking the entry directly
        // would skip that.
        emit window->menuArray(which == 3 ? "mnuVariSolver" : "mnuVariSolver2").menu->aboutToShow();
        window->MenuItemClicked(which == 3 ? "mnuVariSolver" : "mnuVariSolver2", 0);
    }
    // Returns the menu indexes of the enabled analyses in ascending order; an empty list means
    // that none is offered.
    QList<int> enabledAnalyses(const char* array)
    {
        QList<int> found;
        for (int i = menu::kCalcClassification; i <= 13; ++i)
            if (item(array, i)->isEnabled())
                found << i;
        return found;
    }
    // The numbers of the calculated variants in order of the calls; it stays empty when the
    // calculation is not reached.
    QList<int> calculated;
    int exportOffers = 0;
    VariantCalculation installed;
};

TEST_F(VariantViewTest, AnInconsistentTaskCannotEnterTheView)
{
    addUnparsableEquation();
    // With both copies equal, the added equation does not count as an unsaved change, which could
    // bring a question of its own beside the one message expected.
    gTaskSaved = gTask;
    enter();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(775) + "\r\n" + GetText(422));
    // The task is checked before the dialog opens, not after a variant has been chosen.
    EXPECT_FALSE(recorder().modalsShown.contains("frmVari"));
    EXPECT_FALSE(gVariantMode);
    EXPECT_NE(gGuiMode, GuiModeVariant);
}

TEST_F(VariantViewTest, EnteringShowsTheVariantsMenuInsteadOfProgramTaskAndCalculation)
{
    enter();
    ASSERT_TRUE(gVariantMode);
    EXPECT_EQ(gGuiMode, GuiModeVariant);
    EXPECT_EQ(gGuiAction, ActVariantParameters);
    EXPECT_EQ(gTask.Variant.Id, 2);
    // The result already carries the variant's number and description on entry, before anything
    // has been calculated.
    EXPECT_EQ(gVariantResult.Variant.Id, 2);
    EXPECT_EQ(gVariantResult.Variant.Description, QStringLiteral("Winter"));
    EXPECT_FALSE(item("mnuGUI", menu::kTask)->isVisible());
    EXPECT_FALSE(item("mnuGUI", menu::kCalculation)->isVisible());
    EXPECT_TRUE(item("mnuGUI", menu::kVariants)->isVisible());
    EXPECT_FALSE(window->menuArray("mnuProgram").menu->menuAction()->isVisible());
    EXPECT_TRUE(window->windowTitle().contains("/#"));
    // Save, Save As and both run submenus are offered with variants stored.
    for (int i : {1, 2, 3, 4})
        EXPECT_TRUE(item("mnuVariants", i)->isEnabled()) << i;
}

TEST_F(VariantViewTest, AVariantsDialogCancelledOrMissingLeavesTheBaseViewAsItWas)
{
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    // A QImage copy keeps its pixels when the widget draws again, so it can be compared after the
    // view was tried.
    const QImage drawn = flowsheet->image();
    ASSERT_FALSE(drawn.isNull());
    const TaskModel before = gTask;
    const auto cancelled = [] {
        // The handler changes the task before it cancels, so the comparison below shows that the
        // command itself puts the task back.
        gTask.Streams.MeasuredValue[1] = 1;
        gCancelled = true;
    };
    // The dialog cancelled, and a program without the dialog.
    for (const bool missing : {false, true}) {
        // Without this the second round would still find the handler of the first and cancel,
        // instead of meeting a program without the dialog.
        recorder().modalHandlers.clear();
        if (!missing)
            recorder().onModal("frmVari", cancelled);
        enter();
        EXPECT_TRUE(gTask == before) << missing;
        EXPECT_FALSE(gVariantMode) << missing;
        EXPECT_EQ(gGuiMode, GuiModeNone) << missing;
        EXPECT_TRUE(item("mnuGUI", menu::kCalculation)->isVisible()) << missing;
        // The flowsheet is drawn as in the base view, not on the view's
        // background.
        EXPECT_TRUE(flowsheet->image() == drawn) << missing;
    }
}

TEST_F(VariantViewTest, EachRunSubmenuSetsItsTagAndEnablesOnlyItsOwnAnalyses)
{
    enter();
    QAction* top = item("mnuGUI", menu::kVariants);
    emit window->menuArray("mnuVariSolver").menu->aboutToShow();
    EXPECT_EQ(top->property("tag").toString(), QStringLiteral("3"));
    emit window->menuArray("mnuVariSolver2").menu->aboutToShow();
    EXPECT_EQ(top->property("tag").toString(), QStringLiteral("4"));

    run(3);
    EXPECT_EQ(calculated, QList<int> {2});
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_EQ(gTask.Variant.Id, 2);
    // The tag of a submenu's first entry tells whether the last result came from that submenu.
    // After run(3) it is "3" here and "0" in the other one, so opening the other finds no result
    // of its own and enables no analysis.
    EXPECT_EQ(item("mnuVariSolver", 0)->property("tag").toString(), QStringLiteral("3"));
    EXPECT_EQ(item("mnuVariSolver2", 0)->property("tag").toString(), QStringLiteral("0"));
    emit window->menuArray("mnuVariSolver").menu->aboutToShow();
    EXPECT_EQ(enabledAnalyses("mnuVariSolver"), (QList<int> {8, 9, 10, 11, 12, 13}));
    emit window->menuArray("mnuVariSolver2").menu->aboutToShow();
    EXPECT_EQ(enabledAnalyses("mnuVariSolver2"), QList<int> {});
    // After the run the file names are the task's own again.
    EXPECT_EQ(gRunFiles.ResultListing, gFolders.Task + "MASSBAL.RES");
}

TEST_F(VariantViewTest, ARunSubmenuWithoutStoredVariantsBeepsAndKeepsTheTags)
{
    enter();
    // Sets the tag to "3" first, so that the failed opening of the other submenu has a value it
    // could wrongly replace with "4".
    emit window->menuArray("mnuVariSolver").menu->aboutToShow();
    // Closed first, because some platforms refuse to remove a file that is still open.
    CloseVariantsDb();
    ASSERT_TRUE(QFile::remove(gFolders.Task + "MASSBAL@V.DB"));
    recorder().clear();
    emit window->menuArray("mnuVariSolver2").menu->aboutToShow();
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_EQ(item("mnuGUI", menu::kVariants)->property("tag").toString(), QStringLiteral("3"));
    EXPECT_FALSE(item("mnuVariSolver2", 0)->isEnabled());
}

TEST_F(VariantViewTest, ARunThatCalculatesNothingKeepsTheHeldVariantAndOffersNoAnalyses)
{
    enter();
    // Replaced after entering, so the view is up and holds variant 2 when the run finds no
    // calculation to call.
    variantCalculation().calculate = {};
    const TaskModel held = gTask;
    run(3);
    EXPECT_TRUE(gTask == held);
    // A run without a result leaves "0", not the submenu's "3", and so its analyses stay disabled.
    EXPECT_EQ(item("mnuVariSolver", 0)->property("tag").toString(), QStringLiteral("0"));
    emit window->menuArray("mnuVariSolver").menu->aboutToShow();
    EXPECT_EQ(enabledAnalyses("mnuVariSolver"), QList<int> {});
    EXPECT_EQ(exportOffers, 0);
}

TEST_F(VariantViewTest, CalculateWithImportImportsIntoTheBaseTaskFirst)
{
    enter();
    recorder().onModal("frmSelec", [] {
        gSelection.Id = "1";
        gCancelled = false;
    });
    double baseValue = 0;
    setMeasuredValuesReader([&](StatusPanels*, int, int, const bool&, QString&) {
        // Read inside the import, because gTask holds the variant again afterwards. The variant
        // has 1.5 times the base value, so if the base is 100, reading 150 here would show that
        // the import ran on the variant.
        baseValue = gTask.Streams.MeasuredValue[1];
        EXPECT_EQ(gTask.Variant.Id, 0) << "the import reads into the base task";
        gTask.Streams.MeasuredValue[2] = 77;
        // -1 reports a finished import; the stopped one in the next test returns 0.
        return -1;
    });
    const TaskModel snapshot = gSnapTask;
    run(4);
    EXPECT_EQ(baseValue, snapshot.Streams.MeasuredValue[1]);
    EXPECT_EQ(calculated, QList<int> {2});
    EXPECT_EQ(item("mnuVariSolver2", 0)->property("tag").toString(), QStringLiteral("4"));
    // The reader wrote 77 into gTask for stream 2; that value must not reach gSnapTask, to which
    // leaving the view goes back.
    EXPECT_TRUE(gSnapTask == snapshot) << "the base of the view stays as it was";
}

TEST_F(VariantViewTest, AStoppedImportNeverCalculates)
{
    enter();
    recorder().onModal("frmSelec", [] {
        gSelection.Id = "1";
        gCancelled = false;
    });
    // stop comes by reference, so the reader sees it change when the menu command is triggered in
    // the middle of the import.
    setMeasuredValuesReader([&](StatusPanels*, int, int, const bool& stop, QString& message) {
        gTask.Streams.MeasuredValue[2] = 77;
        item("mnuGUI", menu::kStopImporting)->trigger();
        if (stop)
            message = GetText(573);
        return stop ? 0 : -1;
    });
    const TaskModel held = gTask;
    const TaskModel snapshot = gSnapTask;
    run(4);
    EXPECT_TRUE(calculated.isEmpty());
    // The 77 written before the stop has to be gone again, from the held variant as well as from
    // the base.
    EXPECT_TRUE(gTask == held);
    EXPECT_TRUE(gSnapTask == snapshot);
    EXPECT_EQ(gGuiMode, GuiModeVariant);
    // The tag was never set, since the run ended before the calculation. A run that gets that far
    // without a result leaves "0" instead.
    EXPECT_EQ(item("mnuVariSolver2", 0)->property("tag").toString(), QString());
}

TEST_F(VariantViewTest, SaveStoresTheHeldVariantAndSaveAsHoldsTheNewOne)
{
    enter();
    // Save asks about the held variant's edit and writes it.
    gTask.Streams.MeasuredValue[1] += 1;
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    window->MenuItemClicked("mnuVariants", 1);
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_TRUE(recorder().shown[0].text.contains(" #2:")) << recorder().shown[0].text.toStdString();
    // Once saved, the loaded copy equals the task, so the variant no longer counts as changed.
    EXPECT_TRUE(gVariantLoaded == gTask);
    // Save As stores it under the next number and the header typed.
    recorder().onModal("frmRenam", [] {
        gNameDialog.Name = QStringLiteral("Spring");
        gCancelled = false;
    });
    window->MenuItemClicked("mnuVariants", 2);
    // Variants 1 and 2 are stored, so the new one gets 3, and the view goes on with it instead of
    // 2.
    EXPECT_EQ(gVariantResult.Variant.Id, 3);
    EXPECT_EQ(gVariantResult.Variant.Description, QStringLiteral("Spring"));
    EXPECT_TRUE(window->windowTitle().contains("/#")) << window->windowTitle().toStdString();
    // Leave stores the held variant before the base task comes back.
    gTask.Streams.MeasuredValue[1] += 1;
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    // Entry 8 leaves the view. The question now names #3, which shows that the edit goes to the
    // new variant.
    window->MenuItemClicked("mnuVariants", 8);
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_TRUE(recorder().shown[0].text.contains(" #3:")) << recorder().shown[0].text.toStdString();
    // Number 0 stands for the base task.
    EXPECT_EQ(gTask.Variant.Id, 0);
}

TEST_F(VariantViewTest, SavingAnUnchangedVariantAsksNothing)
{
    enter();
    ASSERT_TRUE(gVariantMode);
    recorder().clear();
    window->MenuItemClicked("mnuVariants", 1);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(recorder().beeps, 0);
    EXPECT_TRUE(CheckVariantVariables(gTask));
    // The base task has nothing of a variant to store.
    EXPECT_TRUE(variants::SwitchVariantData(ProgramTaskRecords(), nullptr, 0));
}

TEST_F(VariantViewTest, ErrorsWarningsShowsTheTasksFileAndResultsTheVariants)
{
    enter();
    window->MenuItemClicked("mnuVariSolver", menu::kCalcWarnings);
    EXPECT_EQ(gBrowsePath, gFolders.Task + "MASSBAL.WRN");
    window->MenuItemClicked("mnuVariSolver2", menu::kCalcResults);
    EXPECT_EQ(gBrowsePath, gFolders.Task + "MASSBAL@V.RES");
}

TEST_F(VariantViewTest, LeaveRestoresTheBaseTaskAndItsSolutionExactly)
{
    const TaskModel base = gTask;
    // Kept apart from the task because the run below overwrites gTaskSolved with the variant's
    // result.
    const TaskModel solved = gTaskSolved;
    enter();
    run(3);
    // If the variant did not differ from the base here, the equality after leaving would prove
    // nothing.
    ASSERT_NE(gTask.Streams.MeasuredValue[1], base.Streams.MeasuredValue[1]);
    window->MenuItemClicked("mnuVariants", 8);
    EXPECT_FALSE(gVariantMode);
    EXPECT_EQ(gGuiMode, GuiModeNone);
    EXPECT_TRUE(gTask == base);
    EXPECT_TRUE(gTaskSolved == solved);
    EXPECT_EQ(gTask.Variant.Id, 0);
    EXPECT_EQ(gVariantResult.Variant.Id, 0);
    // The run had set this tag to "3"; leaving clears it, so the next visit does not start with an
    // old choice.
    EXPECT_EQ(item("mnuGUI", menu::kVariants)->property("tag").toString(), QString());
    EXPECT_TRUE(item("mnuGUI", menu::kCalculation)->isVisible());
    EXPECT_FALSE(item("mnuGUI", menu::kVariants)->isVisible());
}

}  // namespace

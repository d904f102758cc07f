// The export configuration dialog through its window, over the solved task
// of the export lists (streams S1 measured with its own composition, S2 an
// energy stream, S3 a stock stream with the composition of S1; temperatures
// T1 and T2, exchanger E1, reaction node N1) and the register of a fresh
// configuration folder: its tabs, the edits of the grids and what they
// store, the boxes of a target without some codes, the checks of OK, the
// closing question and the export basis of concentrations.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/excel_sheets.h"
#include "exchange/export_tags.h"
#include "exchange/ui/export_configuration_dialog.h"
#include "solver/export_target_fixture.h"
#include "sources/source_register.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_test_support.h"
#include "ui/equations/selection/selection_request.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/form_controls.h"

#include <functional>

using namespace voran;

namespace {

using ::voran::test::Control;

// Each test starts from the same solved task, register folder, edit context and message recorder,
// all of them process-wide globals. SetUp rebuilds them and TearDown empties the ones that could
// leak into the next test, so a test may change gTask or gEdit freely as long as it does so before
// it builds its frmExp.
class FrmExpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLanguageTexts();
        GetText(1);
        // These message texts become markers such as «893», so a test can tell which message was
        // shown without depending on its wording or language. Texts outside the list, such as 132,
        // 134 and 1635, keep their wording, and the tests compare them through GetText. A test
        // that looks for another marker has to add its number here.
        for (int n : {3, 5, 6, 7, 8, 893, 894, 938, 1637, 1638}) {
            gTexts.grow(n);
            gTexts.set(0, n, QStringLiteral("«%1»").arg(n));
        }
        test::recorder().clear();
        gFolders.Conf = test::freshFolder(QStringLiteral("frm_exp_conf"));
        ResetSourceTables();
        // The task has to exist before GridKind is set below, because GetFirstVariableKind takes
        // no argument and reads the kinds from the current task. Tests that replace the task
        // therefore set GridKind again.
        test::MakeSolvedExportTask();
        // T2 is not measured: a value keeps OK from asking for one.
        gTask.Temperatures.MeasuredValue[2] = 50;
        gEdit = EditContext {};
        gEdit.GridKind = GetFirstVariableKind();
        gAppState.TaskModified = false;
        // The flag starts false, so a test that expects it true afterwards sees what the dialog
        // set and not a value left by an earlier test.
        gCancelled = false;
        gBusy = false;
    }
    void TearDown() override
    {
        // A modal handler may hold references to locals of its test, as the one that fills the
        // list of asked codes does. It must be gone before another test opens a selection. Answers
        // not used up would likewise reply to the next test's questions.
        test::recorder().modalHandlers.clear();
        test::recorder().answers.clear();
        ResetLanguageTexts();
        ResetSourceTables();
        gFolders = FolderSet {};
        gEdit = EditContext {};
    }

    // Registers TRG with the default codes; the named columns hold Null.
    static void RegisterTrgWithout(const QStringList& empty)
    {
        // Starts from the full set of default columns and takes the named ones out. An empty list
        // registers the complete target, and a name that is not in the map changes nothing. Call
        // it before the form is built, as both callers do.
        QMap<QString, QString> columns = test::DefaultTargetColumns();
        for (const QString& c : empty)
            columns.remove(c);
        test::RegisterSource(QStringLiteral("TRG"));
        test::RegisterTarget(QStringLiteral("TRG"), columns);
        ResetSourceTables();
    }

    // Opens the dialog, runs the drive once it shows and closes it after
    // five seconds at the latest.
    static EditorOutcome Run(frmExp& form, std::function<void()> drive)
    {
        // The zero timer fires only once run() processes events, so the drive works on the open
        // dialog while run() blocks here. The form is the context object of both timers, so a
        // timer still pending when the form is destroyed never fires.
        QTimer::singleShot(0, &form, drive);
        // A failed ASSERT inside a drive returns from the lambda only and skips its closing
        // reject() or OK. Without this timer the dialog would then stay open and the test would
        // hang.
        QTimer::singleShot(5000, &form, [&form] { form.hide(); });
        return form.run();
    }

    // Looks the grid up by object name: grdImp is the main grid with one row per variable, grdImpC
    // the second one with the concentrations of a stream or the reactions of a node.
    static EditorGrid* Grid(QWidget& form, const char* name) { return Control<EditorGrid>(form, QLatin1String(name)); }
    static QTabBar* Tabs(QWidget& form) { return Control<QTabBar>(form, QStringLiteral("tabImp")); }
    static QStringList TabTexts(QWidget& form)
    {
        QStringList texts;
        for (int t = 0; t < Tabs(form)->count(); ++t)
            texts.append(Tabs(form)->tabText(t));
        return texts;
    }
    static void Click(QWidget& form, const char* name)
    {
        // The point is counted from the top left corner of the button. Without it QTest would
        // click the centre of the widget.
        QTest::mouseClick(Control<QAbstractButton>(form, QLatin1String(name)), Qt::LeftButton, {}, QPoint(6, 8));
    }
    static void Shot(QWidget& form, const char* name)
    {
        ::voran::test::SaveScreenshot(form, QStringLiteral("frmExp_") + QLatin1String(name) + QStringLiteral(".png"));
    }
    // Types into a cell of a grid as a user does.
    static void TypeInto(EditorGrid* grid, int row, int column, const QString& keys)
    {
        // The keys go to the current cell and continue its text, so a test first sends one
        // backspace, "\b", for each character it wants gone. No Enter is sent: the cell editor
        // stays open afterwards, and tests that need the edit finished send "\r" themselves or
        // move to another cell.
        grid->setFocus();
        grid->setCurrentCell(row, column);
        test::TypeIntoGrid(grid, keys);
    }
    // The last message shown.
    static QString LastMessage()
    {
        // The check comes first because back() on an empty container is undefined. A test that
        // found no message thus compares with an empty text and fails in the ordinary way.
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
};

// ---- Tabs ------------------------------------------------------------------

TEST_F(FrmExpTest, WholeTaskShowsOneTabPerKindWithItsUnit)
{
    frmExp form;
    Run(form, [&] {
        // This order gives the tab numbers the other tests pass to tabImp_Click on the unchanged
        // task: 0 streams, 1 T, 2 RE, 3 Q, 4 HTC and 5 QMIN. There is no P tab, since the task has
        // no pressures until a test adds one.
        EXPECT_EQ(form.configuration().tabs(), QList<Kind>({Kind::S, Kind::T, Kind::RE, Kind::Q, Kind::HTC, Kind::QMIN}));
        const QStringList texts = TabTexts(form);
        EXPECT_EQ(texts.value(0), QStringLiteral("&1: MF,M,HF"));
        EXPECT_EQ(texts.value(1), QStringLiteral("&2: T [C]"));
        EXPECT_TRUE(texts.value(5).startsWith(QStringLiteral("&6: QMIN"))) << texts.value(5).toStdString();
        // The streams in name order, S1's concentrations in the second grid.
        EXPECT_EQ(form.mainTable().At(0, 0), QStringLiteral("S1"));
        // Grid rows count from 0 and the items of the task from 1, so row 2 is stream 3 here. The
        // two run in step only as long as the names sort in task order.
        EXPECT_EQ(form.mainTable().At(2, 0), QStringLiteral("S3"));
        EXPECT_TRUE(Grid(form, "grdImpC")->isVisible());
        EXPECT_EQ(form.secondTable().At(0, 0), QStringLiteral("A"));
        EXPECT_EQ(form.secondTable().At(0, 5), QStringLiteral("XA1"));
        form.reject();
    });
}

TEST_F(FrmExpTest, OnlyTemperaturesGiveTheTabsTAndQmin)
{
    test::StartEmptyTask();
    // TB is added before TA on purpose: the grid has to show TA in row 0, which proves that the
    // rows follow the names and not the order in the task.
    test::AddVariable(gTask.Temperatures, QStringLiteral("TB"), QStringLiteral("M"), 80, 1, QString());
    test::AddVariable(gTask.Temperatures, QStringLiteral("TA"), QStringLiteral("N"), 20, 0, QString());
    gEdit.GridKind = GetFirstVariableKind();
    frmExp form;
    Run(form, [&] {
        EXPECT_EQ(form.configuration().tabs(), QList<Kind>({Kind::T, Kind::QMIN}));
        EXPECT_EQ(form.currentKind(), Kind::T);
        EXPECT_EQ(form.mainTable().At(0, 0), QStringLiteral("TA"));
        Shot(form, "temperatures_only");
        form.reject();
    });
}

TEST_F(FrmExpTest, ComponentsAndExchangersWithoutStreamsGiveQHtcAndQmin)
{
    test::StartEmptyTask();
    test::AddComponent(QStringLiteral("A"), QString());
    test::AddComponent(QStringLiteral("B"), QString());
    gTask.Exchangers.Count = 1;
    // The arrays are resized after the count is raised and before the name is written, so that
    // element 1 exists when it is assigned. The arrays of the task are used from index 1.
    ResizeModelArrays();
    gTask.Exchangers.Id[1] = QStringLiteral("E1");
    gEdit.GridKind = GetFirstVariableKind();
    frmExp form;
    Run(form, [&] {
        EXPECT_EQ(form.configuration().tabs(), QList<Kind>({Kind::Q, Kind::HTC, Kind::QMIN}));
        EXPECT_EQ(form.mainTable().At(0, 0), QStringLiteral("E1"));
        form.reject();
    });
}

TEST_F(FrmExpTest, AnEnergyStreamFromItsEditorHasNoConcentrationsAndNoBasis)
{
    // Kind 1 with index 2 stands for the second stream as its editor hands it over. The dialog
    // then narrows to this one variable: a single S tab, S2 in the first row and its name in the
    // window title.
    gEdit.Kind = 1;
    gEdit.Index = 2;
    gEdit.GridKind = QStringLiteral("S");
    frmExp form;
    Run(form, [&] {
        EXPECT_EQ(form.configuration().tabs(), QList<Kind>({Kind::S}));
        EXPECT_EQ(form.mainTable().At(0, 0), QStringLiteral("S2"));
        // isVisible() is also false for a child of a window that is not shown, so these checks
        // mean something only inside the drive, while the dialog is open.
        EXPECT_FALSE(Grid(form, "grdImpC")->isVisible());
        EXPECT_FALSE(Control<QComboBox>(form, QStringLiteral("cboCBase"))->isVisible());
        EXPECT_FALSE(Control<QLabel>(form, QStringLiteral("lblQtyC"))->isVisible());
        EXPECT_TRUE(form.windowTitle().contains(QStringLiteral(": S2]"))) << form.windowTitle().toStdString();
        Shot(form, "energy_stream");
        form.reject();
    });
}

TEST_F(FrmExpTest, ATaskOfOneVariableGetsText893AndNoDialog)
{
    test::StartEmptyTask();
    test::AddVariable(gTask.Temperatures, QStringLiteral("T1"), QStringLiteral("M"), 80, 1, QString());
    bool opened = false;
    // Watches for a dialog that should not come. If one opens, its event loop fires this timer,
    // which notes the window and hides it so that the test fails instead of blocking.
    QTimer::singleShot(0, [&opened] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmExp") && w->isVisible()) {
                opened = true;
                w->hide();
            }
    });
    ShowExportConfiguration();
    // With no dialog the timer is still pending. It is run here, while the local flag it refers to
    // is alive, and not in some later test's event loop.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(LastMessage(), QStringLiteral("«893»"));
    EXPECT_TRUE(gCancelled);
}

TEST_F(FrmExpTest, TheProgramOpensTheDialogByItsFormName)
{
    registerExchangeForms();
    const ModalFormOpener* opener = findModalForm(QStringLiteral("frmExp"));
    // An ASSERT is needed because the next line dereferences the pointer. The opener is only
    // checked for holding a function and is not called, as that would open a modal form.
    ASSERT_NE(opener, nullptr);
    EXPECT_TRUE(static_cast<bool>(*opener));
}

// ---- Grid edits ----------------------------------------------------------------

TEST_F(FrmExpTest, ARelativeErrorTypedWithACommaIsStoredNegativeAndClearingStoresZero)
{
    frmExp form;
    Run(form, [&] {
        form.tabImp_Click(1);
        EditorGrid* grid = Grid(form, "grdImp");
        // The keys below depend on this text: the single backspace removes exactly the "3".
        ASSERT_EQ(form.mainTable().At(0, 3), QStringLiteral("3"));
        TypeInto(grid, 0, 3, QStringLiteral("\b2,5%"));
        // The sign tells the two sorts of error apart: a positive number is absolute, a negative
        // one a percentage. So "2,5%" is stored as -2.5 and shown as "2.5%", with the comma turned
        // into a point.
        EXPECT_DOUBLE_EQ(gTask.Temperatures.MaxError[1], -2.5);
        EXPECT_EQ(form.mainTable().At(0, 3), QStringLiteral("2.5%"));
        // Four backspaces for the four characters of "2.5%", the text the cell shows after the
        // edit.
        TypeInto(grid, 0, 3, QStringLiteral("\b\b\b\b"));
        EXPECT_DOUBLE_EQ(gTask.Temperatures.MaxError[1], 0);
        form.reject();
    });
}

TEST_F(FrmExpTest, APressureTagWithoutUnitTakesTheTaskPressureUnit)
{
    test::AddVariable(gTask.Pressures, QStringLiteral("P1"), QStringLiteral("N"), 5, 0, QString());
    frmExp form;
    Run(form, [&] {
        // The tab is looked up because the added pressure shifts the usual numbers. indexOf gives
        // -1 for a missing kind, which the ASSERT stops before it is used as a tab number.
        const int tab = int(form.configuration().tabs().indexOf(Kind::P));
        ASSERT_GE(tab, 0);
        form.tabImp_Click(tab);
        EditorGrid* grid = Grid(form, "grdImp");
        TypeInto(grid, 0, 5, QStringLiteral("pi101"));
        // The stored tag carries its unit in brackets, while the grid splits it: column 5 holds
        // the bare tag, column 6 the unit and column 4 the target. Typing only the tag fills the
        // other two.
        EXPECT_EQ(gTask.Pressures.ExportTag[1], QStringLiteral("pi101[BAR]"));
        EXPECT_EQ(form.mainTable().At(0, 6), QStringLiteral("BAR"));
        EXPECT_EQ(form.mainTable().At(0, 4), QStringLiteral("TRG"));
        // Clearing the tag empties the stored tag.
        TypeInto(grid, 0, 5, QStringLiteral("\b\b\b\b\b"));
        // Five backspaces match "pi101", as the cell holds no unit. The unit must go together with
        // the tag, so that no lone "[BAR]" stays in the task.
        EXPECT_EQ(gTask.Pressures.ExportTag[1], QString());
        form.reject();
    });
}

TEST_F(FrmExpTest, AHeatDutyUnitChosenAsMwIsStoredAsMjPerSecond)
{
    // Stands in for the selection form. Like it, the handler reads the asked code from gSelection,
    // leaves the choice in Id and clears gCancelled to say that something was chosen.
    test::recorder().onModal(QStringLiteral("frmSelec"), [] {
        EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("HFU"));
        gSelection.Id = QStringLiteral("MW");
        gCancelled = false;
    });
    frmExp form;
    Run(form, [&] {
        form.tabImp_Click(3);
        ASSERT_EQ(form.currentKind(), Kind::Q);
        EXPECT_EQ(form.mainTable().At(0, 5), QStringLiteral("QE1"));
        form.grdImp_ButtonClick(0, 6);
        // 1 MW is 1 MJ/s, so the same unit has two spellings here: the task stores MJ/S and the
        // cell shows MW.
        EXPECT_EQ(gTask.Exchangers.HeatDutyTag[1], QStringLiteral("QE1[MJ/S]"));
        EXPECT_EQ(form.mainTable().At(0, 6), QStringLiteral("MW"));
        form.reject();
    });
}

TEST_F(FrmExpTest, AStreamUnitOfAnotherFlowBasisIsAskedForThroughItsBasis)
{
    QStringList asked;
    test::recorder().onModal(QStringLiteral("frmSelec"), [&asked] {
        // Noted before the answer overwrites Id, so each entry holds the code together with the
        // value the dialog preselected, as in "MFU=T/H".
        asked.append(PickCodeText(gSelection.Code) + u'=' + gSelection.Id);
        // Three selections follow one another. The mass flow units are answered with "<...>",
        // which leads on to the choice of a flow basis, SFT. Basis "1" then brings the units of
        // that basis under the code "MFU*", which matches neither comparison and gets KMOL/H.
        if (PickCodeText(gSelection.Code) == QLatin1String("MFU"))
            gSelection.Id = QStringLiteral("<...>");
        else if (PickCodeText(gSelection.Code) == QLatin1String("SFT"))
            gSelection.Id = QStringLiteral("1");
        else
            gSelection.Id = QStringLiteral("KMOL/H");
        gCancelled = false;
    });
    frmExp form;
    Run(form, [&] {
        TypeInto(Grid(form, "grdImp"), 0, 5, QStringLiteral("FI1"));
        ASSERT_EQ(gTask.Streams.ExportTag[1], QStringLiteral("FI1[T/H]"));
        form.grdImp_ButtonClick(0, 6);
        EXPECT_EQ(gTask.Streams.ExportTag[1], QStringLiteral("FI1[KMOL/H]"));
        // The stream keeps its own flow basis.
        EXPECT_EQ(gTask.FlowBasis[1], 0);
        form.reject();
    });
    // The count is asserted before the entries are read, since at() must not be called with an
    // index outside the list.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.at(0), QStringLiteral("MFU=T/H"));
    EXPECT_TRUE(asked.at(1).startsWith(QStringLiteral("SFT=")));
    EXPECT_TRUE(asked.at(2).startsWith(QStringLiteral("MFU*=")));
}

TEST_F(FrmExpTest, ReactionExtentsAreTaggedInTheSecondGridOnly)
{
    frmExp form;
    Run(form, [&] {
        form.tabImp_Click(2);
        ASSERT_EQ(form.currentKind(), Kind::RE);
        EditorGrid* main = Grid(form, "grdImp");
        // All seven columns of the main grid are locked on this tab, because a node has no tag of
        // its own: the tags belong to its reactions, which the second grid lists.
        for (int c = 0; c < 7; ++c)
            EXPECT_TRUE(main->gridModel()->isCellLocked(c)) << c;
        EXPECT_EQ(form.mainTable().At(0, 0), QStringLiteral("N1"));
        EXPECT_EQ(form.secondTable().At(0, 0), QStringLiteral("R1"));
        TypeInto(Grid(form, "grdImpC"), 0, 5, QStringLiteral("EX1"));
        EXPECT_EQ(gTask.Reactors.ExtentTag(1, 1), QStringLiteral("EX1[T/H]"));
        Shot(form, "reaction_extents");
        form.tabImp_Click(5);
        Shot(form, "qmin");
        form.reject();
    });
}

TEST_F(FrmExpTest, AStreamWithTheCompositionOfAnotherShowsItsConcentrationsLockedAndGrey)
{
    frmExp form;
    Run(form, [&] {
        EditorGrid* second = Grid(form, "grdImpC");
        EXPECT_FALSE(second->gridModel()->isCellLocked(1));
        // Row 2 is S3, whose composition is that of S1. The same columns that can be edited for S1
        // have to lock as soon as the row changes, and the value "40" shown below is S1's.
        Grid(form, "grdImp")->setCurrentCell(2, 1);
        ASSERT_EQ(form.currentItem(), 3);
        for (int c : {1, 2, 3, 5})
            EXPECT_TRUE(second->gridModel()->isCellLocked(c)) << c;
        EXPECT_EQ(second->palette().color(QPalette::Base), QColor(224, 224, 224));
        // The rows are the master's.
        EXPECT_EQ(form.secondTable().At(0, 2), QStringLiteral("40"));
        Shot(form, "composition_of_another");
        form.reject();
    });
}

TEST_F(FrmExpTest, LeavingAStreamWithAnUnreadableConcentrationKeepsTheStream)
{
    frmExp form;
    Run(form, [&] {
        // Writes past the cell's own checks, which might refuse a typed "x", so that the
        // unreadable text is surely in the table when the row changes.
        StringTable& second = const_cast<StringTable&>(form.secondTable());
        second(1, 2) = QStringLiteral("x");
        // The move is refused: item, row and message all show that the dialog stays on S1, since
        // the rows of the second grid could not be taken into the task.
        Grid(form, "grdImp")->setCurrentCell(2, 1);
        EXPECT_EQ(form.currentItem(), 1);
        EXPECT_EQ(Grid(form, "grdImp")->currentRow(), 0);
        EXPECT_TRUE(LastMessage().contains(QStringLiteral("«3»")));
        second(1, 2) = QStringLiteral("60");
        form.reject();
    });
}

TEST_F(FrmExpTest, APastedBracketDoesNotReachTheTag)
{
    frmExp form;
    Run(form, [&] {
        form.tabImp_Click(1);
        EditorGrid* grid = Grid(form, "grdImp");
        TypeInto(grid, 1, 5, QStringLiteral("T"));
        ASSERT_EQ(gTask.Temperatures.ExportTag[2], QStringLiteral("T[C]"));
        QLineEdit* editor = grid->cellEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // The recorder counts beeps for the whole test, so only a rise above this number shows
        // that the paste was refused.
        const int beeps = test::recorder().beeps;
        // What a paste does: the editor's text changes without a typed key.
        editor->insert(QStringLiteral("X[K]"));
        emit editor->textEdited(editor->text());
        EXPECT_GT(test::recorder().beeps, beeps);
        // Brackets enclose the unit in a stored tag, so a tag must not contain any itself. The
        // refused text leaves both places as they were: "T[C]" in the task and "T" in the editor.
        EXPECT_EQ(gTask.Temperatures.ExportTag[2], QStringLiteral("T[C]"));
        EXPECT_EQ(editor->text(), QStringLiteral("T"));
        form.reject();
    });
}

// ---- Leaving a stream -----------------------------------------------------------

// S1's concentration rows go back into the task when the streams' grid leaves
// S1: a row left as it was, or with a text its cell refused, saves the task
// as it was.
TEST_F(FrmExpTest, LeavingAStreamWithWhatItsCellsRefusedSavesTheTaskAsItWas)
{
    const struct {
        const char* what;
        int row, column;
        const char* keys;
    } cases[] = {
        {"nothing typed", -1, -1, ""},
        {"a negative concentration", 0, 2, "-5"},
        {"a cleared type", 1, 1, "\b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh task, including the measured value that SetUp adds for T2,
        // because the rebuild drops it and OK would ask for it.
        test::MakeSolvedExportTask();
        gTask.Temperatures.MeasuredValue[2] = 50;
        // The complete file text is compared, so a change to any saved value shows up, not only
        // one to the cells that were edited.
        const QString before = BuildTaskFileText();
        frmExp form;
        Run(form, [&] {
            if (c.row >= 0)
                TypeInto(Grid(form, "grdImpC"), c.row, c.column, QLatin1String(c.keys));
            EditorGrid* main = Grid(form, "grdImp");
            main->setFocus();
            // The dialog starts on S1 in row 0. This path leaves it twice, once straight after the
            // edit and once after its rows were loaded again, and passes through S2, which has no
            // concentrations.
            for (int row : {2, 1, 0, 2})
                main->setCurrentCell(row, 1);
            Click(form, "cmdOK");
        });
        EXPECT_FALSE(gCancelled);
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 40);
        EXPECT_EQ(gTask.Components.ConcType(1, 2), QStringLiteral("F"));
        EXPECT_EQ(BuildTaskFileText(), before);
    }
}

// With the first stream an energy stream, the streams' tab still shows and
// writes back the concentrations of the streams that have them.
TEST_F(FrmExpTest, AnEnergyStreamInTheFirstRowHidesTheConcentrationsOfThatRowOnly)
{
    // The new name sorts before S1, so the rows now read S0, S1, S3. Row 0 is item 2 and row 1 is
    // item 1, which is why the item is asserted after the move.
    gTask.Streams.Name[2] = QStringLiteral("S0");
    frmExp form;
    Run(form, [&] {
        EditorGrid* main = Grid(form, "grdImp");
        EditorGrid* second = Grid(form, "grdImpC");
        ASSERT_EQ(form.mainTable().At(0, 0), QStringLiteral("S0"));
        EXPECT_FALSE(second->isVisible());
        EXPECT_FALSE(Control<QLabel>(form, QStringLiteral("lblQtyC"))->isVisible());
        EXPECT_FALSE(Control<QCheckBox>(form, QStringLiteral("chkExclVariableC"))->isVisible());
        main->setFocus();
        main->setCurrentCell(1, 1);
        ASSERT_EQ(form.currentItem(), 1);
        EXPECT_TRUE(second->isVisible());
        EXPECT_TRUE(Control<QLabel>(form, QStringLiteral("lblQtyC"))->isVisible());
        EXPECT_TRUE(Control<QCheckBox>(form, QStringLiteral("chkExclVariableC"))->isVisible());
        EXPECT_EQ(form.secondTable().At(0, 0), QStringLiteral("A"));
        EXPECT_EQ(form.secondTable().At(0, 2), QStringLiteral("40"));
        // A tag typed for A in S1 goes into the task when S1 is left.
        StringTable& rows = const_cast<StringTable&>(form.secondTable());
        // The tag is put straight into the table, so only leaving the row can carry it into the
        // task. It arrives there with the unit of the concentrations added, as "XA9[%]".
        rows(0, 5) = QStringLiteral("XA9");
        main->setFocus();
        main->setCurrentCell(0, 1);
        EXPECT_EQ(gTask.Components.ConcExportTag(1, 1), QStringLiteral("XA9[%]"));
        EXPECT_FALSE(second->isVisible());
        form.reject();
    });
}

// A value cell whose edit ends on a text the task does not take: the task
// keeps the value it held before the edit, and the cell shows it again once
// the edit is over; a text the task takes stays as typed.
TEST_F(FrmExpTest, AValueEditThatEndsOnARefusedTextKeepsTheValueBeforeTheEdit)
{
    const struct {
        const char* what;
        const char* grid;
        int tab, row;
        const char* keys;
        double stored;
        const char* shown;
    } cases[] = {
        {"a negative concentration", "grdImpC", 0, 0, "\b\b-5", 40, "40"},
        {"a cleared concentration", "grdImpC", 0, 0, "\b\b", 40, "40"},
        {"a concentration typed anew", "grdImpC", 0, 0, "\b\b45", 45, "45"},
        {"a concentration shortened", "grdImpC", 0, 0, "\b", 4, "4"},
        {"a cleared temperature", "grdImp", 1, 0, "\b\b\b", 100, "100"},
        {"a lone sign for a temperature", "grdImp", 1, 0, "\b\b\b-", 100, "100"},
        {"a negative temperature", "grdImp", 1, 0, "\b\b\b-5", -5, "-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MakeSolvedExportTask();
        gTask.Temperatures.MeasuredValue[2] = 50;
        frmExp form;
        Run(form, [&] {
            form.tabImp_Click(c.tab);
            EditorGrid* grid = Grid(form, c.grid);
            TypeInto(grid, c.row, 2, QLatin1String(c.keys));
            // Enter ends the edit and moves on to the error cell.
            test::TypeIntoGrid(grid, QStringLiteral("\r"));
            EXPECT_EQ(grid->currentColumn(), 3);
            const double stored =
                c.tab == 0 ? gTask.Components.ConcMeasured(1, 1) : gTask.Temperatures.MeasuredValue[1];
            EXPECT_DOUBLE_EQ(stored, c.stored);
            const StringTable& table = c.tab == 0 ? form.secondTable() : form.mainTable();
            EXPECT_EQ(table.At(c.row, 2), QLatin1String(c.shown));
            // The table behind the grid and the text the grid displays are checked separately, so
            // that a value restored in the one but not in the other is noticed.
            EXPECT_EQ(grid->gridModel()->data(grid->gridModel()->index(c.row, 2), Qt::DisplayRole).toString(),
                      QLatin1String(c.shown));
            form.reject();
        });
    }
}

// A concentration left on a lone sign keeps the stream, as an unreadable one
// does, and the task holds the value from before the edit meanwhile.
TEST_F(FrmExpTest, LeavingAStreamWithATypedLoneSignKeepsTheStreamAndTheValueBeforeIt)
{
    frmExp form;
    Run(form, [&] {
        TypeInto(Grid(form, "grdImpC"), 0, 2, QStringLiteral("\b\b-"));
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 40);
        // The number of messages is remembered because earlier ones stay in the recorder. Only a
        // larger number proves that this move was answered with a message.
        const size_t shown = test::recorder().shown.size();
        Grid(form, "grdImp")->setCurrentCell(2, 1);
        EXPECT_EQ(form.currentItem(), 1);
        EXPECT_EQ(Grid(form, "grdImp")->currentRow(), 0);
        EXPECT_GT(test::recorder().shown.size(), shown);
        EXPECT_EQ(form.secondTable().At(0, 2), QStringLiteral("-"));
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 40);
        form.reject();
    });
}

// A concentration left on a lone sign for another cell of its own stream's
// row in the main grid shows the value the task holds again.
TEST_F(FrmExpTest, AConcentrationLeftOnALoneSignForItsStreamsRowShowsTheValueAgain)
{
    frmExp form;
    Run(form, [&] {
        TypeInto(Grid(form, "grdImpC"), 0, 2, QStringLiteral("\b\b-"));
        EditorGrid* main = Grid(form, "grdImp");
        // The move stays in row 0 and thus within S1, so it is allowed, unlike the move to another
        // stream. The unfinished "-" then gives way to the 40 the task still holds.
        main->setCurrentCell(0, 2);
        EXPECT_EQ(form.currentItem(), 1);
        EXPECT_EQ(main->currentColumn(), 2);
        EXPECT_EQ(form.secondTable().At(0, 2), QStringLiteral("40"));
        EditorGrid* second = Grid(form, "grdImpC");
        EXPECT_EQ(second->gridModel()->data(second->gridModel()->index(0, 2), Qt::DisplayRole).toString(),
                  QStringLiteral("40"));
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 40);
        form.reject();
    });
}

// ---- The export target -------------------------------------------------------

TEST_F(FrmExpTest, ATargetWithoutErrorsOrTemperaturesChecksAndDisablesTheirBoxesOnEveryTab)
{
    RegisterTrgWithout({QStringLiteral("ERR"), QStringLiteral("T")});
    frmExp form;
    Run(form, [&] {
        QCheckBox* e = Control<QCheckBox>(form, QStringLiteral("chkExclValue_2"));
        EXPECT_TRUE(e->isChecked());
        EXPECT_FALSE(e->isEnabled());
        EXPECT_TRUE(Control<QCheckBox>(form, QStringLiteral("chkExclValue_0"))->isEnabled());
        // This one box serves all tabs and shows the state of the current kind. It is therefore
        // free and unchecked for streams, but checked and locked on the temperature tab. The box
        // for the errors applies to all kinds and must not change with the tab.
        QCheckBox* kind = Control<QCheckBox>(form, QStringLiteral("chkExclVariable_0"));
        EXPECT_TRUE(kind->isEnabled());
        EXPECT_FALSE(kind->isChecked());
        form.tabImp_Click(1);
        EXPECT_TRUE(e->isChecked());
        EXPECT_FALSE(e->isEnabled());
        EXPECT_TRUE(kind->isChecked());
        EXPECT_FALSE(kind->isEnabled());
        form.tabImp_Click(0);
        EXPECT_TRUE(e->isChecked());
        EXPECT_FALSE(e->isEnabled());
        Shot(form, "target_without_errors");
        Click(form, "cmdOK");
    });
    // OK writes the forced boxes into the task just like boxes the user checked. Index 2 is the
    // error value, index 4 the temperatures and index 0 the streams, which stay in the export.
    EXPECT_EQ(gTask.OutOfExportValues.value(2), 1);
    EXPECT_EQ(gTask.OutOfExport.value(4), 1);
    EXPECT_EQ(gTask.OutOfExport.value(0), 0);
    EXPECT_FALSE(gCancelled);
}

// ---- OK ------------------------------------------------------------------------

TEST_F(FrmExpTest, OkWithAMeasuredTemperatureWithoutErrorShowsItAndStaysOpen)
{
    // An error of 0 counts as none. T1 is measured, so OK has to refuse and lead the user to the
    // cell to fill: tab T, row 0, error column 3.
    gTask.Temperatures.MaxError[1] = 0;
    frmExp form;
    Run(form, [&] {
        Click(form, "cmdOK");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Tabs(form)->currentIndex(), 1);
        EXPECT_EQ(form.currentKind(), Kind::T);
        EditorGrid* grid = Grid(form, "grdImp");
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->currentColumn(), 3);
        const QString message = LastMessage();
        EXPECT_TRUE(message.startsWith(GetText(134) + QStringLiteral(" 'T1':\r\n«3»"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("«7» «6»."))) << message.toStdString();
        form.reject();
    });
}

TEST_F(FrmExpTest, OkWithOneTagOnTwoVariablesNamesTheOtherFirst)
{
    // T1 already has the tag TT1 with the unit K. The two still clash, so neither letter case nor
    // unit makes a tag distinct.
    gTask.Streams.ExportTag[1] = QStringLiteral("tt1[T/H]");
    frmExp form;
    Run(form, [&] {
        Click(form, "cmdOK");
        EXPECT_TRUE(form.isVisible());
        const QString message = LastMessage();
        // The check reports T1 as the variable at fault and S1 as the one that already has the
        // tag, and moves to the tag cell in column 5.
        EXPECT_TRUE(message.startsWith(GetText(134) + QStringLiteral(" 'T1':"))) << message.toStdString();
        EXPECT_TRUE(message.contains(GetText(132) + QStringLiteral(" 'S1':\r\n«1637»"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("«1638»")));
        EXPECT_EQ(Grid(form, "grdImp")->currentColumn(), 5);
        form.reject();
    });
}

// ---- Closing -------------------------------------------------------------------

TEST_F(FrmExpTest, CancelAfterAnErrorEditAsksAndYesRestoresTheWholeTask)
{
    // A full copy taken before the form is built, so that the comparison at the end covers
    // everything in the task and not only the edited error.
    const TaskModel before = gTask;
    frmExp form;
    // The answers are used in the order they are scripted: No keeps the dialog open at the first
    // Cancel, Yes lets the second one close it and discard the edit.
    test::recorder().scriptAnswer(MsgAnswer::No);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    const EditorOutcome outcome = Run(form, [&] {
        form.tabImp_Click(1);
        TypeInto(Grid(form, "grdImp"), 0, 3, QStringLiteral("\b7"));
        ASSERT_DOUBLE_EQ(gTask.Temperatures.MaxError[1], 7);
        Click(form, "cmdCancel");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(LastMessage(), QStringLiteral("«894»\n«938»"));
        Click(form, "cmdCancel");
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(gTask == before);
}

// ---- The definitions workbook ----------------------------------------------------

TEST_F(FrmExpTest, ExcelWritesASheetPerTabWithTheConcentrationsAndReactionsAfterTheirTabs)
{
    // Has to exist before the button is clicked, as it collects the sheets the export writes.
    test::WrittenSheets written;
    frmExp form;
    Run(form, [&] {
        Click(form, "cmdExcel");
        form.reject();
    });
    QStringList names;
    for (const ExcelSheet& sheet : written.sheets)
        names.append(sheet.name);
    // Written last first: the workbook shows them in tab order.
    EXPECT_EQ(names, QStringList({"QMIN", "HTC", "Q", "R<N>", "T", "C<S>", "S"}));
    // The sheets are numbered in the order written, so 4 is T and 5 is C<S>. Their tables are read
    // as column, then row, the reverse of the dialog's tables: At(11, 0) is column 11 of the first
    // row.
    const ExcelSheet& t = written.sheets.at(4);
    EXPECT_EQ(t.title, GetText(1635) + QStringLiteral(": T [C]"));
    EXPECT_EQ(t.table.At(0, 0), QStringLiteral("T1"));
    EXPECT_EQ(t.table.At(11, 0), QStringLiteral("TT1"));
    EXPECT_EQ(t.table.At(12, 0), QStringLiteral("K"));
    const ExcelSheet& c = written.sheets.at(5);
    EXPECT_EQ(c.table.At(0, 1), QStringLiteral("A  <S1>"));
    EXPECT_EQ(c.table.At(11, 1), QStringLiteral("XA1"));
}

// ---- The export basis of concentrations ---------------------------------------

TEST_F(FrmExpTest, ACountBalanceKeepsTheBasisListEmptyAndHiddenAndStoresNoBasis)
{
    gTask.BalanceBasis = 4;
    // Plants a basis left from earlier use. With a count balance there is none to choose, so OK
    // has to set this entry back to 0 and not just leave it alone.
    gTask.OutOfExport[13] = 2;
    frmExp form;
    Run(form, [&] {
        QComboBox* list = Control<QComboBox>(form, QStringLiteral("cboCBase"));
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(list->isVisible());
        Click(form, "cmdOK");
    });
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gTask.OutOfExport.value(13), 0);
}

TEST_F(FrmExpTest, TheChosenBasisIsStoredAsItsItemPlusOne)
{
    // Both components get a database name and id, and the full target is registered, before the
    // form is built. Under these conditions the list offers three entries.
    for (int i = 1; i <= 2; ++i) {
        gTask.Components.DatabaseName[i] = gTask.Components.Name[i];
        gTask.Components.DatabaseId[i] = i;
    }
    RegisterTrgWithout({});
    frmExp form;
    Run(form, [&] {
        QComboBox* list = Control<QComboBox>(form, QStringLiteral("cboCBase"));
        ASSERT_EQ(list->count(), 3);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->currentIndex(), 0);
        // Item 2, counted from 0, is the last of the three. After OK the task holds 2 in entry 13
        // of OutOfExport, which keeps the basis and not an exclusion mark.
        list->setCurrentIndex(2);
        TypeInto(Grid(form, "grdImp"), 0, 5, QStringLiteral("FI1"));
        Shot(form, "whole_task");
        Click(form, "cmdOK");
    });
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gTask.OutOfExport.value(13), 2);
    EXPECT_EQ(gTask.Streams.ExportTag[1], QStringLiteral("FI1[T/H]"));
}

}  // namespace

// The import definition editor through its window, over the solved task of
// the export lists (S1 a material stream that is its own composition master
// with the definition pi1:FI1[kg/h], S2 an energy stream without one, S3 a
// stock stream with the composition of S1 and the definition PI1:LT3[T];
// components A and B; temperatures T1 measured and T2 not): its tabs per
// opening, the cell rules of the definitions, the tag drop-down, the checks
// of OK, Cancel and the source check.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/task/variable_access.h"
#include "core/xlsx/excel_sheets.h"
#include "equations/checks/change_detection.h"
#include "exchange/import_definitions.h"
#include "exchange/ui/export_configuration_dialog.h"
#include "exchange/ui/import_definition_editor.h"
#include "solver/export_target_fixture.h"
#include "sources/source_register.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_test_support.h"
#include "ui/equations/selection/selection_request.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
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

// Each test starts from a freshly built solved task in the globals and, in most cases, opens the
// modal editor with Run. The drive passed to Run acts inside the form's event loop: it clicks,
// types or calls the form's handlers, then compares the form's tables with gTask, which the editor
// writes to while it is still open. A drive has to end by closing the form, usually with reject(),
// because Run returns only then. Settings that decide what the editor shows, such as OpenStream or
// changes to gTask, are made before the form is constructed.
class FrmImpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLanguageTexts();
        GetText(1);
        // These texts become their own number in guillemets, so an expected message can name the
        // text whatever its wording. Texts 126, 132 and 134 are not replaced; the tests that need
        // them build the expectation with GetText.
        for (int n : {3, 5, 6, 7, 8, 595, 712, 894, 938, 1616, 1617, 1924, 2070}) {
            gTexts.grow(n);
            gTexts.set(0, n, QStringLiteral("«%1»").arg(n));
        }
        test::recorder().clear();
        gFolders.Conf = test::freshFolder(QStringLiteral("frm_imp_conf"));
        ResetSourceTables();
        test::MakeSolvedExportTask();
        // T2 is not measured: a value keeps OK from asking for one.
        gTask.Temperatures.MeasuredValue[2] = 50;
        gEdit = EditContext {};
        // A kind without an index is the opening for the whole task. OpenStream overrides it for a
        // single stream.
        gEdit.GridKind = GetFirstVariableKindCode();
        gAppState.TaskModified = false;
        gCancelled = false;
        gBusy = false;
    }
    void TearDown() override
    {
        // Some handlers hold references to locals of their test, such as the browsed path of the
        // source check, so they must not outlive it. Answers left unused would otherwise be taken
        // by the next test.
        test::recorder().modalHandlers.clear();
        test::recorder().answers.clear();
        ResetLanguageTexts();
        ResetSourceTables();
        gFolders = FolderSet {};
        gEdit = EditContext {};
        gRunFiles = RunFileNames {};
    }

    // Opens the editor, runs the drive once it shows and closes it after
    // five seconds at the latest.
    static EditorOutcome Run(frmImp& form, std::function<void()> drive)
    {
        // The zero timer fires only once run() below has started its event loop, so the drive
        // finds the form open. With the form as context, a timer still pending when the form is
        // destroyed is dropped.
        QTimer::singleShot(0, &form, drive);
        // A failed ASSERT inside a drive returns from the lambda alone and skips its reject().
        // This timer then ends the loop, so the test fails instead of hanging.
        QTimer::singleShot(5000, &form, [&form] { form.hide(); });
        return form.run();
    }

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
        // The click goes to a point near the upper left corner; without one QTest would take the
        // centre of the widget.
        QTest::mouseClick(Control<QAbstractButton>(form, QLatin1String(name)), Qt::LeftButton, {}, QPoint(6, 8));
    }
    static void Shot(QWidget& form, const char* name)
    {
        ::voran::test::SaveScreenshot(form, QStringLiteral("frmImp_") + QLatin1String(name) + QStringLiteral(".png"));
    }
    // Keys are added behind the text the cell already has, so a test first erases with \b what it
    // wants to replace: "\b\b\b120" turns 100 into 120, and "\b9" turns FI1 into FI9.
    static void TypeInto(EditorGrid* grid, int row, int column, const QString& keys)
    {
        grid->setFocus();
        // Making the cell current can itself commit the cell left before and run the row check, so
        // this step may already change tables or show a message.
        grid->setCurrentCell(row, column);
        test::TypeIntoGrid(grid, keys);
    }
    static QString LastMessage()
    {
        // The empty text stands for no message at all, so a comparison fails cleanly instead of
        // reading the back of an empty list.
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
    // The picker answers: a kind's chosen entry.
    static void AnswerPicker(const QString& kind, const QString& answer)
    {
        test::recorder().onModal(QStringLiteral("frmSelec"), [kind, answer] {
            EXPECT_EQ(PickCodeText(gSelection.Code), kind);
            gSelection.Id = answer;
            // This marks the picker as confirmed. An empty answer is therefore a choice of its
            // own, "no entry", and not a cancelled picker.
            gCancelled = false;
        });
    }
    static void OpenStream(int stream)
    {
        // Kind and Index narrow the editor to one stream, with Index counted from 1 as in
        // gTask.Streams, while the rows of the grids count from 0.
        gEdit.Kind = 1;
        gEdit.Index = stream;
        gEdit.GridKind = QStringLiteral("S");
    }
};

// ---- Tabs per opening ------------------------------------------------------------

TEST_F(FrmImpTest, TheWholeTaskShowsStreamsAndTemperaturesWithTheDefinitionInItsParts)
{
    frmImp form;
    Run(form, [&] {
        // Only kinds that have variables get a tab; the task has no pressures, so P is missing
        // until a test adds one.
        EXPECT_EQ(form.definitions().tabs(), QList<Kind>({Kind::S, Kind::T}));
        EXPECT_EQ(TabTexts(form).value(0), QStringLiteral("&1: MF,M,HF"));
        const StringTable& rows = form.rateTable();
        EXPECT_EQ(rows.At(0, 0), QStringLiteral("S1"));
        // The stored pi1:FI1[kg/h] is split over the columns 4 source, 5 tag and 6 unit. Source
        // and unit are shown in upper case although the task still holds them in lower case.
        EXPECT_EQ(rows.At(0, 4), QStringLiteral("PI1"));
        EXPECT_EQ(rows.At(0, 5), QStringLiteral("FI1"));
        EXPECT_EQ(rows.At(0, 6), QStringLiteral("KG/H"));
        EXPECT_TRUE(form.concentrationsUsed());
        EXPECT_TRUE(Grid(form, "grdImpC")->isVisible());
        EXPECT_EQ(form.concTable().At(0, 0), QStringLiteral("A"));
        EXPECT_TRUE(Control<QPushButton>(form, QStringLiteral("cmdCheck"))->isVisible());
        EXPECT_TRUE(Control<QPushButton>(form, QStringLiteral("cmdEnbloc"))->isVisible());
        form.reject();
    });
}

// The opening for one stream leaves out the temperature tab when the stream refers to no
// temperature, and hides the two buttons that work on the whole task.
TEST_F(FrmImpTest, AStreamWithoutPipeVariablesShowsOnlyItsStreamTab)
{
    OpenStream(1);
    frmImp form;
    Run(form, [&] {
        EXPECT_EQ(form.definitions().tabs(), QList<Kind>({Kind::S}));
        EXPECT_EQ(form.rateTable().At(0, 0), QStringLiteral("S1"));
        EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("cmdCheck"))->isVisible());
        EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("cmdEnbloc"))->isVisible());
        // The title carries the name of the stream, which tells this opening from the one for the
        // whole task.
        EXPECT_TRUE(form.windowTitle().contains(QStringLiteral(": S1]"))) << form.windowTitle().toStdString();
        form.reject();
    });
}

TEST_F(FrmImpTest, AStreamWithAPipeTemperatureAlsoShowsItsTemperatureTab)
{
    // Stream 1 now names temperature 2 as its pipe temperature, which is what brings in the second
    // tab.
    gTask.PipeTemperature1[1] = 2;
    OpenStream(1);
    frmImp form;
    Run(form, [&] {
        EXPECT_EQ(form.definitions().tabs(), QList<Kind>({Kind::S, Kind::T}));
        form.tabImp_Click(1);
        EXPECT_EQ(form.rateTable().At(0, 0), QStringLiteral("T2"));
        // Upper1() is the highest row index, so 0 means a single row: T2 alone is listed, and T1,
        // which the stream does not use, stays out.
        EXPECT_EQ(form.rateTable().Upper1(), 0);
        Shot(form, "stream_temperature");
        form.reject();
    });
}

TEST_F(FrmImpTest, ASingleComponentTaskHasNoConcentrationGrid)
{
    gTask.Components.Count = 1;
    // The arrays are sized by the component count, so they have to follow it before the editor
    // reads them.
    ResizeModelArrays();
    frmImp form;
    Run(form, [&] {
        EXPECT_FALSE(form.concentrationsUsed());
        EXPECT_FALSE(Grid(form, "grdImpC")->isVisible());
        EXPECT_FALSE(Control<QLabel>(form, QStringLiteral("lblQtyC"))->isVisible());
        form.reject();
    });
}

// An energy stream has no composition, so the lower grid is hidden although the task itself has
// two components.
TEST_F(FrmImpTest, AnEnergyStreamHidesTheConcentrationGrid)
{
    OpenStream(2);
    frmImp form;
    Run(form, [&] {
        EXPECT_EQ(form.rateTable().At(0, 0), QStringLiteral("S2"));
        EXPECT_FALSE(Grid(form, "grdImpC")->isVisible());
        form.reject();
    });
}

TEST_F(FrmImpTest, AStreamOfAnotherCompositionShowsItsConcentrationsReadOnlyInGrey)
{
    // The copy is compared after the button press below, to show that nothing at all in the task
    // has moved.
    const TaskModel before = gTask;
    frmImp form;
    Run(form, [&] {
        EditorGrid* grid = Grid(form, "grdImp");
        // Row 2 is variable 3, S3, whose composition comes from S1. The rows of S1 are displayed
        // for it, but they can be edited only from S1 itself.
        grid->setCurrentCell(2, 1);
        ASSERT_EQ(form.currentVariable(), 3);
        EditorGrid* conc = Grid(form, "grdImpC");
        EXPECT_TRUE(conc->isVisible());
        EXPECT_EQ(form.concTable().At(0, 0), QStringLiteral("A"));
        // These are the columns a user could otherwise edit by key; the lock belongs to the column
        // and so covers both component rows.
        for (int c : {1, 2, 3, 5, 6, 7})
            EXPECT_TRUE(conc->gridModel()->isCellLocked(c)) << c;
        EXPECT_EQ(conc->palette().color(QPalette::Base), QColor(224, 224, 224));
        Shot(form, "composition_of_another");
        // Calling the handler directly goes past the lock of the grid, so the handler has to
        // refuse a borrowed composition by itself.
        form.grdImpC_ButtonClick(0, 1);
        EXPECT_TRUE(gTask == before);
        // Back on S1 the rows can be edited, on white.
        grid->setCurrentCell(0, 1);
        EXPECT_FALSE(conc->gridModel()->isCellLocked(1));
        EXPECT_EQ(conc->palette().color(QPalette::Base), QColor(255, 255, 255));
        form.reject();
    });
}

// With a single variable there is nothing to edit in a list, so the entry function shows a message
// and reports a cancel instead of opening the form.
TEST_F(FrmImpTest, ATaskOfOneItemGetsText595AndNoEditor)
{
    test::StartEmptyTask();
    test::AddVariable(gTask.Temperatures, QStringLiteral("T1"), QStringLiteral("M"), 80, 1, QString());
    // This goes through the entry function because the refusal is made there. SetUp left
    // gCancelled false, so the true below comes from this call.
    ShowImportDefinitions();
    EXPECT_EQ(LastMessage(), QStringLiteral("«595»"));
    EXPECT_TRUE(gCancelled);
}

TEST_F(FrmImpTest, TheProgramOpensTheEditorByItsFormName)
{
    registerExchangeForms();
    const ModalFormOpener* opener = findModalForm(QStringLiteral("frmImp"));
    // The pointer is dereferenced next, so a missing registration has to stop the test here. An
    // entry holding an empty function would pass this check and fail the following one.
    ASSERT_NE(opener, nullptr);
    EXPECT_TRUE(static_cast<bool>(*opener));
}

// ---- Cell rules --------------------------------------------------------------------

TEST_F(FrmImpTest, RebuildingEmptiesAThresholdThatIsNoNumberAndFillsTheUpperCaseUnit)
{
    gEdit.GridKind = QStringLiteral("S");
    // The row is built by hand and passed to the static rebuild, so no form is needed. The unit in
    // column 6 stays empty on purpose, to be filled in from the task.
    StringTable rows = EmptyStringTable(kImportGridColumns);
    rows(0, 0) = QStringLiteral("S1");
    rows(0, 4) = QStringLiteral("PI1");
    rows(0, 5) = QStringLiteral("FI9");
    rows(0, 7) = QStringLiteral("abc");
    rows(0, 8) = QStringLiteral("x");
    gTask.Units.FlowRate = QStringLiteral("t/h");
    ImportDefinitions::WriteRateImport(Kind::S, rows, 0);
    // A threshold that is no number is emptied in the row as well, not only left out of the
    // definition, so grid and task agree.
    EXPECT_EQ(rows(0, 7), QString());
    EXPECT_EQ(rows(0, 6), GetVariableUnit(Kind::S, 1));
    // Any other letter in the flag column, here x, becomes L.
    EXPECT_EQ(rows(0, 8), QStringLiteral("L"));
    // The row keeps the unit as the task spells it, while the definition takes it in upper case.
    // With the threshold gone, the flag follows the closing bracket directly.
    EXPECT_EQ(gTask.Streams.Source[1], QStringLiteral("PI1:FI9[") + GetVariableUnit(Kind::S, 1).toUpper() +
                                           QStringLiteral("]L"));
}

TEST_F(FrmImpTest, ATypedThresholdRebuildsTheDefinitionAtOnce)
{
    frmImp form;
    Run(form, [&] {
        // No Enter is sent: each accepted key commits. The decimal comma is stored as a point, and
        // the rebuild turns the lower case pi1 and kg/h into upper case.
        TypeInto(Grid(form, "grdImp"), 0, 7, QStringLiteral("2,5"));
        EXPECT_EQ(gTask.Streams.Source[1], QStringLiteral("PI1:FI1[KG/H]2.5"));
        form.reject();
    });
}

TEST_F(FrmImpTest, TheFlagPickerStoresLOrNoFlag)
{
    struct Case {
        const char* answer;
        const char* definition;
    };
    for (const Case& c : {Case {"L", "PI1:FI1[KG/H]L"}, Case {"", "PI1:FI1[KG/H]"}}) {
        // The first round rewrites the definition, so each round starts again from one that
        // carries the flag. The answer L must keep it and the empty answer must remove it.
        gTask.Streams.Source[1] = QStringLiteral("pi1:FI1[kg/h]L");
        AnswerPicker(QStringLiteral("LV"), QLatin1String(c.answer));
        frmImp form;
        Run(form, [&] {
            form.grdImp_ButtonClick(0, 8);
            EXPECT_EQ(gTask.Streams.Source[1], QLatin1String(c.definition)) << c.answer;
            form.reject();
        });
    }
}

// A flag belongs to a tag, and S2 in row 1 has none, so the button beeps and no picker opens.
TEST_F(FrmImpTest, TheFlagButtonWithoutTagBeeps)
{
    frmImp form;
    Run(form, [&] {
        // The counter runs on through the whole test, so only its rise across the button press
        // counts.
        const int beeps = test::recorder().beeps;
        form.grdImp_ButtonClick(1, 8);
        EXPECT_GT(test::recorder().beeps, beeps);
        EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
        form.reject();
    });
}

TEST_F(FrmImpTest, TheReferenceOfAStreamWithoutDefinitionIsStoredBehindQuestionMarks)
{
    frmImp form;
    Run(form, [&] {
        ASSERT_EQ(form.rateTable().At(1, 0), QStringLiteral("S2"));
        test::recorder().onModal(QStringLiteral("frmSelec"), [] {
            // The picker is told which kind of list to offer and which variable is asking.
            // ItemIndex 2 is S2, one more than its row index.
            EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("MVAR*"));
            EXPECT_EQ(gSelection.ItemIndex, 2);
            gSelection.Id = QStringLiteral("[S<S1>]");
            gCancelled = false;
        });
        form.grdImp_ButtonClick(1, 9);
        // The definition format has source, tag and unit in front of the reference, so the empty
        // parts are held by question marks. The name S1 picked by the user is stored as its number
        // 1.
        EXPECT_EQ(gTask.Streams.Source[2], QStringLiteral("?:?[?][S<1>]"));
        EXPECT_EQ(form.rateTable().At(1, 9), QStringLiteral("[S<S1>]"));
        // The question marks exist only in the stored text; in the grid these cells stay empty.
        EXPECT_EQ(form.rateTable().At(1, 4), QString());
        AnswerPicker(QStringLiteral("MVAR*"), QString());
        form.grdImp_ButtonClick(1, 9);
        // Without the reference there is nothing left worth keeping, so the question marks go too
        // and the definition is empty.
        EXPECT_EQ(gTask.Streams.Source[2], QString());
        form.reject();
    });
}

TEST_F(FrmImpTest, TheEmptyTagEntryClearsSourceUnitAndDefinitionButKeepsThresholdAndFlag)
{
    gTask.Streams.Source[1] = QStringLiteral("pi1:FI1[kg/h]5L");
    frmImp form;
    Run(form, [&] {
        // Threshold 5 and flag L are part of the definition before the tag is removed, so that the
        // checks below can tell what is cleared from what stays.
        form.grdImp_ButtonClick(0, 5);
        QListWidget* list = Control<QListWidget>(form, QStringLiteral("lstCmd"));
        ASSERT_TRUE(list->isVisible());
        // The list has the tag already in use and an empty entry at the end, which is the way to
        // remove a tag.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("FI1"));
        EXPECT_EQ(list->item(1)->text(), QString());
        // The grid is disabled while the list is open, so keys and clicks cannot move to another
        // row under it; closing the list must enable it again.
        EXPECT_FALSE(Grid(form, "grdImp")->isEnabled());
        form.lstCmd_Choose(1);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(Grid(form, "grdImp")->isEnabled());
        const StringTable& rows = form.rateTable();
        EXPECT_EQ(rows.At(0, 4), QString());
        EXPECT_EQ(rows.At(0, 5), QString());
        EXPECT_EQ(rows.At(0, 6), QString());
        // Threshold and flag stay in the row for a tag chosen later. The task cannot hold them
        // without a source and a tag, so its definition is empty.
        EXPECT_EQ(rows.At(0, 7), QStringLiteral("5"));
        EXPECT_EQ(rows.At(0, 8), QStringLiteral("L"));
        EXPECT_EQ(gTask.Streams.Source[1], QString());
        form.reject();
    });
}

TEST_F(FrmImpTest, EscClosesTheTagListAndOtherKeysBeep)
{
    frmImp form;
    Run(form, [&] {
        form.grdImp_ButtonClick(0, 5);
        QListWidget* list = Control<QListWidget>(form, QStringLiteral("lstCmd"));
        ASSERT_TRUE(list->isVisible());
        const int beeps = test::recorder().beeps;
        QTest::keyClick(list, Qt::Key_Plus);
        EXPECT_GT(test::recorder().beeps, beeps);
        EXPECT_TRUE(list->isVisible());
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        // The definition is still in lower case, which shows that Esc did not run the rebuild; a
        // rebuild would have stored PI1:FI1[KG/H].
        EXPECT_EQ(gTask.Streams.Source[1], QStringLiteral("pi1:FI1[kg/h]"));
        form.reject();
    });
}

TEST_F(FrmImpTest, TypedValuesAndErrorsGoIntoTheTask)
{
    frmImp form;
    Run(form, [&] {
        form.tabImp_Click(1);
        EditorGrid* grid = Grid(form, "grdImp");
        TypeInto(grid, 0, 2, QStringLiteral("\b\b\b120"));
        EXPECT_DOUBLE_EQ(gTask.Temperatures.MeasuredValue[1], 120);
        TypeInto(grid, 0, 3, QStringLiteral("\b2%"));
        // An error given in percent is stored as a negative number, so 2% becomes -2, while a
        // plain number is an absolute error and stays positive. The sign is the only mark that
        // tells the two apart.
        EXPECT_DOUBLE_EQ(gTask.Temperatures.MaxError[1], -2);
        form.reject();
    });
}

TEST_F(FrmImpTest, ANegativeConcentrationIsNotWritten)
{
    StringTable rows = EmptyStringTable(kImportGridColumns);
    rows(0, 0) = QStringLiteral("A");
    rows(0, 2) = QStringLiteral("-5");
    // The commit reads just the named column of the row. A negative value is refused and the 40 of
    // the task stays; the 45 that follows is written.
    ImportDefinitions::CommitConcCell(1, rows, 0, ImpCol::Value);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 40);
    rows(0, 2) = QStringLiteral("45");
    ImportDefinitions::CommitConcCell(1, rows, 0, ImpCol::Value);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 45);
    // S3 takes the composition of S1: nothing is written through it.
    rows(0, 2) = QStringLiteral("50");
    ImportDefinitions::CommitConcCell(3, rows, 0, ImpCol::Value);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 45);
}

// A cell's text the task does not take is told apart, and what the cell's
// variable held before puts back what an earlier key of the edit wrote.
TEST_F(FrmImpTest, ARefusedCellTextIsToldAndWhatTheCellHeldGoesBack)
{
    // The columns are 1 type, 2 value and 3 error. A value may not be empty, but an error may, and
    // it then counts as none. A minus is refused for a concentration and taken for a temperature.
    // A lone sign or point is no number yet.
    const struct {
        bool conc;
        int column;
        const char* text;
        bool taken;
    } cases[] = {
        {true, 1, "", false},   {true, 1, "n", true},    {true, 2, "-5", false},  {true, 2, "-", false},
        {true, 2, "", false},   {true, 2, "45", true},   {true, 3, ".", false},   {true, 3, "", true},
        {false, 2, "-5", true}, {false, 2, "", false},   {false, 1, "", false},   {false, 3, "2%", true},
    };
    ImportDefinitions defs;
    defs.Load(kScopeTask, 0);
    for (const auto& c : cases) {
        const std::string trace = std::string(c.conc ? "C " : "T ") + std::to_string(c.column) + " '" + c.text + "'";
        // The previous case has overwritten type, value and error, so each one needs the task as
        // it was.
        test::MakeSolvedExportTask();
        StringTable table;
        if (c.conc)
            ImportDefinitions::FillConcentrations(1, table);
        else
            defs.FillRates(Kind::T, table);
        // The hold has to come before any write of the edit, because it records what the variable
        // has at this moment. Taken later it would put back a half-typed value.
        const DefinitionTabs::HeldCell held = c.conc ? ImportDefinitions::HoldConcCell(1, table, 0, c.column)
                                                     : ImportDefinitions::HoldMainCell(Kind::T, table, 0, c.column);
        ASSERT_NE(held.kind, Kind::None) << trace;
        // An earlier key of the edit wrote 4 (type N); the last text is the case's.
        const Kind kind = c.conc ? Kind::C : Kind::T;
        // A concentration needs the component as second index; a temperature has none and passes
        // 0.
        const int second = c.conc ? 1 : 0;
        // All three fields are overwritten, not just the one of the case, so that the checks below
        // can see whether PutBack touches more than the held column.
        SetMeasurementText(kind, 1, second, QStringLiteral("N"));
        SetMeasuredValue(kind, 1, second, 4);
        SetMeasurementError(kind, 1, second, 4);
        table(0, c.column) = QLatin1String(c.text);
        const bool taken = c.conc ? ImportDefinitions::CommitConcCell(1, table, 0, c.column)
                                  : ImportDefinitions::CommitRateCell(Kind::T, table, 0, c.column);
        // The result tells the caller whether to put the held value back; a text that was taken
        // must not be undone, so such a case ends here.
        EXPECT_EQ(taken, c.taken) << trace;
        if (taken)
            continue;
        DefinitionTabs::PutBack(held);
        // Only the column of the hold returns. For the concentration value -5 the value goes from
        // 4 back to 40, while type N and error 4 remain; for an emptied temperature type N goes
        // back to M, and value and error stay at 4.
        EXPECT_EQ(GetMeasurementText(kind, 1, second), c.column == 1 ? QStringLiteral("M") : QStringLiteral("N"))
            << trace;
        EXPECT_DOUBLE_EQ(GetMeasuredValue(kind, 1, second), c.column == 2 ? (c.conc ? 40.0 : 100.0) : 4.0) << trace;
        EXPECT_DOUBLE_EQ(GetMeasurementError(kind, 1, second), c.column == 3 ? (c.conc ? 1.0 : 3.0) : 4.0) << trace;
    }
    // S3 takes the composition of S1: its cells write nothing, so hold nothing.
    StringTable table;
    ImportDefinitions::FillConcentrations(3, table);
    EXPECT_EQ(ImportDefinitions::HoldConcCell(3, table, 0, 2).kind, Kind::None);
    // The commit answers true although it writes nothing: no text was refused, so there is nothing
    // to put back.
    EXPECT_TRUE(ImportDefinitions::CommitConcCell(3, table, 0, 2));
}

TEST_F(FrmImpTest, ATypedConcentrationGoesIntoTheTaskAndASignIsRefused)
{
    frmImp form;
    Run(form, [&] {
        EditorGrid* conc = Grid(form, "grdImpC");
        TypeInto(conc, 0, 2, QStringLiteral("\b\b35"));
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 35);
        const int beeps = test::recorder().beeps;
        // The sign comes behind the 35, where the key itself is refused with a beep. In an emptied
        // cell a leading sign is let through as the start of a text, and the commit refuses it
        // instead.
        TypeInto(conc, 0, 2, QStringLiteral("-"));
        EXPECT_GT(test::recorder().beeps, beeps);
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 35);
        form.reject();
    });
}

TEST_F(FrmImpTest, TheUnitPickerOfAStreamRebuildsItsDefinition)
{
    // The handler is set before the form opens because the button handler waits for the picker's
    // answer before it goes on.
    AnswerPicker(QStringLiteral("MFU"), QStringLiteral("T/H"));
    frmImp form;
    Run(form, [&] {
        form.grdImp_ButtonClick(0, 6);
        EXPECT_EQ(form.rateTable().At(0, 6), QStringLiteral("T/H"));
        EXPECT_EQ(gTask.Streams.Source[1], QStringLiteral("PI1:FI1[T/H]"));
        form.reject();
    });
}

TEST_F(FrmImpTest, ATagTypedIntoARowWithASourceReachesTheTask)
{
    frmImp form;
    Run(form, [&] {
        // The source PI1 is already in the row, so the new tag makes a complete definition and is
        // written key by key.
        TypeInto(Grid(form, "grdImp"), 0, 5, QStringLiteral("\b9"));
        EXPECT_EQ(gTask.Streams.Source[1], QStringLiteral("PI1:FI9[KG/H]"));
        form.reject();
    });
}

TEST_F(FrmImpTest, ExcelWritesTheDefinitionsOfEveryTab)
{
    // The collector has to be in place before the click on Excel. It is read after the form has
    // closed, when each tab should have left a sheet named by its kind.
    test::WrittenSheets written;
    frmImp form;
    Run(form, [&] {
        Click(form, "cmdExcel");
        form.reject();
    });
    QStringList names;
    for (const ExcelSheet& sheet : written.sheets)
        names.append(sheet.name);
    EXPECT_TRUE(names.contains(QStringLiteral("S"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("T"))) << names.join(u',').toStdString();
}

TEST_F(FrmImpTest, AStreamWithAnInvalidConcentrationRowCannotBeLeft)
{
    // A measured concentration with error 0 is not valid. The row is checked when the stream is
    // left, not only on OK.
    gTask.Components.ConcMaxError(1, 1) = 0;
    frmImp form;
    Run(form, [&] {
        const size_t shown = test::recorder().shown.size();
        Grid(form, "grdImp")->setCurrentCell(2, 1);
        // The grid has already been asked to go to row 2, so the editor has to bring it back:
        // variable and grid row must both stand on S1 again, or the concentrations would belong to
        // another stream than the marked one.
        EXPECT_EQ(form.currentVariable(), 1);
        EXPECT_EQ(Grid(form, "grdImp")->currentRow(), 0);
        EXPECT_GT(test::recorder().shown.size(), shown);
        form.reject();
    });
}

// Going to another tab writes S1's concentration rows back: a cleared type
// cell keeps the stored type, and the maximum error follows that type.
TEST_F(FrmImpTest, AnotherTabAfterAClearedConcentrationTypeKeepsTheTypeAndItsError)
{
    frmImp form;
    Run(form, [&] {
        TypeInto(Grid(form, "grdImpC"), 0, 1, QStringLiteral("\b"));
        // This makes sure the cell really is empty before the tab changes; otherwise the test
        // would pass without reaching the case.
        ASSERT_EQ(form.concTable().At(0, 1), QString());
        // The index is set on the tab bar, so the change takes the same way as a user's click and
        // writes the rows back before the grids are filled for temperatures.
        Tabs(form)->setCurrentIndex(1);
        ASSERT_EQ(form.rateTable().At(0, 0), QStringLiteral("T1"));
        EXPECT_EQ(gTask.Components.ConcType(1, 1), QStringLiteral("M"));
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMaxError(1, 1), 1);
        EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 40);
        form.reject();
    });
}

// A type, value or error cell whose edit ends on a text the task does not
// take: the task keeps what the cell's variable held before the edit, and
// the cell shows it again once Enter has left it; a text the task takes
// stays as typed.
TEST_F(FrmImpTest, ACellEditThatEndsOnARefusedTextKeepsWhatTheTaskHeldBeforeIt)
{
    // Tab 0 works on component A of S1, which starts with type M, value 40 and error 1; tab 1
    // works on T1 with M, 100 and 3. One \b on 40 leaves 4, a valid number, so 4 is stored. Stored
    // and shown differ only for the cleared error: it is 0 in the task and an empty cell in the
    // grid.
    const struct {
        const char* what;
        const char* grid;
        int tab, column;
        const char* keys;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"a cleared concentration", "grdImpC", 0, 2, "\b\b", "40", "40"},
        {"a negative concentration", "grdImpC", 0, 2, "\b\b-5", "40", "40"},
        {"a concentration typed anew", "grdImpC", 0, 2, "\b\b45", "45", "45"},
        {"a concentration shortened", "grdImpC", 0, 2, "\b", "4", "4"},
        {"a cleared concentration type", "grdImpC", 0, 1, "\b", "M", "M"},
        {"a concentration error on a lone point", "grdImpC", 0, 3, "\b.", "1", "1"},
        {"a cleared temperature", "grdImp", 1, 2, "\b\b\b", "100", "100"},
        {"a lone sign for a temperature", "grdImp", 1, 2, "\b\b\b-", "100", "100"},
        {"a negative temperature", "grdImp", 1, 2, "\b\b\b-5", "-5", "-5"},
        {"a cleared temperature type", "grdImp", 1, 1, "\b", "M", "M"},
        {"a temperature error on a lone point", "grdImp", 1, 3, "\b.", "3", "3"},
        {"a cleared temperature error", "grdImp", 1, 3, "\b", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MakeSolvedExportTask();
        // The rebuilt task has lost the value SetUp gave T2, so it is set again.
        gTask.Temperatures.MeasuredValue[2] = 50;
        frmImp form;
        Run(form, [&] {
            form.tabImp_Click(c.tab);
            EditorGrid* grid = Grid(form, c.grid);
            TypeInto(grid, 0, c.column, QLatin1String(c.keys));
            // Enter ends the edit and moves on to the next cell.
            test::TypeIntoGrid(grid, QStringLiteral("\r"));
            // Enter has to leave the cell, since the refused text is replaced at that point; a
            // current column that stayed put would mean the edit is still open.
            EXPECT_EQ(grid->currentColumn(), c.column + 1);
            const Kind kind = c.tab == 0 ? Kind::C : Kind::T;
            const int second = c.tab == 0 ? 1 : 0;
            // The three getters are brought to text, so one column of expectations serves types
            // and numbers alike.
            const QString stored = c.column == 1 ? GetMeasurementText(kind, 1, second)
                : c.column == 2                  ? CStrNumber(GetMeasuredValue(kind, 1, second))
                                                 : CStrNumber(GetMeasurementError(kind, 1, second));
            EXPECT_EQ(stored, QLatin1String(c.stored));
            const StringTable& table = c.tab == 0 ? form.concTable() : form.rateTable();
            EXPECT_EQ(table.At(0, c.column), QLatin1String(c.shown));
            // The form's table and the text the grid displays are checked separately, because a
            // value put back in the table alone would leave the refused text on screen.
            EXPECT_EQ(grid->gridModel()->data(grid->gridModel()->index(0, c.column), Qt::DisplayRole).toString(),
                      QLatin1String(c.shown));
            form.reject();
        });
    }
}

// How an edit of a concentration cell ends on a refused text when the
// editor leaves the cell otherwise than by Enter: the task keeps the value
// from before the edit throughout; the cell shows it again unless the edit
// stays for the check of the stream's rows, which then keeps the stream.
TEST_F(FrmImpTest, AConcentrationLeftOnARefusedTextKeepsTheValueBeforeTheEdit)
{
    // A stream of 0 marks the case that ends on the temperature tab, where the concentration table
    // no longer belongs to S1 and is not compared. In the third case the lone sign fails the row
    // check, so S1 stays current and the cell keeps "-" for the user to correct.
    const struct {
        const char* what;
        int column;
        const char* keys;
        std::function<void(frmImp&)> leave;
        int stream;
        const char* shown;
    } cases[] = {
        {"another concentration row", 2, "\b\b-",
         [](frmImp& form) { Grid(form, "grdImpC")->setCurrentCell(1, 2); }, 1, "40"},
        {"the same stream's row in the variable grid", 2, "\b\b-",
         [](frmImp& form) { Grid(form, "grdImp")->setCurrentCell(0, 2); }, 1, "40"},
        {"another stream, which the lone sign keeps the editor from", 2, "\b\b-",
         [](frmImp& form) { Grid(form, "grdImp")->setCurrentCell(2, 1); }, 1, "-"},
        {"another tab", 3, "\b.", [](frmImp& form) { Tabs(form)->setCurrentIndex(1); }, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MakeSolvedExportTask();
        gTask.Temperatures.MeasuredValue[2] = 50;
        frmImp form;
        Run(form, [&] {
            TypeInto(Grid(form, "grdImpC"), 0, c.column, QLatin1String(c.keys));
            c.leave(form);
            // Value and error are both checked in every case, so an edit in one column cannot
            // disturb the other unnoticed.
            EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 40);
            EXPECT_DOUBLE_EQ(gTask.Components.ConcMaxError(1, 1), 1);
            if (c.stream > 0) {
                EXPECT_EQ(form.currentVariable(), c.stream);
                EXPECT_EQ(form.concTable().At(0, c.column), QLatin1String(c.shown));
            }
            form.reject();
        });
    }
}

// ---- OK ---------------------------------------------------------------------------

TEST_F(FrmImpTest, OkStopsAtAnUnmeasuredZeroAtColumnTwo)
{
    // This takes back the 50 from SetUp: an unmeasured variable at 0 has no starting value, and OK
    // asks for one.
    gTask.Temperatures.MeasuredValue[2] = 0;
    frmImp form;
    Run(form, [&] {
        Click(form, "cmdOK");
        EXPECT_TRUE(form.isVisible());
        // The editor was on the stream tab, so OK has to switch to the tab of the faulty variable
        // before it can mark the cell: row 1 is T2 and column 2 the value.
        EXPECT_EQ(form.currentKind(), Kind::T);
        EditorGrid* grid = Grid(form, "grdImp");
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 2);
        const QString message = LastMessage();
        EXPECT_TRUE(message.startsWith(GetText(134) + QStringLiteral(" 'T2':\n«5»"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("«7» «8»."))) << message.toStdString();
        form.reject();
    });
}

TEST_F(FrmImpTest, OkStopsAtAMeasuredValueWithoutErrorAtColumnThree)
{
    // T1 is measured, so it needs an error. The value itself is fine, and the mark goes to column
    // 3 instead of column 2.
    gTask.Temperatures.MaxError[1] = 0;
    frmImp form;
    Run(form, [&] {
        Click(form, "cmdOK");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Grid(form, "grdImp")->currentRow(), 0);
        EXPECT_EQ(Grid(form, "grdImp")->currentColumn(), 3);
        const QString message = LastMessage();
        EXPECT_TRUE(message.startsWith(GetText(134) + QStringLiteral(" 'T1':\n«3»"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("«7» «6»."))) << message.toStdString();
        form.reject();
    });
}

TEST_F(FrmImpTest, OkStopsAtAConcentrationRowWithBothGridsOnIt)
{
    gTask.Components.ConcMaxError(1, 1) = 0;
    frmImp form;
    Run(form, [&] {
        // Starting from the temperature tab makes OK go back to the streams, load the
        // concentrations of S1 and place both grids.
        form.tabImp_Click(1);
        Click(form, "cmdOK");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.currentKind(), Kind::S);
        EXPECT_EQ(Grid(form, "grdImp")->currentRow(), 0);
        EXPECT_EQ(Grid(form, "grdImpC")->currentRow(), 0);
        EXPECT_EQ(Grid(form, "grdImpC")->currentColumn(), 3);
        const QString message = LastMessage();
        // The message names the stream first and then the component, since a component name alone
        // fits several streams.
        EXPECT_TRUE(message.startsWith(GetText(132) + QStringLiteral(" 'S1':\n") + GetText(126) +
                                       QStringLiteral(" 'A':\n«3»")))
            << message.toStdString();
        form.reject();
    });
}

TEST_F(FrmImpTest, AReferencedVariableWithoutTagFailsAtTheTagEvenWithoutThreshold)
{
    // S3 follows S2 (an energy stream without definition).
    gTask.Streams.Source[3] = QStringLiteral("PI1:LT3[T][S<2>]");
    frmImp form;
    Run(form, [&] {
        Click(form, "cmdOK");
        EXPECT_TRUE(form.isVisible());
        // The mark goes to S2 in row 1, the stream referred to, and not to S3, which holds the
        // reference: the missing tag has to be entered at S2.
        EXPECT_EQ(Grid(form, "grdImp")->currentRow(), 1);
        EXPECT_EQ(Grid(form, "grdImp")->currentColumn(), 5);
        EXPECT_EQ(LastMessage(), GetText(132) + QStringLiteral(" 'S2': «1617»\n«3»") +
                                     ImportDefinitions::ColumnCaption(Kind::S, 5) + QStringLiteral("' !"));
        form.reject();
    });
}

TEST_F(FrmImpTest, AReferencedVariableWithTagButNoThresholdFailsAtTheThreshold)
{
    // S1 has a tag, so the check gets past that point and stops at the threshold, which a variable
    // needs once another one refers to it.
    gTask.Streams.Source[3] = QStringLiteral("PI1:LT3[T][S<1>]");
    frmImp form;
    Run(form, [&] {
        Click(form, "cmdOK");
        EXPECT_EQ(Grid(form, "grdImp")->currentRow(), 0);
        EXPECT_EQ(Grid(form, "grdImp")->currentColumn(), 7);
        EXPECT_TRUE(LastMessage().contains(QStringLiteral("«1617»\n«3»"))) << LastMessage().toStdString();
        form.reject();
    });
    // With a threshold OK passes.
    gTask.Streams.Source[1] = QStringLiteral("pi1:FI1[kg/h]0.5");
    frmImp again;
    // The reference of S3 is still set; the threshold 0.5 at S1 alone makes the difference.
    const EditorOutcome outcome = Run(again, [&] { Click(again, "cmdOK"); });
    EXPECT_TRUE(outcome.accepted);
}

TEST_F(FrmImpTest, OkWithoutEditsKeepsTheTaskModifiedFlag)
{
    // The comparison on OK brings the fixture's derived counts up to date first.
    for (int pass = 0; pass < 20; ++pass) {
        // The comparison may change gTask itself, so each pass takes a new copy, until one pass
        // finds no difference. The limit of 20 keeps a task that does not settle from looping for
        // ever.
        const TaskModel loaded = gTask;
        QString label;
        if (!IsBDTChanged(loaded, label))
            break;
    }
    // Both states are tried because OK without edits may neither set the flag nor clear one that
    // was set earlier.
    for (const bool flag : {false, true}) {
        gAppState.TaskModified = flag;
        const TaskModel before = gTask;
        frmImp form;
        const EditorOutcome outcome = Run(form, [&] { Click(form, "cmdOK"); });
        EXPECT_TRUE(outcome.accepted);
        EXPECT_FALSE(gCancelled);
        EXPECT_EQ(gAppState.TaskModified, flag);
        // The task is equal down to the spelling of pi1:FI1[kg/h], so OK does not rewrite
        // definitions nobody has edited.
        EXPECT_TRUE(gTask == before);
    }
}

// ---- Closing -----------------------------------------------------------------------

TEST_F(FrmImpTest, CancelAfterEditsAndAnEnBlocUpdateAsksAndYesRestoresTheWholeTask)
{
    const TaskModel before = gTask;
    // The handler acts as the en bloc window: it changes the task directly, behind the open
    // editor, and reports acceptance through gEditAccepted.
    test::recorder().onModal(QStringLiteral("frmImp3"), [] {
        gTask.Streams.Source[1] = QStringLiteral("NEW:FI1[KG/H]");
        gEditAccepted = true;
    });
    // The answers are used in this order: No keeps the editor open at the first Cancel, and Yes
    // closes it at the second.
    test::recorder().scriptAnswer(MsgAnswer::No);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    frmImp form;
    const EditorOutcome outcome = Run(form, [&] {
        Click(form, "cmdEnbloc");
        // The table has to be filled again from the task after the en bloc update; a later commit
        // from the old row would bring the old source back.
        EXPECT_EQ(form.rateTable().At(0, 4), QStringLiteral("NEW"));
        form.tabImp_Click(1);
        TypeInto(Grid(form, "grdImp"), 0, 2, QStringLiteral("\b\b\b7"));
        ASSERT_DOUBLE_EQ(gTask.Temperatures.MeasuredValue[1], 7);
        Click(form, "cmdCancel");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(LastMessage(), QStringLiteral("«894»\n«938»"));
        Click(form, "cmdCancel");
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(gCancelled);
    // The restore covers the edit of T1 as well as the definition changed by the other window, so
    // it has to go back to the state at opening and not undo single cells.
    EXPECT_TRUE(gTask == before);
}

// ---- Check ------------------------------------------------------------------------

TEST_F(FrmImpTest, CheckOfAnUnknownSourceWritesTheRunLogAndShowsIt)
{
    // The run log needs a task folder and name; a fresh folder keeps logs of earlier runs out.
    gTaskFile.Folder = test::freshFolder(QStringLiteral("frm_imp_task"));
    gTaskFile.Name = QStringLiteral("TASK");
    QString browsed;
    // The path is taken while the viewer is being opened, since the global may change afterwards.
    // An empty path later means that the viewer did not come up.
    test::recorder().onModal(QStringLiteral("frmBrow"), [&browsed] { browsed = gBrowsePath; });
    frmImp form;
    Run(form, [&] {
        Click(form, "cmdCheck");
        form.reject();
    });
    ASSERT_FALSE(browsed.isEmpty());
    QFile log(browsed);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("«1924»"))) << text.toStdString();
}

TEST_F(FrmImpTest, CheckOfATaskWithoutDefinitionsShowsText2070)
{
    gTaskFile.Folder = test::freshFolder(QStringLiteral("frm_imp_task2"));
    gTaskFile.Name = QStringLiteral("TASK");
    // S2 has no definition anyway, so with S1 and S3 cleared the whole task has none. The check
    // then ends with a message and opens no log.
    gTask.Streams.Source[1].clear();
    gTask.Streams.Source[3].clear();
    frmImp form;
    Run(form, [&] {
        Click(form, "cmdCheck");
        EXPECT_EQ(LastMessage(), QStringLiteral("«2070»"));
        form.reject();
    });
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmBrow")));
}

// ---- The picture of the editor ---------------------------------------------------------

TEST_F(FrmImpTest, TheWholeTaskEditorWithStreamsTemperaturesAndPressures)
{
    test::AddVariable(gTask.Pressures, QStringLiteral("P1"), QStringLiteral("M"), 5, 0.1, QString());
    gTask.Streams.Type[1] = QStringLiteral("M");
    gTask.Streams.Type[2] = QStringLiteral("N");
    // This definition uses every part: threshold 0.5, flag L and a reference to variable 3. They
    // land in the columns 7, 8 and 9, where the number 3 is shown as the name S3.
    gTask.Streams.Source[1] = QStringLiteral("pi1:FI1[kg/h]0.5L[S<3>]");
    // A concentration carries a definition of its own, which is split over the same columns of the
    // lower grid.
    gTask.Components.ConcSource(1, 1) = QStringLiteral("LAB:XA1[%]");
    frmImp form;
    Run(form, [&] {
        EXPECT_EQ(form.definitions().tabs(), QList<Kind>({Kind::S, Kind::T, Kind::P}));
        const StringTable& rows = form.rateTable();
        EXPECT_EQ(rows.At(0, 7), QStringLiteral("0.5"));
        EXPECT_EQ(rows.At(0, 8), QStringLiteral("L"));
        EXPECT_EQ(rows.At(0, 9), QStringLiteral("[S<S3>]"));
        EXPECT_EQ(form.concTable().At(0, 4), QStringLiteral("LAB"));
        Shot(form, "whole_task");
        form.reject();
    });
}

}  // namespace

// The en-bloc update dialog through its window, over an open task whose
// definitions read the sources PI1 and LAB: the two pickers, the workbook
// chosen in the file dialog with its sheets and columns, the rename, the tag
// replacement with its report, and a failed update that leaves the task as
// it was.
#include "core/config/app_state.h"
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/xlsx_writer.h"
#include "exchange/ui/export_configuration_dialog.h"
#include "exchange/ui/import_bulk_update_dialog.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "ui/equations/selection/selection_request.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

using ::voran::test::Control;

// Drives the real frmImp3 window with button clicks and combo box selections and checks the result
// in the globals gTask, gTaskFile and gEditAccepted. The modal windows that the dialog opens are
// answered by handlers registered in the test recorder under their form names, so a test registers
// its answers before it clicks. Those handlers reply through shared globals too: gSelection and
// gCancelled for the source pickers, gTaskFile for the file dialog. Messages and beeps collect in
// the recorder, where the assertions read them. SetUp builds the same small task for each test and
// keeps a copy, against which tests without an expected change compare the task.
class FrmImp3Test : public ::testing::Test {
protected:
    // The order matters: the counts are set first, ResizeModelArrays then sizes the arrays by
    // them, and only after that are names and sources filled in, with elements counted from 1. The
    // copy in before_ comes last so that it holds the finished task.
    void SetUp() override
    {
        test::recorder().clear();
        test::recorder().modalHandlers.clear();
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Units.FlowRate = "T/H";
        t.Units.Temperature = "C";
        t.Streams.Count = 2;
        t.Temperatures.Count = 2;
        ResizeModelArrays();
        t.Streams.Name[1] = "FEED";
        t.Streams.Name[2] = "OUT";
        t.Master[1] = 1;
        t.Master[2] = 2;
        t.Temperatures.Name[1] = "T1";
        t.Temperatures.Name[2] = "T2";
        // Both streams use the tag FI101 but under different sources, so a test can tell whether
        // an update of PI1 leaves the LAB definition alone.
        t.Streams.Source[1] = "PI1:FI101[T/H]";
        t.Streams.Source[2] = "LAB:FI101[T/H]";
        t.Temperatures.Source[1] = "PI1:TI1[C]";
        t.Temperatures.Source[2] = "PI1:TI2[*]";
        t.Target = "PI1";
        folder_ = test::freshFolder(QStringLiteral("frmimp3"));
        gTaskFile = TaskFileSpec {};
        gTaskFile.Folder = folder_;
        gTaskFile.Name = "PLANT";
        gEditAccepted = false;
        gBusy = false;
        before_ = gTask;
    }
    // The handler of FileDialogAnswers captures the fixture itself, so the handlers must be
    // removed before this object goes away. Unused scripted answers are dropped as well, or a
    // later test could receive them.
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        test::recorder().answers.clear();
        gTaskFile = TaskFileSpec {};
    }

    // The pickers answer: "TDS" with the old source, "DS" with the new one.
    void PickersAnswer(const QString& oldSource, const QString& newSource)
    {
        // Both pickers open the same form, frmSelec, so one handler serves both and tells them
        // apart by the code in gSelection. Any code other than TDS gets the new source. Clearing
        // gCancelled makes the answer count as a choice.
        test::recorder().onModal(QStringLiteral("frmSelec"), [oldSource, newSource] {
            gSelection.Id = PickCodeText(gSelection.Code) == QLatin1String("TDS") ? oldSource : newSource;
            gCancelled = false;
        });
    }
    // The file dialog answers with a workbook of the test's folder.
    void FileDialogAnswers(const QString& name, const QString& extension)
    {
        // The answer travels in gTaskFile, the same block that names the open task. Name comes
        // without its extension, and Extension includes the dot, as in "Tags" and ".xlsx".
        test::recorder().onModal(QStringLiteral("frmLoad"), [this, name, extension] {
            EXPECT_EQ(gTaskFile.FilePattern, QStringLiteral("*.xlsx;*.xlsm;*.xls"));
            gTaskFile.Folder = folder_;
            gTaskFile.Name = name;
            gTaskFile.Extension = extension;
            gTaskFile.DialogResult = true;
        });
    }
    // The folder and file name are joined without a separator, so folder_ has to end in one. A
    // failed ASSERT here returns from this helper only; the calling test goes on.
    void WriteBook(const QString& file, const QList<XlsxSheet>& sheets)
    {
        QString error;
        ASSERT_TRUE(WriteXlsxWorkbook(folder_ + file, sheets, &error)) << error.toStdString();
    }
    // The first row holds the headings. The lower-case fi101 has to match FI101 in the
    // definitions, TI1 is a plain replacement, and TI2 has an empty cell for its new tag, which
    // makes it the row to be skipped and reported.
    static XlsxSheet TagSheet()
    {
        return {"Tags", {{"Plant tag", "New tag", "Note"}, {"fi101", "FI201", "first row"}, {"TI1", "TI9", ""},
                         {"TI2", QVariant(), "no new tag"}}};
    }

    static void Click(QWidget& form, const char* name)
    {
        QTest::mouseClick(Control<QPushButton>(form, name), Qt::LeftButton);
    }
    static QStringList Items(QWidget& form, const char* name)
    {
        QStringList items;
        QComboBox* box = Control<QComboBox>(form, name);
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }
    // Gives an empty string when nothing was shown, because back() on an empty container is
    // undefined; a comparison then fails instead of crashing the test.
    static QString LastMessage()
    {
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
    // Does nothing unless VORAN_SCREENSHOT_DIR is set. Events are processed between show and grab
    // so that the window is laid out and painted for the picture.
    static void Shot(QWidget& form, const char* name)
    {
        const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        form.show();
        QApplication::processEvents();
        form.grab().save(dir + QStringLiteral("/frmImp3_") + QLatin1String(name) + QStringLiteral(".png"));
    }

    QString folder_;
    // The task as SetUp left it, the expected value wherever an update must change nothing.
    TaskModel before_;
};

TEST_F(FrmImp3Test, LoadsItsCaptionsWithOkDisabled)
{
    frmImp3 form;
    EXPECT_EQ(form.windowTitle(),
              GetFormCaption(false, true) + QStringLiteral(" [") + GetText(2066) + QStringLiteral("]"));
    EXPECT_EQ(Control<QLabel>(form, "lblTitle")->text(), GetText(72));
    EXPECT_EQ(Control<QLabel>(form, "lblTitle2")->text(), GetText(2067));
    // The column caption without its colon.
    EXPECT_EQ(Control<QLabel>(form, "lblOldColumn")->text(), "Value column - " + GetText(2068).toLower());
    EXPECT_EQ(Control<QPushButton>(form, "cmdCancel")->text(), GetText(183));
    EXPECT_FALSE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(form, "txtOldSource")->isReadOnly());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdPath")->isEnabled());
    EXPECT_FALSE(gEditAccepted);
}

TEST_F(FrmImp3Test, ARenameChangesEveryDefinitionAndTheTargetAndReportsTheChange)
{
    QStringList kinds;
    // Registers its own handler instead of PickersAnswer in order to record the codes, which
    // proves that the old source picker asks for TDS and the new one for DS.
    test::recorder().onModal(QStringLiteral("frmSelec"), [&kinds] {
        kinds.append(PickCodeText(gSelection.Code));
        gSelection.Id = PickCodeText(gSelection.Code) == QLatin1String("TDS") ? "PI1" : "PI2";
        gCancelled = false;
    });
    frmImp3 form;
    Click(form, "cmdOldSource");
    // An old source alone is not yet an update: OK needs a new source or, as the sheet tests show,
    // a pair of columns.
    EXPECT_FALSE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    Click(form, "cmdNewSource");
    EXPECT_EQ(kinds, (QStringList{"TDS", "DS"}));
    EXPECT_EQ(Control<QLineEdit>(form, "txtOldSource")->text(), "PI1");
    EXPECT_EQ(Control<QLineEdit>(form, "txtNewSource")->text(), "PI2");
    ASSERT_TRUE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    Click(form, "cmdOK");
    EXPECT_EQ(gTask.Streams.Source[1], "PI2:FI101[T/H]");
    // The same tag under another source stays as it was; the rename goes by the source, and it
    // keeps the tag and the unit, including the [*] below.
    EXPECT_EQ(gTask.Streams.Source[2], "LAB:FI101[T/H]");
    EXPECT_EQ(gTask.Temperatures.Source[2], "PI2:TI2[*]");
    EXPECT_EQ(gTask.Target, "PI2");
    EXPECT_TRUE(gEditAccepted);
    EXPECT_EQ(LastMessage(), GetText(2071));
    EXPECT_EQ(test::recorder().shown.back().icon, MsgIcon::Information);
    // The dialog stays open for the next update.
    EXPECT_FALSE(form.result() == QDialog::Accepted);
}

TEST_F(FrmImp3Test, AnUpdateThatChangesNothingLeavesTheCallerAlone)
{
    // No definition reads OPC and the target is PI1, so the rename finds nothing to change. The
    // completion message still appears, but gEditAccepted stays false.
    PickersAnswer("OPC", "PI2");
    frmImp3 form;
    Click(form, "cmdOldSource");
    Click(form, "cmdNewSource");
    Click(form, "cmdOK");
    EXPECT_TRUE(gTask == before_);
    EXPECT_FALSE(gEditAccepted);
    EXPECT_EQ(LastMessage(), GetText(2071));
}

TEST_F(FrmImp3Test, AOneSheetWorkbookSelectsItsSheetAndFillsBothColumnLists)
{
    WriteBook("Tags.xlsx", {TagSheet()});
    FileDialogAnswers("Tags", ".xlsx");
    frmImp3 form;
    Click(form, "cmdPath");
    EXPECT_EQ(Control<QLineEdit>(form, "txtFile")->text(), folder_ + "Tags.xlsx");
    // With a single sheet there is nothing to choose, so it is selected at once and the column
    // lists fill without a further step. The headings appear in upper case: "Plant tag" becomes
    // "PLANT TAG".
    EXPECT_EQ(Items(form, "cboSheet"), QStringList{"Tags"});
    EXPECT_EQ(Control<QComboBox>(form, "cboSheet")->currentIndex(), 0);
    const QStringList columns{"PLANT TAG", "NEW TAG", "NOTE"};
    EXPECT_EQ(Items(form, "cboOldColumn"), columns);
    EXPECT_EQ(Items(form, "cboNewColumn"), columns);
    // No column is preselected; the user has to pick both.
    EXPECT_EQ(Control<QComboBox>(form, "cboOldColumn")->currentIndex(), -1);
    // The task's own file block is untouched by the file dialog.
    EXPECT_EQ(gTaskFile.Name, "PLANT");
    EXPECT_EQ(gTaskFile.Folder, folder_);
}

TEST_F(FrmImp3Test, ASheetWithoutDataRowsBeepsAndGivesNoColumns)
{
    // Heads has a heading row and nothing below it. With two sheets in the workbook none is
    // selected at first, so the column lists start empty.
    WriteBook("Two.xlsx", {TagSheet(), XlsxSheet{"Heads", {{"A", "B"}}}});
    FileDialogAnswers("Two", ".xlsx");
    frmImp3 form;
    Click(form, "cmdPath");
    EXPECT_EQ(Items(form, "cboSheet"), (QStringList{"Tags", "Heads"}));
    EXPECT_EQ(Control<QComboBox>(form, "cboSheet")->currentIndex(), -1);
    EXPECT_TRUE(Items(form, "cboOldColumn").isEmpty());
    // Setting the index from code emits the same change signal as a user's choice, so the dialog
    // reads the sheet here.
    Control<QComboBox>(form, "cboSheet")->setCurrentIndex(1);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(Items(form, "cboOldColumn").isEmpty());
    EXPECT_TRUE(Items(form, "cboNewColumn").isEmpty());
    // Going back to a sheet with data fills the lists again, so the failed choice leaves no
    // lasting state.
    Control<QComboBox>(form, "cboSheet")->setCurrentIndex(0);
    EXPECT_EQ(Items(form, "cboNewColumn").size(), 3);
}

TEST_F(FrmImp3Test, SheetPairsReplaceTagsOfTheOldSourceAndReportASkippedRow)
{
    WriteBook("Tags.xlsx", {TagSheet()});
    FileDialogAnswers("Tags", ".xlsx");
    // The empty new source is never asked for, since this test does not click cmdNewSource. Tags
    // are replaced within PI1 and the source keeps its name.
    PickersAnswer("PI1", "");
    frmImp3 form;
    Click(form, "cmdOldSource");
    Click(form, "cmdPath");
    EXPECT_FALSE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    // Index 0 is PLANT TAG and index 1 is NEW TAG. With the old source and both columns chosen, OK
    // is enabled without a new source.
    Control<QComboBox>(form, "cboOldColumn")->setCurrentIndex(0);
    Control<QComboBox>(form, "cboNewColumn")->setCurrentIndex(1);
    ASSERT_TRUE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    Click(form, "cmdOK");
    // The pair fi101 and FI201 turns PI1:FI101[T/H] into PI1:FI201[T/H]. The LAB definition keeps
    // FI101, and TI2 stays because its row has no new tag; the report names it.
    EXPECT_EQ(gTask.Streams.Source[1], "PI1:FI201[T/H]");
    EXPECT_EQ(gTask.Streams.Source[2], "LAB:FI101[T/H]");
    EXPECT_EQ(gTask.Temperatures.Source[1], "PI1:TI9[C]");
    EXPECT_EQ(gTask.Temperatures.Source[2], "PI1:TI2[*]");
    EXPECT_EQ(gTask.Target, "PI1");
    EXPECT_TRUE(gEditAccepted);
    EXPECT_EQ(LastMessage(), GetText(2071) + "\n\n" + GetText(9981).arg("TI2"));
}

TEST_F(FrmImp3Test, AFailedUpdateShowsTheErrorAndRestoresTheTask)
{
    // The first pair is valid and the second is not: T[2 contains the bracket that opens the unit
    // in a definition. The comparison with before_ therefore shows that the valid change and the
    // rename are undone too.
    WriteBook("Bad.xlsx", {XlsxSheet{"Tags", {{"OLD", "NEW"}, {"FI101", "FI201"}, {"TI2", "T[2"}}}});
    FileDialogAnswers("Bad", ".xlsx");
    PickersAnswer("PI1", "PI2");
    frmImp3 form;
    Click(form, "cmdOldSource");
    Click(form, "cmdNewSource");
    Click(form, "cmdPath");
    Control<QComboBox>(form, "cboOldColumn")->setCurrentIndex(0);
    Control<QComboBox>(form, "cboNewColumn")->setCurrentIndex(1);
    Click(form, "cmdOK");
    EXPECT_TRUE(gTask == before_);
    EXPECT_FALSE(gEditAccepted);
    ASSERT_FALSE(test::recorder().shown.empty());
    // The detail names the variable T2, the source already renamed to PI2 and the refused tag T[2.
    EXPECT_EQ(LastMessage(),
              GetText(422) + "\n" + GetText(1163) + "\n\n" + GetText(9982).arg("T2", "PI2", "T[2"));
}

TEST_F(FrmImp3Test, FolderModeAsksFirstAndNoChangesNothing)
{
    PickersAnswer("PI1", "PI2");
    test::recorder().scriptAnswer(MsgAnswer::No);
    frmImp3 form;
    Click(form, "cmdOldSource");
    Click(form, "cmdNewSource");
    Control<QCheckBox>(form, "chkFolder")->setChecked(true);
    Click(form, "cmdOK");
    // Exactly one message means that only the question was shown; after No there is no completion
    // report.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown.back().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(gTask == before_);
}

TEST_F(FrmImp3Test, FolderModeWritesTheOtherTasksBesideBackupsAndKeepsTheOpenTaskInMemory)
{
    const QString conf = gFolders.Conf;
    // The fixture does not reset this global folder, so the test keeps the old value and puts it
    // back at the end.
    gFolders.Conf = test::freshFolder(QStringLiteral("frmimp3_conf"));
    // BuildMassBalanceExample overwrites gTask while the two files are written, so the open task
    // is kept here and restored before the dialog starts.
    const TaskModel open = gTask;
    for (const char* name : {"PLANT", "OTHER"}) {
        test::BuildMassBalanceExample();
        gTask.Streams.Source[1] = "PI1:FI101[T/H]";
        // PLANT.BDT has the name in gTaskFile and so stands for the open task's file, while
        // OTHER.BDT is the other task in the folder. Both contain a PI1 definition that the rename
        // could change.
        ASSERT_TRUE(WriteTaskFile(folder_ + QLatin1String(name) + ".BDT"));
    }
    // The bytes are read before the update, so that the backup can be compared with the old
    // OTHER.BDT and PLANT.BDT shown to be unwritten.
    const QByteArray plant = test::readFile(folder_ + "PLANT.BDT");
    const QByteArray other = test::readFile(folder_ + "OTHER.BDT");
    gTask = open;
    PickersAnswer("PI1", "PI2");
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    frmImp3 form;
    Click(form, "cmdOldSource");
    Click(form, "cmdNewSource");
    Control<QCheckBox>(form, "chkFolder")->setChecked(true);
    Click(form, "cmdOK");
    EXPECT_EQ(LastMessage(), GetText(2071) + "\n\n" + GetText(9986).arg("OTHER", "OTHER.BAK"));
    EXPECT_EQ(test::readFile(folder_ + "OTHER.BAK"), other);
    EXPECT_NE(test::readFile(folder_ + "OTHER.BDT"), other);
    // The open task holds the update in memory; its file is the user's to save.
    EXPECT_EQ(test::readFile(folder_ + "PLANT.BDT"), plant);
    EXPECT_FALSE(QFile::exists(folder_ + "PLANT.BAK"));
    EXPECT_EQ(gTaskFile.Name, "PLANT");
    // The stream name from SetUp is still there along with the renamed source, so the update was
    // applied to the task in memory.
    EXPECT_EQ(gTask.Streams.Name[2], "OUT");
    EXPECT_EQ(gTask.Streams.Source[1], "PI2:FI101[T/H]");
    EXPECT_TRUE(gEditAccepted);
    gFolders.Conf = conf;
}

TEST_F(FrmImp3Test, WithoutAnOpenTaskOkOnlyBeeps)
{
    PickersAnswer("PI1", "PI2");
    // An empty task name is what tells the dialog that no task is open. Both sources are still
    // chosen, so that the click on OK reaches this check.
    gTaskFile.Name.clear();
    frmImp3 form;
    Click(form, "cmdOldSource");
    Click(form, "cmdNewSource");
    Click(form, "cmdOK");
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(gTask == before_);
}

TEST_F(FrmImp3Test, TheImportEditorOpensTheDialogByItsFormName)
{
    registerExchangeForms();
    const ModalFormOpener* opener = findModalForm(QStringLiteral("frmImp3"));
    ASSERT_NE(opener, nullptr);
    // Checks that the registered opener holds something callable, without running it, so no dialog
    // opens here.
    EXPECT_TRUE(static_cast<bool>(*opener));
}

// Even without a screenshot folder this checks that a rename and a column pair together leave OK
// enabled; the picture shows the dialog completely filled in.
TEST_F(FrmImp3Test, Screenshot)
{
    WriteBook("Tags.xlsx", {TagSheet()});
    FileDialogAnswers("Tags", ".xlsx");
    PickersAnswer("PI1", "PI2");
    frmImp3 form;
    Click(form, "cmdOldSource");
    Click(form, "cmdNewSource");
    Click(form, "cmdPath");
    Control<QComboBox>(form, "cboOldColumn")->setCurrentIndex(0);
    Control<QComboBox>(form, "cboNewColumn")->setCurrentIndex(1);
    EXPECT_TRUE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    Shot(form, "update");
}

}  // namespace

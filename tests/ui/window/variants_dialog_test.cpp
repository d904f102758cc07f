// The variants dialog over the example task's variants file, driven through
// its controls with scripted answers; and Calculation > Variants..., which
// opens it and shows the variant it opens.
#include "main_window_fixture.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "scenarios/ui/variants_dialog.h"
#include "scenarios/variants/variant_rows.h"
#include "support/form_controls.h"
#include "ui/main/form_base.h"
#include "ui/main/window/main_menu_tree.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace voran;

namespace {

using test::Control;
using test::recorder;

// The tests build the real dialog and reach its controls by their object names. store() writes
// variants into the file without the dialog, and header() reads them back from it, so the checks
// cover what is stored as well as what is displayed. The last test alone goes through the main
// window's menu.
class VariantsDialogTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        // Removed before each test, so the list starts empty and the numbers start at 1.
        QFile::remove(gFolders.Task + "MASSBAL@V.DB");
        openExample();
        recorder().clear();
    }
    void TearDown() override
    {
        CloseVariantsDb();
        test::MainWindowTest::TearDown();
    }
    // Variants 1 to n with the kinds 0, 1, 2, 0 ...
    static void store(const QStringList& headers)
    {
        Db db;
        ASSERT_TRUE(OpenVariantsDatabase(db, true));
        // Row i gets number i + 1 and kind i % 3: "One", "Two", "Three" become 1 with kind 0, 2
        // with kind 1 and 3 with kind 2.
        for (int i = 0; i < headers.size(); ++i)
            ASSERT_TRUE(ExecuteDML(db, SqlInsertVariant(i + 1, headers[i], i % 3), false));
        db.close();
        CloseVariantsDb();
    }
    static QStringList lines(QWidget& form)
    {
        QStringList found;
        auto* list = Control<QListWidget>(form, "List1");
        for (int i = 0; i < list->count(); ++i)
            found << list->item(i)->text();
        return found;
    }
    static void click(QWidget& form, const char* name)
    {
        auto* b = Control<QPushButton>(form, name);
        // Qt ignores click() on a disabled button, so without this check a test would go on as if
        // the command had run.
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    static void select(QWidget& form, int row) { Control<QListWidget>(form, "List1")->setCurrentRow(row); }
    // A kind of -1 clears the combo box, which stands for a user who has not chosen one.
    static void edit(QWidget& form, const QString& header, int kind)
    {
        Control<QLineEdit>(form, "txtHeader")->setText(header);
        Control<QComboBox>(form, "cboParam")->setCurrentIndex(kind);
    }
    // The states come in the fixed order Open, New, Update, Delete, Clear, Compare, which the
    // expected lists rely on.
    static QList<bool> buttons(QWidget& form)
    {
        QList<bool> on;
        for (const char* b : {"cmdOpen", "cmdNew", "cmdUpdate", "cmdDelete", "cmdClear", "cmdCompare"})
            on << Control<QPushButton>(form, b)->isEnabled();
        return on;
    }
    // Gives "description|kind", for example "Spring|2". A number that is not stored leaves both
    // strings empty and gives "|".
    static QString header(int vid)
    {
        QString description, param;
        ReadVariantHeader(vid, description, param);
        CloseVariantsDb();
        return description + "|" + param;
    }
};

TEST_F(VariantsDialogTest, NewNumbersNeverComeBackAndSaveChangesHeaderAndKind)
{
    frmVari form(window.get());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The dialog counts as cancelled from the start, so closing it in another way than with Open
    // reports no choice.
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(HelpContextId(&form), 110);
    EXPECT_TRUE(lines(form).isEmpty());
    // Only New can be offered, once a header and a kind are entered.
    EXPECT_EQ(buttons(form), QList<bool>({false, false, false, false, false, false}));
    edit(form, "Summer", -1);
    // A header alone is not enough for New, because no kind is chosen yet.
    EXPECT_EQ(buttons(form), QList<bool>({false, false, false, false, false, false}));
    for (const char* h : {"Summer", "Winter", "Autumn"}) {
        edit(form, h, 1);
        click(form, "cmdNew");
    }
    // The six letters of each header and the 45 spaces put the kind after 51 characters; kind 1 is
    // displayed as B(M+C).
    EXPECT_EQ(lines(form), QStringList({"  1  Summer" + QString(45, ' ') + "B(M+C)",
                                        "  2  Winter" + QString(45, ' ') + "B(M+C)",
                                        "  3  Autumn" + QString(45, ' ') + "B(M+C)"}));
    EXPECT_EQ(Control<QLineEdit>(form, "txtID")->text(), "3");
    EXPECT_EQ(buttons(form), QList<bool>({true, true, true, true, true, true}));
    // The state the screenshot shows.
    select(form, 1);
    test::SaveScreenshot(form, "variants-dialog.png");

    // The highest deleted: the next new variant never takes its number.
    select(form, 2);
    recorder().scriptAnswer(MsgAnswer::Ok);
    click(form, "cmdDelete");
    edit(form, "Spring", 2);
    click(form, "cmdNew");
    // Variants 1 and 2 are left after the deletion, so counting on from the highest stored number
    // would give 3 again. The new variant gets 4, and 3 stays empty.
    EXPECT_EQ(Control<QLineEdit>(form, "txtID")->text(), "4");
    EXPECT_EQ(header(4), "Spring|2");
    EXPECT_EQ(header(3), "|");

    // Save changes the selected variant's header and kind; without a kind
    // nothing is stored and the status bar says why.
    select(form, 0);
    edit(form, "Hot summer", 0);
    click(form, "cmdUpdate");
    EXPECT_EQ(header(1), "Hot summer|0");
    EXPECT_EQ(Control<QLineEdit>(form, "txtHeader")->text(), "Hot summer");
    edit(form, "Cold summer", -1);
    // Update can still be clicked without a kind, so the refusal happens in the command and not
    // through a disabled button.
    click(form, "cmdUpdate");
    EXPECT_EQ(header(1), "Hot summer|0");
    EXPECT_EQ(Control<QStatusBar>(form, "sbrHelp")->currentMessage(), GetText(9414));
}

TEST_F(VariantsDialogTest, DeleteAsksAndTheNewLastLineIsSelected)
{
    store({"One", "Two", "Three"});
    // A stored value for variant 3 lets the test see that Delete removes the variant's values
    // along with its header.
    ASSERT_TRUE(SaveVari2Row(VariantValue {3, "MF", 1, gTask.Streams.Name[1], 0, QString(), "T/H", "M", "5", "2", "7"}));
    CloseVariantsDb();
    frmVari form(window.get());
    form.show();
    select(form, 2);
    // Cancel changes nothing.
    recorder().scriptAnswer(MsgAnswer::Cancel);
    click(form, "cmdDelete");
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(2051) + " #3:\r\n" + GetText(2050) + " ?");
    EXPECT_EQ(lines(form).size(), 3);
    // After Cancel the value row has to be there still, not just the line in the list.
    EXPECT_EQ(ReadVariantRows(3).size(), 1);
    recorder().scriptAnswer(MsgAnswer::Ok);
    click(form, "cmdDelete");
    EXPECT_EQ(lines(form).size(), 2);
    EXPECT_TRUE(ReadVariantRows(3).isEmpty());
    // Row 2 was the last one, so the selection moves up to row 1, which is variant 2.
    EXPECT_EQ(Control<QListWidget>(form, "List1")->currentRow(), 1);
    EXPECT_EQ(Control<QLineEdit>(form, "txtID")->text(), "2");
    EXPECT_EQ(header(2), "Two|1");
}

TEST_F(VariantsDialogTest, RemoveValuesAsksAndYesClearsEveryStoredValue)
{
    store({"One"});
    ASSERT_TRUE(SaveVari2Row(VariantValue {1, "MF", 1, gTask.Streams.Name[1], 0, QString(), "T/H", "M", "5", "2", "7"}));
    CloseVariantsDb();
    // The dialog is opened here without the menu command, so the test supplies the base task of
    // the view itself.
    gSnapTask = gTask;
    frmVari form(window.get());
    form.show();
    select(form, 0);
    recorder().scriptAnswer(MsgAnswer::No);
    click(form, "cmdClear");
    ASSERT_EQ(ReadVariantRows(1).size(), 1);
    // The "7" is the last field of the row stored above.
    EXPECT_EQ(ReadVariantRows(1)[0].vval, "7");
    recorder().scriptAnswer(MsgAnswer::Yes);
    click(form, "cmdClear");
    // The loop accepts rows that were deleted as well as rows that were emptied; what counts is
    // that no value is left. The variant itself stays in the list.
    for (const VariantValue& row : ReadVariantRows(1))
        EXPECT_TRUE(row.vval.isEmpty());
    CloseVariantsDb();
    EXPECT_EQ(lines(form).size(), 1);
}

TEST_F(VariantsDialogTest, OpenShowsTheVariantAndDeletingTheOnlyOneShownEndsTheView)
{
    store({"Only"});
    // Calculation > Variants... with the dialog's Open.
    recorder().onModal("frmVari", [this] {
        // The real dialog runs inside the handler, so the menu command goes on with what this form
        // leaves in the globals.
        frmVari form(window.get());
        form.show();
        select(form, 0);
        click(form, "cmdOpen");
        EXPECT_FALSE(form.isVisible());
    });
    window->MenuItemClicked("mnuSolver", menu::kCalcVariants);
    EXPECT_FALSE(gCancelled);
    ASSERT_TRUE(gVariantMode);
    EXPECT_EQ(gTask.Variant.Id, 1);
    EXPECT_TRUE(window->windowTitle().contains("/#1"));
    // Variants > Open, the shown variant deleted and the dialog closed.
    recorder().onModal("frmVari", [this] {
        frmVari form(window.get());
        form.show();
        // The dialog opens with the variant of the view already selected, so Delete applies to it
        // without another selection.
        EXPECT_EQ(Control<QListWidget>(form, "List1")->currentRow(), 0);
        recorder().scriptAnswer(MsgAnswer::Ok);
        click(form, "cmdDelete");
        // For the variant on view the question contains text 2054 in addition, unlike the question
        // for another variant.
        EXPECT_EQ(recorder().shown.back().text,
                  GetText(2051) + " #1 " + GetText(2054) + "\r\n" + GetText(2050) + " ?");
        EXPECT_TRUE(lines(form).isEmpty());
        // The dialog is closed without Open, yet the view cannot go on, because the variant it
        // showed no longer exists.
        form.reject();
    });
    window->MenuItemClicked("mnuVariants", 0);
    EXPECT_FALSE(gVariantMode);
    EXPECT_EQ(gGuiMode, GuiModeNone);
    EXPECT_EQ(gTask.Variant.Id, 0);
    EXPECT_FALSE(window->windowTitle().contains("/#"));
    EXPECT_EQ(header(1), "|");
}

}  // namespace

// The file dialog driven through its controls: modes, the typed name, refused
// characters and names, the own-folder rule of restricted users and the file
// manager.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "startup/login.h"
#include "support/test_env.h"
#include "ui/main/dialogs/file_dialog.h"
#include "ui/main/form_base.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

// The ASSERT leaves only this helper when the file cannot be opened: the test is marked as failed,
// but the calling SetUp goes on with the next file.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

using ::voran::test::Control;

// A shared task folder with two tasks, an own folder with one, a user of the
// given rank and the request of AskFileName.
class FileDialogTest : public ::testing::Test {
protected:
    // The tests set the mode, name or folder in gTaskFile first and construct frmLoad afterwards,
    // because the dialog fills its list and folder from that request as it is constructed.
    void SetUp() override
    {
        test::recorder().clear();
        // The folders are global, so the set found here is kept for TearDown to put back.
        savedFolders = gFolders;
        shared = test::freshFolder(QStringLiteral("TASK"));
        own = test::freshFolder(QStringLiteral("USER-ANNA"));
        // Two task files in different letter case and one that must not match: with the pattern
        // *.BDT the shared folder lists two files, not three. The paths are joined without a
        // separator, so freshFolder has to return its path with one at the end.
        touch(shared + QStringLiteral("PLANT.BDT"));
        touch(shared + QStringLiteral("boiler.bdt"));
        touch(shared + QStringLiteral("notes.txt"));
        touch(own + QStringLiteral("MINE.BDT"));
        gFolders.Task = shared;
        gFolders.User = own;
        gRestrictedUser = false;
        LogIn(7);
        // The whole record is replaced first; the assignments below would be lost if this came
        // after them.
        gTaskFile = gTaskFile2;
        gTaskFile.DialogCaption = QStringLiteral("Open task");
        gTaskFile.DialogList = {QStringLiteral("Name"), QStringLiteral("Files"), QStringLiteral("Folders"),
                                QStringLiteral("Places")};
        gTaskFile.OkCaption = QStringLiteral("OK");
        gTaskFile.CancelCaption = QStringLiteral("Close");
        gTaskFile.Folder = shared;
        gTaskFile.FilePattern = QStringLiteral("*.BDT");
    }
    // The dialog itself can set gRestrictedUser on OK, so it is reset here along with what SetUp
    // changed; left at true it would move the dialogs of later tests to the own folder.
    void TearDown() override
    {
        gRestrictedUser = false;
        gFolders = savedFolders;
        gTaskFile = gTaskFile2;
        gUser = gUserEmpty;
        gUserRights = UserRights();
    }
    // Sets the user directly, without a login. The rank is held twice, as text in gUser.Rights and
    // as a number in gUserRights.Rank, and the two must agree.
    static void LogIn(int rank)
    {
        gUser.Id = QStringLiteral("ANNA");
        gUser.Rights = QString::number(rank);
        gUserRights.Rank = rank;
    }
    // Returns the names in row order, so a comparison with the result checks the sorting of the
    // list as well as its contents.
    static QStringList Files(frmLoad& form)
    {
        QStringList names;
        auto* list = Control<QListWidget>(form, "File1");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    static void ClickOk(frmLoad& form) { QTest::mouseClick(Control<QPushButton>(form, "cmdOK"), Qt::LeftButton); }

    FolderSet savedFolders;
    QString shared;
    QString own;
};

}  // namespace

TEST_F(FileDialogTest, TheLowestSetBitChoosesTheMode)
{
    // The mode is the lowest set bit: 12 is 8 + 4 and gives 4, 48 is 32 + 16 and gives 16. In 0
    // and in 256 none of the bits 1 to 128 is set, and both fall back to 1.
    const struct {
        int value, mode;
    } cases[] = {{0, 1}, {1, 1}, {6, 2}, {12, 4}, {24, 8}, {48, 16}, {64, 64}, {128, 128}, {256, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogModeOf(c.value), c.mode) << c.value;

    // Zero takes the fallback of the table above, here seen through the dialog: a new file, with
    // an empty box that can be typed in.
    gTaskFile.DialogMode = 0;
    frmLoad asNew;
    EXPECT_EQ(asNew.mode(), kFileNew);
    EXPECT_EQ(HelpContextId(&asNew), 34);
    EXPECT_FALSE(Control<QLineEdit>(asNew, "txtFileName")->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>(asNew, "txtFileName")->text().isEmpty());

    // Opening: the name box is locked and the default task is preselected, or
    // the first file when it is not in the folder; patterns ignore letter case.
    gTaskFile.DialogMode = 6;
    // Name and extension are given in small letters while the file is PLANT.BDT; the box then
    // shows the spelling on disk, not that of the request.
    gTaskFile.Name = QStringLiteral("plant");
    gTaskFile.Extension = QStringLiteral(".bdt");
    frmLoad asOpen;
    EXPECT_EQ(asOpen.mode(), kFileOpen);
    EXPECT_EQ(HelpContextId(&asOpen), 13);
    // The order ignores letter case too: by character codes the capital P (80) would come before
    // the small b (98).
    EXPECT_EQ(Files(asOpen), (QStringList {QStringLiteral("boiler.bdt"), QStringLiteral("PLANT.BDT")}));
    EXPECT_TRUE(Control<QLineEdit>(asOpen, "txtFileName")->isReadOnly());
    EXPECT_EQ(Control<QLineEdit>(asOpen, "txtFileName")->text(), QStringLiteral("PLANT.BDT"));
    // No file GONE.bdt exists, so row 0 is taken instead of leaving the list without a current
    // row.
    gTaskFile.Name = QStringLiteral("GONE");
    frmLoad missing;
    EXPECT_EQ(Control<QListWidget>(missing, "File1")->currentRow(), 0);
}

TEST_F(FileDialogTest, ATypedNameBecomesTheTaskInTheFolderShown)
{
    gTaskFile.DialogMode = kFileNew;
    frmLoad form;
    form.show();
    auto* name = Control<QLineEdit>(form, "txtFileName");
    name->setFocus();
    // Of the three keys only the letter gets into the box; "@" and "*" are dropped with one beep
    // each, which makes the two beeps below.
    QTest::keyClicks(name, "a@*");
    EXPECT_EQ(name->text(), QStringLiteral("a"));
    EXPECT_EQ(test::recorder().beeps, 2);
    ClickOk(form);
    EXPECT_TRUE(gTaskFile.DialogResult);
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("a"));
    // The name and the extension come back apart, the extension with its dot, though only "a" was
    // typed.
    EXPECT_EQ(gTaskFile.Extension, QStringLiteral(".BDT"));
    EXPECT_EQ(gTaskFile.Folder, shared);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A choice in the shared folder leaves the flag alone; the test of the restricted user shows
    // one in the own folder setting it.
    EXPECT_FALSE(gRestrictedUser);
}

TEST_F(FileDialogTest, RefusedNamesKeepTheDialogOpen)
{
    gTaskFile.DialogMode = kFileNew;
    const char* const reserved[] = {"VORAN", "report", "Vuser", "TEMPOR"};
    for (const char* base : reserved) {
        // Cleared in each round, so that the single beep counted below belongs to this name.
        test::recorder().clear();
        frmLoad form;
        form.show();
        // setText goes past the key filter, so what refuses the name here is the check made by OK.
        Control<QLineEdit>(form, "txtFileName")->setText(QLatin1String(base));
        ClickOk(form);
        EXPECT_EQ(test::recorder().beeps, 1) << base;
        EXPECT_FALSE(gTaskFile.DialogResult) << base;
        EXPECT_TRUE(form.isVisible()) << base;
    }

    // A name with "@" that did not come through the keys, and no name at all.
    test::recorder().clear();
    frmLoad form;
    form.show();
    Control<QLineEdit>(form, "txtFileName")->setText(QStringLiteral("x@y"));
    ClickOk(form);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text,
              QStringLiteral("x@y.BDT:\n") + GetText(1272) + QStringLiteral(" -> ") + GetText(1507));
    Control<QLineEdit>(form, "txtFileName")->clear();
    ClickOk(form);
    // The recorder was not cleared in between, so the second message stands at index 1.
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_EQ(test::recorder().shown[1].text, GetText(93));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(gTaskFile.DialogResult);
}

TEST_F(FileDialogTest, ARestrictedUserStaysInTheOwnFolder)
{
    // Rank 3 is held to the own folder although the request still names the shared one from SetUp.
    LogIn(3);
    gTaskFile.DialogMode = kFileNew;
    {
        frmLoad form;
        form.show();
        EXPECT_EQ(form.folder(), own);
        EXPECT_FALSE(Control<QTreeView>(form, "Dir1")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(form, "Drive1")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(form, "Frame1")->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(form, "Option2")->isChecked());

        // However the folder changed, OK takes no other one.
        ASSERT_TRUE(form.SetFolder(shared));
        Control<QLineEdit>(form, "txtFileName")->setText(QStringLiteral("new"));
        // This OK finds a folder other than the user's own: it beeps, gives no result and puts the
        // dialog back to the own folder. Only the next OK, made there, succeeds.
        ClickOk(form);
        EXPECT_FALSE(gTaskFile.DialogResult);
        EXPECT_EQ(test::recorder().beeps, 1);
        EXPECT_EQ(form.folder(), own);

        // Entered again, so that the second OK does not depend on what the refusal left in the
        // box.
        Control<QLineEdit>(form, "txtFileName")->setText(QStringLiteral("new"));
        ClickOk(form);
        EXPECT_TRUE(gTaskFile.DialogResult);
        EXPECT_EQ(gTaskFile.Folder, own);
    }
    // A choice made in the own folder keeps later dialogs there, also for opening.
    EXPECT_TRUE(gRestrictedUser);
    // Rank 7 alone would open the shared folder, as in the first tests; the own folder below can
    // therefore only come from gRestrictedUser.
    LogIn(7);
    gTaskFile.DialogMode = kFileOpen;
    gTaskFile.Folder = shared;
    frmLoad later;
    EXPECT_EQ(later.folder(), own);
    // The flag chooses the starting folder but does not lock the tree, which was disabled for rank
    // 3.
    EXPECT_TRUE(Control<QTreeView>(later, "Dir1")->isEnabled());
}

TEST_F(FileDialogTest, TheFileManagerDeletesOnlyASelectedFileAndOnlyWithTheRight)
{
    gTaskFile.DialogMode = kFileManager2;
    {
        frmLoad form;
        form.show();
        // isVisibleTo asks whether the box would be seen within the form, so the answer does not
        // hang on the form's own state on the screen.
        EXPECT_FALSE(Control<QWidget>(form, "txtFileName")->isVisibleTo(&form));
        EXPECT_EQ(HelpContextId(&form), 35);
        // A QListWidget keeps its current row and its selection apart, so both are removed to
        // leave no file chosen.
        Control<QListWidget>(form, "File1")->setCurrentRow(-1);
        Control<QListWidget>(form, "File1")->clearSelection();
        // With no file chosen OK does nothing at all: no question, no beep, and the dialog stays
        // open.
        ClickOk(form);
        EXPECT_TRUE(test::recorder().shown.empty());
        EXPECT_EQ(test::recorder().beeps, 0);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Files(form).size(), 2);
    }
    // Rights 1 may look but not delete, also in the own folder.
    LogIn(1);
    gTaskFile.Folder = own;
    frmLoad form;
    form.show();
    ASSERT_EQ(Files(form), QStringList {QStringLiteral("MINE.BDT")});
    Control<QListWidget>(form, "File1")->setCurrentRow(0);
    ClickOk(form);
    // The refusal is a beep before any question is asked, which is why no message may have been
    // recorded.
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("MINE.BDT")));
    EXPECT_TRUE(form.isVisible());
}

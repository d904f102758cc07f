// The image library driven through its buttons, with the file dialog, the
// rename dialog and the questions scripted.
#include "picture_fixture.h"

#include "core/config/app_state.h"
#include "core/db/users_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "support/test_env.h"
#include "ui/main/pictures/image_library.h"
#include "ui/main/pictures/image_library_dialog.h"
#include "ui/main/window_helpers.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

class FrmImagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartImagesFolder(QStringLiteral("imag"));
        pictures = test::freshFolder(QStringLiteral("imag/PICTURES"));
        gUser = UserSettings{};
        gUser.Id = QString::fromLatin1(kAdministratorId);
        gUser.Rights = QStringLiteral("7");
        gEdit = EditContext{};
        gTaskFile = TaskFileSpec{};
        gTaskFile.Name = QStringLiteral("OPENTASK");
        test::recorder().clear();
    }
    void TearDown() override
    {
        gUser = UserSettings{};
        gEdit = EditContext{};
        gTaskFile = TaskFileSpec{};
        gFolders = FolderSet{};
        RefreshImageIds();
        test::recorder().clear();
    }
    // The file dialog answers with the file; the rename dialog, when asked,
    // with `renamed` (empty: cancelled).
    void scriptFile(const QString& base, const QString& extension, const QString& renamed)
    {
        test::recorder().onModal(QStringLiteral("frmLoad"), [this, base, extension] {
            fileDialog = gTaskFile;
            gTaskFile.Folder = pictures;
            gTaskFile.Name = base;
            gTaskFile.Extension = extension;
            gTaskFile.DialogResult = true;
        });
        test::recorder().onModal(QStringLiteral("frmRenam"), [this, renamed] {
            renameAsked = gNameDialog;
            gCancelled = renamed.isEmpty();
            if (!renamed.isEmpty())
                gNameDialog.Name = renamed;
        });
    }
    template <class W>
    static W* find(QWidget& form, const char* name)
    {
        W* w = form.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QStringList items(QWidget& form)
    {
        QStringList out;
        QListWidget* list = find<QListWidget>(form, "lstImage");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QString selected(QWidget& form)
    {
        QListWidgetItem* item = find<QListWidget>(form, "lstImage")->currentItem();
        return item ? item->text() : QString();
    }
    static void select(QWidget& form, const QString& text)
    {
        QListWidget* list = find<QListWidget>(form, "lstImage");
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.front());
    }

    QString pictures;
    TaskFileSpec fileDialog;
    NameDialogIO renameAsked;
};

TEST_F(FrmImagTest, ALongFileNameIsShortenedFirstAndCancelLoadsNothing)
{
    frmImag form;
    ASSERT_TRUE(form.OpenLibrary());
    EXPECT_TRUE(ImagesDatabaseExists());
    const QString base = QStringLiteral("PLANT_OVERVIEW_2026");  // 19 characters
    ASSERT_EQ(base.size(), 19);
    test::WritePictureFile(test::TwoColourPicture(40, 20), pictures, base + QStringLiteral(".bmp"), "BMP");

    scriptFile(base, QStringLiteral(".bmp"), QString());
    form.Load();
    EXPECT_EQ(fileDialog.DialogMode, 128);
    EXPECT_EQ(fileDialog.FilePattern, QStringLiteral("*.BMP;*.GIF;*.JPG"));
    EXPECT_EQ(fileDialog.DialogCaption, GetText(2154));
    EXPECT_EQ(renameAsked.MaxLength, 16);
    EXPECT_EQ(renameAsked.Name, base);
    EXPECT_TRUE(form.current().Bytes.isEmpty());
    EXPECT_TRUE(find<QLineEdit>(form, "txtName")->text().isEmpty());
    EXPECT_TRUE(find<PicturePreview>(form, "Image1")->picture().isNull());
    // The open task keeps its name.
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("OPENTASK"));

    scriptFile(base, QStringLiteral(".bmp"), QStringLiteral("PLANT"));
    form.Load();
    EXPECT_EQ(find<QLineEdit>(form, "txtName")->text(), QStringLiteral("PLANT"));
    EXPECT_EQ(form.current().Bytes,
              test::PictureFileBytes(test::TwoColourPicture(40, 20), "BMP") + QByteArray(1, '\0'));
    EXPECT_EQ(QSize(form.current().Width, form.current().Height), QSize(40, 20));
    EXPECT_EQ(find<PicturePreview>(form, "Image1")->picture().size(), QSize(40, 20));
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("OPENTASK"));

    // A short name needs no renaming.
    QFile gif(pictures + QStringLiteral("Valve.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(test::GifFileBytes());
    gif.close();
    renameAsked = NameDialogIO{};
    scriptFile(QStringLiteral("Valve"), QStringLiteral(".gif"), QStringLiteral("UNUSED"));
    form.Load();
    EXPECT_TRUE(renameAsked.Name.isEmpty());
    EXPECT_EQ(find<QLineEdit>(form, "txtName")->text(), QStringLiteral("Valve"));
}

TEST_F(FrmImagTest, SavingUnderATakenNameAsksAndReplacesTheRecord)
{
    test::StorePicture(QStringLiteral("PLANT"), 40, 30, QStringLiteral("old"));
    frmImag form;
    ASSERT_TRUE(form.OpenLibrary());
    EXPECT_EQ(selected(form), QStringLiteral("PLANT"));
    EXPECT_EQ(find<QLineEdit>(form, "txtDesc")->text(), QStringLiteral("old"));
    const QByteArray bytes = form.current().Bytes;

    // Only the description changes.
    find<QLineEdit>(form, "txtDesc")->setText(QStringLiteral("new"));
    test::recorder().scriptAnswer(MsgAnswer::No);
    form.Save();
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(2155) + " PLANT " + GetText(426) + "\r\n" + GetText(892));
    ImageRecord record;
    ASSERT_TRUE(ReadImageRecord(QStringLiteral("PLANT"), record));
    EXPECT_EQ(record.Description, QStringLiteral("old"));

    test::recorder().scriptAnswer(MsgAnswer::Yes);
    form.Save();
    ASSERT_TRUE(ReadImageRecord(QStringLiteral("PLANT"), record));
    EXPECT_EQ(record.Description, QStringLiteral("new"));
    EXPECT_EQ(record.Bytes, bytes);
    EXPECT_EQ(items(form), QStringList({"PLANT"}));
    EXPECT_EQ(selected(form), QStringLiteral("PLANT"));

    // A new name is stored without a question and selected.
    const size_t asked = test::recorder().shown.size();
    find<QLineEdit>(form, "txtName")->setText(QStringLiteral("COPY"));
    form.Save();
    EXPECT_EQ(test::recorder().shown.size(), asked);
    EXPECT_EQ(items(form), QStringList({"COPY", "PLANT"}));
    EXPECT_EQ(selected(form), QStringLiteral("COPY"));
    // Without a name nothing is stored.
    const int beeps = test::recorder().beeps;
    find<QLineEdit>(form, "txtName")->clear();
    form.Save();
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_EQ(items(form), QStringList({"COPY", "PLANT"}));
}

TEST_F(FrmImagTest, DeletingTheLastItemSelectsTheNewLastAndTheOnlyOneEmptiesThePicture)
{
    for (const char* id : {"A1", "B2", "C3"})
        test::StorePicture(QString::fromLatin1(id), 20, 10);
    frmImag form;
    ASSERT_TRUE(form.OpenLibrary());
    select(form, QStringLiteral("C3"));
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    form.Delete();
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(2155) + " C3:\r\n" + GetText(1012));
    EXPECT_EQ(test::recorder().shown[0].title, GetText(2156) + ":");
    EXPECT_EQ(items(form), QStringList({"A1", "B2"}));
    EXPECT_EQ(selected(form), QStringLiteral("B2"));
    // No keeps the record.
    test::recorder().scriptAnswer(MsgAnswer::No);
    form.Delete();
    EXPECT_EQ(items(form), QStringList({"A1", "B2"}));
    // The first of two: the list keeps the position.
    select(form, QStringLiteral("A1"));
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    form.Delete();
    EXPECT_EQ(selected(form), QStringLiteral("B2"));
    EXPECT_FALSE(find<PicturePreview>(form, "Image1")->picture().isNull());
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    form.Delete();
    EXPECT_TRUE(items(form).isEmpty());
    EXPECT_TRUE(find<PicturePreview>(form, "Image1")->picture().isNull());
    EXPECT_TRUE(find<QLineEdit>(form, "txtName")->text().isEmpty());
    // Nothing selected: the signal only.
    const int beeps = test::recorder().beeps;
    form.Delete();
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
}

TEST_F(FrmImagTest, ChoosingModeLocksTheBoxesOffersOkCloseHelpAndNoneLast)
{
    test::StorePicture(QStringLiteral("PLANT"), 40, 30);
    test::StorePicture(QStringLiteral("VALVE"), 40, 30);
    gEdit.Kind = 1;
    gEdit.Code = QStringLiteral("valve");
    frmImag form;
    ASSERT_TRUE(form.OpenLibrary());
    form.show();
    EXPECT_TRUE(form.choosingMode());
    EXPECT_EQ(items(form), QStringList({"PLANT", "VALVE", NoneChooserItem()}));
    EXPECT_EQ(selected(form), QStringLiteral("VALVE"));
    EXPECT_FALSE(find<QLineEdit>(form, "txtName")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(form, "txtDesc")->isEnabled());
    QStringList offered;
    for (const char* name : {"cmdOK", "cmdClose", "cmdLoad", "cmdSave", "cmdDelete", "cmdHelp"})
        if (find<QPushButton>(form, name)->isVisible())
            offered << QLatin1String(name);
    EXPECT_EQ(offered, QStringList({"cmdOK", "cmdClose", "cmdHelp"}));
    EXPECT_EQ(form.windowTitle(), GetText(1789) + ": " + GetText(2155) + " (VIMAG.DB)");
    // The none item shows no picture.
    select(form, NoneChooserItem());
    EXPECT_TRUE(find<PicturePreview>(form, "Image1")->picture().isNull());
    select(form, QStringLiteral("PLANT"));
    find<QPushButton>(form, "cmdOK")->click();
    EXPECT_EQ(gEdit.Code, QStringLiteral("PLANT"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(FrmImagTest, CloseAnswersNothingAndOnlyTheAdministratorAdministers)
{
    test::StorePicture(QStringLiteral("PLANT"), 40, 30);
    {
        frmImag form;
        EXPECT_FALSE(form.choosingMode());
        EXPECT_EQ(form.windowTitle(), GetText(2158) + " (VIMAG.DB)");
        EXPECT_EQ(items(form), QStringList({"PLANT"}));
        gEdit.Code = QStringLiteral("SOMETHING");
        find<QPushButton>(form, "cmdClose")->click();
        EXPECT_TRUE(gEdit.Code.isEmpty());
    }
    gUser.Id = QStringLiteral("ANNA");
    gEdit.Kind = 0;
    frmImag form;
    EXPECT_TRUE(form.choosingMode());
    EXPECT_FALSE(find<QLineEdit>(form, "txtName")->isEnabled());
    form.Load();
    form.Save();
    form.Delete();
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    EXPECT_EQ(ImageIds(), QStringList({"PLANT"}));
}

TEST_F(FrmImagTest, TheNameIsTypedAsANameAndTheDescriptionWithoutApostrophes)
{
    frmImag form;
    form.show();
    QLineEdit* name = find<QLineEdit>(form, "txtName");
    QTest::keyClicks(name, QStringLiteral("pump 1_%a"));
    EXPECT_EQ(name->text(), QStringLiteral("PUMP1_%A"));
    QLineEdit* description = find<QLineEdit>(form, "txtDesc");
    QTest::keyClicks(description, QStringLiteral("Plant's view"));
    EXPECT_EQ(description->text(), QStringLiteral("Plants view"));
    EXPECT_GE(test::recorder().beeps, 2);
}

TEST_F(FrmImagTest, ALibraryThatCannotBeOpenedIsReportedAndNotShown)
{
    QFile other(gFolders.Conf + QStringLiteral("VIMAG.DB"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("this is no database at all, only some text\n");
    other.close();
    frmImag form;
    EXPECT_FALSE(form.OpenLibrary());
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, GetText(1834) + " - VIMAG.DB");
    EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("VIMAG.DB"));
}

}  // namespace

// The documents list on a DOCS folder of its own: the type filters, the
// sorted list, and what OK, Enter and a double click hand to the desktop (a
// launcher that only records), never a program or script.
#include "core/config/app_state.h"
#include "support/recording_launcher.h"
#include "support/test_env.h"
#include "ui/main/dialogs/documents_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

class DocumentsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptFolders = gFolders;
        gFolders.Docs = test::freshFolder("docsroot/DOCS");
        for (const char* name : {"manual.pdf", "Balance.2024.notes.PDF", "readme.txt", "sheet.xls", "tool.exe",
                                 "setup.sh", "report.pdf.exe", "guide.html"}) {
            QFile file(gFolders.Docs + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        test::recorder().clear();
    }
    void TearDown() override
    {
        gFolders = keptFolders;
        test::recorder().clear();
    }
    static void choose(frmDocs& form, const QString& name)
    {
        auto* list = form.findChild<QListWidget*>("List1");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
    }

    FolderSet keptFolders;
    test::RecordingLauncher launcher;
    QStringList& opened = launcher.opened;
};

TEST_F(DocumentsDialogTest, OpensOnPdfAndAllTypesListsEveryFileSorted)
{
    frmDocs form;
    EXPECT_TRUE(form.findChild<QRadioButton*>("Option2(1)")->isChecked());
    EXPECT_EQ(form.listed(), (QStringList {"Balance.2024.notes.PDF", "manual.pdf"}));
    EXPECT_EQ(form.findChild<QListWidget*>("List1")->currentRow(), 0);
    form.findChild<QRadioButton*>("Option2(0)")->click();
    EXPECT_EQ(form.listed(), (QStringList {"Balance.2024.notes.PDF", "guide.html", "manual.pdf", "readme.txt",
                                           "report.pdf.exe", "setup.sh", "sheet.xls", "tool.exe"}));
    // No document of a type: an empty list and OK disabled.
    form.findChild<QRadioButton*>("Option2(7)")->click();
    EXPECT_TRUE(form.listed().isEmpty());
    EXPECT_FALSE(form.findChild<QPushButton*>("Command1")->isEnabled());
    EXPECT_TRUE(form.findChild<QPushButton*>("Command2")->isEnabled());
}

TEST_F(DocumentsDialogTest, OkEnterAndDoubleClickOpenTheDocumentAndTheListStaysOpen)
{
    frmDocs form;
    form.show();
    choose(form, "Balance.2024.notes.PDF");
    form.findChild<QPushButton*>("Command1")->click();
    auto* list = form.findChild<QListWidget*>("List1");
    choose(form, "manual.pdf");
    QTest::keyClick(list, Qt::Key_Return);
    emit list->itemDoubleClicked(list->currentItem());
    const QString first = QFileInfo(gFolders.Docs + "Balance.2024.notes.PDF").absoluteFilePath();
    const QString second = QFileInfo(gFolders.Docs + "manual.pdf").absoluteFilePath();
    EXPECT_EQ(opened, (QStringList {first, second, second}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(DocumentsDialogTest, ProgramsAndScriptsAreNeverStarted)
{
    QFile::setPermissions(gFolders.Docs + "guide.html",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    frmDocs form;
    form.findChild<QRadioButton*>("Option2(0)")->click();
    for (const char* name : {"tool.exe", "setup.sh", "report.pdf.exe", "guide.html"}) {
        choose(form, QLatin1String(name));
        form.OpenDocument();
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(test::recorder().beeps, 4);
    EXPECT_TRUE(IsRunnableDocument(gFolders.Docs + "TOOL.BAT"));
    EXPECT_FALSE(IsRunnableDocument(gFolders.Docs + "sheet.xls"));
}

TEST_F(DocumentsDialogTest, NothingChosenBeepsAndAMissingFolderIsCreated)
{
    gFolders.Docs = test::freshFolder("docsroot2") + "NEW/DOCS/";
    frmDocs form;
    EXPECT_TRUE(QFileInfo(gFolders.Docs).isDir());
    EXPECT_TRUE(form.listed().isEmpty());
    form.OpenDocument();
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace

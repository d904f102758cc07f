// The Program, Administration and Options items on the open example: the
// language dialog and the menus it re-captions, the administration editors
// and the compaction of their databases, the rights checked where a handler
// runs, the task header, the view switches and the comment file handed to a
// launcher that only records.
#include "main_window_fixture.h"

#include "core/db/db_files.h"
#include "core/db/users_db.h"
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/platform/platform_services.h"
#include "support/form_controls.h"
#include "support/recording_launcher.h"
#include "ui/main/dialogs/text_file_editor.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace voran::test {

namespace {

// The file's inode: a compacted database is a new file put in its place.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class ProgramOptionsMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        recorder().clear();
    }
    RecordingLauncher launcher;
    QStringList& opened = launcher.opened;
};

TEST_F(ProgramOptionsMenuTest, UsersAreCompactedAfterTheirEditorAndOthersAreRefusedEvenCallingTheHandler)
{
    const QString users = paths::databaseFile(UsersDatabasePath());
    ASSERT_TRUE(QFile::exists(users));
    const ino_t before = inodeOf(users);
    recorder().onModal("frmUsers", [] {});
    item("mnuProgramAdmin", 0)->trigger();
    EXPECT_TRUE(recorder().modalsShown.contains("frmUsers"));
    EXPECT_NE(inodeOf(users), before);
    EXPECT_EQ(recorder().beeps, 0);

    for (const char* rights : {"5", "7"}) {
        logIn("ANNA", rights);
        recorder().clear();
        recorder().onModal("frmUsers", [] {});
        recorder().onModal("frmFchE", [] {});
        window->mnuProgramAdmin_Click(0);
        window->mnuProgramAdmin_Click(4);
        EXPECT_TRUE(recorder().modalsShown.isEmpty()) << rights;
        EXPECT_EQ(recorder().beeps, 2) << rights;
    }
}

TEST_F(ProgramOptionsMenuTest, TheReferenceEditorsOpenWithTheirKindAndTheirDatabaseIsCompacted)
{
    const QString straps = paths::databaseFile(paths::join(gFolders.Data, "STRAPS.MDB"));
    if (!QFile::exists(straps)) {
        // An empty database is enough to see it compacted.
        QFile::copy(paths::databaseFile(UsersDatabasePath()), straps);
    }
    // The reference databases may be open in other instances: they are
    // compacted in their own file, which is never replaced.
    const ino_t before = inodeOf(straps);
    QList<int> kinds;
    recorder().onModal("frmStraps", [&] { kinds << gEdit.Kind; });
    for (int index = 8; index <= 11; ++index) {
        item("mnuProgramAdmin", index)->trigger();
        EXPECT_EQ(inodeOf(straps), before) << index;
        EXPECT_TRUE(PassesIntegrityCheck(straps)) << index;
    }
    EXPECT_EQ(kinds, (QList<int> {0, 1, 2, 3}));
    // A form the program does not have says so (the recording service here
    // has no window for the sources editor).
    recorder().clear();
    item("mnuProgramAdmin", 1)->trigger();
    EXPECT_EQ(recorder().modalsShown, QStringList {"frmSrc"});
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(recorder().shown[0].text.contains("not available"));
}

TEST_F(ProgramOptionsMenuTest, TheLanguageDialogRecaptionsTheMenus)
{
    const QString kept = GetText(1317, 0);
    recorder().onModal("frmLang", [] {
        gTexts.set(0, 1317, QStringLiteral("Log in"));
        gEditAccepted = true;
    });
    item("mnuProgram", 1)->trigger();
    EXPECT_EQ(item("mnuProgram", 0)->text(), QStringLiteral("Log in"));
    gTexts.set(0, 1317, kept);
    // Cancelled, the captions stay.
    recorder().onModal("frmLang", [] { gEditAccepted = false; });
    item("mnuOptions", 0)->trigger();
    EXPECT_EQ(recorder().modalsShown, (QStringList {"frmLang", "frmLang"}));
    EXPECT_EQ(item("mnuProgram", 0)->text(), QStringLiteral("Log in"));
    window->SetMainMenuCaptions();
}

TEST_F(ProgramOptionsMenuTest, DocumentsOpenTheirList)
{
    recorder().onModal("frmDocs", [] {});
    item("mnuProgram", 4)->trigger();
    EXPECT_EQ(recorder().modalsShown, QStringList {"frmDocs"});
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(ProgramOptionsMenuTest, ACommentFileIsMadeWithItsHeadingAndHandedToTheDesktop)
{
    const QString comments = paths::resolve(gTaskFile.Folder + "MASSBAL.TXT");
    QFile::remove(comments);
    item("mnuOptions", 10)->trigger();
    QString heading = GetText(2308);
    heading.remove('&');
    EXPECT_EQ(readFile(comments), (heading + "\r\n\r\n").toUtf8());
    EXPECT_EQ(opened, QStringList {QFileInfo(comments).absoluteFilePath()});
    // An existing file is opened as it is.
    QFile file(comments);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("pump 2 replaced\r\n");
    file.close();
    item("mnuOptions", 10)->trigger();
    EXPECT_EQ(readFile(comments), (heading + "\r\n\r\npump 2 replaced\r\n").toUtf8());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(recorder().beeps, 0);
    QFile::remove(comments);
    // A file that cannot be made (its folder is gone) only beeps.
    const QString folder = gTaskFile.Folder;
    gTaskFile.Folder = freshFolder("gone") + "TASK/";
    item("mnuOptions", 10)->trigger();
    gTaskFile.Folder = folder;
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(opened.size(), 2);
}

// Without a program of the desktop for text files, the comment file is named
// in a box that offers the program's own editable window, titled with the
// task's caption; Save there writes the file, No leaves it closed.
TEST_F(ProgramOptionsMenuTest, ACommentFileTheDesktopCannotOpenIsOfferedInAnEditableWindow)
{
    const QString comments = QFileInfo(paths::resolve(gTaskFile.Folder + "MASSBAL.TXT")).absoluteFilePath();
    QFile::remove(comments);
    desktopServices().openTarget = [](const QString&) { return false; };
    QString heading = GetText(2308);
    heading.remove('&');
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        recorder().shown.clear();
        recorder().scriptAnswer(answer);
        QString title;
        QString shownText;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<TextFileEditor*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            title = editor->windowTitle();
            shownText = editor->textBox()->toPlainText();
            editor->textBox()->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor->textBox(), "pump 2 replaced");
            test::SaveScreenshot(*editor, QStringLiteral("comment-file-editor.png"));
            editor->findChild<QPushButton*>("cmdSave")->click();
        });
        item("mnuOptions", 10)->trigger();
        ASSERT_EQ(recorder().shown.size(), 1u);
        const MessageRequest& box = recorder().shown[0];
        EXPECT_TRUE(box.text.startsWith(GetText(9523))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("'" + comments + "'")) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(GetText(9285))) << box.text.toStdString();
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.title, GetFormCaption(false, false));
        if (answer == MsgAnswer::No) {
            EXPECT_TRUE(title.isEmpty());
            EXPECT_EQ(readFile(comments), (heading + "\r\n\r\n").toUtf8());
            QApplication::processEvents();
            continue;
        }
        EXPECT_EQ(title, GetFormCaption(false, false));
        EXPECT_EQ(shownText, heading + "\n");
        // Typed on the empty line under the heading.
        EXPECT_EQ(readFile(comments), (heading + "\r\npump 2 replaced\r\n").toUtf8());
    }
    EXPECT_EQ(recorder().beeps, 0);
    QFile::remove(comments);
}

TEST_F(ProgramOptionsMenuTest, TheTaskHeaderRenamesTheTitle)
{
    recorder().onModal("frmRenam", [] {
        EXPECT_EQ(gNameDialog.KindCode, QStringLiteral("HD"));
        gNameDialog.Name = QStringLiteral("Splitter and mixer, line 2");
        gCancelled = false;
    });
    item("mnuOptions", 3)->trigger();
    EXPECT_EQ(gTask.Title, QStringLiteral("Splitter and mixer, line 2"));
    EXPECT_TRUE(window->windowTitle().contains("Splitter and mixer, line 2"));
    EXPECT_TRUE(gAppState.TaskModified);
}

TEST_F(ProgramOptionsMenuTest, ScrollBarsGridLinesAndValuesAreSwitchedAndChecked)
{
    const struct {
        int index;
        qint16 FlowsheetView::*flag;
    } switches[] = {{6, &FlowsheetView::ScrollBars}, {7, &FlowsheetView::Gridlines}, {8, &FlowsheetView::ShowValues}};
    for (const auto& s : switches) {
        const bool was = gView.*s.flag != 0;
        item("mnuOptions", s.index)->setEnabled(true);
        item("mnuOptions", s.index)->trigger();
        EXPECT_EQ(gView.*s.flag != 0, !was) << s.index;
        EXPECT_EQ(item("mnuOptions", s.index)->isChecked(), !was) << s.index;
        item("mnuOptions", s.index)->trigger();
        EXPECT_EQ(gView.*s.flag != 0, was) << s.index;
    }
    EXPECT_EQ(gPermanentBubbles != 0, gView.ShowValues != 0);
    EXPECT_TRUE(recorder().shown.empty());
    // The access mode checks the items as the view stands.
    gView.Gridlines = -1;
    gView.ShowValues = -1;
    window->ApplyAccessMode();
    EXPECT_TRUE(item("mnuOptions", 7)->isChecked());
    EXPECT_TRUE(item("mnuOptions", 8)->isChecked());
    EXPECT_NE(gPermanentBubbles, 0);
    gView.Gridlines = 0;
    gView.ShowValues = 0;
    window->ApplyAccessMode();
    EXPECT_FALSE(item("mnuOptions", 7)->isChecked());
    EXPECT_EQ(gPermanentBubbles, 0);
}

}  // namespace

}  // namespace voran::test

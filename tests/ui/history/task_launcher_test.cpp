// The launcher of the error management: its shared history from the
// configuration or the picker, the data-source line and its button, the
// login of another user, and the insert line: a task chosen in the file
// dialog is test-run through the engine and analysed at the gross-error
// level 0.1; its suspects go to the elimination window.

#include "history/ui/task_launcher.h"
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "history/ui/launcher_history_source.h"
#include "startup/login.h"
#include "ui/equations/item_picker.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "ui/history/window_picture.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace voran {
namespace {

// A configuration folder of the test's own, one registered PostgreSQL source
// PGHIST and a picker that answers with `answer` (cancels when its ID is empty).
class TaskLauncherHistory : public ::testing::Test {
protected:
    // The folders, the user and the source reader are shared by the whole test program. Each is
    // copied before it is replaced, and TearDown puts the copies back, so that nothing set here
    // reaches a later test.
    void SetUp() override
    {
        keptFolders_ = gFolders;
        keptUser_ = gUser;
        keptReader_ = selectionSources().sourcesOfKind;
        // This comes before any call of configure(), because LauncherConfigFile() lies in this
        // folder. Each test thus starts without a configured history.
        gFolders.Conf = test::freshFolder(QStringLiteral("launcher_conf"));
        // A login writes the users' folder, which must not be the tests' own.
        gFolders.UserRoot = test::freshFolder(QStringLiteral("launcher_users"));
        // The reader ignores the kind it is asked for and always gives the same row. The three
        // spaces in the description are wanted: the launcher's texts are expected with one, as in
        // "loopback 5432".
        selectionSources().sourcesOfKind = [](const QString&) {
            return QList<SourceEntry> {{"PGHIST", "PostgreSQL", 0, 0, 0, "loopback   5432"}};
        };
        gUser.Id = QStringLiteral("EVE");
        gUser.Rights = QStringLiteral("7");
        test::recorder().clear();
        // Plays the picker without a window. The request is noted as code and ID, such as
        // "SQL-|CUR", before the answer is looked at, so a cancelled picker is counted too.
        test::recorder().onModal(QStringLiteral("frmSelec"), [this] {
            asked_ << PickCodeText(gSelection.Code) + u'|' + gSelection.Id;
            // Cancelling means leaving gCancelled and the request untouched; only a real answer
            // clears the flag.
            if (answer_.Id.isEmpty())
                return;
            gSelection.Id = answer_.Id;
            gSelection.Text = answer_.Text;
            gCancelled = false;
        });
    }
    void TearDown() override
    {
        // The handlers hold pointers to this fixture or to locals of a test, and the recorder
        // outlives both, so they must go here.
        test::recorder().modalHandlers.clear();
        selectionSources().sourcesOfKind = keptReader_;
        gUser = keptUser_;
        gFolders = keptFolders_;
    }
    // Reads the file afresh on each call, so a test sees what was really written. A missing key or
    // file gives an empty text.
    QString configured(const char* key) const
    {
        QString value;
        GetProfileString(LauncherConfigFile(), QStringLiteral("HISTORY"), QLatin1String(key), value, true);
        return value;
    }
    // ASSERT_TRUE needs a function that returns void. A failure here marks the test as failed but
    // leaves only this helper, not the test that called it.
    void configure(const char* key, const char* value) const
    {
        ASSERT_TRUE(SetProfileString(LauncherConfigFile(), QStringLiteral("HISTORY"), QLatin1String(key),
                                     QLatin1String(value)));
    }

    // Read each time the picker opens, so a test may change it between two clicks. As long as it
    // is not filled, the picker cancels.
    SelectionRequest answer_;
    // Gets one entry for each opening of the played picker; an empty list therefore proves that
    // the user was not asked.
    QStringList asked_;
    FolderSet keptFolders_;
    UserSettings keptUser_;
    std::function<QList<SourceEntry>(const QString&)> keptReader_;
};

TEST_F(TaskLauncherHistory, TheConfiguredHistoryComesFirstThenTheOlderKeyThenThePicker)
{
    QString description;
    QString error;
    configure("TYP", "PLANTSQL");
    EXPECT_EQ(GetLauncherHistoryDb(QString(), description, error), QStringLiteral("PLANTSQL"));
    EXPECT_TRUE(asked_.isEmpty());
    // The older key is copied to TYP.
    configure("TYP", "");
    // An empty TYP counts as not configured, which lets the lookup go on to this key.
    configure("DTB", "OLDSQL");
    EXPECT_EQ(GetLauncherHistoryDb(QString(), description, error), QStringLiteral("OLDSQL"));
    EXPECT_EQ(configured("TYP"), QStringLiteral("OLDSQL"));
    EXPECT_TRUE(asked_.isEmpty());
    // Neither: the picker of the SQL sources, whose choice the configuration keeps;
    // the caller's picker request survives it.
    QFile::remove(LauncherConfigFile());
    // An unrelated request is put in place first. The played picker overwrites gSelection with
    // PGHIST, so finding MF and FEED again below shows that it was restored.
    gSelection = SelectionRequest {PickCode::MF, QStringLiteral("FEED")};
    answer_ = SelectionRequest {PickCode::None, QStringLiteral("PGHIST"), QStringLiteral("loopback   5432")};
    EXPECT_EQ(GetLauncherHistoryDb(QStringLiteral("CUR"), description, error), QStringLiteral("PGHIST"));
    // The ID passed in as the current one reaches the picker as its starting choice.
    EXPECT_EQ(asked_, QStringList {"SQL-|CUR"});
    EXPECT_EQ(description, QStringLiteral("loopback 5432"));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(configured("TYP"), QStringLiteral("PGHIST"));
    EXPECT_EQ(gSelection.Code, PickCode::MF);
    EXPECT_EQ(gSelection.Id, QStringLiteral("FEED"));
    // Cancelled: nothing is chosen, and the launcher will say so.
    QFile::remove(LauncherConfigFile());
    answer_ = SelectionRequest {};
    EXPECT_EQ(GetLauncherHistoryDb(QString(), description, error), QString());
    EXPECT_EQ(error, QStringLiteral("Database (SQL Server) not selected !"));
    // A cancelled picker must not write to the configuration, or the next start would take an
    // empty choice for a made one.
    EXPECT_EQ(configured("TYP"), QString());
}

TEST_F(TaskLauncherHistory, AChoiceThatCannotBeWrittenBeeps)
{
    // The configuration folder is a file: nothing can be written there.
    const QString file = gFolders.Conf + QStringLiteral("NOTAFOLDER");
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With the slash added, the path of the file serves as a folder, so no configuration file can
    // be created below it.
    gFolders.Conf = file + u'/';
    answer_ = SelectionRequest {PickCode::None, QStringLiteral("PGHIST"), QString()};
    QString id;
    QString description;
    // The choice still counts when it cannot be kept: the call succeeds and hands back the ID, and
    // only the beep tells of the failed write.
    EXPECT_TRUE(PickHistorySource(QString(), id, description));
    EXPECT_EQ(id, QStringLiteral("PGHIST"));
    EXPECT_GE(test::recorder().beeps, 1);
}

TEST_F(TaskLauncherHistory, TheDataLineAndItsButtonFollowTheChoiceAndTheRights)
{
    configure("TYP", "PGHIST");
    frmHistTp launcher;
    ASSERT_TRUE(launcher.load());
    // The configured ID with the description of its registered source.
    EXPECT_EQ(launcher.dataLine(), QStringLiteral("PGHIST  [loopback 5432]"));
    EXPECT_EQ(launcher.taskBox()->itemText(0), QStringLiteral("<Insert model ?>"));
    EXPECT_EQ(launcher.headerLine().trimmed(), QStringLiteral("Model"));
    EXPECT_TRUE(launcher.dataButton()->isEnabled());
    // The window is not shown in this test, and isVisible() would be false for every child of it.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(launcher.registerButton()->isHidden());
    EXPECT_EQ(launcher.dataButton()->toolTip(), QStringLiteral("Press to set a data source"));

    // This ID is not among the registered sources, so the description on the line can only come
    // from the picker's answer. Its two spaces become one.
    answer_ = SelectionRequest {PickCode::None, QStringLiteral("OTHERSQL"), QStringLiteral("north  server")};
    launcher.dataButton()->click();
    // The picker is given the bare ID, without the bracketed description that follows it on the
    // line.
    EXPECT_EQ(asked_, QStringList {"SQL-|PGHIST"});
    EXPECT_EQ(launcher.dataLine(), QStringLiteral("OTHERSQL  [north server]"));
    EXPECT_EQ(configured("TYP"), QStringLiteral("OTHERSQL"));
    // Cancelled: the line stays.
    answer_ = SelectionRequest {};
    launcher.dataButton()->click();
    EXPECT_EQ(launcher.dataLine(), QStringLiteral("OTHERSQL  [north server]"));
}

TEST_F(TaskLauncherHistory, TheDataButtonOpensThePickerOfTheRegisteredServers)
{
    // An ID without a registered source still loads, and it differs from PGHIST, so the change
    // made by the picker can be seen.
    configure("TYP", "NOSUCHSQL");
    frmHistTp launcher;
    ASSERT_TRUE(launcher.load());
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    test::SaveWindowPicture(&launcher, QStringLiteral("talver-launcher-data-line"));
    // The real picker: its one row is taken as Enter takes it.
    QStringList rows;
    test::recorder().onModal(QStringLiteral("frmSelec"), [&rows] {
        // The timer has to be started before ShowItemPicker(), which returns only when the picker
        // closes. It fires inside the picker's own event loop, and rows is still alive then.
        QTimer::singleShot(300, [&rows] {
            auto* picker = qobject_cast<frmSelec*>(QApplication::activeModalWidget());
            // If no picker is open, nothing is taken and rows stays empty, which the check after
            // the click reports.
            if (!picker)
                return;
            for (int i = 0; i < picker->list()->topLevelItemCount(); ++i)
                rows << picker->list()->topLevelItem(i)->text(0) + u'|' + picker->list()->topLevelItem(i)->text(1);
            test::SaveWindowPicture(picker, QStringLiteral("talver-data-source-picker"));
            picker->list()->setCurrentItem(picker->list()->topLevelItem(0));
            picker->TakeItem();
        });
        ShowItemPicker();
    });
    launcher.dataButton()->click();
    // The picker shows the description as registered, with three spaces; only the data line
    // shortens them.
    EXPECT_EQ(rows, QStringList {"PGHIST|loopback   5432"});
    EXPECT_EQ(launcher.dataLine(), QStringLiteral("PGHIST  [loopback 5432]"));
    EXPECT_EQ(configured("TYP"), QStringLiteral("PGHIST"));
    launcher.close();
}

TEST_F(TaskLauncherHistory, AUserWithFewerRightsMayLogInAsAnother)
{
    configure("TYP", "PGHIST");
    gUser.Rights = QStringLiteral("5");
    frmHistTp launcher;
    ASSERT_TRUE(launcher.load());
    EXPECT_EQ(launcher.rankLabel()->text(), QStringLiteral("Limited"));
    EXPECT_FALSE(launcher.registerButton()->isHidden());
    EXPECT_FALSE(launcher.administrationLabel()->isHidden());
    EXPECT_FALSE(launcher.dataButton()->isEnabled());
    EXPECT_EQ(launcher.registerButton()->toolTip(), QStringLiteral("Click to register"));
    // The command checks the rights itself.
    launcher.ChooseDataSource();
    // The button is disabled, so the direct call is the only way to reach the check in the
    // command. No entry means that the picker did not open.
    EXPECT_TRUE(asked_.isEmpty());

    // Plays a successful login: the new user goes straight into gUser, and the login has its own
    // cancel flag, apart from gCancelled. The launcher must then refresh its labels and buttons
    // from gUser without a new load().
    test::recorder().onModal(QStringLiteral("frmPass"), [] {
        gUser.Id = QStringLiteral("KELPO");
        gUser.Rights = QStringLiteral("7");
        gLoginCancelled = false;
    });
    launcher.registerButton()->click();
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmPass")));
    EXPECT_EQ(launcher.rankLabel()->text(), QStringLiteral("Full"));
    EXPECT_EQ(launcher.findChild<QLabel*>(QStringLiteral("lblUserName"))->text(), QStringLiteral("KELPO"));
    EXPECT_TRUE(launcher.registerButton()->isHidden());
    EXPECT_TRUE(launcher.administrationLabel()->isHidden());
    EXPECT_TRUE(launcher.dataButton()->isEnabled());
}

TEST_F(TaskLauncherHistory, DocumentationLooksForTheManualOnly)
{
    configure("TYP", "PGHIST");
    // A fresh folder holds no manual, so the search must fail. TearDown restores the folder along
    // with the others.
    gFolders.Docs = test::freshFolder(QStringLiteral("launcher_docs"));
    frmHistTp launcher;
    ASSERT_TRUE(launcher.load());
    // Cleared after loading, so that the counts below belong to the click alone.
    test::recorder().clear();
    auto* documentation = launcher.findChild<QPushButton*>(QStringLiteral("cmdHelp"));
    ASSERT_NE(documentation, nullptr);
    EXPECT_EQ(documentation->text(), QStringLiteral("&Documentation"));
    documentation->click();
    // One warning, and not the window's help page besides.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("Document \"Program Talver.pdf\" not found!"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("TALVER"));
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(TaskLauncherHistory, WithoutAHistoryTheLauncherSaysSoAndDoesNotOpen)
{
    answer_ = SelectionRequest {};
    frmHistTp launcher;
    EXPECT_FALSE(launcher.load());
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, QStringLiteral("Database (SQL Server) not selected !"));
    // Nothing is configured, so the picker starts with an empty ID after the bar.
    EXPECT_EQ(asked_, QStringList {"SQL-|"});
}

TEST(TaskLauncherInsert, ATaskWithAGrossErrorGoesToTheEliminationWindow)
{
    // This test has no fixture, so it keeps and restores the shared folders and clears the
    // handlers itself.
    test::StartEmptyTask();
    test::BuildMassBalanceExample();
    // The altered value must be set before the task is written, since the launcher gets the task
    // from the file.
    gTask.Streams.MeasuredValue[1] = 130;  // FEED
    const QString folder = test::freshFolder(QStringLiteral("launcher_insert"));
    ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("PLANT.BDT")));
    const FolderSet keptFolders = gFolders;
    gFolders.Conf = folder;
    test::recorder().clear();
    // Plays the file dialog: it names the task file written above and accepts it.
    test::recorder().onModal(QStringLiteral("frmLoad"), [folder] {
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gTaskFile.DialogResult = true;
    });
    QStringList suspects;
    test::recorder().onModal(QStringLiteral("frmElim"), [&suspects] {
        // Upper1() is the last row index, not a count, hence the <=. The grid is read while the
        // window would be open.
        for (int row = 0; row <= gGridData.Upper1(); ++row)
            suspects << gGridData(row, 0).trimmed();
    });
    // The test run's warnings, then Yes: go on although QMIN exceeds 1.
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    // The answers are used in the order they are scripted, so this one belongs to the second
    // message, the one checked as shown[1].
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    {
        // The launcher is destroyed at the end of this block, while the handlers and the test's
        // folders are still in place.
        frmHistTp launcher;
        launcher.InsertTask();
    }
    test::recorder().modalHandlers.clear();
    // Restored before the first ASSERT below, because a failed one leaves the test at once and
    // would skip it.
    gFolders = keptFolders;
    ASSERT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmElim")));
    EXPECT_TRUE(suspects.contains(QStringLiteral("MF  FEED"))) << suspects.join(u',').toStdString();
    // Guards the access to shown[1] in the next check.
    ASSERT_GE(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown[1].text.endsWith(GetText(162))) << "asked before going on with a gross error";
}

}  // namespace
}  // namespace voran

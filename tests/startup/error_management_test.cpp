// The error-management personality: who may use it (the user the command
// line names, verified by password, stays the user of the run), and which way
// a command line takes (a task path alone opens the type-change editor; a
// GEE request with a start date runs first and then asks).

#include "core/appinfo/program_identity.h"
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/db/users_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/type_change_log.h"
#include "taskfile/task_open.h"
#include "startup/entry_steps.h"
#include "startup/error_management.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_save.h"

#include <QDir>
#include <gtest/gtest.h>

namespace voran {
namespace {

// Runs the start-up code against a private folder with recorded dialogs. The code under test works
// on globals (folders, user, batch, program name), so SetUp puts them in a known state and
// TearDown puts them back; a test that changes another global has to restore it itself.
class ErrorManagementStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHome_ = qEnvironmentVariable("VORAN_HOME");
        root_ = test::freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        qputenv("VORAN_HOME", root_.toUtf8());
        // The last-task file is written to the configuration folder: keep it
        // in this test's own folder.
        savedFolders_ = gFolders;
        gFolders.Conf = root_;
        gAppState = AppState {};
        gUser = UserSettings {};
        gBatch = gBatchEmpty;
        test::recorder().clear();
        SetExecutableName(QStringLiteral("/opt/voran/talver"));
    }
    void TearDown() override
    {
        SetExecutableName(QStringLiteral("voran"));
        qputenv("VORAN_HOME", savedHome_.toUtf8());
        gFolders = savedFolders_;
        gAppState = AppState {};
        gUser = UserSettings {};
        gBatch = gBatchEmpty;
    }
    // The mass-balance example as a task of the tree.
    QString saveTask()
    {
        // The example is built in the global task model first; gTaskFile then says where SaveTask
        // writes it. The folder has to be called TASK, because a task elsewhere is refused as an
        // inappropriate path.
        QDir().mkpath(root_ + QStringLiteral("TASK"));
        test::BuildMassBalanceExample();
        gTaskFile.Folder = root_ + QStringLiteral("TASK/");
        gTaskFile.Name = QStringLiteral("PLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        EXPECT_TRUE(SaveTask());
        return gTaskFile.Folder + QStringLiteral("PLANT.BDT");
    }
    QString root_;
    QString savedHome_;
    FolderSet savedFolders_;
};

TEST_F(ErrorManagementStart, ACommandLineUserMustGiveThePasswordAndHaveFullRights)
{
    const QString path = saveTask();
    struct Case {
        QString user;
        QString password;
        QString refusal;
    };
    // The built-in administrator (rights 7) with a wrong password and with
    // its initial password, which is to be changed in the program window
    // first, as every command-line login says; an unknown user, and a user of
    // rights 3.
    const Case cases[] = {
        {"KELPO", "wrong", "User not recognized!\nCannot continue!"},
        {"KELPO", "kelpo",
         "The password of this user must be changed first: log in at the program window, which asks for a new "
         "one.\nCannot continue!"},
        {"NOBODY", "x", "User not recognized!\nCannot continue!"},
        {"BOB", "builder", "User BOB - Not enough rights (< 7)!\nCannot continue!"},
    };
    for (const Case& c : cases) {
        // Messages of the previous case must go, or the check of the last message could pass on an
        // old refusal.
        test::recorder().clear();
        // BOB is created only when his case comes up; the built-in administrator needs no such
        // step.
        if (c.user == QLatin1String("BOB")) {
            ASSERT_TRUE(test::SaveTestUser("BOB", "3", "builder"));
        }
        int status = 0;
        // The call returns true even when the login is refused: true does not mean success, and
        // the failure is reported through a status other than 0.
        ASSERT_TRUE(StartErrorManagementApplication(
            {QStringLiteral("/A=GEE"), QStringLiteral("/tN=") + path, QStringLiteral("/nI"), QStringLiteral("/uN=") + c.user,
             QStringLiteral("/uP=") + c.password},
            status));
        EXPECT_NE(status, 0) << c.user.toStdString();
        ASSERT_FALSE(test::recorder().shown.empty());
        EXPECT_EQ(test::recorder().shown.back().text, c.refusal);
        // A refused user must not get as far as a dialog window.
        EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    }
}

TEST_F(ErrorManagementStart, TheVerifiedUserStaysTheUserOfTheEditor)
{
    const QString path = saveTask();
    // The user folder is moved below the test's root and created before the user is saved;
    // TearDown restores it along with the other folders.
    gFolders.UserRoot = root_ + QStringLiteral("USER/");
    QDir().mkpath(gFolders.UserRoot);
    ASSERT_TRUE(AreUsersConverted());
    ASSERT_TRUE(test::SaveTestUser("EVE", "7", "reviewer"));
    QString userAtEditor;
    // The user is noted while the editor is open, since a check after the call would not show who
    // was active at that moment. The line gives eve, and the user in force is EVE with rights 7.
    test::recorder().onModal(QStringLiteral("frmEditTp"), [&userAtEditor] { userAtEditor = gUser.Id + u'/' + gUser.Rights; });
    // Starts at 1 so that the 0 expected below must have been written by the call.
    int status = 1;
    ASSERT_TRUE(StartErrorManagementApplication(
        {QStringLiteral("/A=GEE"), QStringLiteral("/tN=") + path, QStringLiteral("/nI"), QStringLiteral("/uN=eve"),
         QStringLiteral("/uP=reviewer")},
        status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(userAtEditor, QStringLiteral("EVE/7"));
}

TEST_F(ErrorManagementStart, ATaskPathAloneOpensTheEditorAndAnUnknownOneAsks)
{
    const QString path = saveTask();
    test::recorder().onModal(QStringLiteral("frmEditTp"), [] {});
    // The quotes around the path are removed before it is stored, as the check of TaskPath shows.
    // A path alone also sets the mode to GEE and switches the import off.
    ASSERT_TRUE(StartErrorManagement(u'"' + path + u'"', false));
    EXPECT_EQ(test::recorder().modalsShown, QStringList({"frmEditTp"}));
    EXPECT_EQ(gBatch.Mode, QStringLiteral("GEE"));
    EXPECT_EQ(gBatch.TaskPath, path);
    EXPECT_TRUE(gBatch.NoImport);

    test::recorder().clear();
    // Answering No declines to pick another task, so the call ends after one message and without
    // an editor, yet still returns true.
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_TRUE(StartErrorManagement(root_ + QStringLiteral("TASK/MISSING.BDT"), false));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.endsWith(QStringLiteral("Try editing another task?")));
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());

    // A task outside any TASK or USER folder is refused.
    test::recorder().clear();
    const QString elsewhere = test::freshFolder(QStringLiteral("plain_folder")) + QStringLiteral("PLANT.BDT");
    // The copy is a valid task file, so the refusal can only come from where it lies.
    ASSERT_TRUE(QFile::copy(path, elsewhere));
    QString message;
    EXPECT_EQ(OpenTaskForErrorManagement(elsewhere, message), 2);
    EXPECT_EQ(message, QStringLiteral("Inappropriate path"));
}

TEST_F(ErrorManagementStart, AStartDateRunsTheBatchFirstAndNoToTheQuestionEndsWithoutTheEditor)
{
    const QString path = saveTask();
    // The type-change log reloads the task through this replaceable hook; here it is tied to the
    // real OpenTask, and the last line of the test puts the default back.
    typeChangeLogServices().ReloadTask = [] { return OpenTask(); };
    // Gross-error elimination turned the flow TOA off.
    gUser.Id = QStringLiteral("KELPO");
    // The original state is logged before the measurement is changed, so that the log holds a
    // state from before the change.
    ASSERT_TRUE(SaveTypeLogSnapshot(NowDateTime(), QStringLiteral("original"), QStringLiteral("original"), 0));
    SetMeasurementText(Kind::MF, 2, 0, QStringLiteral("N"));
    // Stands in for the user at the name dialog: it clears the cancel flag and supplies a name, so
    // it must be registered before the change is logged.
    test::recorder().onModal(QStringLiteral("frmName"), [] {
        gCancelled = false;
        gNameDialog.Name = QStringLiteral("suspect");
    });
    ASSERT_TRUE(LogMeasTypeChange(Kind::MF, 2, 0));
    // Saved again so that the file on disk, which the run is given by path, contains the
    // switched-off flow.
    ASSERT_TRUE(SaveTask());

    test::recorder().clear();
    test::recorder().onModal(QStringLiteral("frmEditTp"), [] {});
    test::recorder().scriptAnswer(MsgAnswer::No);
    // The start date reaches the run through gBatch and not through the text passed below, which
    // holds only mode and task. Start and end are equal, so the run covers a single point in time.
    gBatch = gBatchEmpty;
    gBatch.Mode = QStringLiteral("GEE");
    gBatch.StartText = QStringLiteral("01.01.2024 06:00");
    gBatch.EndText = gBatch.StartText;
    EXPECT_TRUE(StartErrorManagement(QStringLiteral("/A=GEE /tN=") + path, true));
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    bool asked = false;
    // The question need not be the last message of the run, so the whole record is searched for
    // one with the right beginning and end.
    for (const MessageRequest& m : test::recorder().shown)
        asked = asked || (m.text.startsWith(GetText(127, 0) + QStringLiteral(":  1")) && m.text.endsWith(GetText(2343)));
    EXPECT_TRUE(asked);
    typeChangeLogServices() = TypeChangeLogServices {};
}

}  // namespace
}  // namespace voran

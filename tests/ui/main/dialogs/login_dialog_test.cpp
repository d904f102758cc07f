// The login dialog driven through its boxes and buttons: attempts, unknown
// IDs, the logout line of a replaced user and the change of a password.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/db/users_db.h"
#include "core/messages/language_texts.h"
#include "core/platform/cipher.h"
#include "startup/login.h"
#include "support/day_logs.h"
#include "support/test_env.h"
#include "ui/main/dialogs/login_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Runs frmPass against a real user store in fresh folders. SetUp stores the user BOB and replaces
// the source of the login name and the action on giving up; the tests then type and click, and
// read the outcome from gUser, gLoginCancelled, the recorded messages and the log files.
class LoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFolders = FolderSet {};
        gUser = UserSettings {};
        // The root is made first, since the three folders below lie inside it.
        gFolders.Root = test::freshFolder("passroot");
        gFolders.UserRoot = test::freshFolder("passroot/USER");
        gFolders.Conf = test::freshFolder("passroot/CONF");
        gFolders.Logbook = test::freshFolder("passroot/LOGBOOK");
        test::recorder().clear();
        // Key, user store and user are set up in this order and each step is asserted, because a
        // failure here would otherwise show up later as a refused login.
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ASSERT_TRUE(AreUsersConverted());
        UserSettings bob;
        bob.Id = "BOB";
        bob.Rights = "3";
        bob.Password = "builder";
        ASSERT_EQ(SaveUser(bob, false), kUserSaved);
        // The name is supplied in small letters; the dialog has to show it as BOB.
        setLoginUserNameSource([] { return QStringLiteral("bob"); });
        // Counts instead of ending the program. The handler holds a pointer to this fixture, so
        // TearDown must remove it before the object is gone.
        frmPass::setGiveUpHandler([this] { ++gaveUp; });
        gPasswordMode = 0;
    }
    void TearDown() override
    {
        frmPass::setGiveUpHandler({});
        setLoginUserNameSource({});
        gPasswordMode = 0;
        gUser = UserSettings {};
        gFolders = FolderSet {};
        test::recorder().clear();
    }
    // Empties the box first, as it may hold a preset name, then sends real key events, so that the
    // filters and conversions of the box take part, which setText would skip.
    static void type(frmPass& form, const char* name, const QString& text)
    {
        QLineEdit* box = form.findChild<QLineEdit*>(name);
        box->clear();
        QTest::keyClicks(box, text);
    }
    static void ok(frmPass& form) { QTest::mouseClick(form.findChild<QPushButton*>("cmdOK"), Qt::LeftButton); }
    QString shownText(size_t i) const { return test::recorder().shown.at(i).text; }
    static QString logbook(const char* name)
    {
        return QString::fromLocal8Bit(test::readFile(gFolders.Logbook + name));
    }
    // The day log with the extension .USR is where logout lines are looked for; LOGBOOK.TXT, read
    // by logbook(), is where password changes are counted.
    static QString dayLogbook() { return QString::fromLocal8Bit(test::dayLogBytes(gFolders.Logbook, ".USR")); }
    int gaveUp = 0;
};

TEST_F(LoginDialogTest, ThreeWrongPasswordsLeaveItOpenAndTheFourthConfirmationEndsTheProgram)
{
    frmPass form;
    form.show();
    EXPECT_EQ(form.findChild<QLineEdit*>("txtName")->text(), QStringLiteral("BOB"));
    EXPECT_FALSE(form.findChild<QWidget*>("fraNewPass")->isVisible());
    // Each attempt adds exactly one message, so the number of the attempt is also the index of its
    // message.
    for (int attempt = 0; attempt < 3; ++attempt) {
        type(form, "txtPass", "wrong");
        ok(form);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(shownText(size_t(attempt)), GetText(1435) + " !");
    }
    // The password is right this time but comes too late: after three failures the fourth OK gives
    // up, whatever was typed. It runs the handler once, closes the form and logs nobody in.
    type(form, "txtPass", "builder");
    ok(form);
    EXPECT_EQ(gaveUp, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(shownText(3), GetText(1426) + "\n" + GetText(1425));
    EXPECT_TRUE(gUser.Id.isEmpty());
    EXPECT_TRUE(gLoginCancelled);
}

TEST_F(LoginDialogTest, IdsHoldingSqlAreUnknownAndARightLoginReplacesTheUser)
{
    // Someone is already logged in, so a failed attempt must leave that user in place and a
    // successful one has to log the user out.
    gUser.Id = "KELPO";
    frmPass form;
    form.show();
    // Quotes and dashes would change the meaning of an SQL text they were pasted into; here they
    // must count as a plain ID that no user has.
    for (const char* id : {"' OR ''='", "x'--"}) {
        type(form, "txtName", QString::fromLatin1(id));
        type(form, "txtPass", "builder");
        ok(form);
    }
    // Two failures stay below the three that use up the attempts, so the third confirmation can
    // still succeed.
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_EQ(shownText(0), GetText(1434) + " !");
    EXPECT_EQ(gUser.Id, QStringLiteral("KELPO"));

    type(form, "txtName", "bob");
    // The box turned the letters into capitals as they were typed.
    EXPECT_EQ(form.findChild<QLineEdit*>("txtName")->text(), QStringLiteral("BOB"));
    // The stored password is "builder", so letter case does not matter; Return in this box does
    // the work of the OK button.
    type(form, "txtPass", "Builder");
    QTest::keyClick(form.findChild<QLineEdit*>("txtPass"), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(gLoginCancelled);
    EXPECT_EQ(gUser.Id, QStringLiteral("BOB"));
    EXPECT_EQ(gUser.Rights, QStringLiteral("3"));
    // The record of the logged-in user takes over ID and rights but not the password.
    EXPECT_TRUE(gUser.Password.isEmpty());
    // The replaced user's logout line names that user.
    const QString day = dayLogbook();
    EXPECT_TRUE(day.contains(QStringLiteral("KELPO      ; ") + GetText(1656, 0) + ": ")) << day.toStdString();
}

// The built-in administrator's first login with the initial password is
// followed by the change of it, which says in one line why it is asked for;
// a change the user chose says nothing of the kind.
TEST_F(LoginDialogTest, TheForcedChangeSaysWhyItIsAsked)
{
    {
        frmPass login;
        login.show();
        type(login, "txtName", QLatin1String(kAdministratorId));
        type(login, "txtPass", gAdministratorInitialPassword);
        ok(login);
        ASSERT_FALSE(login.isVisible());
    }
    // Set by the login above. Mode 1 then turns the same form into the one that changes a
    // password.
    ASSERT_TRUE(gPasswordChangeRequired);
    gPasswordMode = 1;
    {
        frmPass change;
        change.show();
        auto* reason = change.findChild<QLabel*>("lblReason");
        ASSERT_NE(reason, nullptr);
        EXPECT_TRUE(reason->isVisible());
        EXPECT_EQ(reason->text(), GetText(9522));
        // Without this check the comparison above would also pass if the text were missing, with
        // both sides empty.
        EXPECT_FALSE(GetText(9522).isEmpty());
    }
    // Cleared by hand, which leaves the situation of a user who asks for the change; the label
    // still exists then but is hidden.
    gPasswordChangeRequired = false;
    {
        frmPass change;
        change.show();
        EXPECT_FALSE(change.findChild<QLabel*>("lblReason")->isVisible());
    }
}

TEST_F(LoginDialogTest, ChangingThePasswordChecksBothNewEntriesAndLogsOneLine)
{
    // The change concerns the user already logged in, which is why the name box is filled from
    // here and locked.
    gUser.Id = "BOB";
    gPasswordMode = 1;
    {
        frmPass form;
        form.show();
        EXPECT_FALSE(form.findChild<QLineEdit*>("txtName")->isEnabled());
        EXPECT_FALSE(form.findChild<QLineEdit*>("txtNewPass1")->isEnabled());
        type(form, "txtPass", "builder");
        // Return with the right old password does not close the form; it unlocks the boxes for the
        // new one.
        QTest::keyClick(form.findChild<QLineEdit*>("txtPass"), Qt::Key_Return);
        EXPECT_TRUE(form.findChild<QLineEdit*>("txtNewPass1")->isEnabled());
        // Both new entries are still empty, which has its own message; "granite" against "granit"
        // below brings the other one.
        ok(form);
        EXPECT_EQ(shownText(0), GetText(1447) + " !");
        type(form, "txtNewPass1", "granite");
        type(form, "txtNewPass2", "granit");
        ok(form);
        EXPECT_EQ(shownText(1), GetText(1445) + " !");
        EXPECT_TRUE(form.isVisible());
        // Only the second entry is typed again, so the first must have survived the refusal.
        type(form, "txtNewPass2", "granite");
        QTest::keyClick(form.findChild<QLineEdit*>("txtNewPass2"), Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_FALSE(gLoginCancelled);
    QString rights;
    // Asks the user store itself, not the dialog, whether the new password holds.
    EXPECT_EQ(CheckUserLogin("BOB", "granite", rights), LoginCheck::Ok);
    // Each line ends with CR LF, so the count is the number of lines: the two refused
    // confirmations wrote none, the accepted one wrote one.
    EXPECT_EQ(logbook("LOGBOOK.TXT").count("\r\n"), 1);
    // A password change is no logout.
    EXPECT_FALSE(dayLogbook().contains(GetText(1656, 0)));

    // Cancel writes nothing and keeps the password.
    {
        frmPass form;
        form.show();
        type(form, "txtPass", "granite");
        QTest::mouseClick(form.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    }
    EXPECT_TRUE(gLoginCancelled);
    EXPECT_EQ(logbook("LOGBOOK.TXT").count("\r\n"), 1);
    EXPECT_EQ(CheckUserLogin("BOB", "granite", rights), LoginCheck::Ok);
}

}  // namespace

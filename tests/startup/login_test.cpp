#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/db/db_access.h"
#include "core/db/password_hash.h"
#include "core/db/sql_users.h"
#include "core/db/users_db.h"
#include "core/messages/language_texts.h"
#include "core/platform/cipher.h"
#include "core/platform/paths.h"
#include "startup/login.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace voran {
namespace {

class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFolders = FolderSet{};
        gUser = UserSettings{};
        gCfg = TypeCFG{};
        gFolders.Root = test::freshFolder("loginroot");
        gFolders.UserRoot = test::freshFolder("loginroot/USER");
        gFolders.Conf = test::freshFolder("loginroot/CONF");
        gFolders.Logbook = test::freshFolder("loginroot/LOGBOOK");
        test::recorder().clear();
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ASSERT_TRUE(AreUsersConverted());
        add("BOB", "3", "Builder");
        add("EVE", "", "apple");
        setLoginUserNameSource([this] { return osUser; });
    }
    void TearDown() override
    {
        setLoginUserNameSource({});
        gFolders = FolderSet{};
        gUser = UserSettings{};
    }
    void add(const QString& id, const QString& rank, const QString& password)
    {
        UserSettings u;
        u.Id = id;
        u.Rights = rank;
        u.Password = password;
        ASSERT_EQ(SaveUser(u, false), kUserSaved);
    }
    QString osUser;
};

TEST_F(Login, CheckUserPasswordTable)
{
    const struct {
        const char* id;
        const char* password;
        bool ok;
        const char* rights;
    } cases[] = {
        {"bob", "builder", true, "3"},       {" BOB ", "BUILDER ", true, "3"}, {"BOB", "wrong", false, ""},
        {"EVE", "Apple", true, "1"},         {"KELPO", "kelpo", true, "7"},    {"NOBODY", "x", false, ""},
        {"X' OR ID='KELPO", "kelpo", false, ""}, {"BOB' --", "x", false, ""},
    };
    for (const auto& c : cases) {
        QString rights = "junk";
        EXPECT_EQ(CheckUserPassword(c.id, c.password, rights), c.ok) << c.id;
        EXPECT_EQ(rights, c.rights) << c.id;
    }
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(Login, InitialAdministratorPasswordMustBeChanged)
{
    QString rights;
    ASSERT_TRUE(CheckUserPassword("KELPO", "KELPO", rights));
    EXPECT_TRUE(gPasswordChangeRequired);
    ASSERT_TRUE(ChangeUserPassword("KELPO", "n3w"));
    EXPECT_FALSE(CheckUserPassword("KELPO", "KELPO", rights));
    ASSERT_TRUE(CheckUserPassword("KELPO", "N3W", rights));
    EXPECT_FALSE(gPasswordChangeRequired);
    EXPECT_EQ(rights, "7");
}

TEST_F(Login, OlderEncipheredPasswordIsRehashedAtItsFirstLogin)
{
    Db db = Db::openFile(gFolders.UserRoot + "VUSERS.DB", false);
    ASSERT_TRUE(ExecuteDML(db, SqlUpdateUserPassword("BOB", CryptText("OLDPW", "E")), false));
    QString rights;
    EXPECT_TRUE(CheckUserPassword("bob", "oldpw", rights));
    const QString stored = ReadUserColumn(db, "PSW", "BOB");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckUserPassword("bob", "OLDPW", rights));

    // The older program enciphered the first six characters of a longer
    // password: the whole password typed matches them, and its hash then
    // takes the whole password.
    ASSERT_TRUE(ExecuteDML(db, SqlUpdateUserPassword("BOB", CryptText("LONGPA", "E")), false));
    EXPECT_TRUE(CheckUserPassword("bob", "longpass", rights));
    EXPECT_TRUE(IsPasswordHash(ReadUserColumn(db, "PSW", "BOB")));
    EXPECT_TRUE(CheckUserPassword("bob", "LONGPASS", rights));
    EXPECT_FALSE(CheckUserPassword("bob", "longpa", rights));
}

TEST_F(Login, AutoLoginLogsInTheProcessOwnerAndSetsUpTheWorkspace)
{
    osUser = "bob";
    AutoLogin(nullptr);
    EXPECT_EQ(gUser.Id, "BOB");
    EXPECT_EQ(gUser.Rights, "3");
    EXPECT_TRUE(gUser.Password.isEmpty());
    EXPECT_TRUE(gRestrictedUser);
    EXPECT_EQ(gUserRights.Rank, 3);
    EXPECT_FALSE(gUserRights.IsAdministrator);
    for (const char* sub : {"", "PRINT", "REPORT", "YIELD"})
        EXPECT_TRUE(QDir(gFolders.UserRoot + "BOB/" + sub).exists()) << sub;
    EXPECT_EQ(gUser.SettingsFile, gFolders.UserRoot + "BOB/VUSER.CFG");
    EXPECT_TRUE(QFile::exists(gUser.SettingsFile));
    const QString text = test::dayLogText(gFolders.Logbook, ".USR");
    EXPECT_TRUE(text.contains("bob")) << text.toStdString();
    EXPECT_TRUE(text.contains("BOB"));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(Login, AutoLoginOfAnUnknownOrInvalidUserLogsNobodyIn)
{
    for (const char* name : {"mallory", "", "much_too_long", "x' or '1"}) {
        gUser = UserSettings{};
        osUser = name;
        AutoLogin(nullptr);
        EXPECT_TRUE(gUser.Id.isEmpty()) << name;
    }
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(Login, PruneKeepsTheTenNewestLogbooks)
{
    const QString folder = test::freshFolder("prune");
    for (int day = 1; day <= 12; ++day) {
        QFile f(folder + QString("202401%1.USR").arg(day, 2, 10, QChar('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile other(folder + "20230101.LOG");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    PruneLoginLogs(folder);
    const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left.size(), 11);
    EXPECT_TRUE(left.contains("20230101.LOG"));
    EXPECT_FALSE(left.contains("20240101.USR"));
    EXPECT_FALSE(left.contains("20240102.USR"));
    EXPECT_TRUE(left.contains("20240103.USR"));
}

TEST_F(Login, LogbookLinesHaveTheirColumnsAndLargeFilesAreSetAside)
{
    osUser = "averyverylongname";
    gUser.Id = "ADMINISTRATOR1";
    ASSERT_TRUE(WriteLogbook("Login: ", gFolders.Logbook, "20260101", ".USR"));
    const QString line = QString::fromLocal8Bit(test::readFile(gFolders.Logbook + "20260101.USR"));
    ASSERT_TRUE(line.endsWith("' \r\n")) << line.toStdString();
    EXPECT_EQ(line.left(26), QStringLiteral("averyveryl ; ADMINISTRA ; "));
    EXPECT_TRUE(line.mid(26).startsWith("Login:  " + GetText(1365, 0) + " = '")) << line.toStdString();

    osUser = "bob";
    gUser.Id = "BOB";
    ASSERT_TRUE(WriteLogbook("x", gFolders.Logbook, "20260102", ".USR"));
    EXPECT_TRUE(test::readFile(gFolders.Logbook + "20260102.USR").startsWith("bob        ; BOB        ; x "));

    // A file past 2,000,000 bytes after the append goes to ".000", then ".001".
    for (const char* aside : {"20260103.000", "20260103.001"}) {
        QFile big(gFolders.Logbook + "20260103.USR");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(2000000, 'x'));
        big.close();
        ASSERT_TRUE(WriteLogbook("x", gFolders.Logbook, "20260103", ".USR"));
        EXPECT_FALSE(QFile::exists(gFolders.Logbook + "20260103.USR"));
        EXPECT_GT(QFileInfo(gFolders.Logbook + aside).size(), 2000000) << aside;
    }
}

TEST_F(Login, ASetPasswordWritesOneLineAndAnEmptyStoredPasswordNeverLogsIn)
{
    ASSERT_TRUE(SetUserPassword("bob", "NEWONE1"));
    const QString logbook = gFolders.Logbook + "LOGBOOK.TXT";
    const QStringList lines = QString::fromLocal8Bit(test::readFile(logbook)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(GetText(1554, 0) + ": " + GetText(1483, 0) + " = BOB")) << lines[0].toStdString();
    QString rights;
    EXPECT_EQ(CheckUserLogin("BOB", "newone1", rights), LoginCheck::Ok);
    EXPECT_EQ(CheckUserLogin("BOB", "builder", rights), LoginCheck::WrongPassword);
    EXPECT_FALSE(SetUserPassword("NOBODY", "x"));
    EXPECT_EQ(QString::fromLocal8Bit(test::readFile(logbook)).count("\r\n"), 1);

    // An empty stored password logs nobody in, whatever is typed.
    Db db = Db::openFile(paths::databaseFile(UsersDatabasePath()), false);
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("UPDATE USERS SET PSW='' WHERE ID=?", {QStringLiteral("EVE")}), false));
    db.close();
    for (const char* typed : {"", "EVE", "apple"})
        EXPECT_EQ(CheckUserLogin("EVE", typed, rights), LoginCheck::WrongPassword) << typed;
    EXPECT_EQ(CheckUserLogin("' OR ''='", "x", rights), LoginCheck::UnknownUser);
}

}  // namespace
}  // namespace voran

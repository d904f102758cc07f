#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/db/db_access.h"
#include "core/db/password_hash.h"
#include "core/db/sql_users.h"
#include "core/db/users_db.h"
#include "core/platform/cipher.h"
#include "startup/login.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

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
    const QString logbook = gFolders.Logbook + QDate::currentDate().toString("yyyyMMdd") + ".USR";
    const QString text = QString::fromUtf8(test::readFile(logbook));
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

}  // namespace
}  // namespace voran

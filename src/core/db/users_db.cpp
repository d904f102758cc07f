#include "core/db/users_db.h"

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_tables.h"
#include "core/db/password_hash.h"
#include "core/db/sql_users.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/cipher.h"
#include "core/platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace voran {

QString gAdministratorInitialPassword = QString::fromLatin1(kDefaultAdministratorPassword);

namespace {

UserSettings administrator()
{
    UserSettings admin;
    admin.Id = QString::fromLatin1(kAdministratorId);
    admin.FullName = QString::fromLatin1(kAdministratorName);
    admin.Rights = QStringLiteral("7");
    admin.Password = HashPassword(gAdministratorInitialPassword, true);
    return admin;
}

QString storedForm(const QString& password)
{
    return IsPasswordHash(password) ? password : HashPassword(password);
}

Db openUsers()
{
    return Db::openFile(paths::databaseFile(UsersDatabasePath()), false);
}

void showSaveMessage(int code, const QString& id, int textAfter)
{
    if (code == kUserStatementFailed)
        ShowError(GetText(1443) + QStringLiteral(" '") + id + QStringLiteral("':\r\n") + GetText(textAfter));
    else if (code == kUserNoDatabase)
        ShowError(GetText(1655) + QStringLiteral(" - USERS"));
}

// The settings file of a new user: the program-wide user defaults with DEBUG
// 0, the program's version and PISDK 0, written on a copy of the configuration.
void createSettingsFile(const QString& id)
{
    const QString folder = paths::join(gFolders.UserRoot, id);
    const QString file = paths::join(folder, QStringLiteral("VUSER.CFG"));
    if (QFileInfo::exists(paths::resolve(file)))
        return;
    const TypeCFG kept = gCfg;
    gCfg.Language = gUserDefaults.Language;
    gCfg.Charset = gUserDefaults.Charset;
    gCfg.FontName = gUserDefaults.FontName;
    gCfg.Debug = 0;
    gCfg.Version = gProgramVersion;
    gCfg.PiSdk = 0;
    if (!QFileInfo(folder).isDir() || !WriteMeridoSection(file))
        Beep();
    gCfg = kept;
}

// Runs one changing statement on the users file with the codes of SaveUser.
int runUserStatement(const SqlStatement& statement)
{
    Db db = openUsers();
    if (!db.isOpen())
        return kUserNoDatabase;
    const bool ok = ExecuteDML(db, statement, false);
    db.close();
    return ok ? kUserSaved : kUserStatementFailed;
}

}  // namespace

QString UsersDatabasePath()
{
    return paths::join(gFolders.UserRoot, QStringLiteral("VUSERS.MDB"));
}

bool IsValidUserId(const QString& id)
{
    const QString t = id.trimmed();
    if (t.isEmpty() || t.size() > 8 || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    for (QChar c : t) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QString ReadUserColumn(const Db& db, const QString& column, const QString& id, bool* found)
{
    return RetrieveStrValue(db, SqlSelectUserColumn(column, id), false, found);
}

void OpenUsersDatabase()
{
    if (QFileInfo::exists(paths::databaseFile(UsersDatabasePath())))
        return;
    Db db;
    if (!OpenOrCreateDatabase(UsersDatabasePath(), QStringLiteral("USERS"), db, true))
        Beep();
    db.close();
}

void CreateDefaultUsersDatabase(bool report)
{
    Db db;
    if (!OpenOrCreateDatabase(UsersDatabasePath(), QStringLiteral("USERS"), db, true)) {
        Beep();
        return;
    }
    const bool hasAccounts = !RetrieveStrValue(db, QStringLiteral("SELECT count(*) FROM USERS"), false).startsWith('0');
    db.close();
    if (!hasAccounts)
        SaveUser(administrator(), report);
}

int SaveUser(const UserSettings& user, bool report)
{
    UserSettings row = user;
    row.Id = user.Id.trimmed().toUpper();
    int code = kUserStatementFailed;
    if (IsValidUserId(row.Id)) {
        row.Password = storedForm(user.Password);
        code = runUserStatement(SqlInsertUser(row));
        if (code == kUserSaved)
            createSettingsFile(row.Id);
    }
    if (report && code != kUserSaved)
        showSaveMessage(code, row.Id, 273);
    return code;
}

int UpdateUser(const UserSettings& oldUser, const UserSettings& newUser, bool report)
{
    UserSettings row = newUser;
    row.Id = newUser.Id.trimmed().toUpper();
    int code = kUserStatementFailed;
    if (IsValidUserId(row.Id)) {
        row.Password = storedForm(newUser.Password);
        code = runUserStatement(SqlUpdateUser(row, oldUser.Id.trimmed().toUpper()));
        if (code == kUserSaved) {
            const QString file = paths::join(paths::join(gFolders.UserRoot, row.Id), QStringLiteral("VUSER.CFG"));
            const QString language = (row.Language >= 0 ? QStringLiteral(" ") : QString()) + QString::number(row.Language);
            // The user's folder exists once the user has logged in; the write beeps when it fails.
            if (QFileInfo(paths::folderOf(file)).isDir())
                WriteIniValue(file, QStringLiteral("MERIDO"), QStringLiteral("LANGUAGE"), language);
        }
    }
    if (report && code != kUserSaved)
        showSaveMessage(code, row.Id, 273);
    return code;
}

int DeleteUser(const QString& id, bool report)
{
    const QString key = id.trimmed().toUpper();
    const int code = IsValidUserId(key) ? runUserStatement(SqlDeleteUser(key)) : kUserStatementFailed;
    if (report && code != kUserSaved)
        showSaveMessage(code, key, 891);
    return code;
}

bool ChangeUserPassword(const QString& id, const QString& newPassword, bool initial)
{
    const QString key = id.trimmed().toUpper();
    if (!IsValidUserId(key))
        return false;
    const QString hash = HashPassword(newPassword, initial);
    return !hash.isEmpty() && runUserStatement(SqlUpdateUserPassword(key, hash)) == kUserSaved;
}

bool IsUsersFileDamaged()
{
    const QString users = paths::databaseFile(UsersDatabasePath());
    return QFileInfo::exists(users) && !PassesIntegrityCheck(users, QString());
}

namespace {

// A users file that holds an account, or one that is damaged (the login
// says so and it is left as it is).
bool holdsAccounts(const QString& users)
{
    if (IsUsersFileDamaged())
        return true;
    Db db = Db::openFile(users, false, nullptr, true);
    const bool held = db.isOpen() && TableExists(db, QStringLiteral("USERS")) &&
                      !RetrieveStrValue(db, QStringLiteral("SELECT count(*) FROM USERS"), false).startsWith('0');
    CloseObject(db);
    return held;
}

}  // namespace

bool AreUsersConverted()
{
    const QString users = paths::databaseFile(UsersDatabasePath());
    // A sound file without any account is what a start killed while it made
    // the file leaves: it is made again.
    if (QFileInfo::exists(users) && holdsAccounts(users))
        return true;
    const QString oldFile = paths::databaseFile(paths::join(gFolders.UserRoot, QStringLiteral("TS00.MDB")));
    const QString oldDbf = paths::join(gFolders.UserRoot, QStringLiteral("TS00.DBF"));
    Db db;
    if (!OpenOrCreateDatabase(UsersDatabasePath(), QStringLiteral("USERS"), db, true)) {
        Beep();
        return false;
    }
    db.close();
    // The older users: ID, full name, rights and the scrambled password.
    RowTable older;
    bool hasOlder = false;
    if (QFileInfo::exists(oldFile)) {
        Db old = Db::openFile(oldFile, false, nullptr, true);
        const Recordset rs = OpenRecordset(old, QStringLiteral("SELECT ID,DSC,RNK,PSW FROM USERS"));
        old.close();
        hasOlder = true;
        if (!IsRecordsetEmpty(rs))
            older = RecordsetToArray(rs);
    } else if (QFileInfo::exists(paths::resolve(oldDbf))) {
        hasOlder = true;
        RstLoadSave(gFolders.UserRoot, QStringLiteral("TS00.DBF"),
                    QStringLiteral("SELECT JMENO,CELE_JMENO,RANK,DATA FROM TS00 ORDER BY JMENO"), older, true);
    }
    if (hasOlder) {
        if (older.isEmpty() || IsRowTableEmpty(older)) {
            Beep();
            return false;
        }
        for (const QStringList& row : older) {
            UserSettings user;
            user.Id = row.value(0).trimmed();
            user.FullName = row.value(1);
            user.Rights = row.value(2).trimmed();
            qint16 state = kScrambleSeed;
            const auto plain = ScrambleText(row.value(3), QStringLiteral("D"), state);
            user.Password = HashPassword(plain.value_or(QString()).left(6).trimmed().toUpper());
            if (!plain || SaveUser(user, true) != kUserSaved) {
                Beep();
                QFile::remove(users);
                return false;
            }
        }
    } else if (SaveUser(administrator(), true) != kUserSaved) {
        return false;
    }
    QFile::remove(paths::resolve(oldDbf));
    const QString backup = paths::join(gFolders.UserRoot, QStringLiteral("TS00.BAK"));
    QFile::remove(backup);
    if (!QFile::rename(oldFile, backup))
        Beep();
    return true;
}

}  // namespace voran

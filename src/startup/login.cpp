#include "startup/login.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>


namespace voran {

bool gUsersFileDamaged = false;

namespace {

std::function<QString()>& loginNameSource()
{
    static std::function<QString()> source;
    return source;
}

QString processOwnerName()
{
    QString name;
    GetWindowsUserName(name);
    return name;
}

int rankNumber(const QString& rights)
{
    bool ok = false;
    const int n = rights.trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool makeFolder(const QString& folder, const QString& label)
{
    if (QDir().mkpath(folder))
        return true;
    ShowConfigKeyError(label, folder);
    return false;
}

// The users file, converted or created with its administrator before any read.
Db openUsersForLogin()
{
    if (!AreUsersConverted())
        return Db();
    OpenUsersDatabase();
    return Db::openFile(paths::databaseFile(UsersDatabasePath()), false);
}

}  // namespace

QString GetLoginUserName()
{
    return loginNameSource() ? loginNameSource()() : processOwnerName();
}

void setLoginUserNameSource(std::function<QString()> source)
{
    loginNameSource() = std::move(source);
}

void AutoLogin(StatusPanels* form)
{
    if (gFolders.Root.isEmpty())
        gFolders.Root = paths::programRoot();
    gFolders.UserRoot = paths::withSlash(paths::join(gFolders.Root, QStringLiteral("USER")));
    gFolders.Conf = paths::withSlash(paths::join(gFolders.Root, QStringLiteral("CONF")));

    Db db = openUsersForLogin();
    const QString name = GetLoginUserName();
    if (name.isEmpty() || !db.isOpen())
        return;
    const QString id = name.trimmed().toUpper();
    if (!IsValidUserId(id))
        return;
    QString rank = ReadUserColumn(db, QStringLiteral("RNK"), id);
    db.close();
    if (rank.isEmpty())
        return;
    if (rankNumber(rank) < 1)
        rank = QStringLiteral("1");
    gUser.Id = id;
    gUser.Rights = rank;
    // The stored password is not deciphered: nothing needs it after this login.
    gUser.Password.clear();
    if (User_Registered(form)) {
        gUser.FullName.clear();
        gUser.Language = gCfg.Language;
        AfterLogin(form);
    }
}

LoginCheck CheckUserLogin(const QString& id, const QString& password, QString& rights)
{
    const QString key = id.trimmed().toUpper();
    rights.clear();
    gPasswordChangeRequired = false;
    // A damaged file is named and left as it is: its users are not unknown.
    if (IsUsersFileDamaged())
        return LoginCheck::DamagedDatabase;
    Db db = openUsersForLogin();
    if (!db.isOpen())
        return LoginCheck::NoDatabase;
    // Every ID is a bound value: one holding quotes or SQL is an unknown ID.
    bool found = false;
    if (!IsValidUserId(key) || ReadUserColumn(db, QStringLiteral("ID"), key, &found).isEmpty()) {
        db.close();
        return LoginCheck::UnknownUser;
    }
    // An empty stored password never logs in: nothing may be derived from the ID.
    const QString stored = ReadUserColumn(db, QStringLiteral("PSW"), key);
    if (stored.isEmpty() || !VerifyPassword(password, stored)) {
        db.close();
        return LoginCheck::WrongPassword;
    }
    if (!IsPasswordHash(stored))
        ExecuteDML(db, SqlUpdateUserPassword(key, HashPassword(password)), false);
    gPasswordChangeRequired = IsInitialPasswordHash(stored);
    if (key == QLatin1String(kAdministratorId)) {
        rights = QStringLiteral("7");
    } else {
        rights = ReadUserColumn(db, QStringLiteral("RNK"), key).toUpper();
        if (rights.isEmpty())
            rights = QStringLiteral("1");
    }
    db.close();
    return LoginCheck::Ok;
}

bool CheckUserPassword(const QString& id, const QString& password, QString& rights)
{
    const LoginCheck check = CheckUserLogin(id, password, rights);
    gUsersFileDamaged = check == LoginCheck::DamagedDatabase;
    return check == LoginCheck::Ok;
}

QString UsersFileDamagedText()
{
    return GetText(9384).arg(paths::databaseFile(UsersDatabasePath()));
}

QString LoginRefusalText()
{
    return gUsersFileDamaged ? UsersFileDamagedText()
                             : QStringLiteral("The user is not authorized for the given operation.");
}

bool SetUserPassword(const QString& id, const QString& password, bool initial)
{
    const QString key = id.trimmed().toUpper();
    if (!ChangeUserPassword(key, password, initial))
        return false;
    WriteLogbook(GetText(1554, 0) + QStringLiteral(": ") + GetText(1483, 0) + QStringLiteral(" = ") + key,
                 gFolders.Logbook, QStringLiteral("LOGBOOK"), QStringLiteral(".TXT"));
    return true;
}

bool LoginUser(StatusPanels* form)
{
    if (!AreUsersConverted())
        return false;
    gPasswordMode = 0;
    gLoginCancelled = false;
    messages().showModal(QStringLiteral("frmPass"));
    if (form)
        form->refresh();
    bool ok = true;
    if (!gLoginCancelled && !gUser.Id.isEmpty()) {
        if (gPasswordChangeRequired) {
            // The initial password must be replaced before the user may work.
            gPasswordMode = 1;
            messages().showModal(QStringLiteral("frmPass"));
            gPasswordMode = 0;
        }
        if (gPasswordChangeRequired) {
            gUser = gUserEmpty;
        } else if (User_Registered(form)) {
            AfterLogin(form);
        } else {
            ok = false;
        }
    }
    gUser.Password.clear();
    messages().setBusy(false);
    return ok;
}

bool User_Registered(StatusPanels* form)
{
    const QString id = gUser.Id;
    if (!IsValidUserId(id)) {
        MsgBox(GetText(1992) + QStringLiteral(" '") + id + QStringLiteral("' !\n") + GetText(1425), MsgButtons::Ok,
               MsgIcon::Critical, QStringLiteral("VORAN"));
        return false;
    }
    gFolders.User = paths::withSlash(paths::join(gFolders.UserRoot, id));
    if (!makeFolder(gFolders.User, QStringLiteral("User_Registered 1")))
        return false;
    gFolders.UserPrint = paths::withSlash(paths::join(gFolders.User, QStringLiteral("PRINT")));
    if (!makeFolder(gFolders.UserPrint, QStringLiteral("User_Registered 2")))
        return false;
    gFolders.UserReport = paths::withSlash(paths::join(gFolders.User, QStringLiteral("REPORT")));
    gFolders.UserYield = paths::withSlash(paths::join(gFolders.User, QStringLiteral("YIELD")));
    if (!makeFolder(gFolders.UserReport, QStringLiteral("User_Registered 3")) ||
        !makeFolder(gFolders.UserYield, QStringLiteral("User_Registered 3")))
        return false;
    if (form)
        ShowUserTaskStatus(form);
    gUser.SettingsFile = paths::join(gFolders.User, QStringLiteral("VUSER.CFG"));
    if (!IsUserConfigConverted(gFolders.User, id))
        Beep();
    if (LoadUserSettings(gUser.SettingsFile)) {
        if (form)
            ShowStatusText(form, QStringLiteral(" "), 1);
        messages().setBusy(false);
        return true;
    }
    MsgBox(GetText(406) + QStringLiteral(": '") + id + QStringLiteral(".CFG' !\n") + GetText(1425), MsgButtons::Ok,
           MsgIcon::Critical, QStringLiteral("VORAN"));
    return false;
}

bool LoadUserSettings(const QString& path)
{
    const TypeCFG kept = gCfg;
    const bool ok = ReadMeridoSection(path);
    QString pisdk;
    if (ok && ReadIniValue(path, QStringLiteral("MERIDO"), QStringLiteral("PISDK"), pisdk) && pisdk.trimmed().isEmpty())
        WriteIniValue(path, QStringLiteral("MERIDO"), QStringLiteral("PISDK"), ConfigNumberText(0));
    gUser.Language = gCfg.Language;
    gUser.Debug = gCfg.Debug;
    gUser.Version = gCfg.Version;
    gUser.Charset = gCfg.Charset;
    gUser.FontName = gCfg.FontName;
    gCfg = kept;
    return ok;
}

void AfterLogin(StatusPanels* form)
{
    WriteLoginLogbook(GetText(1366, 0) + QStringLiteral(": "));
    gUserRights.IsAdministrator = gUser.Id.trimmed().toUpper() == QLatin1String(kAdministratorId);
    gUserRights.Rank = rankNumber(gUser.Rights);
    PruneLoginLogs(gFolders.Logbook);
    gRestrictedUser = gUserRights.Rank < 4;
    SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    LoadCommonCaptions();
    if (form) {
        if (form->panelCount() == 3) {
            form->setPanelVisible(2, true);
            form->setPanelVisible(3, true);
            ShowUserTaskStatus(form);
        }
        form->refresh();
    }
}

void PruneLoginLogs(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    QStringList names;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".USR"), Qt::CaseInsensitive))
            names.append(name);
    }
    if (names.size() <= 10)
        return;
    names.sort();
    for (qsizetype i = 0; i < names.size() - 10; ++i)
        dir.remove(names[i]);
}

void LoadCommonCaptions()
{
    gCaptions.OkCaption = GetText(616);
    gCaptions.QuestionOkCaption = GetText(617);
    gCaptions.QuestionNoCaption = GetText(618);
    gCaptions.CancelCaption = GetText(619);
    gCaptions.SaveCaption = GetText(642);
    gCaptions.OpenCaption = GetText(625);
    gCaptions.DeleteCaption = GetText(621);
    gCaptions.SelectCaption = GetText(615);
    gCaptions.HelpCaption = GetText(643);
}

void ShowConfigKeyError(const QString& label, const QString& path)
{
    messages().setBusy(true);
    gLastErrorTitle = QLatin1Char('[') + label + QStringLiteral("]    ") + gErrorCaption;
    gLastErrorText = GetText(1441) + QStringLiteral("\r\n\r\n '") + path + QStringLiteral("' ");
    ShowError(gLastErrorText, gLastErrorTitle);
}

bool WriteLogbook(const QString& text, const QString& folder, const QString& name, const QString& extension)
{
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    // A fixed block of 26 characters: the login name from column 1 and the
    // user ID from column 14, each cut to 10 characters.
    QString block(26, u' ');
    block.replace(0, 10, GetLoginUserName().left(10).leftJustified(10));
    block.replace(10, 3, QStringLiteral(" ; "));
    block.replace(13, 10, gUser.Id.left(10).leftJustified(10));
    block.replace(23, 3, QStringLiteral(" ; "));
    const QDateTime now = QDateTime::currentDateTime();
    const QString line = block + text + QLatin1Char(' ') + GetText(1365, 0) + QStringLiteral(" = '") +
                         now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral("' ");
    const QString path = paths::join(folder, name + extension);
    // Another program may hold the file for a moment: a short retry, then
    // the line goes to the debug log rather than being lost.
    QFile file(path);
    bool open = false;
    for (int attempt = 0; attempt < 10 && !(open = file.open(QIODevice::Append)); ++attempt)
        QThread::msleep(100);
    if (!open) {
        WriteDebugLog({QStringLiteral("Logbook ") + path + QStringLiteral(" not writable: ") + line});
        return false;
    }
    file.write((line + QStringLiteral("\r\n")).toLocal8Bit());
    file.close();
    // A file past 2,000,000 bytes is set aside under the next free number
    // in place of its extension, so that the next line starts a new file.
    if (QFileInfo(path).size() > 2000000) {
        const QString stem = path.left(path.size() - 3);
        for (int n = 0; n < 1000; ++n) {
            const QString aside = stem + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            if (!QFileInfo::exists(aside)) {
                QFile::rename(path, aside);
                break;
            }
        }
    }
    return true;
}

bool WriteLoginLogbook(const QString& text)
{
    return WriteLogbook(text, gFolders.Logbook, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                        QStringLiteral(".USR"));
}

}  // namespace voran

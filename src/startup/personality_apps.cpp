#include "startup/entry_steps.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "startup/app_startup.h"
#include "startup/command_line.h"
#include "startup/error_management.h"
#include "startup/mode_parsers.h"
#include "startup/login.h"
#include "startup/personality.h"
#include "startup/program_windows.h"

#include <QCoreApplication>
#include <cstdio>

namespace voran {

namespace {

int notAvailable(const QString& what)
{
    std::fprintf(stderr, "%s: %s is not available in this build.\n", qPrintable(ExecutableName()), qPrintable(what));
    return kExitNotAvailable;
}

}  // namespace

bool StartWhatIfApplication(int& status)
{
    if (GetProgramPersonality() != kPersonalityWhatIf)
        return false;
    gAppTitle = ExecutableName().toUpper();
    const auto& show = programWindows().showWhatIfWindow;
    if (!show) {
        status = notAvailable(QStringLiteral("The what-if application (QIR)"));
        return true;
    }
    if (!WindowApplicationRunning()) {
        status = RefuseWindowWithoutDisplay(QStringLiteral("the what-if application's window"));
        return true;
    }
    // What the main window's load does, then the process owner logged in.
    if (!InitApplication(QString())) {
        status = kExitFailed;
        return true;
    }
    AutoLogin(nullptr);
    if (gUser.Id.isEmpty()) {
        // Anybody else works with the lowest rights: the task, the variant and
        // the data source as the list and the task's settings give them, and
        // the queries, but no change of them and no table editor.
        gUser.Id = GetLoginUserName().trimmed().toUpper();
        gUser.Rights = QStringLiteral("1");
        gUser.Language = gCfg.Language;
        gUserRights = UserRights {};
    }
    status = show() ? QCoreApplication::exec() : kExitFailed;
    return true;
}

// Refuses the error-management application: a critical box titled with the
// personality word, then the end of the program.
int refuseErrorManagement(const QString& text)
{
    Beep();
    MsgBox(text + QStringLiteral("\nCannot continue!"), MsgButtons::Ok, MsgIcon::Critical,
           kPersonalityErrorManagement + QLatin1Char(':'));
    ShutdownApplication();
    return kExitFailed;
}

// How the login of the error management ended.
enum class ManagerLogin { Known, Unknown, PasswordToChange };

// The user of the error management: the one the command line names, when
// its password is right, else the process owner. A named user whose password
// is still the initial one is refused as every command-line login refuses it:
// the new password is asked for in the program window only.
ManagerLogin authenticateErrorManager(const UserSettings& named)
{
    if (named.Id.trimmed().isEmpty()) {
        AutoLogin(nullptr);
        return gUser.Id.isEmpty() ? ManagerLogin::Unknown : ManagerLogin::Known;
    }
    QString rights;
    if (!CheckUserPassword(named.Id, named.Password, rights))
        return ManagerLogin::Unknown;
    if (gPasswordChangeRequired)
        return ManagerLogin::PasswordToChange;
    gUser.Id = named.Id.trimmed().toUpper();
    gUser.Password.clear();
    gUser.Rights = rights;
    return ManagerLogin::Known;
}

bool StartErrorManagementApplication(const QStringList& arguments, int& status)
{
    if (GetProgramPersonality() != kPersonalityErrorManagement)
        return false;
    gAppTitle = ExecutableName().toUpper();
    // With a display its messages are boxes from the start, the refusals too.
    const auto& prepare = programWindows().prepareModalForms;
    const bool windows = prepare && WindowApplicationRunning();
    if (windows)
        prepare();
    // What the main window's load does for a login without a window: start
    // the application, then log the user in.
    if (!InitApplication(QString())) {
        status = kExitFailed;
        return true;
    }
    // The command line first: a GEE request may name its user, who must then
    // give the right password. The user found here stays the user of the
    // whole run; the log's audit columns carry that ID.
    BatchRequest request = gBatchEmpty;
    request.Mode = QStringLiteral("GEE");
    TaskFileSpec taskFile = gTaskFile2;
    UserSettings named = gUserEmpty;
    const bool parsed = !IsMalformedCommandLine(arguments) &&
                        ParseBatchCommandLine(NormalizeCommandLine(arguments), request, taskFile, named);
    const ManagerLogin login = authenticateErrorManager(parsed ? named : gUserEmpty);
    if (login == ManagerLogin::Unknown) {
        status = refuseErrorManagement(gUsersFileDamaged ? UsersFileDamagedText()
                                                         : QStringLiteral("User not recognized!"));
        return true;
    }
    if (login == ManagerLogin::PasswordToChange) {
        status = refuseErrorManagement(GetText(9187));
        return true;
    }
    if (gUser.Rights.trimmed().toInt() < 7) {
        status = refuseErrorManagement(QStringLiteral("User ") + gUser.Id +
                                       QStringLiteral(" - Not enough rights (< 7)!"));
        return true;
    }
    gUser.Language = parsed ? named.Language : 0;
    if (parsed) {
        gBatch = request;
        gTaskFile.Folder = taskFile.Folder;
        gTaskFile.Name = taskFile.Name;
        gTaskFile.Extension = taskFile.Extension;
    }
    // Every form of the error management is a window: without a display the
    // start ends, in one line, once the user is known, instead of failing at
    // its first form.
    if (prepare && !windows) {
        status = RefuseWindowWithoutDisplay(QStringLiteral("the windows of the error management"));
        ShutdownApplication();
        return true;
    }
    const bool ran = StartErrorManagement(RawCommandLine(arguments), parsed);
    ShutdownApplication();
    status = ran ? kExitOk : kExitNotAvailable;
    return true;
}

}  // namespace voran

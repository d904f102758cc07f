#include "startup/entry_steps.h"

#include "core/appinfo/program_identity.h"
#include "core/config/app_state.h"
#include "core/messages/message_service.h"
#include "startup/app_startup.h"
#include "startup/login.h"
#include "startup/personality.h"
#include "startup/program_windows.h"
#include "history/error_management.h"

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
    gUser.Language = 0;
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

bool StartErrorManagementApplication(const QString& line, int& status)
{
    if (GetProgramPersonality() != kPersonalityErrorManagement)
        return false;
    gAppTitle = ExecutableName().toUpper();
    // What the main window's load does for a login without a window: start
    // the application, then log the process owner in.
    if (!InitApplication(QString())) {
        status = kExitFailed;
        return true;
    }
    AutoLogin(nullptr);
    if (gUser.Id.isEmpty()) {
        status = refuseErrorManagement(QStringLiteral("User not recognized!"));
        return true;
    }
    if (gUser.Rights.trimmed().toInt() < 7) {
        status = refuseErrorManagement(QStringLiteral("User ") + gUser.Id +
                                       QStringLiteral(" - Not enough rights (< 7)!"));
        return true;
    }
    gUser.Language = 0;
    const bool ran = StartErrorManagement(line);
    ShutdownApplication();
    status = ran ? kExitOk : notAvailable(QStringLiteral("Error management (TALVER)"));
    return true;
}

}  // namespace voran

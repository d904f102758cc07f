#include "startup/startup.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/folders/folders.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "startup/app_startup.h"
#include "startup/batch_modes.h"
#include "startup/command_line.h"
#include "startup/entry_steps.h"
#include "startup/personality.h"
#include "startup/program_windows.h"
#include "desktop/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <memory>

namespace voran {

void ResetEntryGlobals()
{
    gKeyPreview = false;
    gTaskFile.Folder.clear();
    gTaskFile.Name.clear();
    gTaskFile.Extension.clear();
    gCfg.MarkColor = 0xE0E0E0;
    gBatchExportPref.clear();
}

int StartInteractive()
{
    // The interactive program is its main window; without a display there is
    // nothing to show it on.
    if (!WindowDisplayAvailable())
        return RefuseWindowWithoutDisplay(QStringLiteral("the main window"),
                                          QStringLiteral(", or give a batch mode on the command line"));
    const auto& show = programWindows().showMainWindow;
    if (show && WindowApplicationRunning())
        return show(true) ? QCoreApplication::exec() : kExitFailed;

    // Without the main window the start does what the window's load does,
    // says that the window is missing and ends as every mode that is not
    // available does: a start that could do nothing is no success.
    if (!InitApplication(QString()))
        return kExitFailed;
    std::fprintf(stderr, "%s: the main window is not available in this build; the folder tree is ready below %s\n",
                 qPrintable(ExecutableName()), qPrintable(QDir::toNativeSeparators(gFolders.Root)));
    ShutdownApplication();
    return kExitNotAvailable;
}

namespace {

// The arguments as the shell handed them over, before any application object exists.
QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// True for a start that opens a window: the interactive start, the modes
// that open the main window (VM), the report manager (PAVO) or, on a gross
// error, the elimination window (GEE), and the what-if and error-management
// applications, whose every form is a window.
bool opensWindow(const QStringList& arguments)
{
    const QString personality = GetProgramPersonality();
    if (personality == kPersonalityWhatIf || personality == kPersonalityErrorManagement)
        return true;
    if (IsMalformedCommandLine(arguments))
        return false;
    const QStringList line = NormalizeCommandLine(arguments);
    const QString mode = ModeWordOf(line);
    return line.isEmpty() || mode == QLatin1String("VM") || mode == QLatin1String("PAVO") ||
           mode == QLatin1String("GEE");
}

// A start that shows a window gets a window application when a display is
// there; every other start a plain one, so that batch runs need no display.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[])
{
    const auto& make = programWindows().makeWindowApplication;
    // The what-if application has no batch form: on the offscreen platform
    // it runs its window there (tests, a machine without a desktop).
    const bool platform =
        WindowDisplayAvailable() || (GetProgramPersonality() == kPersonalityWhatIf && OffscreenPlatformChosen());
    if (make && opensWindow(argumentsOf(argc, argv)) && platform)
        return make(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

int RefuseWindowWithoutDisplay(const QString& window, const QString& hint)
{
    std::fprintf(stderr, "%s: no display to open %s on (set DISPLAY or WAYLAND_DISPLAY%s)\n",
                 qPrintable(ExecutableName()), qPrintable(window), qPrintable(hint));
    return kExitFailed;
}

int Main(int argc, char* argv[])
{
    KeepFreedMemoryForReuse();
    SetExecutableName(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
    std::unique_ptr<QCoreApplication> ownApp;
    if (!QCoreApplication::instance())
        ownApp = makeApplication(argc, argv);
    InstallDesktopServices();
    ResetEntryGlobals();

    const QStringList arguments = QCoreApplication::arguments().mid(1);

    int status = kExitOk;
    if (StartWhatIfApplication(status))
        return status;
    if (StartErrorManagementApplication(arguments, status))
        return status;

    if (IsMalformedCommandLine(arguments))
        return RefuseCommandLine(BatchLine {{}, LoggedCommandLine(arguments)});
    const BatchLine batchLine {NormalizeCommandLine(arguments), LoggedCommandLine(arguments)};
    if (batchLine.canonical.isEmpty())
        return StartInteractive();
    return DispatchCommandLine(batchLine);
}

}  // namespace voran

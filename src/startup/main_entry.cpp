#include "startup/startup.h"

#include "core/appinfo/program_identity.h"
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/config/program_config.h"
#include "core/folders/folder_tree.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/paths.h"
#include "startup/app_startup.h"
#include "startup/batch_modes.h"
#include "startup/command_line.h"
#include "startup/entry_steps.h"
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
    const auto& show = programWindows().showMainWindow;
    if (show)
        return show() ? QCoreApplication::exec() : kExitFailed;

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

int Main(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> ownApp;
    if (!QCoreApplication::instance())
        ownApp = std::make_unique<QCoreApplication>(argc, argv);
    SetExecutableName(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
    InstallDesktopServices();
    ResetEntryGlobals();

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString line = RawCommandLine(arguments);

    int status = kExitOk;
    if (StartWhatIfApplication(status))
        return status;
    if (StartErrorManagementApplication(line, status))
        return status;

    if (IsMalformedCommandLine(arguments))
        return RefuseCommandLine(BatchLine {{}, LoggedCommandLine(arguments)});
    const BatchLine batchLine {NormalizeCommandLine(arguments), LoggedCommandLine(arguments)};
    if (batchLine.canonical.isEmpty())
        return StartInteractive();
    return DispatchCommandLine(batchLine);
}

}  // namespace voran

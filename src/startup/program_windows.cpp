#include "startup/program_windows.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace voran {

bool gKeyPreview = false;

ProgramWindows& programWindows()
{
    static ProgramWindows windows;
    return windows;
}

bool OffscreenPlatformChosen()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM").trimmed().startsWith(QLatin1String("offscreen"), Qt::CaseInsensitive);
}

bool WindowDisplayAvailable()
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").trimmed().isEmpty())
        return !OffscreenPlatformChosen();
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool WindowApplicationRunning()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->inherits("QApplication");
}

}  // namespace voran

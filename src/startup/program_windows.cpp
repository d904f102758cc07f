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

bool WindowDisplayAvailable()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").trimmed();
    if (!platform.isEmpty())
        return !platform.startsWith(QLatin1String("offscreen"), Qt::CaseInsensitive);
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool WindowApplicationRunning()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->inherits("QApplication");
}

}  // namespace voran

#include "startup/program_windows.h"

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

}  // namespace voran

#include "equations/config_maxima.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"

#include <algorithm>

namespace voran {

bool UpdateConfigMaxima()
{
    const TaskModel& t = gTask;
    int incidence = 0;
    for (int i = 0; i <= t.Nodes.Count; ++i)
        incidence = std::max(incidence, ValueAt(t.Nodes.StreamCount, i));
    int segments = 0;
    for (int i = 1; i <= t.Streams.Count; ++i)
        segments = std::max(segments, ValueAt(gLayout.SegmentCount, i));
    const bool raiseIncidence = incidence > gCfg.IncidMax;
    const bool raiseSegments = segments > gCfg.FractMax;
    if (!raiseIncidence && !raiseSegments)
        return false;
    // Only the two keys change in the file: gCfg may hold the open task's
    // settings. Without a configuration folder there is no file to rewrite.
    const QString path = gFolders.Conf.isEmpty() ? QString() : ProgramConfigPath();
    bool written = true;
    if (raiseIncidence) {
        gCfg.IncidMax = gProgramCfg.IncidMax = incidence;
        if (!path.isEmpty())
            written = WriteIniValue(path, QStringLiteral("COMMON"), QStringLiteral("INCIDMAX"),
                                    ConfigNumberText(incidence)) && written;
    }
    if (raiseSegments) {
        gCfg.FractMax = gProgramCfg.FractMax = segments;
        if (!path.isEmpty())
            written = WriteIniValue(path, QStringLiteral("COMMON"), QStringLiteral("FRACTMAX"),
                                    ConfigNumberText(segments)) && written;
    }
    if (!written)
        Beep();
    GrowLayoutArrays(gCfg.IncidMax, gCfg.FractMax);
    return true;
}

}  // namespace voran

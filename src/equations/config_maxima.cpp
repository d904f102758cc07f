#include "equations/config_maxima.h"

#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/message_service.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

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

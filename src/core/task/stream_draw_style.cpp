#include "core/task/stream_draw_style.h"

#include "core/task/table.h"
#include "core/util/zero_tolerance.h"

namespace voran {

WinColor StreamDrawColour(const TaskModel& task, int s, bool marked)
{
    if (s < 1)
        return gCfg.BColor;
    WinColor colour = gCfg.SColorD;
    if (ValueAt(task.Energy, s) == 1)
        colour = gCfg.SColorH;
    else if (ValueAt(task.Hydraulic, s) == 1)
        colour = gCfg.SColorHY;
    else if (ValueAt(task.Master, s) == s)
        colour = gCfg.SColorM;
    if (task.Solved == 0)
        return colour;
    if (marked || IsNearZero(ValueAt(task.Streams.CalculatedValue, s)))
        colour = gCfg.MarkColor;
    return colour;
}

void SetStreamDrawStyle(TaskModel& task, int s, bool marked)
{
    const int n = s < 0 ? -s : s;
    if (n < task.StreamColor.size())
        task.StreamColor[n] = StreamDrawColour(task, s, marked);
}

void SetStreamDrawStyles(TaskModel& task)
{
    for (int s = 1; s <= task.Streams.Count; ++s)
        SetStreamDrawStyle(task, s);
}

StreamLineStyle GetLStyle(const TaskModel& task, int s)
{
    if (ValueAt(task.Stock, s) == 1)
        return StreamLineStyle::Dot;
    const QString type = ValueAt(task.Streams.Type, s);
    const QChar first = type.isEmpty() ? QChar() : type.front().toUpper();
    if (first == u'N')
        return StreamLineStyle::DashDotDot;
    if (first == u'F' || first == u'Z')
        return StreamLineStyle::Dash;
    return StreamLineStyle::Solid;
}

}  // namespace voran

#include "equations/checks/task_lookups.h"

#include "core/task/task.h"
#include "core/util/util.h"

#include <algorithm>

namespace voran {

namespace {

bool FindExchangerWithStream(const QList<int>& streams, int stream, int& position)
{
    position = 0;
    const int n = std::min(gTask.Exchangers.Count, UpperBound(streams));
    for (int i = 1; i <= n; ++i) {
        if (streams.at(i) == stream) {
            position = i;
            return true;
        }
    }
    return false;
}

bool IsHeatStream(int stream)
{
    return ValueAt(gTask.Energy, stream) == 1;
}

}  // namespace

bool FindExchangerByHotStream(int stream, int& position)
{
    return FindExchangerWithStream(gTask.Exchangers.HotStream, stream, position);
}

bool FindExchangerByColdStream(int stream, int& position)
{
    return FindExchangerWithStream(gTask.Exchangers.ColdStream, stream, position);
}

bool IsStreamOfBalancedExchanger(int stream)
{
    const ExchangerList& e = gTask.Exchangers;
    for (int i = 1; i <= e.Count; ++i) {
        if (ValueAt(e.Balancing, i) != 1)
            continue;
        if (ValueAt(e.HotStream, i) == stream || ValueAt(e.ColdStream, i) == stream)
            return true;
    }
    return false;
}

double GetStreamPipeParameter(int stream)
{
    if (IsHeatStream(stream))
        return 0;
    if (ValueAt(gTask.Hydraulic, stream) == 1)
        return ValueAt(gTask.PipeDiameter, stream);
    return ValueAt(gTask.Diameter, stream).Value;
}

int CountStreamsWithDiameter()
{
    const TaskModel& t = gTask;
    int count = 0;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (IsHeatStream(s))
            continue;
        if (IsPositive(ValueAt(t.Diameter, s).Value)
            || (ValueAt(t.Hydraulic, s) == 1 && IsPositive(ValueAt(t.PipeDiameter, s))))
            ++count;
    }
    return count;
}

bool IsVariableFixed(Kind kind, int index, int component)
{
    switch (kind) {
    case Kind::S: case Kind::C: case Kind::T: case Kind::P: case Kind::X: case Kind::EPS: case Kind::V: {
        const QString type = GetMeasurementText(kind, index, component).trimmed().toUpper();
        return type.startsWith(QLatin1Char('F')) || type.startsWith(QLatin1Char('Z'));
    }
    default:
        return true;
    }
}

bool IsVariableTypeCode(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("M") || t == QLatin1String("N") || t == QLatin1String("F") || t == QLatin1String("Z");
}

bool IsTaskRecordEmpty(const TaskModel& t)
{
    for (int count : {t.Streams.Count, t.Components.Count, t.Nodes.Count, t.Exchangers.Count, t.Equations.Count,
                      t.Temperatures.Count, t.Pressures.Count, t.Wetnesses.Count, t.Roughnesses.Count,
                      t.Auxiliaries.Count, t.Reactions.Count, t.Groups.Count, t.HeatFunctions.Count,
                      t.YieldGroups.Count, t.Comments.Count})
        if (count > 0)
            return false;
    return t.BalancingPeriod <= 0;
}

int GetMaxTextLength(const QStringList& texts)
{
    int longest = 0;
    for (qsizetype i = 1; i < texts.size(); ++i)
        longest = std::max(longest, int(texts.at(i).size()));
    return longest;
}

}  // namespace voran

#include "core/task/task_queries.h"

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"

namespace voran {

const VariableList* VariableListOfKind(const TaskModel& t, Kind kind)
{
    if (IsStreamKind(kind))
        return &t.Streams;
    if (kind == Kind::T)
        return &t.Temperatures;
    if (kind == Kind::P)
        return &t.Pressures;
    if (kind == Kind::X)
        return &t.Wetnesses;
    if (kind == Kind::EPS)
        return &t.Roughnesses;
    if (kind == Kind::V)
        return &t.Auxiliaries;
    return nullptr;
}

QString GetStreamQuantityCode(int stream)
{
    return GetStreamQuantityCode(gTask, stream);
}

QString GetStreamQuantityCode(const TaskModel& t, int stream)
{
    if (t.Streams.Count <= 0 || stream < 0 || stream >= t.Energy.size() || stream >= t.Stock.size())
        return QString();
    if (t.Energy.at(stream) == 1)
        return KindCode(Kind::HF);
    if (t.Stock.at(stream) == 1)
        return QStringLiteral("M");
    return KindCode(Kind::MF);
}

bool IsMultiComponentStream(int stream)
{
    return IsMultiComponentStream(gTask, stream);
}

bool IsMultiComponentStream(const TaskModel& t, int stream)
{
    if (stream < 0 || stream >= t.Master.size() || stream >= t.Energy.size())
        return false;
    return t.Components.Count != 1 && t.Master.at(stream) == stream && t.Energy.at(stream) != 1;
}

}  // namespace voran

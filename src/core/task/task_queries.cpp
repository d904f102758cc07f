#include "core/task/task_queries.h"

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"

namespace voran {

const VariableList* VariableListOfKind(const TaskModel& t, const QString& kind)
{
    if (ParseKind(kind) == Kind::S || ParseKind(kind) == Kind::MF || ParseKind(kind) == Kind::HF ||
        kind == QLatin1String("M"))
        return &t.Streams;
    if (kind == QLatin1String("T"))
        return &t.Temperatures;
    if (kind == QLatin1String("P"))
        return &t.Pressures;
    if (kind == QLatin1String("X"))
        return &t.Wetnesses;
    if (ParseKind(kind) == Kind::EPS)
        return &t.Roughnesses;
    if (kind == QLatin1String("V"))
        return &t.Auxiliaries;
    return nullptr;
}

QString GetStreamQuantityCode(int stream)
{
    const TaskModel& t = gTask;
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
    const TaskModel& t = gTask;
    if (stream < 0 || stream >= t.Master.size() || stream >= t.Energy.size())
        return false;
    return t.Components.Count != 1 && t.Master.at(stream) == stream && t.Energy.at(stream) != 1;
}

}  // namespace voran

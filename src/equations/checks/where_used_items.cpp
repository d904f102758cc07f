#include "equations/checks/where_used_items.h"

#include "core/messages/messages.h"
#include "core/task/task.h"

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

}  // namespace

bool IsAuxUsedByComponent(int item, Kind kind, int v)
{
    if (kind != Kind::V)
        return false;
    const ComponentList& c = gTask.Components;
    const QString token = QStringLiteral("[V<%1>]").arg(v);
    if (c.HeatingValue.value(item).toUpper().contains(token))
        return true;
    for (int j = 0; c.CompositionAmount.Contains(item, j); ++j)
        if (c.CompositionAmount(item, j).toUpper().contains(token))
            return true;
    return false;
}

bool IsAuxUsedByReaction(int item, Kind kind, int v)
{
    if (kind != Kind::V)
        return false;
    const ReactionList& r = gTask.Reactions;
    if (r.HeatVar.value(item) == v)
        return true;
    for (int j = 1; j <= gTask.Components.Count && r.CoefVar.Contains(item, j); ++j)
        if (r.CoefVar(item, j) == v)
            return true;
    return false;
}

bool IsAuxUsedByHeatFunction(int item, Kind kind, int v)
{
    if (kind != Kind::V)
        return false;
    const HeatFunctionList& f = gTask.HeatFunctions;
    for (int j = 1; j <= 4 && f.CoefVar.Contains(item, j); ++j)
        if (f.CoefVar(item, j) == v)
            return true;
    return false;
}

bool IsUdfDefinedAuxiliary(int v)
{
    const int e = gTask.AuxiliaryPreproc.value(v);
    return e > 0 && e <= gTask.Equations.Count && gTask.Equations.Kind.value(e) == kEquationPostprocessing;
}

bool IsFunctionUnused(int function, int& item, int& component, QString& use, QString& kind)
{
    item = 0;
    component = 0;
    use.clear();
    kind.clear();
    if (function == 0)
        return true;
    const TaskModel& t = gTask;
    auto hit = [&](int i, int c, const QString& u, const char* k) {
        item = i;
        component = c;
        use = u;
        kind = QString::fromLatin1(k);
        return false;
    };
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (t.Density.value(s).Equation == function)
            return hit(s, 0, T(1227), "S");
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (t.Viscosity.value(s).Equation == function)
            return hit(s, 0, T(1228), "S");
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (t.FlowPreproc.value(s).Equation == function)
            return hit(s, 0, t.Stock.value(s) != 0 ? T(1805) : QString(), "S");
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (t.Energy.value(s) != 0 || t.Master.value(s) != s)
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            if (t.ConcPreproc.At(s, c) == function)
                return hit(s, c, T(188), "C");
    }
    const std::tuple<const QList<int>*, int, const char*> lists[] = {
        {&t.TemperaturePreproc, 134, "T"}, {&t.PressurePreproc, 135, "P"}, {&t.WetnessPreproc, 136, "X"},
        {&t.RoughnessPreproc, 191, "EPS"}, {&t.AuxiliaryPreproc, 223, "V"}};
    for (const auto& [list, text, code] : lists)
        for (int i = 1; i < list->size(); ++i)
            if (list->at(i) == function)
                return hit(i, 0, T(text), code);
    return true;
}

ItemUsers GetStreamUsersText(int stream)
{
    ItemUsers users;
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (s != stream && t.Master.value(s) == stream)
            AddUserRow(users, T(44), t.Streams.Name.value(s), t.Streams.Description.value(s));
    for (int x = 1; x <= t.Exchangers.Count; ++x)
        if (t.Exchangers.HotStream.value(x) == stream || t.Exchangers.ColdStream.value(x) == stream)
            AddUserRow(users, T(376), t.Exchangers.Id.value(x), t.Exchangers.Description.value(x));
    for (const ItemUser& u : GetVariableUsers(QStringLiteral("S"), stream))
        if (u.use.startsWith(QLatin1String("UD")))
            users.append(u);
    const QString number = QString::number(stream);
    const int quantity = t.Energy.value(stream) != 0 ? 221 : t.Stock.value(stream) != 0 ? 1805 : 118;
    for (int g = 1; g <= t.Groups.Count; ++g) {
        int row = 0;
        if (FindGroupMember(g, QStringLiteral("S"), number, QString(), row))
            AddUserRow(users, T(379), t.Groups.Name.value(g), T(quantity));
        if (FindGroupMember(g, QStringLiteral("C"), number, QString(), row))
            AddUserRow(users, T(379), t.Groups.Name.value(g), T(188));
    }
    return users;
}

QList<QStringList> GetUsersTable(const QString& kind, const QList<QStringList>& items)
{
    QList<QStringList> table;
    const QStringList empty(5);
    table.append(empty);
    bool first = true;
    for (const QStringList& item : items) {
        const QString name = item.value(0).trimmed(), description = item.value(1).trimmed();
        const int index = FindVariableIndex(ParseKind(kind), name);
        if (index <= 0)
            continue;
        if (!first)
            table.append(empty);
        first = false;
        const ItemUsers users = GetVariableUsers(kind, index);
        if (users.isEmpty())
            table.append({name, description, T(1875).trimmed(), QString(), QString()});
        for (const ItemUser& u : users)
            table.append({name, description, u.use, u.name, u.description});
    }
    return table;
}

}  // namespace voran

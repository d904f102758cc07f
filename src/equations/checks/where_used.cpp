#include "equations/checks/where_used.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/language/token_references.h"
#include "equations/measurements/definition_references.h"
#include "equations/removal/stream_deletion.h"

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

QString Colon(int a, const QString& filled, int b)
{
    return T(a) + QLatin1Char(' ') + filled + QStringLiteral(": ") + T(b);
}

void AddStreamRow(ItemUsers& users, const QString& use, int s)
{
    const TaskModel& t = gTask;
    AddUserRow(users, use, t.Streams.Name.value(s), t.Streams.Description.value(s));
}

// User equations and functions whose code refers to the item.
void AddEquationRows(ItemUsers& users, Kind kind, int index, int nr, bool* preprocessing)
{
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i) {
        int reactor = nr;
        if (!IsVariableInEquationText(e.Code.at(i), kind, index, reactor))
            continue;
        QString use;
        switch (e.Kind.value(i)) {
        case kEquationPostprocessing: use = QStringLiteral("UDF: ") + T(2107); break;
        case kEquationPreprocessing:
            use = QStringLiteral("UDF: ") + T(2088);
            if (preprocessing)
                *preprocessing = true;
            break;
        default: use = QStringLiteral("UDE: ") + T(2091); break;
        }
        AddUserRow(users, use, e.Name.value(i), e.Description.value(i));
    }
}

// Variables whose measurement definition refers to the item by its
// reference part; an item's own definitions go with it and are no use.
void AddDefinitionRows(ItemUsers& users, Kind kind, int index)
{
    const TaskModel& t = gTask;
    for (const DefinedVariable& v : FindDefinitionsReferringToKind(t, kind, index)) {
        if (IsOwnDefinition(v, kind, index))
            continue;
        const QString description = v.kind == Kind::C ? t.Streams.Description.value(v.index)
                                                      : GetVariableText(v.kind, v.index);
        AddUserRow(users, T(952) + QStringLiteral(": ") + GetVariableKindText(v.kind),
                   DefinedVariableName(t, v), description);
    }
}

void AddGroupRows(ItemUsers& users, Kind kind, int index)
{
    const bool second = kind == Kind::C || kind == Kind::RE;
    const QString number = QString::number(index);
    QString use = T(379);
    use.remove(QLatin1Char('&'));
    for (int g = 1; g <= gTask.Groups.Count; ++g) {
        int row = 0;
        if (FindGroupMember(g, kind, second ? QString() : number, second ? number : QString(), row))
            AddUserRow(users, use, gTask.Groups.Name.value(g), QString());
    }
}

// Exchanger ends and heat-node positions that hold item `index` in column `col`.
void AddEndRows(ItemUsers& users, int col, int index)
{
    const TaskModel& t = gTask;
    const ExchangerList& e = t.Exchangers;
    auto holds = [&](const Table2D<int>& end, int x) { return end.Contains(x, col) && end(x, col) == index; };
    for (int x = 1; x <= e.Count; ++x) {
        if (holds(e.ColdIn, x) || holds(e.ColdOut, x))
            AddUserRow(users, T(376) + QStringLiteral(": ") + T(442), e.Id.value(x), e.Description.value(x));
        if (holds(e.HotIn, x) || holds(e.HotOut, x))
            AddUserRow(users, T(376) + QStringLiteral(": ") + T(441), e.Id.value(x), e.Description.value(x));
    }
    if (col == kEndPressure) {
        for (int n = 1; n <= t.Nodes.Count; ++n)
            if (t.Nodes.PressureVar.value(n) == index)
                AddUserRow(users,
                           t.Nodes.Hydraulic.value(n) != 0 ? T(898) : T(50) + QStringLiteral(" - ") + T(1805),
                           t.Nodes.Id.value(n), t.Nodes.FullName.value(n));
    }
    const Table3D<int>& v = t.HeatNodes.StreamVars;
    for (int h = 1; h <= t.HeatNodes.Count && h <= v.Upper1(); ++h) {
        for (int k = 0; k <= v.Upper2(); ++k) {
            if (v.Contains(h, k, col) && v(h, k, col) == index) {
                const int node = t.HeatNodes.Node.value(h);
                AddUserRow(users, T(377), t.Nodes.Id.value(node), t.Nodes.FullName.value(node));
                break;
            }
        }
    }
}

void AddStreamVariableRows(ItemUsers& users, Kind kind, int index)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (kind == Kind::T) {
            if (t.PipeTemperature1.value(s) == index)
                AddStreamRow(users, T(777), s);
            if (t.PipeTemperature2.value(s) == index)
                AddStreamRow(users, T(777), s);
            if (t.ModelTemperature.value(s).Variable == index)
                AddStreamRow(users, T(132), s);
        } else if (kind == Kind::P) {
            if (t.ModelPressure.value(s).Variable == index)
                AddStreamRow(users, T(132), s);
        } else if (kind == Kind::X) {
            if (t.ModelWetness.value(s).Variable == index)
                AddStreamRow(users, T(132), s);
            if (t.LiquidWater.value(s) == index)
                AddStreamRow(users, T(132), s);
        } else if (kind == Kind::EPS) {
            if (t.PipeRoughness.value(s) == index)
                AddStreamRow(users, T(132), s);
        } else if (kind == Kind::V) {
            if (t.Density.value(s).Variable == index)
                AddStreamRow(users, T(132), s);
            if (t.Viscosity.value(s).Variable == index)
                AddStreamRow(users, T(132), s);
        }
    }
}

void AddStreamUses(ItemUsers& users, int s)
{
    const TaskModel& t = gTask;
    AddStreamRow(users, Colon(50, t.Nodes.Id.value(t.FromNode.value(s)), 444), s);
    AddStreamRow(users, Colon(50, t.Nodes.Id.value(t.ToNode.value(s)), 443), s);
    const ExchangerList& e = t.Exchangers;
    for (int x = 1; x <= e.Count; ++x) {
        if (e.HotStream.value(x) == s)
            AddStreamRow(users, Colon(542, e.Id.value(x), 441), s);
        if (e.ColdStream.value(x) == s)
            AddStreamRow(users, Colon(542, e.Id.value(x), 442), s);
    }
}

void AddAuxiliaryUses(ItemUsers& users, int v)
{
    const TaskModel& t = gTask;
    const QString token = QStringLiteral("[V<%1>]").arg(v);
    const ComponentList& c = t.Components;
    for (int i = 1; i <= c.Count; ++i) {
        bool used = c.HeatingValue.value(i).toUpper().contains(token);
        for (int j = 0; !used && c.CompositionAmount.Contains(i, j); ++j)
            used = c.CompositionAmount(i, j).toUpper().contains(token);
        if (used)
            AddUserRow(users, T(1226), c.Name.value(i), c.Description.value(i));
    }
    const ReactionList& r = t.Reactions;
    for (int i = 1; i <= r.Count; ++i) {
        bool used = r.HeatVar.value(i) == v;
        for (int j = 1; !used && j <= c.Count && r.CoefVar.Contains(i, j); ++j)
            used = r.CoefVar(i, j) == v;
        if (used)
            AddUserRow(users, T(2199), r.Name.value(i), r.Description.value(i));
    }
    const HeatFunctionList& f = t.HeatFunctions;
    for (int i = 1; i <= f.Count; ++i) {
        bool used = false;
        for (int j = 1; !used && j <= 4 && f.CoefVar.Contains(i, j); ++j)
            used = f.CoefVar(i, j) == v;
        if (used)
            AddUserRow(users, T(2201), f.Name.value(i), f.Description.value(i));
    }
}

bool IsOwnCompositionStream(int s)
{
    const TaskModel& t = gTask;
    return t.Components.Count != 1 && t.Master.value(s) == s && t.Energy.value(s) == 0;
}

// Streams and variables whose functions are user equation `e`.
void AddFunctionUses(ItemUsers& users, int e)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (t.Density.value(s).Equation == e)
            AddStreamRow(users, T(132) + QStringLiteral(": ") + T(1227), s);
        if (t.Viscosity.value(s).Equation == e)
            AddStreamRow(users, T(132) + QStringLiteral(": ") + T(1228), s);
        if (t.FlowPreproc.value(s).Equation == e) {
            const QString use = t.Stock.value(s) != 0    ? T(1805)
                                : t.Energy.value(s) != 0 ? T(132) + QStringLiteral(": ") + T(1143)
                                                         : T(132) + QStringLiteral(": ") + T(1142);
            AddStreamRow(users, use, s);
        }
        if (!IsOwnCompositionStream(s))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c) {
            if (!t.ConcPreproc.Contains(s, c) || t.ConcPreproc(s, c) != e)
                continue;
            const QString use = (t.Stock.value(s) != 0 ? T(1805) : T(132)) + QStringLiteral(": ") + T(188);
            AddUserRow(users, use, t.Streams.Name.value(s) + QStringLiteral(": ") + t.Components.Name.value(c),
                       t.Streams.Description.value(s));
        }
    }
    const std::pair<int, const VariableList*> lists[] = {
        {134, &t.Temperatures}, {135, &t.Pressures}, {136, &t.Wetnesses}, {191, &t.Roughnesses}, {1091, &t.Auxiliaries}};
    const QList<int>* preproc[] = {&t.TemperaturePreproc, &t.PressurePreproc, &t.WetnessPreproc, &t.RoughnessPreproc,
                                   &t.AuxiliaryPreproc};
    for (int l = 0; l < 5; ++l)
        for (int i = 1; i <= lists[l].second->Count; ++i)
            if (preproc[l]->value(i) == e)
                AddUserRow(users, T(lists[l].first), lists[l].second->Name.value(i),
                           lists[l].second->Description.value(i));
}

}  // namespace

int AddUserRow(ItemUsers& users, const QString& use, const QString& name, const QString& description)
{
    QString u = use.trimmed();
    u.remove(QLatin1Char('\''));
    const QString n = name.trimmed(), d = description.trimmed();
    if (!u.isEmpty() || !n.isEmpty() || !d.isEmpty())
        users.append(ItemUser{u.trimmed(), n, d});
    return int(users.size());
}

bool FindGroupMember(int group, Kind kind, const QString& first, const QString& second, int& row, bool yield)
{
    row = 0;
    const QString a = first.trimmed(), b = second.trimmed();
    if (group < 1 || kind == Kind::None || (a.isEmpty() && b.isEmpty()))
        return false;
    const GroupList& g = yield ? gTask.YieldGroups : gTask.Groups;
    const bool pair = kind == Kind::C || kind == Kind::RE;
    const int rows = GetGroupMemberRowCount(group, yield);
    for (int r = 1; r <= rows; ++r) {
        if (ParseKind(g.Members(group, r, kGroupKind).trimmed().toUpper()) != kind)
            continue;
        const QString m1 = g.Members(group, r, kGroupIndex).trimmed();
        const QString m2 = g.Members(group, r, kGroupSubIndex).trimmed();
        const bool match = pair ? ((a.isEmpty() || m1 == a) && (b.isEmpty() || m2 == b)) : m1 == a;
        if (match) {
            row = r;
            return true;
        }
    }
    return false;
}

ItemUsers GetVariableUsers(Kind kind, int index, bool* preprocessing)
{
    if (preprocessing)
        *preprocessing = false;
    ItemUsers users;
    const TaskModel& t = gTask;
    if (IsStreamKind(kind)) {
        if (t.Streams.Count == 0)
            return users;
        AddStreamUses(users, index);
        AddEquationRows(users, Kind::S, index, 0, preprocessing);
        AddDefinitionRows(users, Kind::S, index);
    } else if (kind == Kind::C) {
        if (t.Components.Count == 1)
            return users;
        const ReactionList& r = t.Reactions;
        for (int i = 1; i <= r.Count; ++i)
            if (r.Coef.Contains(i, index) && r.Coef(i, index) != 0)
                AddUserRow(users, T(105), r.Name.value(i), r.Description.value(i));
        AddEquationRows(users, kind, index, 0, preprocessing);
        AddDefinitionRows(users, kind, index);
        AddGroupRows(users, kind, index);
    } else if (kind == Kind::R) {
        const ReactorList& r = t.Reactors;
        for (int i = 1; i <= r.Count; ++i) {
            if (r.InvariantBalance.value(i) != 0)
                continue;
            for (int k = 1; k <= r.ReactionCount.value(i); ++k)
                if (r.Reactions.Contains(i, k) && r.Reactions(i, k) == index)
                    AddUserRow(users, T(302), t.Nodes.Id.value(r.Node.value(i)), t.Nodes.FullName.value(r.Node.value(i)));
        }
        AddEquationRows(users, kind, index, 0, preprocessing);
        AddDefinitionRows(users, kind, index);
        AddGroupRows(users, Kind::RE, index);
    } else if (kind == Kind::F || kind == Kind::T || kind == Kind::P || kind == Kind::X) {
        const int col = kind == Kind::F   ? kEndFunction
                        : kind == Kind::T ? kEndTemperature
                        : kind == Kind::P ? kEndPressure
                                          : kEndWetness;
        AddEndRows(users, col, index);
        AddStreamVariableRows(users, kind, index);
        AddEquationRows(users, kind, index, 0, preprocessing);
        AddDefinitionRows(users, kind, index);
        if (kind != Kind::F)
            AddGroupRows(users, kind, index);
    } else if (kind == Kind::EPS || kind == Kind::V) {
        AddStreamVariableRows(users, kind, index);
        AddEquationRows(users, kind, index, 0, preprocessing);
        AddDefinitionRows(users, kind, index);
        AddGroupRows(users, kind, index);
        if (kind == Kind::V)
            AddAuxiliaryUses(users, index);
    } else if (kind == Kind::UE || kind == Kind::UDE || kind == Kind::UF) {
        AddFunctionUses(users, index);
    }
    return users;
}

bool HasNonUdfUsers(Kind kind, int index, QString& list)
{
    bool found = false;
    for (const ItemUser& u : GetVariableUsers(kind, index)) {
        if (u.use.startsWith(QLatin1String("UDF")))
            continue;
        found = true;
        list += u.use + QStringLiteral(" \"") + u.name + QStringLiteral("\"\r\n");
    }
    return found;
}

bool IsOwnDefinition(const DefinedVariable& variable, Kind kind, int index)
{
    if (kind == Kind::C)
        return variable.kind == Kind::C && variable.component == index;
    const RefList list = RefListOfKind(kind);
    return list != RefList::None && RefListOfKind(variable.kind) == list && variable.index == index;
}

bool IsStreamInUserEquations(int stream)
{
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i) {
        int nr = 0;
        if (e.Kind.value(i) == kEquationBalance && IsVariableInEquationText(e.Code.at(i), Kind::S, stream, nr))
            return true;
    }
    return false;
}

bool UdeHasComponentToken(int equation, int stream, int component)
{
    const QString token = QStringLiteral("[C<%1:%2>]").arg(stream).arg(component);
    return gTask.Equations.Code.value(equation).contains(token);
}

}  // namespace voran

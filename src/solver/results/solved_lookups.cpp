#include "solver/results/solved_lookups.h"

#include "core/task/task.h"
#include "solver/equation_system.h"
#include "solver/variable_utilities.h"

#include <vector>

namespace voran {

namespace {

int serialAt(const std::vector<int>& serials, int i)
{
    return i >= 0 && i < static_cast<int>(serials.size()) ? serials[static_cast<std::size_t>(i)] : 0;
}

int serialAt(const std::vector<std::vector<int>>& serials, int i, int j)
{
    return i >= 0 && i < static_cast<int>(serials.size()) ? serialAt(serials[static_cast<std::size_t>(i)], j) : 0;
}

bool unmeasured(const QList<QString>& types, int i) { return ValueAt(types, i).startsWith(QLatin1Char('N')); }

// The serial number of an unmeasured variable, 0 for any other.
int unmeasuredSerial(Kind kind, int index, int component, int reaction)
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    if (IsStreamKind(kind))
        return index >= 1 && index <= t.Streams.Count && unmeasured(t.Streams.Type, index) ? serialAt(s.FlowIndex, index)
                                                                                           : 0;
    if (kind == Kind::C) {
        if (s.ComponentBalance == 0 || t.Components.Count <= 0 || index < 1 || index > t.Streams.Count ||
            component < 1 || component > t.Components.Count)
            return 0;
        const int master = ValueAt(t.Master, index);
        if (!t.Components.ConcType.At(master, component).startsWith(QLatin1Char('N')))
            return 0;
        return serialAt(s.ConcIndex, master, component);
    }
    if (kind == Kind::NR) {
        if (s.ComponentBalance == 0 || t.Reactions.Count <= 0 || index < 1 || index > t.Reactors.Count || reaction < 1 ||
            reaction > ValueAt(t.Reactors.ReactionCount, index))
            return 0;
        return serialAt(s.ExtentIndex, index, reaction);
    }
    struct ListOfKind {
        Kind kind;
        const VariableList& list;
        const std::vector<int>& serials;
    };
    const ListOfKind lists[] = {{Kind::T, t.Temperatures, s.TemperatureIndex}, {Kind::P, t.Pressures, s.PressureIndex},
                                {Kind::X, t.Wetnesses, s.WetnessIndex},        {Kind::EPS, t.Roughnesses, s.RoughnessIndex},
                                {Kind::V, t.Auxiliaries, s.AuxiliaryIndex}};
    for (const ListOfKind& l : lists) {
        if (kind != l.kind)
            continue;
        // The generated auxiliary variables stand behind the task's own.
        const int count = l.list.Count + (kind == Kind::V ? t.GeneratedEquationCount : 0);
        return index >= 1 && index <= count && unmeasured(l.list.Type, index) ? serialAt(l.serials, index) : 0;
    }
    return 0;
}

}  // namespace

int FindUnmeasuredIndex(Kind kind, int index, int component, int reaction)
{
    const int serial = unmeasuredSerial(kind, index, component, reaction);
    // The observable Y columns come first after the elimination, in the order
    // of their rows; the position map of the solution finds the column.
    const std::vector<int>& position = gSolver.Eliminated.yPosition;
    if (serial < 1 || serial > static_cast<int>(position.size()))
        return 0;
    const int at = position[static_cast<std::size_t>(serial - 1)];
    return at >= 0 && at < gSolver.ObservableCount ? at + 1 : 0;
}

int FindVariableLabelRow(Kind kind, int index, int component, int reaction, const Table2D<QString>& table)
{
    QString label;
    if (component > 0) {
        label = GetVariableLabel(Kind::C, index, component);
    } else if (reaction > 0) {
        const TaskModel& t = gTask;
        const int reactor = FindReactorByNode(ValueAt(t.Nodes.Id, index));
        const int position = FindReactionOfReactor(reactor, ValueAt(t.Reactions.Name, reaction));
        label = GetVariableLabel(Kind::NR, reactor, position);
    } else {
        label = GetVariableLabel(kind, index, 0);
    }
    if (!table.IsCreated())
        return -1;
    for (int row = 0; row <= table.Upper2(); ++row)
        if (table(0, row).trimmed() == label)
            return row;
    return -1;
}

}  // namespace voran

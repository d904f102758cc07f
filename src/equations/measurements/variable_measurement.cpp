#include "equations/measurements/variable_measurement.h"

#include "core/task/task.h"

namespace voran {

namespace {

// The list whose Source field holds the definitions of a kind, or nullptr.
template <typename Task>
auto DefinitionListOf(Task& t, Kind k) -> decltype(&t.Streams)
{
    switch (k) {
    case Kind::S: case Kind::MF: case Kind::HF: case Kind::M: return &t.Streams;
    case Kind::T: return &t.Temperatures;
    case Kind::P: return &t.Pressures;
    case Kind::X: return &t.Wetnesses;
    case Kind::EPS: return &t.Roughnesses;
    case Kind::V: return &t.Auxiliaries;
    default: return nullptr;
    }
}

bool IsOwnMaster(const TaskModel& t, int stream)
{
    return stream >= 1 && ValueAt(t.Master, stream) == stream;
}

template <typename Task, typename Visit>
void WalkDefinitions(Task& t, const Visit& visit)
{
    auto blank = [](const QString& text) { return text.trimmed().isEmpty(); };
    auto walkList = [&](Kind kind, auto& list) {
        for (int i = 1; i <= list.Count && i < list.Source.size(); ++i)
            if (!blank(list.Source.at(i)))
                visit(DefinedVariable{kind, i, 0}, list.Source[i]);
    };
    walkList(Kind::S, t.Streams);
    auto& conc = t.Components.ConcSource;
    for (int s = 1; s <= t.Streams.Count && s <= conc.Upper1(); ++s) {
        if (!IsOwnMaster(t, s))
            continue;
        for (int c = 1; c <= t.Components.Count && c <= conc.Upper2(); ++c)
            if (!blank(conc.At(s, c)))
                visit(DefinedVariable{Kind::C, s, c}, conc(s, c));
    }
    walkList(Kind::T, t.Temperatures);
    walkList(Kind::P, t.Pressures);
    walkList(Kind::X, t.Wetnesses);
    walkList(Kind::EPS, t.Roughnesses);
    walkList(Kind::V, t.Auxiliaries);
}

}  // namespace

MeasurementSpec GetVariableMeasurement(Kind k, int index, int component)
{
    return GetVariableMeasurement(gTask, k, index, component);
}

MeasurementSpec GetVariableMeasurement(const TaskModel& t, Kind k, int index, int component)
{
    constexpr const char* proc = "GetVariableMeasurement";
    const QString& kind = KindCode(k);
    if (const VariableList* list = DefinitionListOf(t, k)) {
        if (!CheckIndex(list->Source, index, proc, kind))
            return {};
        return ParseMeasurementSpec(t, list->Source.at(index), GetVariableUnit(t, ParseKind(kind), index));
    }
    switch (k) {
    case Kind::C: {
        const int row = ValueAt(t.Master, index);
        if (!t.Components.ConcSource.Contains(row, component)) {
            ReportItemIndexError(proc, kind, index, component);
            return {};
        }
        return ParseMeasurementSpec(t, t.Components.ConcSource.At(row, component),
                                    GetVariableUnit(t, ParseKind(kind), index));
    }
    case Kind::E: case Kind::Q: case Kind::HTC: case Kind::NR: case Kind::RE: case Kind::IMB: {
        MeasurementSpec unitOnly;
        unitOnly.Unit = GetVariableUnit(t, ParseKind(kind), index);
        return unitOnly;
    }
    default:
        return {};
    }
}

void SetMeasurementTextByKind(Kind k, int index, int component, const QString& text)
{
    constexpr const char* proc = "SetMeasurementTextByKind";
    TaskModel& t = gTask;
    const QString& kind = KindCode(k);
    if (VariableList* list = DefinitionListOf(t, k)) {
        if (CheckIndex(list->Source, index, proc, kind))
            list->Source[index] = text;
        return;
    }
    if (k != Kind::C || !IsOwnMaster(t, index))
        return;
    if (!t.Components.ConcSource.Contains(index, component)) {
        ReportItemIndexError(proc, kind, index, component);
        return;
    }
    t.Components.ConcSource(index, component) = text;
}

void ForEachMeasurementDefinition(TaskModel& task,
                                  const std::function<void(const DefinedVariable&, QString& definition)>& visit)
{
    WalkDefinitions(task, visit);
}

void ForEachMeasurementDefinition(const TaskModel& task,
                                  const std::function<void(const DefinedVariable&, const QString& definition)>& visit)
{
    WalkDefinitions(task, visit);
}

QString DefinedVariableName(const TaskModel& task, const DefinedVariable& variable)
{
    const Kind k = variable.kind;
    if (k == Kind::C)
        return ValueAt(task.Streams.Name, variable.index) + QStringLiteral(": ") +
               ValueAt(task.Components.Name, variable.component);
    const VariableList* list = DefinitionListOf(task, k);
    return list ? ValueAt(list->Name, variable.index) : QString();
}

}  // namespace voran

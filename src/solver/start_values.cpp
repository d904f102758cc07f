#include "solver/start_values.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"

namespace voran {

namespace {

struct Candidate {
    StartValueEntry entry;
    int item = 0;
    int component = 0;
    bool sourcedStream = false;
};

// The start value counts as missing: zero for flows, concentrations,
// wetnesses, roughnesses and auxiliary variables, below absolute zero plus
// 1 K for temperatures and below 1 Pa absolute for pressures.
bool HasNoStartValue(const TaskModel& t, const QString& kind, double value)
{
    if (kind == QLatin1String("T")) {
        double offset = 0, scale = 0;
        return TemperatureToKelvin(t.Units.Temperature, value, offset, scale) < 1.0;
    }
    if (kind == QLatin1String("P")) {
        double offset = 0, factor = 0;
        return PressureToPascal(t.Units.Pressure, value, pressureReferenceOf(t), offset, factor) < 1.0;
    }
    return IsNearZero(value);
}

bool IsUnmeasured(const QString& type)
{
    return type.startsWith(QLatin1Char('N'));
}

// The unmeasured variables in the order of the task's results table:
// concentrations component by component, then V, EPS, X, P, T and the
// streams by quantity (HF, M, MF).
QList<Candidate> UnmeasuredVariables(const TaskModel& t)
{
    QList<Candidate> found;
    if (t.Components.Count > 1) {
        for (int j = 1; j <= t.Components.Count; ++j)
            for (int s = 1; s <= t.Streams.Count; ++s) {
                if (!IsMultiComponentStream(t, s) || !IsUnmeasured(GetRecordMeasType(t, Kind::C, s, j)))
                    continue;
                const QString name = t.Components.Name.value(j) + QStringLiteral(" <") + t.Streams.Name.value(s) +
                                     QLatin1Char('>');
                found.append({{QStringLiteral("C"), name, t.Streams.Description.value(s)}, s, j, false});
            }
    }
    const struct {
        const char* kind;
        const VariableList* list;
    } lists[] = {{"V", &t.Auxiliaries}, {"EPS", &t.Roughnesses}, {"X", &t.Wetnesses},
                 {"P", &t.Pressures},   {"T", &t.Temperatures}};
    for (const auto& l : lists)
        for (int i = 1; i <= l.list->Count; ++i)
            if (IsUnmeasured(l.list->Type.value(i)))
                found.append({{QString::fromLatin1(l.kind), l.list->Name.value(i), l.list->Description.value(i)},
                              i, 0, false});
    for (const char* quantity : {"HF", "M", "MF"})
        for (int s = 1; s <= t.Streams.Count; ++s)
            if (GetStreamQuantityCode(t, s) == QLatin1String(quantity) && IsUnmeasured(t.Streams.Type.value(s)))
                found.append({{QString::fromLatin1(quantity), t.Streams.Name.value(s), t.Streams.Description.value(s)},
                              s, 0, !t.Streams.Source.value(s).trimmed().isEmpty()});
    return found;
}

}  // namespace

void RestoreNonmeasured(int mode, bool& listed, QList<StartValueEntry>& list)
{
    RestoreNonmeasured(gTask, mode, listed, list);
}

void RestoreNonmeasured(TaskModel& task, int mode, bool& listed, QList<StartValueEntry>& list)
{
    listed = false;
    list.clear();
    for (const Candidate& c : UnmeasuredVariables(task)) {
        const QString& kind = c.entry.Kind;
        if (!HasNoStartValue(task, kind, GetMeasuredValue(task, ParseKind(kind), c.item, c.component)))
            continue;
        if (mode == kRestoreKeepingSourcedZeros && c.sourcedStream) {
            SetMeasuredValue(task, ParseKind(kind), c.item, c.component, 0.0);
            continue;
        }
        SetMeasuredValue(task, ParseKind(kind), c.item, c.component, 1.0);
        list.append(c.entry);
    }
    if (mode == kRestoreKeepingSourcedZeros)
        listed = !list.isEmpty();
}

void RestoreNonmeasured()
{
    RestoreNonmeasured(gTask);
}

void RestoreNonmeasured(TaskModel& task)
{
    bool listed = false;
    QList<StartValueEntry> list;
    RestoreNonmeasured(task, kRestoreKeepingSourcedZeros, listed, list);
}

}  // namespace voran

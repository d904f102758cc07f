// The value texts of the whole task: applied to the items, rebuilt from them,
// and rewritten after a change of units.

#include "core/task/kind_units.h"
#include "core/task/measurement_text.h"
#include "core/task/task_model.h"
#include "core/task/task_queries.h"

#include <functional>

namespace voran {

namespace {

// One item that carries a value text, with the fields the text stands for.
struct ValueTextItem {
    Kind kind = Kind::None;
    int item = 0;  // for C the stream
    QString* text = nullptr;
    QString* type = nullptr;
    double* value = nullptr;
    double* error = nullptr;
};

// Calls visit for every item with a value text, in the order of the task
// file: each stream followed by its concentrations, then T, P, X, EPS, V.
// Stops when visit returns false; the result is false then.
bool ForEachValueText(const std::function<bool(const ValueTextItem&)>& visit)
{
    TaskModel& t = gTask;
    auto listItem = [](Kind kind, VariableList& l, int i) {
        return ValueTextItem {kind, i, &l.ValueText[i], &l.Type[i], &l.MeasuredValue[i], &l.MaxError[i]};
    };
    auto inBounds = [](const VariableList& l, int i) {
        return i < l.ValueText.size() && i < l.Type.size() && i < l.MeasuredValue.size() && i < l.MaxError.size();
    };
    ComponentList& c = t.Components;
    for (int s = 1; s <= t.Streams.Count && inBounds(t.Streams, s); ++s) {
        if (!visit(listItem(Kind::S, t.Streams, s)))
            return false;
        if (!IsMultiComponentStream(s))
            continue;
        for (int k = 1; k <= c.Count && c.ConcValueText.Contains(s, k) && c.ConcMaxError.Contains(s, k); ++k) {
            const ValueTextItem conc {Kind::C, s, &c.ConcValueText(s, k), &c.ConcType(s, k),
                                      &c.ConcMeasured(s, k), &c.ConcMaxError(s, k)};
            if (!visit(conc))
                return false;
        }
    }
    const std::pair<Kind, VariableList*> lists[] = {
        {Kind::T, &t.Temperatures}, {Kind::P, &t.Pressures}, {Kind::X, &t.Wetnesses}, {Kind::EPS, &t.Roughnesses},
        {Kind::V, &t.Auxiliaries},
    };
    for (const auto& [kind, list] : lists)
        for (int i = 1; i <= list->Count && inBounds(*list, i); ++i)
            if (!visit(listItem(kind, *list, i)))
                return false;
    return true;
}

}  // namespace

bool ApplyMeasurementTexts()
{
    ForEachValueText([](const ValueTextItem& v) {
        QString unit;
        ParseMeasurementText(v.kind, v.item, *v.text, *v.type, *v.value, *v.error, unit);
        return true;
    });
    return true;
}

bool RefreshMeasurementTexts()
{
    ForEachValueText([](const ValueTextItem& v) {
        *v.text = BuildValueText(*v.type, *v.value, *v.error, GetValueTextUnit(v.kind, v.item));
        return true;
    });
    return true;
}

bool UpdateMeasurementTextUnits()
{
    return ForEachValueText([](const ValueTextItem& v) {
        ParsedValueText parsed;
        if (v.text->isEmpty() || !SplitValueText(*v.text, parsed))
            return true;
        const QString current = GetValueTextUnit(v.kind, v.item);
        if (parsed.unit.compare(current, Qt::CaseInsensitive) == 0)
            return true;
        QString type, unit;
        double value = *v.value, error = *v.error;
        if (!ParseMeasurementText(v.kind, v.item, *v.text, type, value, error, unit))
            return false;
        *v.text = BuildValueText(type, value, error, current);
        return true;
    });
}

}  // namespace voran

#include "core/task/task_defaults.h"

#include "core/messages/language_texts.h"
#include "core/task/item_names.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

namespace voran {

namespace {

// The names of the list a kind names items of; empty for other kinds.
QStringList NamesOf(const QString& kind)
{
    const TaskModel& t = gTask;
    auto is = [&](const char* code) { return kind == QLatin1String(code); };
    if (is("C")) return t.Components.Name;
    if (is("R")) return t.Reactions.Name;
    if (is("F")) return t.HeatFunctions.Name;
    if (is("S")) return t.Streams.Name;
    if (is("T")) return t.Temperatures.Name;
    if (is("P")) return t.Pressures.Name;
    if (is("X")) return t.Wetnesses.Name;
    if (is("EPS")) return t.Roughnesses.Name;
    if (is("V")) return t.Auxiliaries.Name;
    if (is("SRC")) {
        const auto& sources = externalNameLists().sourceNames;
        return QStringList {QString()} + (sources ? sources() : QStringList());
    }
    return {};
}

bool IsNamedKind(const QString& kind)
{
    static const char* const kKinds[] = {"C", "R", "F", "S", "T", "P", "X", "EPS", "V", "SRC"};
    for (const char* k : kKinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

void SetWetness(int i, int nameText, int descriptionText, double value)
{
    VariableList& w = gTask.Wetnesses;
    w.Name[i] = GetText(nameText, 0);
    w.Description[i] = GetText(descriptionText);
    w.Type[i] = QStringLiteral("F");
    w.MeasuredValue[i] = value;
    w.MaxError[i] = 0;
    w.CalculatedValue[i] = value;
    w.Source[i].clear();
    w.ExportTag[i].clear();
}

}  // namespace

void AddModelItem(const QString& kind, QString& name)
{
    if (IsNamedKind(kind))
        name = GetFreeNumberedName(kind, NamesOf(kind));
}

void CreateDefaultWetnesses()
{
    gTask.Wetnesses.Count = 2;
    ResizeWetnessArrays(2);
    SetWetness(1, 515, 516, 100);
    SetWetness(2, 517, 518, 0);
}

}  // namespace voran

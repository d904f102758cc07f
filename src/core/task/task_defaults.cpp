#include "core/task/task_defaults.h"

#include "core/messages/language_texts.h"
#include "core/task/item_names.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

namespace voran {

namespace {

// The names of the list a kind names items of; empty for other kinds.
QStringList NamesOf(Kind kind)
{
    const TaskModel& t = gTask;
    switch (kind) {
    case Kind::C: return t.Components.Name;
    case Kind::R: return t.Reactions.Name;
    case Kind::F: return t.HeatFunctions.Name;
    case Kind::S: return t.Streams.Name;
    case Kind::T: return t.Temperatures.Name;
    case Kind::P: return t.Pressures.Name;
    case Kind::X: return t.Wetnesses.Name;
    case Kind::EPS: return t.Roughnesses.Name;
    case Kind::V: return t.Auxiliaries.Name;
    case Kind::SRC: {
        const auto& sources = externalNameLists().sourceNames;
        return QStringList {QString()} + (sources ? sources() : QStringList());
    }
    default: return {};
    }
}

bool IsNamedKind(Kind kind)
{
    switch (kind) {
    case Kind::C: case Kind::R: case Kind::F: case Kind::S: case Kind::T: case Kind::P: case Kind::X:
    case Kind::EPS: case Kind::V: case Kind::SRC: return true;
    default: return false;
    }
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

void AddModelItem(Kind kind, QString& name)
{
    if (IsNamedKind(kind))
        name = GetFreeNumberedName(KindCode(kind), NamesOf(kind));
}

void CreateDefaultWetnesses()
{
    gTask.Wetnesses.Count = 2;
    ResizeWetnessArrays(2);
    SetWetness(1, 515, 516, 100);
    SetWetness(2, 517, 518, 0);
}

}  // namespace voran

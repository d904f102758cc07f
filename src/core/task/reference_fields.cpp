#include "core/task/reference_fields.h"

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"

namespace voran {

namespace {

using Visit = std::function<void(int&)>;

// Items 1..count of a per-item array.
void EachItem(QList<int>& a, int count, const Visit& visit)
{
    for (int i = 1; i <= count && i < a.size(); ++i)
        visit(a[i]);
}

void EachProperty(QList<StreamProperty>& a, int count, int StreamProperty::*member, const Visit& visit)
{
    for (int i = 1; i <= count && i < a.size(); ++i)
        visit(a[i].*member);
}

// Column `col` of rows 1..rows of a table.
void EachInColumn(Table2D<int>& t, int rows, int col, const Visit& visit)
{
    for (int i = 1; i <= rows && i <= t.Upper1(); ++i)
        if (t.Contains(i, col))
            visit(t(i, col));
}

// Columns 1..cols of rows 1..rows.
void EachCell(Table2D<int>& t, int rows, int cols, const Visit& visit)
{
    for (int i = 1; i <= rows && i <= t.Upper1(); ++i)
        for (int j = 1; j <= cols && j <= t.Upper2(); ++j)
            visit(t(i, j));
}

void EachEndColumn(TaskModel& task, int col, const Visit& visit)
{
    ExchangerList& e = task.Exchangers;
    for (Table2D<int>* end : {&e.HotIn, &e.HotOut, &e.ColdIn, &e.ColdOut})
        EachInColumn(*end, e.Count, col, visit);
}

void EachHeatNodeColumn(TaskModel& task, int col, const Visit& visit)
{
    Table3D<int>& v = task.HeatNodes.StreamVars;
    for (int h = 1; h <= task.HeatNodes.Count && h <= v.Upper1(); ++h)
        for (int k = 1; k <= v.Upper2(); ++k)
            if (v.Contains(h, k, col))
                visit(v(h, k, col));
}

QList<ReferenceField> BuildFields()
{
    using T = TaskModel;
    QList<ReferenceField> f;
    auto add = [&f](RefList list, const char* name, std::function<void(T&, const Visit&)> each) {
        f.append(ReferenceField{list, name, std::move(each)});
    };
    // Nodes
    add(RefList::Node, "FromNode", [](T& t, const Visit& v) { EachItem(t.FromNode, t.Streams.Count, v); });
    add(RefList::Node, "ToNode", [](T& t, const Visit& v) { EachItem(t.ToNode, t.Streams.Count, v); });
    add(RefList::Node, "HeatNodes.Node", [](T& t, const Visit& v) { EachItem(t.HeatNodes.Node, t.HeatNodes.Count, v); });
    add(RefList::Node, "Reactors.Node", [](T& t, const Visit& v) { EachItem(t.Reactors.Node, t.Reactors.Count, v); });
    // Streams
    add(RefList::Stream, "Exchangers.HotStream", [](T& t, const Visit& v) { EachItem(t.Exchangers.HotStream, t.Exchangers.Count, v); });
    add(RefList::Stream, "Exchangers.ColdStream", [](T& t, const Visit& v) { EachItem(t.Exchangers.ColdStream, t.Exchangers.Count, v); });
    // Temperatures
    add(RefList::Temperature, "ModelTemperature", [](T& t, const Visit& v) { EachProperty(t.ModelTemperature, t.Streams.Count, &StreamProperty::Variable, v); });
    add(RefList::Temperature, "PipeTemperature1", [](T& t, const Visit& v) { EachItem(t.PipeTemperature1, t.Streams.Count, v); });
    add(RefList::Temperature, "PipeTemperature2", [](T& t, const Visit& v) { EachItem(t.PipeTemperature2, t.Streams.Count, v); });
    add(RefList::Temperature, "Exchanger ends (T)", [](T& t, const Visit& v) { EachEndColumn(t, kEndTemperature, v); });
    add(RefList::Temperature, "HeatNodes.StreamVars (T)", [](T& t, const Visit& v) { EachHeatNodeColumn(t, kEndTemperature, v); });
    // Pressures
    add(RefList::Pressure, "ModelPressure", [](T& t, const Visit& v) { EachProperty(t.ModelPressure, t.Streams.Count, &StreamProperty::Variable, v); });
    add(RefList::Pressure, "Nodes.PressureVar", [](T& t, const Visit& v) { EachItem(t.Nodes.PressureVar, t.Nodes.Count, v); });
    add(RefList::Pressure, "Exchanger ends (P)", [](T& t, const Visit& v) { EachEndColumn(t, kEndPressure, v); });
    add(RefList::Pressure, "HeatNodes.StreamVars (P)", [](T& t, const Visit& v) { EachHeatNodeColumn(t, kEndPressure, v); });
    // Wetnesses
    add(RefList::Wetness, "ModelWetness", [](T& t, const Visit& v) { EachProperty(t.ModelWetness, t.Streams.Count, &StreamProperty::Variable, v); });
    add(RefList::Wetness, "LiquidWater", [](T& t, const Visit& v) { EachItem(t.LiquidWater, t.Streams.Count, v); });
    add(RefList::Wetness, "Exchanger ends (X)", [](T& t, const Visit& v) { EachEndColumn(t, kEndWetness, v); });
    add(RefList::Wetness, "Exchanger ends (generated X)", [](T& t, const Visit& v) { EachEndColumn(t, kEndGeneratedWetness, v); });
    add(RefList::Wetness, "HeatNodes.StreamVars (X)", [](T& t, const Visit& v) { EachHeatNodeColumn(t, kEndWetness, v); });
    // Roughnesses
    add(RefList::Roughness, "PipeRoughness", [](T& t, const Visit& v) { EachItem(t.PipeRoughness, t.Streams.Count, v); });
    // Auxiliary variables
    add(RefList::Auxiliary, "Density", [](T& t, const Visit& v) { EachProperty(t.Density, t.Streams.Count, &StreamProperty::Variable, v); });
    add(RefList::Auxiliary, "Viscosity", [](T& t, const Visit& v) { EachProperty(t.Viscosity, t.Streams.Count, &StreamProperty::Variable, v); });
    add(RefList::Auxiliary, "Reactions.HeatVar", [](T& t, const Visit& v) { EachItem(t.Reactions.HeatVar, t.Reactions.Count, v); });
    add(RefList::Auxiliary, "Reactions.CoefVar", [](T& t, const Visit& v) { EachCell(t.Reactions.CoefVar, t.Reactions.Count, t.Components.Count, v); });
    add(RefList::Auxiliary, "HeatFunctions.CoefVar", [](T& t, const Visit& v) {
        for (int i = 1; i <= t.HeatFunctions.Count && i <= t.HeatFunctions.CoefVar.Upper1(); ++i)
            for (int j = 0; j <= t.HeatFunctions.CoefVar.Upper2(); ++j)
                v(t.HeatFunctions.CoefVar(i, j));
    });
    // Reactions
    add(RefList::Reaction, "Reactors.Reactions", [](T& t, const Visit& v) {
        for (int r = 1; r <= t.Reactors.Count; ++r)
            for (int k = 1; k <= t.Reactors.ReactionCount.value(r); ++k)
                if (t.Reactors.Reactions.Contains(r, k))
                    v(t.Reactors.Reactions(r, k));
    });
    // Task heat functions (positive numbers; negative ones name built-in methods)
    add(RefList::HeatFunction, "Exchanger ends (function)", [](T& t, const Visit& v) { EachEndColumn(t, kEndFunction, v); });
    add(RefList::HeatFunction, "HeatNodes.StreamVars (function)", [](T& t, const Visit& v) { EachHeatNodeColumn(t, kEndFunction, v); });
    // User functions
    add(RefList::Equation, "Density.Equation", [](T& t, const Visit& v) { EachProperty(t.Density, t.Streams.Count, &StreamProperty::Equation, v); });
    add(RefList::Equation, "Viscosity.Equation", [](T& t, const Visit& v) { EachProperty(t.Viscosity, t.Streams.Count, &StreamProperty::Equation, v); });
    add(RefList::Equation, "FlowPreproc", [](T& t, const Visit& v) { EachProperty(t.FlowPreproc, t.Streams.Count, &StreamProperty::Equation, v); });
    add(RefList::Equation, "ConcPreproc", [](T& t, const Visit& v) { EachCell(t.ConcPreproc, t.Streams.Count, t.Components.Count, v); });
    add(RefList::Equation, "TemperaturePreproc", [](T& t, const Visit& v) { EachItem(t.TemperaturePreproc, t.Temperatures.Count, v); });
    add(RefList::Equation, "PressurePreproc", [](T& t, const Visit& v) { EachItem(t.PressurePreproc, t.Pressures.Count, v); });
    add(RefList::Equation, "WetnessPreproc", [](T& t, const Visit& v) { EachItem(t.WetnessPreproc, t.Wetnesses.Count, v); });
    add(RefList::Equation, "RoughnessPreproc", [](T& t, const Visit& v) { EachItem(t.RoughnessPreproc, t.Roughnesses.Count, v); });
    add(RefList::Equation, "AuxiliaryPreproc", [](T& t, const Visit& v) { EachItem(t.AuxiliaryPreproc, t.Auxiliaries.Count, v); });
    return f;
}

}  // namespace

RefList RefListOfKind(Kind kind)
{
    switch (kind) {
    case Kind::S: case Kind::MF: case Kind::HF: case Kind::M: case Kind::MW: case Kind::C:
        return RefList::Stream;
    case Kind::T: case Kind::SP: case Kind::Amp: case Kind::Tilde: return RefList::Temperature;
    case Kind::P: case Kind::ST: return RefList::Pressure;
    case Kind::X: return RefList::Wetness;
    case Kind::EPS: return RefList::Roughness;
    case Kind::V: case Kind::At: return RefList::Auxiliary;
    case Kind::N: case Kind::IMB: return RefList::Node;
    case Kind::MWC: return RefList::Component;
    case Kind::E: case Kind::Q: case Kind::HTC: return RefList::Exchanger;
    case Kind::R: return RefList::Reaction;
    case Kind::RN: case Kind::NR: case Kind::RE: return RefList::Reactor;
    case Kind::F: return RefList::HeatFunction;
    case Kind::UE: case Kind::UDE: case Kind::UF: return RefList::Equation;
    default: return RefList::None;
    }
}

const QList<ReferenceField>& ReferenceFields()
{
    static const QList<ReferenceField> fields = BuildFields();
    return fields;
}

void LowerReferencesAfterDelete(TaskModel& task, RefList list, int deleted)
{
    if (deleted <= 0)
        return;
    for (const ReferenceField& field : ReferenceFields()) {
        if (field.list != list)
            continue;
        field.forEach(task, [deleted](int& n) {
            if (n == deleted)
                n = 0;
            else if (n > deleted)
                --n;
        });
    }
}

void SwapReferences(TaskModel& task, RefList list, int a, int b)
{
    if (a <= 0 || b <= 0 || a == b)
        return;
    for (const ReferenceField& field : ReferenceFields()) {
        if (field.list != list)
            continue;
        field.forEach(task, [a, b](int& n) {
            if (n == a)
                n = b;
            else if (n == b)
                n = a;
        });
    }
}

QStringList FindReferenceFields(TaskModel& task, RefList list, int index)
{
    QStringList names;
    if (index <= 0)
        return names;
    for (const ReferenceField& field : ReferenceFields()) {
        if (field.list != list)
            continue;
        bool found = false;
        field.forEach(task, [&found, index](int& n) { found = found || n == index; });
        if (found)
            names.append(QLatin1String(field.name));
    }
    return names;
}

}  // namespace voran

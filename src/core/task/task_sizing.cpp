#include "core/task/task_sizing.h"

#include "core/task/element_matrix.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/kind_codes.h"
#include "core/task/legacy_import_columns.h"
#include "core/task/node_incidence.h"
#include "core/task/task_services.h"

#include <algorithm>

namespace voran {

ModelLimits gLimits;

namespace {

// Columns of PumpCoef, HotIn.., HeatFunctions.Coef and HeatNodes.StreamVars.
constexpr int kFiveColumnsUpper = 4;
constexpr int kGroupColumnsUpper = 2;
constexpr int kOutOfExportUpper = 13;
constexpr int kOutOfExportValuesUpper = 3;

template <typename List>
bool Changed(const List& list)
{
    return list.Count != list.AllocCount;
}

}  // namespace

void SetModelLimits()
{
    gLimits.MaxStreams = 1000;
    gLimits.MaxNodes = 1000;
    gLimits.MaxExchangers = 1000;
    gLimits.MaxItems = 1000;
    gLimits.MaxEquations = 1000;
    gLimits.MaxComponents = 1000;
    gLimits.MaxGroupRows = 32;
}

void ResizeVariableList(VariableList& list, int n)
{
    ResizeKeep(list.Name, n);
    ResizeKeep(list.Description, n);
    ResizeKeep(list.Type, n);
    ResizeKeep(list.MeasuredValue, n);
    ResizeKeep(list.CalculatedValue, n);
    ResizeKeep(list.MaxError, n);
    ResizeKeep(list.CalculatedError, n);
    ResizeKeep(list.Source, n);
    ResizeKeep(list.ExportTag, n);
    ResizeKeep(list.ValueText, n);
    ResizeKeep(list.Comment, n);
}

void ResizeStreamArrays(int n)
{
    TaskModel& t = gTask;
    if (n == 0)
        t.Master.clear();
    ResizeVariableList(t.Streams, n);
    ResizeKeep(t.FromNode, n);
    ResizeKeep(t.ToNode, n);
    ResizeKeep(t.Master, n);
    ResizeKeep(t.DependantCount, n);
    for (QList<StreamProperty>* p : {&t.Diameter, &t.Density, &t.Viscosity, &t.LegacyProperty,
                                     &t.PropertyModel, &t.ModelTemperature, &t.ModelPressure,
                                     &t.ModelWetness, &t.FlowPreproc})
        ResizeKeep(*p, n);
    ResizeKeep(t.LiquidWater, n);
    ResizeKeep(t.SaturatedSteam, n);
    ResizeKeep(t.ConcBasis, n);
    ResizeKeep(t.FlowBasis, n);
    ResizeKeep(t.Energy, n);
    ResizeKeep(t.Stock, n);
    ResizeKeep(t.Hydraulic, n);
    ResizeKeep(t.PumpCount, n);
    ResizeKeep(t.PipeLength, n);
    ResizeKeep(t.PipeDiameter, n);
    ResizeKeep(t.Reduction, n);
    ResizeKeep(t.PipeRoughness, n);
    ResizeKeep(t.PipeTemperature1, n);
    ResizeKeep(t.PipeTemperature2, n);
    ResizeKeep(t.StreamColor, n);
    t.PumpCoef.Resize(n, kFiveColumnsUpper);
    ResizeLayoutStreamArrays(n);
    ResizeLegacyImportColumns(gLegacyImport.Streams, n);
}

void ResizeComponentArrays(int streams, int components)
{
    ComponentList& c = gTask.Components;
    ResizeKeep(c.Name, components);
    ResizeKeep(c.Description, components);
    ResizeKeep(c.DatabaseName, components);
    ResizeKeep(c.DatabaseId, components);
    ResizeKeep(c.DatabaseType, components);
    ResizeKeep(c.MolarMass, components);
    ResizeKeep(c.FormationHeat, components);
    ResizeKeep(c.CompositionCount, components);
    ResizeKeep(c.HeatingValue, components);
    c.ConcType.Resize(streams, components);
    c.ConcMeasured.Resize(streams, components);
    c.ConcCalculated.Resize(streams, components);
    c.ConcMaxError.Resize(streams, components);
    c.ConcCalculatedError.Resize(streams, components);
    c.ConcSource.Resize(streams, components);
    c.ConcExportTag.Resize(streams, components);
    c.ConcValueText.Resize(streams, components);
    c.ConcComment.Resize(streams, components);
    gTask.ConcPreproc.Resize(streams, components);
    ResizeLegacyImportConcTables(streams, components);
    if (!c.CompositionName.IsCreated())
        c.CompositionName.Resize(components, 0);
    if (!c.CompositionAmount.IsCreated())
        c.CompositionAmount.Resize(components, 0);
}

void ResizeTemperatureArrays(int n)
{
    ResizeVariableList(gTask.Temperatures, n);
    ResizeKeep(gTask.TemperaturePreproc, n);
    ResizeLegacyImportColumns(gLegacyImport.Temperatures, n);
}

void ResizePressureArrays(int n)
{
    ResizeVariableList(gTask.Pressures, n);
    ResizeKeep(gTask.PressurePreproc, n);
    ResizeLegacyImportColumns(gLegacyImport.Pressures, n);
}

void ResizeWetnessArrays(int n)
{
    ResizeVariableList(gTask.Wetnesses, n);
    ResizeKeep(gTask.WetnessPreproc, n);
    ResizeLegacyImportColumns(gLegacyImport.Wetnesses, n);
}

void ResizeRoughnessArrays(int n)
{
    ResizeVariableList(gTask.Roughnesses, n);
    ResizeKeep(gTask.RoughnessPreproc, n);
    ResizeLegacyImportColumns(gLegacyImport.Roughnesses, n);
}

void ResizeAuxiliaryArrays(int n)
{
    ResizeVariableList(gTask.Auxiliaries, n);
    ResizeKeep(gTask.AuxiliaryPreproc, n);
}

void ResizeNodeArrays(int n)
{
    NodeList& d = gTask.Nodes;
    ResizeKeep(d.Id, n);
    ResizeKeep(d.FullName, n);
    ResizeKeep(d.Hydraulic, n);
    ResizeKeep(d.PressureVar, n);
    ResizeKeep(d.Balancing, n);
    ResizeKeep(d.Elevation, n);
    ResizeKeep(d.Symbol, n);
    ResizeKeep(d.StreamCount, n);
    ResizeLayoutNodeArrays(n);
}

void ResizeNodeStreamTable(int streams, int nodes)
{
    // A node lists only its own streams. Within the stream capacity the table
    // has a column per stream of the task; beyond it, one column per stream
    // would make it grow with nodes times streams (gigabytes on a plant of
    // 100000 streams), so it keeps the capacity's width and the incidence
    // build widens it to the busiest node.
    NodeTable& table = gTask.Nodes.Streams;
    const int kept = table.IsCreated() ? table.CommonUpper2() : 0;
    const int width = streams <= gLimits.MaxStreams ? streams : std::max(kept, gLimits.MaxStreams);
    table.Resize(nodes, std::max(width, 0));
}

void ResizeExchangerArrays(int n)
{
    ExchangerList& e = gTask.Exchangers;
    ResizeKeep(e.Id, n);
    ResizeKeep(e.Description, n);
    ResizeKeep(e.Area, n);
    ResizeKeep(e.TubePasses, n);
    ResizeKeep(e.Balancing, n);
    ResizeKeep(e.ColdStream, n);
    ResizeKeep(e.HotStream, n);
    e.HotIn.Resize(n, kFiveColumnsUpper);
    e.HotOut.Resize(n, kFiveColumnsUpper);
    e.ColdIn.Resize(n, kFiveColumnsUpper);
    e.ColdOut.Resize(n, kFiveColumnsUpper);
    ResizeKeep(e.HotHeatFlow, n);
    ResizeKeep(e.ColdHeatFlow, n);
    ResizeKeep(e.HeatDuty, n);
    ResizeKeep(e.Lmtd, n);
    ResizeKeep(e.Htc, n);
    ResizeKeep(e.HeatDutyTag, n);
    ResizeKeep(e.HtcTag, n);
    ResizeLayoutExchangerArrays(n);
}

void ResizeHeatNodeArrays(int n)
{
    if (n == 0)
        gTask.HeatNodes.Node.clear();
    ResizeKeep(gTask.HeatNodes.Node, n);
}

void ResizeHeatNodeStreamTable(int heatNodes, int streams)
{
    Table3D<int>& v = gTask.HeatNodes.StreamVars;
    if (heatNodes == 0 || streams == 0)
        v.Recreate(0, 0, kFiveColumnsUpper);
    v.Resize(heatNodes, streams, kFiveColumnsUpper);
}

void ResizeReactionList(int reactions, int components)
{
    ReactionList& r = gTask.Reactions;
    ResizeKeep(r.Name, reactions);
    ResizeKeep(r.Description, reactions);
    ResizeKeep(r.Heat, reactions);
    ResizeKeep(r.HeatVar, reactions);
    r.Coef.Resize(reactions, components);
    r.CoefVar.Resize(reactions, components);
}

void ResizeReactorArrays(int reactors, int reactions)
{
    ReactorList& r = gTask.Reactors;
    ResizeKeep(r.Node, reactors);
    ResizeKeep(r.InvariantBalance, reactors);
    ResizeKeep(r.ReactionCount, reactors);
    ResizeKeep(r.DatabaseHeat, reactors);
    r.Reactions.Resize(reactors, reactions);
    r.Extent.Resize(reactors, reactions);
    r.ExtentTag.Resize(reactors, reactions);
}

void ResizeHeatFunctionArrays(int n)
{
    HeatFunctionList& f = gTask.HeatFunctions;
    ResizeKeep(f.Name, n);
    ResizeKeep(f.Description, n);
    f.Coef.Resize(n, kFiveColumnsUpper);
    f.CoefVar.Resize(n, kFiveColumnsUpper);
}

void ResizeCommentArrays(int n)
{
    ResizeKeep(gTask.Comments.Text, n);
    ResizeLayoutCommentArrays(n);
}

void ResizeEquationArrays(int n)
{
    EquationList& e = gTask.Equations;
    ResizeKeep(e.Name, n);
    ResizeKeep(e.Description, n);
    ResizeKeep(e.Code, n);
    ResizeKeep(e.Kind, n);
}

namespace {

void ResizeGroupList(GroupList& g, int n)
{
    ResizeKeep(g.Name, n);
    g.Members.Resize(n, gLimits.MaxGroupRows, kGroupColumnsUpper);
}

}  // namespace

void ResizeGroupArrays(int n)
{
    ResizeGroupList(gTask.Groups, n);
}

void ResizeYieldGroupArrays(int n)
{
    ResizeGroupList(gTask.YieldGroups, n);
}

int GetMaxCompositionCount()
{
    const QList<int>& counts = gTask.Components.CompositionCount;
    int largest = 0;
    int smallest = 0;
    for (int i = 1; i < counts.size(); ++i) {
        largest = std::max(largest, counts.at(i));
        smallest = std::min(smallest, counts.at(i));
    }
    return std::max(largest, -smallest);
}

void ClearModel()
{
    TaskModel& t = gTask;
    t.Title.clear();
    t.BalanceBasis = 0;
    t.Units = TaskUnits{};
    t.AtmPressure = 0;

    for (VariableList* v : {&t.Streams, &t.Temperatures, &t.Pressures, &t.Wetnesses,
                            &t.Roughnesses, &t.Auxiliaries}) {
        v->Count = 0;
        v->AllocCount = -1;
    }
    t.Components.Count = 0;
    // The heats of formation of the previous task's components go with them.
    t.Components.PropertiesLoaded = 0;
    t.Nodes.Count = 0;
    t.Reactions.Count = 0;
    t.Reactors.Count = 0;
    t.HeatFunctions.Count = 0;
    t.Exchangers.Count = 0;
    t.HeatNodes.Count = 0;
    t.Comments.Count = 0;
    t.Equations.Count = 0;
    t.Groups.Count = 0;
    t.YieldGroups.Count = 0;
    t.EnergyCount = 0;
    t.HydraulicCount = 0;
    t.StockCount = 0;
    t.Nodes.HydraulicCount = 0;
    t.GeneratedEquationCount = 0;
    t.GeneratedWetnessCount = 0;

    t.BalanceEnd.clear();
    t.StartingHour = QStringLiteral("0");
    t.Target.clear();
    t.QminTag.clear();
    t.BalanceStart.clear();
    // The previous task's period must not leak into a task read from a format
    // that stores none.
    t.BalancingPeriod = 0;
    t.PeriodFactor = 1;
    t.Solved = 0;
    t.InternalUnits = 0;
    t.ExchangerColor = 0;
    t.NodeColor = 0;
    t.CommentColor = 0;

    t.Components.AllocCount = -1;
    t.Nodes.AllocCount = -1;
    t.Reactions.AllocCount = -1;
    t.Reactors.AllocCount = -1;
    t.HeatFunctions.AllocCount = -1;
    t.Exchangers.AllocCount = -1;
    t.HeatNodes.AllocCount = -1;
    t.Comments.AllocCount = -1;
    t.Equations.AllocCount = -1;
    t.Groups.AllocCount = -1;
    t.YieldGroups.AllocCount = -1;
    t.Variant.Id = 0;
    t.Variant.Description.clear();
    t.Variant.Param = 0;
    gElements.ElementCount = 0;

    ResizeComponentArrays(0, 0);
    ResizeReactionArrays(0, 0, gElements);
    ResizeExchangerArrays(0);
    ResizeNodeStreamTable(0, 0);
    ResizeHeatNodeArrays(0);
    ResizeHeatNodeStreamTable(0, 0);
    ResizeNodeArrays(0);
    ResizeReactionList(0, 0);
    ResizeReactorArrays(0, 0);
    ResizeHeatFunctionArrays(0);
    ResizeStreamArrays(0);
    ResizeTemperatureArrays(0);
    ResizePressureArrays(0);
    ResizeWetnessArrays(0);
    ResizeRoughnessArrays(0);
    ResizeAuxiliaryArrays(0);
    ResizeCommentArrays(0);
    ResizeEquationArrays(0);
    ResizeGroupArrays(0);
    if (taskServices().ClearSourceTables)
        taskServices().ClearSourceTables();

    Recreate(t.DeletedVariables, 0);
    Recreate(t.OutOfExport, kOutOfExportUpper);
    Recreate(t.OutOfExportValues, kOutOfExportValuesUpper);
}

void ResizeModelArrays()
{
    TaskModel& t = gTask;
    // Every test uses the state on entry; the AllocCounts follow at the end.
    const bool streams = Changed(t.Streams);
    const bool components = Changed(t.Components);
    const bool nodes = Changed(t.Nodes);
    const bool heatNodes = Changed(t.HeatNodes);
    const bool reactions = Changed(t.Reactions);
    const bool reactors = Changed(t.Reactors);

    if (Changed(t.Roughnesses))
        ResizeRoughnessArrays(t.Roughnesses.Count);
    if (Changed(t.Auxiliaries))
        ResizeAuxiliaryArrays(t.Auxiliaries.Count);
    if (Changed(t.Wetnesses))
        ResizeWetnessArrays(t.Wetnesses.Count);
    if (Changed(t.HeatFunctions))
        ResizeHeatFunctionArrays(t.HeatFunctions.Count);
    if (Changed(t.Exchangers))
        ResizeExchangerArrays(t.Exchangers.Count);
    if (nodes)
        ResizeNodeArrays(t.Nodes.Count);
    if (heatNodes)
        ResizeHeatNodeArrays(t.HeatNodes.Count);
    if (Changed(t.Pressures))
        ResizePressureArrays(t.Pressures.Count);
    if (streams)
        ResizeStreamArrays(t.Streams.Count);
    if (Changed(t.Temperatures))
        ResizeTemperatureArrays(t.Temperatures.Count);
    if (Changed(t.Comments))
        ResizeCommentArrays(t.Comments.Count);
    if (Changed(t.Equations))
        ResizeEquationArrays(t.Equations.Count);
    if (Changed(t.Groups))
        ResizeGroupArrays(t.Groups.Count);
    if (Changed(t.YieldGroups))
        ResizeYieldGroupArrays(t.YieldGroups.Count);

    if (streams || components)
        ResizeComponentArrays(t.Streams.Count, t.Components.Count);

    const int k = GetMaxCompositionCount();
    for (Table2D<QString>* table : {&t.Components.CompositionName, &t.Components.CompositionAmount})
        if (table->Upper2() != k || components)
            table->Resize(t.Components.Count, k);

    if (streams || nodes)
        ResizeNodeStreamTable(t.Streams.Count, t.Nodes.Count);
    if (heatNodes || streams)
        ResizeHeatNodeStreamTable(t.HeatNodes.Count, t.Streams.Count);
    if (reactions || components)
        ResizeReactionList(t.Reactions.Count, t.Components.Count);
    if (reactors || reactions)
        ResizeReactorArrays(t.Reactors.Count, t.Reactions.Count);

    for (VariableList* v : {&t.Streams, &t.Temperatures, &t.Pressures, &t.Wetnesses,
                            &t.Roughnesses, &t.Auxiliaries})
        v->AllocCount = v->Count;
    t.Components.AllocCount = t.Components.Count;
    t.Nodes.AllocCount = t.Nodes.Count;
    t.Reactions.AllocCount = t.Reactions.Count;
    t.Reactors.AllocCount = t.Reactors.Count;
    t.HeatFunctions.AllocCount = t.HeatFunctions.Count;
    t.Exchangers.AllocCount = t.Exchangers.Count;
    t.HeatNodes.AllocCount = t.HeatNodes.Count;
    t.Comments.AllocCount = t.Comments.Count;
    t.Equations.AllocCount = t.Equations.Count;
    t.Groups.AllocCount = t.Groups.Count;
    t.YieldGroups.AllocCount = t.YieldGroups.Count;

    if (taskServices().FitSourceTables)
        taskServices().FitSourceTables();
}

namespace {

// The count of the list of a kind, or nullptr.
int* ItemCountOf(Kind kind)
{
    TaskModel& t = gTask;
    switch (kind) {
    case Kind::S: return &t.Streams.Count;
    case Kind::T: return &t.Temperatures.Count;
    case Kind::P: return &t.Pressures.Count;
    case Kind::X: return &t.Wetnesses.Count;
    case Kind::EPS: return &t.Roughnesses.Count;
    case Kind::V: return &t.Auxiliaries.Count;
    case Kind::C: return &t.Components.Count;
    case Kind::R: return &t.Reactions.Count;
    case Kind::F: return &t.HeatFunctions.Count;
    case Kind::N: return &t.Nodes.Count;
    case Kind::E: return &t.Exchangers.Count;
    case Kind::UE: case Kind::UDE: case Kind::UF: return &t.Equations.Count;
    default: return nullptr;
    }
}

}  // namespace

bool IncrementItemCount(Kind kind)
{
    switch (kind) {
    case Kind::SRC:
        return taskServices().AddSource && taskServices().AddSource();
    case Kind::R: case Kind::F: case Kind::S: case Kind::T: case Kind::P: case Kind::X: case Kind::EPS:
    case Kind::V: case Kind::C:
        ++*ItemCountOf(kind);
        return true;
    default:
        return false;
    }
}

int GetItemLimit(Kind kind)
{
    switch (kind) {
    case Kind::S: return gLimits.MaxStreams;
    case Kind::N: return gLimits.MaxNodes;
    case Kind::E: return gLimits.MaxExchangers;
    case Kind::C: return gLimits.MaxComponents;
    case Kind::UE: case Kind::UDE: case Kind::UF: return gLimits.MaxEquations;
    case Kind::R: case Kind::F: case Kind::T: case Kind::P: case Kind::X: case Kind::EPS: case Kind::V:
        return gLimits.MaxItems;
    default: return -1;
    }
}

bool FitsItemLimit(Kind kind, int n)
{
    const int limit = GetItemLimit(kind);
    const int* count = ItemCountOf(kind);
    if (limit < 0 || !count || n < 0)
        return false;
    return *count + n <= limit;
}

void GrowLayoutArrays(int incidMax, int fractMax)
{
    gTask.Nodes.AdjacentNodes.Resize(gLimits.MaxNodes, incidMax);
    ResizeLayoutSegmentTables(gLimits.MaxStreams, fractMax);
}

void ResetResultArrays()
{
    TaskModel& t = gTask;
    for (VariableList* v : {&t.Streams, &t.Temperatures, &t.Pressures, &t.Roughnesses,
                            &t.Auxiliaries})
        Recreate(v->CalculatedValue, v->Count);
    Recreate(t.Wetnesses.CalculatedValue, UpperBound(t.Wetnesses.MeasuredValue));
    t.Components.ConcCalculated.Recreate(t.Streams.Count, t.Components.Count);
    ExchangerList& e = t.Exchangers;
    for (QList<double>* a : {&e.HotHeatFlow, &e.ColdHeatFlow, &e.HeatDuty, &e.Lmtd, &e.Htc})
        Recreate(*a, e.Count);
}

void CopyVariableCounts(const TaskModel& saved)
{
    gTask.Streams.Count = saved.Streams.Count;
    gTask.StockCount = saved.StockCount;
    gTask.Temperatures.Count = saved.Temperatures.Count;
    gTask.Pressures.Count = saved.Pressures.Count;
    gTask.Wetnesses.Count = saved.Wetnesses.Count;
    gTask.Auxiliaries.Count = saved.Auxiliaries.Count;
    ResizeModelArrays();
    BuildNodeIncidence();
}

int CountSpareAuxiliarySlots()
{
    return UpperBound(gTask.Auxiliaries.Name) - gTask.Auxiliaries.Count;
}

}  // namespace voran

#include "solver/preparation.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/assembly.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/two_phase_variables.h"
#include "solver/type_letters.h"
#include "solver/variable_utilities.h"
#include "solver/virtual_variables.h"

#include <algorithm>

namespace voran {

namespace {

bool hasType(const QString& type, const QString& letter) { return StartsWithType(type, letter); }

// Upper index of the variables of a list that take part (count, plus the
// generated ones behind it), within the arrays' bounds.
int lastIndex(const VariableList& list, int generated)
{
    return std::min(list.Count + generated, static_cast<int>(list.Type.size()) - 1);
}

// Fixing rule of a measured variable and its serial number.
int numberVariable(QString& type, double measured, double tolerance, int& x, int& y)
{
    if (hasType(type, gTypeM) && (IsNearZero(tolerance) || IsNearZero(measured)))
        type = gTypeF;
    if (hasType(type, gTypeM))
        return ++x;
    if (hasType(type, gTypeN))
        return ++y;
    return 0;
}

void numberListVariables(VariableList& list, int generated, std::vector<int>& index, int& x, int& y)
{
    const int last = lastIndex(list, generated);
    index.assign(static_cast<std::size_t>(std::max(0, last) + 1), 0);
    for (int i = 1; i <= last; ++i)
        index[static_cast<std::size_t>(i)] =
            numberVariable(list.Type[i], list.MeasuredValue[i], list.MaxError[i], x, y);
}

void copyStartValues(VariableList& list, int last)
{
    for (int i = 1; i <= last; ++i)
        list.CalculatedValue[i] = list.MeasuredValue[i];
}

bool isMaterialStream(int stream) { return ValueAt(gTask.Energy, stream) == 0; }

bool hasMaterialStream(int node)
{
    for (int k = 1; k <= gTask.Nodes.StreamCount.value(node); ++k)
        if (isMaterialStream(std::abs(gTask.Nodes.Streams.At(node, k))))
            return true;
    return false;
}

// The lists of variables besides the streams, in serial order, each with
// the upper index of the variables that take part: f(list, last).
template <typename Task, typename F>
void forEachList(Task& t, F f)
{
    f(t.Temperatures, lastIndex(t.Temperatures, 0));
    f(t.Pressures, lastIndex(t.Pressures, 0));
    f(t.Wetnesses, lastIndex(t.Wetnesses, t.GeneratedWetnessCount));
    f(t.Roughnesses, lastIndex(t.Roughnesses, 0));
    f(t.Auxiliaries, lastIndex(t.Auxiliaries, t.GeneratedEquationCount));
}

// Walks the variables of one list in serial order and calls f(list, index).
template <typename F>
void forEachListVariable(F f)
{
    forEachList(gTask, [&](VariableList& list, int last) {
        for (int i = 1; i <= last; ++i)
            f(list, i);
    });
}

// The concentrations of a stream are variables of the run.
bool hasConcentrationVariables(int stream)
{
    return gSolver.ComponentBalance == 1 && IsMultiComponentStream(stream);
}

// Measured variables in serial order: f(measured value, calculated value,
// tolerance). The task is only read, through each list's storage.
template <typename F>
void forEachMeasured(F f)
{
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    auto visit = [&](const VariableList& list, int last) {
        const QString* type = list.Type.constData();
        const double* measured = list.MeasuredValue.constData();
        const double* calculated = list.CalculatedValue.constData();
        const double* tolerance = list.MaxError.constData();
        for (int i = 1; i <= last; ++i)
            if (hasType(type[i], gTypeM))
                f(measured[i], calculated[i], tolerance[i]);
    };
    const VariableList& streams = t.Streams;
    for (int i = 1; i <= streams.Count; ++i) {
        if (hasType(streams.Type.at(i), gTypeM))
            f(streams.MeasuredValue.at(i), streams.CalculatedValue.at(i), streams.MaxError.at(i));
        if (!hasConcentrationVariables(i))
            continue;
        for (int j = 1; j <= c.Count; ++j)
            if (c.ConcType.Contains(i, j) && hasType(c.ConcType(i, j), gTypeM))
                f(c.ConcMeasured(i, j), c.ConcCalculated(i, j), c.ConcMaxError.At(i, j));
    }
    forEachList(t, visit);
}

// Own-master streams start from their measured concentrations.
void copyConcentrationStartValues()
{
    TaskModel& t = gTask;
    ComponentList& c = t.Components;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        if (!IsOwnMasterStream(i))
            continue;
        for (int j = 1; j <= c.Count; ++j)
            if (c.ConcCalculated.Contains(i, j) && c.ConcMeasured.Contains(i, j))
                c.ConcCalculated(i, j) = c.ConcMeasured(i, j);
    }
}

// Rows of the component and normalization families, or of the total mass
// balances, as the assembly will write them; false (after the report) when
// a node's element balance cannot be written.
bool countMaterialRows(int balancedNodes, int& rows)
{
    const EquationSystem& s = gSolver;
    const bool componentRows = s.ComponentBalance == 1 && gTask.Components.Count > 1;
    rows = 0;
    if (!componentRows || s.WithoutNormalization == 1)
        rows += balancedNodes;
    if (!componentRows)
        return true;
    int componentCount = 0;
    QString failure;
    if (!CountComponentRows(componentCount, failure)) {
        ShowRuntimeError(QStringLiteral("Prepare"), ErrorInfo{kErrorInvalidCall, failure});
        return false;
    }
    rows += componentCount;
    return true;
}

// Rows of the exchangers and of the heat nodes of balanced nodes.
int countEnergyRows()
{
    if (gSolver.HeatBalance != 1)
        return 0;
    return CountBalancedExchangers() + CountBalancedHeatNodes();
}

// One pressure-drop row per connected pipe while hydraulics are calculated.
int countHydraulicRows() { return gSolver.HydraulicCalculation == 1 ? CountConnectedHydraulicStreams() : 0; }

}  // namespace

int PrepareOutV()
{
    TaskModel& t = gTask;
    copyStartValues(t.Streams, t.Streams.Count);
    forEachListVariable([](VariableList& list, int i) { list.CalculatedValue[i] = list.MeasuredValue[i]; });
    copyConcentrationStartValues();
    if (t.Components.Count == 1)
        for (int i = 1; i <= t.Streams.Count; ++i)
            if (t.Components.ConcCalculated.Contains(i, 1) && ValueAt(t.Master, i) == i)
                t.Components.ConcCalculated(i, 1) = 1.0;
    return 0;
}

int Prepare()
{
    EquationSystem& s = gSolver;
    TaskModel& t = gTask;
    InitSolverVariables();
    BuildNodeIncidence();
    s.MeasuredCount = s.UnmeasuredCount = 0;
    s.QualityMeasured = s.QualityUnmeasured = 0;
    if (t.Components.Count == 1)
        for (int i = 1; i <= t.Streams.Count && i < t.Master.size(); ++i)
            t.Master[i] = i;
    PrepareOutV();
    LoadTaskComponentIds();
    AddVirtualVariables();
    AddTwoPhaseStateVariables();

    int x = 0, y = 0;
    VariableList& streams = t.Streams;
    s.FlowIndex.assign(static_cast<std::size_t>(streams.Count + 1), 0);
    const int componentColumns = s.ComponentBalance == 1 ? std::max(1, t.Components.Count) : 1;
    s.ConcIndex.assign(static_cast<std::size_t>(streams.Count + 1),
                       std::vector<int>(static_cast<std::size_t>(componentColumns + 1), 0));
    for (int i = 1; i <= streams.Count; ++i) {
        QString& type = streams.Type[i];
        if ((hasType(type, gTypeN) && IsNearZero(streams.MeasuredValue[i])) || hasType(type, gTypeZ)) {
            // An unmeasured stream that starts from 0 (its source reported
            // no flow) is held at 0; the run log says so, so that a balance
            // closed around that zero never goes unnoticed.
            if (hasType(type, gTypeN))
                AppendToLog(QString(), GetText(9615) + QStringLiteral(" ") + streams.Name[i]);
            type = gTypeF;
            streams.MeasuredValue[i] = streams.CalculatedValue[i] = 0;
        }
        s.FlowIndex[static_cast<std::size_t>(i)] =
            numberVariable(type, streams.MeasuredValue[i], streams.MaxError[i], x, y);
        if (hasConcentrationVariables(i))
            NumberStreamConcentrations(i, x, y);
    }
    s.ExtentIndex.assign(1, std::vector<int>(1, 0));
    s.ReactionExtent.assign(1, std::vector<double>(1, 0.0));
    if (s.ComponentBalance == 1)
        NumberReactionExtents(y);
    numberListVariables(t.Temperatures, 0, s.TemperatureIndex, x, y);
    numberListVariables(t.Pressures, 0, s.PressureIndex, x, y);
    numberListVariables(t.Wetnesses, t.GeneratedWetnessCount, s.WetnessIndex, x, y);
    numberListVariables(t.Roughnesses, 0, s.RoughnessIndex, x, y);
    numberListVariables(t.Auxiliaries, t.GeneratedEquationCount, s.AuxiliaryIndex, x, y);
    s.MeasuredCount = x;
    s.UnmeasuredCount = y;

    s.BalancedNodeCount = 0;
    for (int node = 1; node <= t.Nodes.Count; ++node)
        if (ValueAt(t.Nodes.Balancing, node) == 1 && hasMaterialStream(node))
            ++s.BalancedNodeCount;
    int materialRows = 0;
    if (!countMaterialRows(s.BalancedNodeCount, materialRows))
        return -kErrorInvalidCall;
    s.EquationCount = materialRows + countEnergyRows() + countHydraulicRows() + t.GeneratedEquationCount;
    if (s.UserFunctions == 1)
        s.EquationCount += CountActiveEquations();

    s.MeasuredVariance.assign(static_cast<std::size_t>(x + 1), 0.0);
    std::size_t k = 0;
    forEachMeasured([&](double, double, double tolerance) { s.MeasuredVariance[++k] = tolerance * tolerance; });
    // The counts as the rows see them: the stock companions and generated
    // items of this run included.
    t.HydraulicCount = CountHydraulicStreams();
    t.Nodes.HydraulicCount = CountHydraulicNodes();
    t.EnergyCount = CountHeatFlowStreams();
    t.StockCount = CountStockStreams(false);
    s.CurrentEquation = s.EquationCount;
    return 0;
}

int Prepare2()
{
    EquationSystem& s = gSolver;
    const auto m = static_cast<std::size_t>(s.MeasuredCount + 1);
    s.MeasuredValues.assign(m, 0.0);
    s.ReconciledValues.assign(m, 0.0);
    s.StepDifference.assign(m, 0.0);
    std::size_t k = 0;
    forEachMeasured([&](double measured, double calculated, double) {
        ++k;
        s.MeasuredValues[k] = measured;
        s.ReconciledValues[k] = calculated;
    });
    return 0;
}

}  // namespace voran

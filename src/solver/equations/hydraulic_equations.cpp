#include "solver/equations/hydraulic_equations.h"

#include "core/appinfo/appinfo.h"
#include "core/task/task.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/equations/family_rows.h"
#include "solver/equations/pipe_pressure_drop.h"

#include <cmath>

namespace voran {

namespace {

constexpr double kRelativeStep = 1e-6;

int gHydraulicCalcErrors = 0;

bool hasPipeRow(int stream)
{
    const TaskModel& t = gTask;
    return ValueAt(t.Hydraulic, stream) == 1 && ValueAt(t.Reduction, stream) == 0 &&
           ValueAt(t.FromNode, stream) != 0 && ValueAt(t.ToNode, stream) != 0;
}

int pressureVariable(int node) { return ValueAt(gTask.Nodes.PressureVar, node); }

struct RowValue {
    double value = 0.0;  // p1 - p2 - loss + rise
    bool failed = false;  // the loss could not be computed and counts as 0
    bool usable = false;  // not failed, and a positive density
};

RowValue pipeRowValue(int stream)
{
    const TaskModel& t = gTask;
    const double p1 = ValueAt(t.Pressures.CalculatedValue, pressureVariable(ValueAt(t.FromNode, stream)));
    const double p2 = ValueAt(t.Pressures.CalculatedValue, pressureVariable(ValueAt(t.ToNode, stream)));
    double density = 0.0, mass = 0.0;
    bool failed = false;
    const double loss = GetPipePressureLoss(stream, density, mass, failed);
    return {p1 - p2 - loss + GetPumpPressureRise(stream), failed, !failed && density > 0.0};
}

// The open row of a pipe and the row value r it is linearised at.
struct PipeRow {
    FamilyRows& rows;
    int stream = 0;
    double value = 0.0;
};

// Perturbs one variable (the slot `value` of the task), writes the scaled
// difference quotient of the row by it, and sets the variable back.
void addPerturbedDerivative(const PipeRow& row, double& value, const QString& type, int serial)
{
    const bool measured = type.startsWith(gTypeM);
    if (serial <= 0 || (!measured && !type.startsWith(gTypeN)))
        return;
    const double kept = value;
    const double h = GetHydraulicStep(kept);
    value = kept + h;
    // A failure at the perturbed state was logged with the row already.
    const int silent = gCalcError.Silent;
    gCalcError.Silent = 1;
    const RowValue perturbed = pipeRowValue(row.stream);
    gCalcError.Silent = silent;
    value = kept;
    if (!perturbed.usable)
        return;
    const double d = gSolver.QNH * (perturbed.value - row.value) / h;
    if (std::isfinite(d))
        row.rows.derivative(type, serial, d);
}

void addListDerivative(const PipeRow& row, VariableList& list, const std::vector<int>& index, int variable)
{
    if (variable < 1 || variable >= list.CalculatedValue.size() || variable >= static_cast<int>(index.size()))
        return;
    addPerturbedDerivative(row, list.CalculatedValue[variable], list.Type[variable],
                           index[static_cast<std::size_t>(variable)]);
}

void AddHydraulicFlowDerivative(const PipeRow& row)
{
    TaskModel& t = gTask;
    const int s = row.stream;
    const std::vector<int>& index = gSolver.FlowIndex;
    if (s >= static_cast<int>(index.size()) || s >= t.Streams.CalculatedValue.size())
        return;
    addPerturbedDerivative(row, t.Streams.CalculatedValue[s], t.Streams.Type[s], index[static_cast<std::size_t>(s)]);
}

void AddHydraulicPipeTemperatureDerivative(const PipeRow& row, int variable)
{
    addListDerivative(row, gTask.Temperatures, gSolver.TemperatureIndex, variable);
}

void AddHydraulicPressureDerivative(const PipeRow& row, int variable)
{
    addListDerivative(row, gTask.Pressures, gSolver.PressureIndex, variable);
}

void AddHydraulicRoughnessDerivative(const PipeRow& row)
{
    addListDerivative(row, gTask.Roughnesses, gSolver.RoughnessIndex, ValueAt(gTask.PipeRoughness, row.stream));
}

void writeDerivatives(const PipeRow& row)
{
    const TaskModel& t = gTask;
    const int s = row.stream;
    AddHydraulicFlowDerivative(row);
    const int t1 = ValueAt(t.PipeTemperature1, s);
    const int t2 = ValueAt(t.PipeTemperature2, s);
    AddHydraulicPipeTemperatureDerivative(row, t1);
    if (t2 != t1)
        AddHydraulicPipeTemperatureDerivative(row, t2);
    const int p1 = pressureVariable(ValueAt(t.FromNode, s));
    const int p2 = pressureVariable(ValueAt(t.ToNode, s));
    AddHydraulicPressureDerivative(row, p1);
    if (p2 != p1)
        AddHydraulicPressureDerivative(row, p2);
    AddHydraulicRoughnessDerivative(row);
}

}  // namespace

double GetHydraulicStep(double x)
{
    const double h = kRelativeStep * x;
    return h == 0.0 ? kRelativeStep : h;
}

int HydraulicCalcErrorCount() { return gHydraulicCalcErrors; }

int EqHyS(int mode, int& counter)
{
    EquationSystem& s = gSolver;
    if (mode == 0)
        gHydraulicCalcErrors = 0;
    if (s.HydraulicCalculation != 1)
        return 0;
    FamilyRows rows(mode, counter);
    for (int stream = 1; stream <= gTask.Streams.Count; ++stream) {
        if (!hasPipeRow(stream))
            continue;
        rows.open();
        const RowValue at = pipeRowValue(stream);
        rows.close(at.value * s.QNH);
        if (!rows.assembly())
            continue;
        if (at.failed)
            ++gHydraulicCalcErrors;
        writeDerivatives(PipeRow{rows, stream, at.value});
    }
    return 0;
}

}  // namespace voran

#include "solver/equations/heat_node_balances.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/derivative_entries.h"
#include "solver/equations/energy_support.h"
#include "solver/equations/kept_terms.h"
#include "solver/equations/kinetic_energy.h"
#include "solver/equations/reaction_heat_terms.h"

#include <cstdlib>

namespace voran {

namespace {

// Divisor of the steps of the terminal-state derivatives.
constexpr double kStateStepDivisor = 20000.0;

bool isEnergyStream(int stream) { return ValueAt(gTask.Energy, stream) == 1; }

int terminalColumn(int heatNode, int k, int column) { return gTask.HeatNodes.StreamVars.At(heatNode, k, column); }

// A terminal of the heat node being written: its stream, sign and term.
struct Terminal {
    int heatNode = 0;
    int k = 0;
    int stream = 0;
    double sign = 1.0;
    double enthalpy = 0.0;
    double kinetic = 0.0;
    double term = 0.0;  // unsigned
};

// Reconciled h + e of the terminal, for the perturbed evaluations.
double terminalEnergy(const Terminal& t, bool& failed)
{
    const double h = GetNodeTerminalEnthalpy(t.heatNode, t.stream, t.k, false, failed);
    if (failed)
        return 0.0;
    double density = 0.0;
    const double e = GetTerminalKineticEnergy(t.heatNode, t.stream, t.k, 1.0, density, failed, false);
    return failed ? 0.0 : h + e;
}

void addFlowDerivative(const Terminal& t)
{
    if (t.stream == 0)
        return;
    const double value = t.sign * (t.enthalpy + 3.0 * t.kinetic);
    if (IsNearZero(value))
        return;
    const StreamBasisFactors f = GetNodeStreamBasisFactors(t.heatNode, t.stream, t.k);
    if (f.failed)
        return;
    const int serial = FlowSerial(t.stream);
    AccumulateDerivative(gTask.Streams.Type[t.stream], value * f.molarMass * f.density, serial);
}

// sign * F * fM * frho: the factor of d(h + e) in the row.
bool stateScale(const Terminal& t, double& scale)
{
    const StreamBasisFactors f = GetNodeStreamBasisFactors(t.heatNode, t.stream, t.k);
    if (f.failed)
        return false;
    scale = t.sign * ValueAt(gTask.Streams.CalculatedValue, t.stream) * f.molarMass * f.density;
    return true;
}

void addStateDerivatives(const Terminal& t)
{
    double entropy = 0.0;
    const TerminalState state = GetNodeTerminalWetness(t.heatNode, t.k, false, entropy);
    const int code = terminalColumn(t.heatNode, t.k, kEndFunction);
    const bool twoPhase = state.generatedVariable >= 1;
    double scale = 0.0;
    if (!stateScale(t, scale))
        return;
    const double base = t.enthalpy + t.kinetic;
    auto energy = [&](bool& failed) { return terminalEnergy(t, failed); };
    const int tv = terminalColumn(t.heatNode, t.k, kEndTemperature);
    if (tv != 0 && EnthalpyDependsOnTemperature(code) && !twoPhase)
        AddPerturbedDerivative(TemperatureVariable(tv), kStateStepDivisor, false, base, scale, energy);
    const int pv = terminalColumn(t.heatNode, t.k, kEndPressure);
    if (pv != 0 && EnthalpyDependsOnPressure(code))
        AddPerturbedDerivative(PressureVariable(pv), kStateStepDivisor, false, base, scale, energy);
    if (code < 0) {
        const int xv = code == -3 ? state.generatedVariable : terminalColumn(t.heatNode, t.k, kEndWetness);
        if (xv != 0)
            AddPerturbedDerivative(WetnessVariable(xv), kStateStepDivisor, !twoPhase, base, scale, energy);
    }
}

void addConcentrationDerivatives(const Terminal& t, int node)
{
    if (gSolver.ComponentBalance != 1 || gTask.Components.Count <= 1)
        return;
    const ComponentList kept = gTask.Components;
    {
        for (int j = 1; j <= kept.Count; ++j) {
            if (!NodeHasComponentBalance(node, j))
                continue;
            AddConcentrationDerivative(t.stream, j, t.sign * t.term, 1.0, [&](bool& failed) {
                double h = 0.0, e = 0.0;
                return t.sign * GetHeatNodeStreamTerm(t.heatNode, t.stream, t.k, 1.0, h, e, failed);
            });
        }
    }
    gTask.Components = kept;
}

// A terminal's term as the residual pass found it. A term that failed is
// evaluated again by the assembly, which logs and counts the failure.
struct KeptTerm {
    int heatNode = 0;
    int k = 0;
    int stream = 0;
    bool failed = false;
    double term = 0.0;
    double enthalpy = 0.0;
    double kinetic = 0.0;
};

KeptTerms<KeptTerm>& keptTerms()
{
    static KeptTerms<KeptTerm> kept;
    return kept;
}

// The kept term of t, when the residual pass left one for it.
bool takeKeptTerm(Terminal& t)
{
    const KeptTerm* e = keptTerms().take();
    if (!e || e->failed || e->heatNode != t.heatNode || e->k != t.k || e->stream != t.stream)
        return false;
    t.term = e->term;
    t.enthalpy = e->enthalpy;
    t.kinetic = e->kinetic;
    return true;
}

// Adds the terms of the node's terminals to the row, and their derivatives.
double addStreamTerms(int heatNode, int node, bool assembly)
{
    const TaskModel& task = gTask;
    double sum = 0.0;
    for (int k = 1; k <= ValueAt(task.Nodes.StreamCount, node); ++k) {
        const int entry = task.Nodes.Streams.At(node, k);
        Terminal t{heatNode, k, std::abs(entry), entry > 0 ? 1.0 : -1.0};
        SetCalcErrorStream(t.stream);
        const BalanceBasisComposition basis(t.stream);
        bool failed = false;
        if (!assembly || !takeKeptTerm(t))
            t.term = GetHeatNodeStreamTerm(heatNode, t.stream, k, 1.0, t.enthalpy, t.kinetic, failed);
        if (!assembly)
            keptTerms().keep({heatNode, k, t.stream, failed, t.term, t.enthalpy, t.kinetic});
        sum += t.sign * t.term;
        if (failed && assembly)
            ++gSolver.FailedEnergyTerms;
        if (!assembly || failed)
            continue;
        addFlowDerivative(t);
        if (isEnergyStream(t.stream))
            continue;
        addStateDerivatives(t);
        addConcentrationDerivatives(t, node);
    }
    return sum;
}

}  // namespace

double GetNodeTerminalEnthalpy(int heatNode, int stream, int k, bool measured, bool& failed)
{
    failed = false;
    if (isEnergyStream(stream)) {
        gCalcError.ErrorCode = 0;
        return 1.0;
    }
    double entropy = 0.0;
    const TerminalState s = GetNodeTerminalWetness(heatNode, k, measured, entropy);
    if (s.entropyFailed) {
        failed = true;
        return 0.0;
    }
    if (s.generatedVariable < 1)
        return GetStreamEnthalpy(stream, s.code, s.T, s.P, s.X, failed, measured, false);
    const double h = GetSteamEnthalpyFromPS(s.P, entropy, failed);
    if (failed && gCalcError.ErrorCode == 0)
        gCalcError.ErrorCode = kErrorEnthalpyFailed;
    return failed ? 0.0 : h;
}

double GetHeatNodeStreamTerm(int heatNode, int stream, int k, double factor, double& enthalpy, double& kinetic,
                             bool& failed)
{
    enthalpy = GetNodeTerminalEnthalpy(heatNode, stream, k, false, failed);
    double density = 0.0;
    kinetic = failed ? 0.0 : GetTerminalKineticEnergy(heatNode, stream, k, 1.0, density, failed, false);
    StreamBasisFactors f;
    if (!failed) {
        f = GetNodeStreamBasisFactors(heatNode, stream, k);
        failed = f.failed;
    }
    if (failed) {
        LogCalcError(QString(), true);
        return 0.0;
    }
    const double flow = ValueAt(gTask.Streams.CalculatedValue, stream);
    return factor * flow * (enthalpy + kinetic) * f.molarMass * f.density;
}

int EqHN(int mode, int& counter)
{
    EquationSystem& s = gSolver;
    const TaskModel& t = gTask;
    const bool assembly = mode == 0;
    const int kept = s.CurrentEquation;
    if (!assembly)
        s.CurrentEquation = counter;
    keptTerms().begin(assembly);
    for (int hn = 1; hn <= t.HeatNodes.Count && s.HeatBalance == 1; ++hn) {
        const int node = ValueAt(t.HeatNodes.Node, hn);
        if (ValueAt(t.Nodes.Balancing, node) != 1)
            continue;
        if (assembly)
            gCalcError.ObjectName = ValueAt(t.Nodes.Id, node);
        const int row = BeginEquationRow(assembly);
        double residual = addStreamTerms(hn, node, assembly);
        int reactionNode = 0;
        if (FindInvariantBalanceNode(node, reactionNode))
            residual += AddFormationHeatTerms(hn, reactionNode, assembly);
        else
            residual += AddReactionHeatTerms(hn, assembly);
        SetRowResidual(row, residual, assembly);
    }
    keptTerms().end();
    if (!assembly) {
        counter = s.CurrentEquation;
        s.CurrentEquation = kept;
    }
    return 0;
}

}  // namespace voran

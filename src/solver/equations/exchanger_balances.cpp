#include "solver/equations/exchanger_balances.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/equations/derivative_entries.h"
#include "solver/equations/energy_support.h"
#include "solver/equations/exchanger_temperatures.h"
#include "solver/equations/kept_terms.h"
#include "solver/equations/kinetic_energy.h"

#include <algorithm>

namespace voran {

namespace {

constexpr double kStateStepDivisor = 20000.0;

enum class Side { Hot, Cold };

struct SideTerminals {
    int stream = 0;
    QString in;  // the terminals' names, "HI" and "HO" or "CI" and "CO"
    QString out;
    Table2D<int>* inColumns = nullptr;
    Table2D<int>* outColumns = nullptr;
};

SideTerminals sideOf(int exchanger, Side side)
{
    ExchangerList& e = gTask.Exchangers;
    if (side == Side::Hot)
        return {ValueAt(e.HotStream, exchanger), QStringLiteral("HI"), QStringLiteral("HO"), &e.HotIn, &e.HotOut};
    return {ValueAt(e.ColdStream, exchanger), QStringLiteral("CI"), QStringLiteral("CO"), &e.ColdIn, &e.ColdOut};
}

// Enthalpy and kinetic energy of one terminal.
bool terminalEnergy(int exchanger, int stream, const QString& name, bool measured, double& h, double& e)
{
    QString text = name;  // the look-up may rewrite its copy
    TerminalState s;
    double entropy = -1.0;
    GetExchangerTerminalWetness(exchanger, text, measured, s, entropy);
    if (s.entropyFailed)
        return false;
    bool failed = false;
    if (entropy >= 0.0) {
        h = GetSteamEnthalpyFromPS(s.P, entropy, failed);
        if (failed && gCalcError.ErrorCode == 0)
            gCalcError.ErrorCode = kErrorEnthalpyFailed;
    } else {
        h = GetStreamEnthalpy(stream, s.code, s.T, s.P, s.X, failed, measured, false);
    }
    if (failed)
        return false;
    e = 0.0;
    if (measured || IsNotPositive(GetStreamPipeParameter(stream)))
        return true;
    int model = GetStreamTPX(stream, false, false).code;
    if (model == 0)
        model = MapEnthalpyToDensityModel(s.code);
    double density = 0.0;
    bool done = false;
    e = GetStreamKineticEnergy(stream, model, 1.0, s.T, s.P, s.X, false, density, done);
    return done;
}

// Inlet minus outlet of a side: the enthalpy part and the kinetic part.
bool sideChange(int exchanger, Side side, bool measured, double& enthalpyPart, double& kineticPart)
{
    const SideTerminals t = sideOf(exchanger, side);
    double hIn = 0.0, eIn = 0.0, hOut = 0.0, eOut = 0.0;
    if (!terminalEnergy(exchanger, t.stream, t.in, measured, hIn, eIn) ||
        !terminalEnergy(exchanger, t.stream, t.out, measured, hOut, eOut))
        return false;
    enthalpyPart = hIn - hOut;
    kineticPart = eIn - eOut;
    return true;
}

double enthalpyChange(int exchanger, Side side, bool measured, bool& failed)
{
    double h = 0.0, e = 0.0;
    failed = !sideChange(exchanger, side, measured, h, e);
    return failed ? 0.0 : h + e;
}

// F * fM * frho of a side: its net flow in the balance basis.
bool sideFlow(int exchanger, Side side, double& flow, StreamBasisFactors& f)
{
    const SideTerminals t = sideOf(exchanger, side);
    f = GetExchangerStreamBasisFactors(exchanger, t.in);
    flow = GetNetStreamValue(t.stream, false);
    return !f.failed;
}

// What a side's term is made of: the enthalpy and kinetic parts of its
// change, and the basis factors of its flow.
struct SideParts {
    double enthalpy = 0.0;
    double kinetic = 0.0;
    StreamBasisFactors factors;
};

double sideTerm(int exchanger, Side side, double factor, double& change, bool& failed, SideParts* parts = nullptr)
{
    const SideTerminals t = sideOf(exchanger, side);
    const BalanceBasisComposition basis(t.stream);
    double h = 0.0, e = 0.0;
    failed = !sideChange(exchanger, side, false, h, e);
    change = failed ? 0.0 : h + e;
    double flow = 0.0;
    StreamBasisFactors f;
    if (!failed)
        failed = !sideFlow(exchanger, side, flow, f);
    if (failed) {
        SetCalcErrorStream(t.stream);
        LogCalcError(QString(), true);
        return 0.0;
    }
    if (parts)
        *parts = {h, e, f};
    return factor * flow * f.molarMass * f.density * change;
}

// The flow's derivative, from the parts of the side's term at the same
// values.
void addFlowDerivative(int exchanger, Side side, const SideParts& parts)
{
    const SideTerminals t = sideOf(exchanger, side);
    if (t.stream == 0)
        return;
    const double h = parts.enthalpy, e = parts.kinetic;
    const StreamBasisFactors& f = parts.factors;
    // e grows with the square of the flow, so F e with its cube.
    const double value = h + 3.0 * e;
    if (IsNearZero(value))
        return;
    AccumulateDerivative(gTask.Streams.Type[t.stream], value * f.molarMass * f.density,
                         FlowSerial(t.stream));
}

// A variable of a side's terminals by which the side term is derived.
struct StateVariable {
    EnergyVariable variable;
    bool belowOne = false;
};

void collectTerminal(int exchanger, const QString& name, const Table2D<int>& columns, std::vector<StateVariable>& out)
{
    QString text = name;  // the look-up may rewrite its copy
    TerminalState s;
    double entropy = -1.0;
    GetExchangerTerminalWetness(exchanger, text, false, s, entropy);
    const int code = columns.At(exchanger, kEndFunction);
    const bool twoPhase = s.generatedVariable >= 1;
    const int tv = columns.At(exchanger, kEndTemperature);
    if (tv != 0 && EnthalpyDependsOnTemperature(code) && !twoPhase)
        out.push_back({TemperatureVariable(tv), false});
    const int pv = columns.At(exchanger, kEndPressure);
    if (pv != 0 && EnthalpyDependsOnPressure(code))
        out.push_back({PressureVariable(pv), false});
    if (code < 0) {
        const int xv = code == -3 ? s.generatedVariable : columns.At(exchanger, kEndWetness);
        if (xv != 0)
            out.push_back({WetnessVariable(xv), !twoPhase});
    }
}

// Each variable once per side: a variable at both terminals of a side (a
// pressure without drop) moves both in one evaluation of the side term.
void addStateDerivatives(int exchanger, Side side, double term)
{
    const SideTerminals t = sideOf(exchanger, side);
    std::vector<StateVariable> vars;
    collectTerminal(exchanger, t.in, *t.inColumns, vars);
    collectTerminal(exchanger, t.out, *t.outColumns, vars);
    auto evaluate = [&](bool& failed) {
        double change = 0.0;
        return sideTerm(exchanger, side, 1.0, change, failed);
    };
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const EnergyVariable& v = vars[i].variable;
        const bool seen = std::any_of(vars.begin(), vars.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](const StateVariable& w) {
                                          return w.variable.kind == v.kind && w.variable.index == v.index;
                                      });
        if (!seen)
            AddPerturbedDerivative(v, kStateStepDivisor, vars[i].belowOne, term, 1.0, evaluate);
    }
    if (gSolver.ComponentBalance != 1 || gTask.Components.Count <= 1 || t.stream == 0)
        return;
    for (int j = 1; j <= gTask.Components.Count; ++j)
        AddConcentrationDerivative(t.stream, j, term, 1.0, evaluate);
}

// An exchanger's side terms as the residual pass found them; an exchanger
// whose terms failed is evaluated again by the assembly, which logs and
// counts the failure.
struct KeptSides {
    int exchanger = 0;
    bool failed = false;
    double hot = 0.0;
    double cold = 0.0;
    SideParts hotParts;
    SideParts coldParts;
};

KeptTerms<KeptSides>& keptSides()
{
    static KeptTerms<KeptSides> kept;
    return kept;
}

// The hot and cold terms of an exchanger's row with their parts; false when
// they failed.
bool sideTerms(int exchanger, bool assembly, KeptSides& sides)
{
    if (assembly) {
        const KeptSides* k = keptSides().take();
        if (k && !k->failed && k->exchanger == exchanger) {
            sides = *k;
            return true;
        }
    }
    double hotChange = 0.0, coldChange = 0.0;
    bool failed = false;
    sides.exchanger = exchanger;
    sides.hot = sideTerm(exchanger, Side::Hot, 1.0, hotChange, failed, &sides.hotParts);
    sides.cold = failed ? 0.0 : sideTerm(exchanger, Side::Cold, 1.0, coldChange, failed, &sides.coldParts);
    sides.failed = failed;
    if (!assembly)
        keptSides().keep(sides);
    return !failed;
}

}  // namespace

double GetExchangerHotEnthalpyChange(int exchanger, bool measured, bool& failed)
{
    return enthalpyChange(exchanger, Side::Hot, measured, failed);
}

double GetExchangerColdEnthalpyChange(int exchanger, bool measured, bool& failed)
{
    return enthalpyChange(exchanger, Side::Cold, measured, failed);
}

double GetExchangerHotTerm(int exchanger, double factor, double& enthalpyChange, bool& failed)
{
    return sideTerm(exchanger, Side::Hot, factor, enthalpyChange, failed);
}

double GetExchangerColdTerm(int exchanger, double factor, double& enthalpyChange, bool& failed)
{
    return sideTerm(exchanger, Side::Cold, factor, enthalpyChange, failed);
}

void AdjoinExchangerDuties()
{
    TaskModel& t = gTask;
    const double period = IsNearZero(t.PeriodFactor) ? 1.0 : t.PeriodFactor;
    const int silent = gCalcError.Silent;
    gCalcError.Silent = 1;
    for (int i = 1; i <= t.Exchangers.Count; ++i) {
        if (ValueAt(t.Exchangers.Balancing, i) != 1 || i >= t.Exchangers.HeatDuty.size())
            continue;
        double change = 0.0;
        bool failed = false;
        double duty = -GetExchangerColdTerm(i, 1.0 / period, change, failed);
        if (failed)
            duty = GetExchangerHotTerm(i, 1.0 / period, change, failed);
        ExchangerList& e = gTask.Exchangers;
        e.HeatDuty[i] = failed ? 0.0 : duty;
        e.Htc[i] = 0.0;
        double lmtd = 0.0, minDifference = 0.0;
        const double area = ValueAt(e.Area, i);
        if (!failed && IsPositive(area) && GetExchangerLmtd(i, lmtd, minDifference, false))
            e.Htc[i] = e.HeatDuty[i] / area / lmtd;
    }
    gCalcError.Silent = silent;
}

int EqHE(int mode, int& counter)
{
    EquationSystem& s = gSolver;
    const ExchangerList& e = gTask.Exchangers;
    const bool assembly = mode == 0;
    const int kept = s.CurrentEquation;
    if (!assembly)
        s.CurrentEquation = counter;
    keptSides().begin(assembly);
    for (int i = 1; i <= e.Count && s.HeatBalance == 1; ++i) {
        if (ValueAt(e.Balancing, i) != 1)
            continue;
        if (assembly)
            gCalcError.ObjectName = ValueAt(e.Id, i);
        const int row = BeginEquationRow(assembly);
        KeptSides sides;
        const bool failed = !sideTerms(i, assembly, sides);
        if (failed && assembly)
            ++s.FailedEnergyTerms;
        SetRowResidual(row, failed ? 0.0 : sides.hot + sides.cold, assembly);
        if (!assembly || failed)
            continue;
        addFlowDerivative(i, Side::Cold, sides.coldParts);
        addFlowDerivative(i, Side::Hot, sides.hotParts);
        addStateDerivatives(i, Side::Cold, sides.cold);
        addStateDerivatives(i, Side::Hot, sides.hot);
    }
    keptSides().end();
    if (!assembly) {
        counter = s.CurrentEquation;
        s.CurrentEquation = kept;
    }
    return 0;
}

}  // namespace voran

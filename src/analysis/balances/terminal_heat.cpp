/*
 * Reads the state of a stream's terminal and computes the specific heat carried there. The Read
 * functions fetch temperature, pressure and wetness in task units and let convertState add kelvin,
 * pascal and fraction; ComputeTerminalHeat then works from the converted values and the method
 * code of such a reading. Its enthalpy, kinetic term and basis factors are what PerBaseRate
 * combines. The kinetic look-up can change the shared task, so the affected entries are saved
 * before it and restored after it.
 */
#include "analysis/balances/terminal_heat.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "properties/properties.h"
#include "solver/solver.h"

namespace voran {

namespace {

// Converts only the variables the terminal has; the other converted fields keep their earlier
// values, which are 0 in a fresh reading. It has to run again whenever T, P or X change.
void convertState(TerminalReading& r)
{
    const TaskModel& t = gTask;
    double a = 0, b = 0;
    if (r.hasT)
        r.kelvin = TemperatureToKelvin(t.Units.Temperature, r.T, a, b);
    if (r.hasP)
        r.pascal = PressureToPascal(t.Units.Pressure, r.P, pressureReferenceOf(t), a, b);
    if (r.hasX)
        r.fraction = ConcentrationToFraction(t.Units.Wetness, r.X, a);
}

int terminalVariable(int heatNode, int k, int column)
{
    return gTask.HeatNodes.StreamVars.At(heatNode, k, column);
}

}  // namespace

TerminalReading ReadTerminal(int heatNode, int k, bool measured)
{
    TerminalReading r;
    // Without a heat node the reading stays at its defaults, with code 0 and no variables.
    if (heatNode <= 0)
        return r;
    const TerminalState s = GetNodeTerminalState(heatNode, k, measured);
    r.code = s.code;
    // The flags tell whether the terminal has such a variable, not whether the variable has a
    // value; Missing() tests the value as well.
    r.hasT = terminalVariable(heatNode, k, kEndTemperature) != 0;
    r.hasP = terminalVariable(heatNode, k, kEndPressure) != 0;
    r.hasX = terminalVariable(heatNode, k, kEndWetness) != 0;
    r.T = s.T;
    r.P = s.P;
    r.X = s.X;
    convertState(r);
    return r;
}

TerminalReading ReadExchangerTerminal(int exchanger, const QString& terminal, bool measured)
{
    TerminalReading r;
    QString name = terminal;
    TerminalState s;
    double generated = 0;
    if (!GetExchangerTerminalWetness(exchanger, name, measured, s, generated))
        return r;
    const ExchangerList& e = gTask.Exchangers;
    // A name other than HI, HO and CI selects the columns of the cold outlet.
    const Table2D<int>& columns = name == QLatin1String("HI")   ? e.HotIn
                                  : name == QLatin1String("HO") ? e.HotOut
                                  : name == QLatin1String("CI") ? e.ColdIn
                                                                : e.ColdOut;
    r.code = s.code;
    r.hasT = columns.At(exchanger, kEndTemperature) != 0;
    r.hasP = columns.At(exchanger, kEndPressure) != 0;
    r.hasX = columns.At(exchanger, kEndWetness) != 0;
    r.T = s.T;
    r.P = s.P;
    r.X = s.X;
    convertState(r);
    return r;
}

TerminalReading ReadOpeningTerminal(int heatNode, int k)
{
    // The measured reading supplies the method code and the flags. The values of existing
    // variables are then replaced from the history through the pointers into r.
    TerminalReading r = ReadTerminal(heatNode, k, true);
    const QString start = BalancePeriodStart();
    const struct {
        bool has;
        Kind kind;
        int column;
        double* value;
    } parts[] = {{r.hasT, Kind::T, kEndTemperature, &r.T}, {r.hasP, Kind::P, kEndPressure, &r.P},
                 {r.hasX, Kind::X, kEndWetness, &r.X}};
    for (const auto& part : parts) {
        if (!part.has)
            continue;
        HistoryReadInfo info;
        *part.value = ReadHistoryVariableValue(part.kind,
                                               terminalVariable(heatNode, k, part.column), 0, start, info);
    }
    // ReadTerminal has already converted the measured values, so without this second pass kelvin,
    // pascal and fraction would not belong to the opening values.
    convertState(r);
    return r;
}

TerminalHeat ComputeTerminalHeat(int stream, int heatNode, int k, double factor, const TerminalReading& state,
                                 bool measured, bool kinetic)
{
    TerminalHeat q;
    TaskModel& t = gTask;
    bool failed = false;
    q.h = GetStreamEnthalpyAveraged(stream, state.code, state.kelvin, state.pascal, state.fraction, failed, measured,
                                    true);
    // Only a failed enthalpy makes the result unusable. A failed heat capacity just clears cpOk,
    // and a failed kinetic term counts as 0, both with ok still true.
    if (failed)
        return q;
    q.ok = true;
    failed = false;
    q.cp = GetStreamHeatCapacityAveraged(stream, state.code, state.kelvin, state.pascal, state.fraction, failed,
                                         measured, true);
    q.cpOk = !failed;
    if (kinetic) {
        // The terminal look-up may give a two-phase state its generated
        // wetness variable: that stays out of the task.
        const VariableList wetnesses = t.Wetnesses;
        const int generated = t.HeatNodes.StreamVars.At(heatNode, k, kEndGeneratedWetness);
        double density = 0;
        bool kineticFailed = false;
        const double e = GetTerminalKineticEnergy(heatNode, stream, k, factor, density, kineticFailed, true);
        q.e = kineticFailed ? 0.0 : e;
        if (!(t.Wetnesses == wetnesses))
            t.Wetnesses = wetnesses;
        if (t.HeatNodes.StreamVars.At(heatNode, k, kEndGeneratedWetness) != generated)
            t.HeatNodes.StreamVars(heatNode, k, kEndGeneratedWetness) = generated;
    }
    if (t.BalanceBasis == 1) {
        double mw = 0;
        // The factor stays 1 without a usable molar mass, as a value near 0 would wipe out
        // PerBaseRate. With h + e = 2000 and a factor of 18 that gives 36000.
        if (GetStreamMeanMW(stream, state.kelvin, state.pascal, measured, true, mw) && !IsNearZero(mw))
            q.fM = mw;
    } else if (t.BalanceBasis == 2) {
        // A Variable of -2 selects density model 2, while 0 lets the model follow from the
        // terminal's enthalpy method.
        int model = -ValueAt(t.PropertyModel, stream).Variable;
        if (model == 0)
            model = MapEnthalpyToDensityModel(state.code);
        double wetness = 0, rho = 0;
        if (GetStreamDensity(stream, model, state.kelvin, state.pascal, state.fraction, wetness, measured, rho) &&
            !IsNearZero(rho))
            q.fRho = rho;
    }
    return q;
}

}  // namespace voran

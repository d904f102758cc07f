#include "properties/streams/terminal_states.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/stream_composition.h"
#include "properties/kernel/water/if97_constants.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/water_averaging.h"

namespace voran {

namespace {

double valueOf(const VariableList& list, int index, bool measured)
{
    return ValueAt(measured ? list.MeasuredValue : list.CalculatedValue, index);
}

// Columns 0..4 of a terminal; `column(c)` reads one.
template <class Column>
TerminalState readTerminal(Column column, bool measured)
{
    const TaskModel& t = gTask;
    TerminalState s;
    s.code = column(kEndFunction);
    s.T = valueOf(t.Temperatures, column(kEndTemperature), measured);
    s.P = valueOf(t.Pressures, column(kEndPressure), measured);
    s.X = valueOf(t.Wetnesses, column(kEndWetness), measured);
    s.wetnessVariable = column(kEndWetness);
    s.generatedVariable = column(kEndGeneratedWetness);
    return s;
}

// "HI", "HO", "CI" or "CO" as written: nothing to trim or upper-case.
bool isPlainTerminal(const QString& t)
{
    return t.size() == 2 && (t[0] == u'H' || t[0] == u'C') && (t[1] == u'I' || t[1] == u'O');
}

// A terminal's name trimmed and in capitals; the plain names as they are.
QString terminalName(const QString& t)
{
    return isPlainTerminal(t) ? t : t.trimmed().toUpper();
}

// The columns of a terminal named exactly "HI", "HO", "CI" or "CO"; none for
// any other text.
Table2D<int>* exchangerTerminal(const QString& terminal)
{
    if (!isPlainTerminal(terminal))
        return nullptr;
    ExchangerList& e = gTask.Exchangers;
    if (terminal[0] == u'H')
        return terminal[1] == u'I' ? &e.HotIn : &e.HotOut;
    return terminal[1] == u'I' ? &e.ColdIn : &e.ColdOut;
}

// Steps 2 to 7 of the wetness look-up; `cache(index)` stores the index of
// the generated variable in the terminal.
template <class Cache>
double generatedWetness(TerminalState& s, bool measured, Cache cache)
{
    if (s.code == kModelH2OTP && (s.T >= if97::kCriticalTemperature || s.P >= if97::kCriticalPressure * 1e6)) {
        s.wetnessVariable = 0;
        s.generatedVariable = 0;
        return -1.0;
    }
    if (s.wetnessVariable == 0 || s.code != kModelH2OTP)
        return -1.0;
    TaskModel& t = gTask;
    VariableList& x = t.Wetnesses;
    if (s.generatedVariable == 0) {
        const QString name = QStringLiteral("[X<%1>]").arg(s.wetnessVariable);
        s.generatedVariable = int(x.Name.indexOf(name));
        if (s.generatedVariable < 0)
            s.generatedVariable = 0;
        cache(s.generatedVariable);
    }
    if (s.generatedVariable >= x.CalculatedValue.size())
        ResizeWetnessArrays(s.generatedVariable);
    QList<double>& values = measured ? x.MeasuredValue : x.CalculatedValue;
    double value = ValueAt(values, s.generatedVariable);
    if (s.generatedVariable > x.Count && value <= 0.0) {
        bool failed = false;
        const double entropy = GetWaterEntropyAveraged(kModelH2OTP, s.T, s.P, s.X, failed);
        if (failed) {
            s.entropyFailed = true;
            if (gCalcError.ErrorCode == 0)
                gCalcError.ErrorCode = kErrorThermalProperties;
            return -1.0;
        }
        value = entropy;
        values[s.generatedVariable] = value;
        if (ValueAt(x.Type, s.generatedVariable) == QLatin1String("F"))
            x.Type[s.generatedVariable] = QStringLiteral("N");
    }
    return value;
}

StreamBasisFactors basisFactors(int stream, const TerminalState& s)
{
    StreamBasisFactors f;
    const TaskModel& t = gTask;
    if (t.BalanceBasis == 1) {
        double m = 0.0;
        f.failed = !GetStreamMeanMW(stream, s.T, s.P, false, false, m);
        f.molarMass = m;
    } else if (t.BalanceBasis == 2) {
        int code = -ValueAt(t.PropertyModel, stream).Variable;
        if (code == 0)
            code = MapEnthalpyToDensityModel(s.code);
        double wetness = 0.0, rho = 0.0;
        f.failed = !GetStreamDensity(stream, code, s.T, s.P, s.X, wetness, false, rho);
        f.density = rho;
    }
    if (IsNearZero(f.molarMass))
        f.molarMass = 1.0;
    if (IsNearZero(f.density))
        f.density = 1.0;
    return f;
}

bool needsFactors(int stream)
{
    const TaskModel& t = gTask;
    return ValueAt(t.Energy, stream) != 1 && t.BalanceBasis != 0;
}

}  // namespace

TerminalState GetNodeTerminalState(int heatNode, int k, bool measured)
{
    const Table3D<int>& vars = gTask.HeatNodes.StreamVars;
    if (vars.Upper3() < kEndGeneratedWetness)
        return readTerminal([&](int c) { return vars.At(heatNode, k, c); }, measured);
    // The terminal's columns lie side by side: one look-up for all of them.
    const int* cells = vars.CellsAt(heatNode, k);
    return readTerminal([cells](int c) { return cells ? cells[c] : 0; }, measured);
}

bool GetExchangerTerminalState(int exchanger, QString& terminal, bool measured, TerminalState& state)
{
    terminal = terminalName(terminal);
    const Table2D<int>* columns = exchangerTerminal(terminal);
    if (!columns)
        return false;
    state = readTerminal([&](int c) { return columns->At(exchanger, c); }, measured);
    return true;
}

TerminalState GetNodeTerminalWetness(int heatNode, int k, bool measured, double& value)
{
    TerminalState s = GetNodeTerminalState(heatNode, k, measured);
    value = generatedWetness(s, measured, [&](int index) {
        Table3D<int>& vars = gTask.HeatNodes.StreamVars;
        if (vars.Contains(heatNode, k, kEndGeneratedWetness))
            vars(heatNode, k, kEndGeneratedWetness) = index;
    });
    return s;
}

bool GetExchangerTerminalWetness(int exchanger, QString& terminal, bool measured, TerminalState& state,
                                 double& value)
{
    value = -1.0;
    if (!GetExchangerTerminalState(exchanger, terminal, measured, state))
        return false;
    Table2D<int>* columns = exchangerTerminal(terminal);
    value = generatedWetness(state, measured, [&](int index) {
        if (columns->Contains(exchanger, kEndGeneratedWetness))
            (*columns)(exchanger, kEndGeneratedWetness) = index;
    });
    return true;
}

StreamBasisFactors GetNodeStreamBasisFactors(int heatNode, int stream, int k)
{
    if (!needsFactors(stream))
        return {};
    double value = 0.0;
    const TerminalState s = GetNodeTerminalWetness(heatNode, k, false, value);
    return basisFactors(stream, s);
}

StreamBasisFactors GetExchangerStreamBasisFactors(int exchanger, const QString& terminal)
{
    QString text = terminalName(terminal);
    const ExchangerList& e = gTask.Exchangers;
    const int stream = text.startsWith(QLatin1Char('H')) ? ValueAt(e.HotStream, exchanger)
                                                         : ValueAt(e.ColdStream, exchanger);
    if (!exchangerTerminal(text) || !needsFactors(stream))
        return {};
    TerminalState s;
    double value = 0.0;
    GetExchangerTerminalWetness(exchanger, text, false, s, value);
    return basisFactors(stream, s);
}

}  // namespace voran

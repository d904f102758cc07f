#include "analysis/balances/exchanger_balance.h"

#include "analysis/balances/node_balance.h"
#include "analysis/balances/terminal_heat.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "solver/solver.h"

namespace voran {

namespace {

// A table of the balance with the numbers behind its texts.
struct Cells {
    Table2D<QString>& texts;
    Table2D<QVariant>& numbers;
    void put(int r, int c, double x, QString (*format)(double) = FormatAdaptive2)
    {
        SetBalanceNumber(texts, numbers, r, c, x, format);
    }
};

// What one terminal of a side gives: its state and, where the properties
// can be computed, its heat flow, specific enthalpy and heat capacity in
// task units.
struct TerminalValues {
    TerminalReading state;
    bool heatKnown = false;
    double heat = 0, enthalpy = 0;
};

// One side of the exchanger: the stream and what its two terminals give.
struct SideValues {
    bool flowKnown = false;  // false for an energy or stock stream and a flow without a value
    TerminalValues in, out;
    double meanCp = 0;
    bool HeatKnown() const { return flowKnown && in.heatKnown && out.heatKnown; }
    // Inlet minus outlet heat flow.
    double Heat() const { return in.heat - out.heat; }
};

// Temperature, pressure and wetness of the terminal, where it has them.
void writeState(Cells& table, int row, const TerminalReading& state)
{
    const struct {
        bool has;
        double value;
        int column;
    } parts[] = {{state.hasT, state.T, kBalanceTemperature},
                 {state.hasP, state.P, kBalancePressure},
                 {state.hasX, state.X, kBalanceWetness}};
    for (const auto& part : parts)
        if (part.has && !IsMissingValue(part.value))
            table.put(row, part.column, part.value);
}

// Inlet minus outlet of temperature, pressure and wetness: the text from
// the two texts shown, the number from the full values.
void writeStateDifferences(Cells& table)
{
    for (int c : {kBalanceTemperature, kBalancePressure, kBalanceWetness}) {
        const QVariant a = table.numbers.At(kExchangerInlet, c);
        const QVariant b = table.numbers.At(kExchangerOutlet, c);
        if (!a.isValid() || !b.isValid())
            continue;
        table.put(kExchangerDifference, c, a.toDouble() - b.toDouble());
        table.texts(kExchangerDifference, c) =
            FormatDifference(table.texts(kExchangerInlet, c), table.texts(kExchangerOutlet, c));
    }
}

// The heat flow, enthalpy and heat capacity at one terminal for the flow
// `base` in the balance basis (factor f applied). Cells whose property or
// conversion fails stay empty.
void fillTerminal(int stream, double base, double f, bool measured, Cells& table, int row, TerminalValues& v)
{
    const TaskModel& t = gTask;
    if (v.state.Missing() || HasMissingComposition(stream, measured))
        return;
    const TerminalHeat q = ComputeTerminalHeat(stream, 0, 0, f, v.state, measured, false);
    if (!q.ok)
        return;
    const UnitValue heat =
        ConvertToTaskUnit(QuantityCode::HF, GetDefaultUnit(t, QuantityCode::HF), base * q.PerBaseRate(), stream);
    const UnitValue specific = ConvertToTaskUnit(QuantityCode::SE, GetDefaultUnit(t, QuantityCode::SE), q.h, stream);
    if (!heat || !specific)
        return;
    v.heatKnown = true;
    v.heat = heat.value();
    v.enthalpy = specific.value();
    table.put(row, kBalanceHeatFlow, v.heat);
    table.put(row, kBalanceEnthalpy, v.enthalpy, FormatAdaptive);
    if (q.cpOk) {
        const UnitValue cp = ConvertToTaskUnit(QuantityCode::CP, GetDefaultUnit(t, QuantityCode::CP), q.cp, stream);
        if (cp)
            table.put(row, kBalanceHeatCapacity, cp.value(), FormatAdaptive);
    }
}

// The inlet, outlet and difference rows of one side. hot: the hot side,
// which gives up heat (its enthalpy falls from inlet to outlet); the cold
// side takes it up.
SideValues fillSide(int exchanger, bool hot, bool measured, Cells& table)
{
    const TaskModel& t = gTask;
    SideValues side;
    const int s = hot ? ValueAt(t.Exchangers.HotStream, exchanger) : ValueAt(t.Exchangers.ColdStream, exchanger);
    if (s < 1 || s > t.Streams.Count || ValueAt(t.Energy, s) == 1 || ValueAt(t.Stock, s) == 1)
        return side;
    side.in.state = ReadExchangerTerminal(exchanger, hot ? QStringLiteral("HI") : QStringLiteral("CI"), measured);
    side.out.state = ReadExchangerTerminal(exchanger, hot ? QStringLiteral("HO") : QStringLiteral("CO"), measured);
    writeState(table, kExchangerInlet, side.in.state);
    writeState(table, kExchangerOutlet, side.out.state);
    writeStateDifferences(table);

    const double v = GetStreamValue(s, measured);
    const double f = StreamBasisFactor(s, measured);
    double base = 0, flow = 0;
    if (IsMissingValue(v) || !StreamFlowToBase(s, v, f, base) || !BaseRateToTaskFlow(base, flow))
        return side;
    side.flowKnown = true;
    table.put(kExchangerInlet, kBalanceMassFlow, flow);
    table.put(kExchangerOutlet, kBalanceMassFlow, flow);
    fillTerminal(s, base, f, measured, table, kExchangerInlet, side.in);
    fillTerminal(s, base, f, measured, table, kExchangerOutlet, side.out);
    if (!side.in.heatKnown || !side.out.heatKnown)
        return side;
    table.put(kExchangerDifference, kBalanceHeatFlow, side.Heat());
    const double dh = side.in.enthalpy - side.out.enthalpy;
    if (hot ? !IsPositive(dh) : !IsNegative(dh))
        return side;
    table.put(kExchangerDifference, kBalanceEnthalpy, dh, FormatAdaptive);
    const TerminalReading& a = side.in.state;
    const TerminalReading& b = side.out.state;
    if (a.hasT && b.hasT && !IsMissingValue(a.T) && !IsMissingValue(b.T) && IsNotNearZero(a.T - b.T))
        side.meanCp = dh / (a.T - b.T);
    return side;
}

ExchangerLabel numberLabel(double value)
{
    ExchangerLabel label;
    label.shown = true;
    label.text = FormatAdaptive2(value);
    return label;
}

// Mean and smallest end temperature difference (task units): measured from
// the four measured temperatures, each of which must have a value;
// reconciled from the reconciled ones.
bool temperatureDifferences(int exchanger, bool measured, const SideValues& hot, const SideValues& cold,
                            double& lmtd, double& minDifference)
{
    if (!measured)
        return GetExchangerLmtd(exchanger, lmtd, minDifference, false);
    for (const TerminalReading* r : {&hot.in.state, &hot.out.state, &cold.in.state, &cold.out.state})
        if (!r->hasT || IsMissingValue(r->T))
            return false;
    return GetExchangerTemperatureDifferences(exchanger, lmtd, minDifference);
}

void fillLabels(int exchanger, bool measured, const SideValues& hot, const SideValues& cold, double qCold,
                bool heatKnown, ExchangerBalance& out)
{
    const TaskModel& t = gTask;
    if (ValueAt(t.Exchangers.Balancing, exchanger) == 0)
        return;
    if (IsNotNearZero(hot.meanCp))
        out.HotCp = numberLabel(hot.meanCp);
    if (IsNotNearZero(cold.meanCp))
        out.ColdCp = numberLabel(cold.meanCp);
    out.Htc.shown = out.Lmtd.shown = out.MinDifference.shown = true;
    double lmtd = 0, minDifference = 0;
    if (!temperatureDifferences(exchanger, measured, hot, cold, lmtd, minDifference) || !IsNotNearZero(lmtd))
        return;
    out.Lmtd.text = FormatAdaptive2(lmtd);
    out.MinDifference.text = FormatAdaptive2(minDifference);
    // Without a positive area or a known cold heat flow there is no
    // coefficient: nothing is made up.
    const double area = ValueAt(t.Exchangers.Area, exchanger);
    if (!heatKnown || !IsPositive(area))
        return;
    const QString from = ComposeHtcUnit(t.Units.Energy, t.Units.FlowRate, t.Units.Length, t.Units.Temperature);
    const UnitValue htc = ConvertCompoundUnitValue(from, t.Units.Htc, qCold / lmtd / area);
    if (htc)
        out.Htc.text = FormatAdaptive2(htc.value());
}

Table2D<QString> sideTable()
{
    Table2D<QString> table(kExchangerRows - 1, kBalanceColumns - 1);
    table(kExchangerInlet, kBalanceName) = GetText(443);
    table(kExchangerOutlet, kBalanceName) = GetText(444);
    table(kExchangerDifference, kBalanceName) = GetText(447);
    return table;
}

QString combine(const QString& a, const QString& b, double sign)
{
    double x = 0, y = 0;
    if (!TryParseNumber(a, x) || !TryParseNumber(b, y))
        return QString();
    QString text = FormatAdaptive2(x + sign * y);
    return NormalizeDecimalPoint(text);
}

}  // namespace

QString FormatDifference(const QString& a, const QString& b)
{
    return combine(a, b, -1);
}

QString FormatSum(const QString& a, const QString& b)
{
    return combine(a, b, 1);
}

ExchangerBalance BuildExchangerBalance(int exchanger, BalanceValues values)
{
    ExchangerBalance result;
    result.Hot = sideTable();
    result.Cold = sideTable();
    result.Summary = Table2D<QString>(1, kBalanceColumns - 1);
    result.Summary(0, kBalanceName) = GetText(439);
    result.Summary(1, kBalanceName) = GetText(439);
    if (exchanger < 1 || exchanger > gTask.Exchangers.Count)
        return result;
    const bool measured = IsMeasured(values);
    const KeptTaskRecord kept;
    const QuietRunLog quiet;
    TemporaryTaskEdits edits;
    ApplyGeneratedResults(values, edits);
    Cells hotCells {result.Hot, result.HotNumbers};
    Cells coldCells {result.Cold, result.ColdNumbers};
    const SideValues hot = fillSide(exchanger, true, measured, hotCells);
    const SideValues cold = fillSide(exchanger, false, measured, coldCells);
    if (!hot.flowKnown || !cold.flowKnown)
        return result;
    const double qHot = hot.Heat();
    const double qCold = -cold.Heat();
    result.HeatKnown = hot.HeatKnown() && cold.HeatKnown();
    if (result.HeatKnown) {
        result.HotHeat = qHot;
        result.ColdHeat = qCold;
        SetBalanceNumber(result.Summary, result.SummaryNumbers, 0, kBalanceHeatFlow, qHot - qCold, FormatAdaptive2);
        if (IsNotNearZero(qHot + qCold))
            result.Summary(1, kBalanceHeatFlow) = FormatAdaptive2(200.0 * (qHot - qCold) / (qHot + qCold)) + QLatin1Char('%');
    }
    fillLabels(exchanger, measured, hot, cold, qCold, result.HeatKnown, result);
    return result;
}

}  // namespace voran

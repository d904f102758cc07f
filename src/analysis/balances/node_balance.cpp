#include "analysis/balances/node_balance.h"

#include "analysis/balances/terminal_heat.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"

namespace voran {

namespace {

// One side's rows and totals. A value that is not available (the
// missing-value mark) makes the total it would enter unknown: nothing is
// added, and the total is not shown.
// Without tables (`tables` false) only the totals are kept.
struct Side {
    explicit Side(bool withTables) : tables(withTables) {}
    const bool tables;
    Table2D<QString> table;
    Table2D<QVariant> numbers;
    void put(int r, int c, double x, QString (*format)(double) = FormatAdaptive2)
    {
        if (tables)
            SetBalanceNumber(table, numbers, r, c, x, format);
    }
    // A text cell; nothing without tables.
    void text(int r, int c, const QString& text)
    {
        if (tables)
            table(r, c) = text;
    }
    void putTotal(int r, int c, double x, bool known)
    {
        if (known)
            put(r, c, x);
    }
    double mass = 0;
    double heat = 0;
    bool massKnown = true;
    bool heatKnown = true;
};

class NodeBalanceBuilder {
public:
    NodeBalanceBuilder(int node, BalanceValues values, NodeBalance& out)
        : node_(node), values_(values), measured_(IsMeasured(values)), out_(out), heatNode_(HeatNodeOfNode(node))
    {
    }

    // False when a conversion failed: the side keeps the rows filled so far.
    bool fill(bool inlets, Side& side)
    {
        QList<NodeLink> own;
        const QList<NodeLink>& links = SortedNodeLinks(node_, inlets, own);
        if (side.tables)
            side.table.Recreate(0, kBalanceColumns - 1);
        if (links.isEmpty())
            return true;
        const int total = int(links.size());
        if (side.tables) {
            side.table.Recreate(total, kBalanceColumns - 1);
            side.table(total, kBalanceName) = GetText(446);
        }
        bool ok = true;
        for (int row = 0; row < total && ok; ++row)
            ok = fillRow(inlets, links.at(row), row, side);
        side.putTotal(total, kBalanceMassFlow, side.mass, side.massKnown);
        side.putTotal(total, kBalanceHeatFlow, side.heat, side.heatKnown);
        return ok;
    }

private:
    bool fillRow(bool inlet, const NodeLink& link, int row, Side& side)
    {
        const TaskModel& t = gTask;
        const int s = link.stream;
        side.text(row, kBalanceName, link.name);
        const double v = GetStreamValue(s, measured_);
        const bool unobservable = IsUnobservableStream(s, values_);
        if (ValueAt(t.Energy, s) == 1) {
            if (unobservable) {
                side.text(row, kBalanceHeatFlow, QStringLiteral("NN"));
            } else if (IsMissingValue(v)) {
                missing(side.heatKnown);
            } else {
                side.put(row, kBalanceHeatFlow, v);
                side.heat += v;
            }
            return true;
        }
        const bool stock = ValueAt(t.Stock, s) == 1;
        if (stock && inlet)
            return true;
        const double f = StreamBasisFactor(s, measured_);
        const TerminalReading state = ReadTerminal(heatNode_, link.position, measured_);
        writeState(side, row, state);
        // A flow without a value leaves the stream's cells empty; the mass
        // total and, where the stream carries heat, the heat total with it.
        if (IsMissingValue(v) && !unobservable) {
            missing(side.massKnown);
            if (state.code != 0)
                side.heatKnown = false;
            return true;
        }

        // The flow in the base rate of the balance basis: for a stock its
        // change over the period, a1 - a0, with a1 the amount held now.
        double m = 0, a1 = 0, a0 = 0;
        if (stock) {
            const double d = BalancePeriodSeconds();
            OpeningStock opening;
            if (d > 0)
                opening = ReadOpeningStock(s, measured_);
            if (!(d > 0) || !opening.found) {
                side.text(row, kBalanceMassFlow, QStringLiteral("***"));
                return true;
            }
            double amount = 0;
            if (!StreamAmountToBase(ValueAt(t.FlowBasis, s), v, amount))
                return false;
            a1 = amount * f / d;
            a0 = opening.amount / d;
            m = a1 - a0;
        } else if (!StreamFlowToBase(s, v, f, m)) {
            return false;
        }
        double flow = 0;
        if (!BaseRateToTaskFlow(m, flow))
            return false;
        if (unobservable) {
            side.text(row, kBalanceMassFlow, QStringLiteral("NN"));
            ++out_.UnobservableFlows;
        } else {
            side.put(row, kBalanceMassFlow, flow);
            side.mass += flow;
        }
        if (state.code == 0)
            return true;
        if (state.Missing() || HasMissingComposition(s, measured_)) {
            missing(side.heatKnown);
            return true;
        }

        const TerminalHeat q = ComputeTerminalHeat(s, heatNode_, link.position, f, state, measured_, !measured_);
        if (!q.ok) {
            ++out_.PropertyFailures;
            return true;
        }
        double watts = (stock ? a1 : m) * q.PerBaseRate();
        if (stock) {
            double q0 = 0;
            if (!openingHeat(s, link.position, f, a0, q0)) {
                missing(side.heatKnown);
                return true;
            }
            watts -= q0;
        }
        const UnitValue heat = ConvertToTaskUnit(QuantityCode::HF, GetDefaultUnit(t, QuantityCode::HF), watts, s);
        const UnitValue specific =
            ConvertToTaskUnit(QuantityCode::SE, GetDefaultUnit(t, QuantityCode::SE), q.h + q.e, s);
        if (!heat || !specific)
            return false;
        side.put(row, kBalanceHeatFlow, heat.value());
        side.heat += heat.value();
        side.put(row, kBalanceEnthalpy, specific.value(), FormatAdaptive);
        if (q.cpOk) {
            const UnitValue cp = ConvertToTaskUnit(QuantityCode::CP, GetDefaultUnit(t, QuantityCode::CP), q.cp, s);
            if (cp)
                side.put(row, kBalanceHeatCapacity, cp.value(), FormatAdaptive);
        }
        return true;
    }

    // The cells of the terminal's state that it has variables with values
    // for; a stock shows the state at the end of the period.
    static void writeState(Side& side, int row, const TerminalReading& state)
    {
        if (state.hasT && !IsMissingValue(state.T))
            side.put(row, kBalanceTemperature, state.T);
        if (state.hasP && !IsMissingValue(state.P))
            side.put(row, kBalancePressure, state.P);
        if (state.hasX && !IsMissingValue(state.X))
            side.put(row, kBalanceWetness, state.X);
    }

    // A value not available: the total it enters becomes unknown.
    void missing(bool& known)
    {
        known = false;
        ++out_.MissingValues;
    }

    // The heat of the content a stock held at the start of the period (W,
    // per second of the period): the composition and terminal state from
    // the history for the moment put in place of the current ones. False
    // when the history holds no value for a part of that state.
    bool openingHeat(int s, int k, double f, double a0, double& heat)
    {
        heat = 0;
        TaskModel& t = gTask;
        ComponentList& c = t.Components;
        const int master = ValueAt(t.Master, s) > 0 ? ValueAt(t.Master, s) : s;
        QList<double> x0(c.Count + 1, 0.0);
        for (int j = 1; j <= c.Count; ++j) {
            x0[j] = ReadOpeningConcentration(s, j);
            if (c.Count > 1 && IsMissingValue(x0[j]))
                return false;
        }
        const TerminalReading state = ReadOpeningTerminal(heatNode_, k);
        if (state.Missing())
            return false;
        TemporaryTaskEdits edits;
        for (int j = 1; j <= c.Count; ++j) {
            if (!c.ConcMeasured.Contains(master, j) || !c.ConcCalculated.Contains(master, j))
                continue;
            edits.Keep(c.ConcMeasured, master, j);
            edits.Keep(c.ConcCalculated, master, j);
            c.ConcMeasured(master, j) = x0[j];
            c.ConcCalculated(master, j) = x0[j];
        }
        const TerminalHeat q0 = ComputeTerminalHeat(s, heatNode_, k, f, state, true, !measured_);
        if (!q0.ok) {
            ++out_.PropertyFailures;
            return true;
        }
        heat = a0 * q0.PerBaseRate();
        return true;
    }

    int node_;
    BalanceValues values_;
    bool measured_;
    NodeBalance& out_;
    int heatNode_ = 0;
};

void fillDifferences(int node, const Side& in, const Side& out, NodeBalance& result)
{
    const double dm = out.mass - in.mass;
    const double dq = out.heat - in.heat;
    const bool massKnown = in.massKnown && out.massKnown;
    const bool heatKnown = in.heatKnown && out.heatKnown;
    result.MassKnown = massKnown;
    result.HeatKnown = heatKnown;
    if (!massKnown) {
        result.Imbalance = kMissingValue;
        result.Percentage = kMissingValue;
    } else if (!IsNearZero(dm)) {
        const double p = RelativeDifference(in.mass, out.mass);
        result.Imbalance = dm;
        result.Percentage = p != 0 ? p : 100;
    }
    if (!in.tables)
        return;
    Table2D<QString>& d = result.Differences;
    const QString label = DifferenceLabel(node);
    d(0, kBalanceName) = label;
    Table2D<QVariant>& numbers = result.DifferenceNumbers;
    if (massKnown)
        SetBalanceNumber(d, numbers, 0, kBalanceMassFlow, dm, FormatAdaptive2);
    if (heatKnown)
        SetBalanceNumber(d, numbers, 0, kBalanceHeatFlow, dq, FormatAdaptive2);
    if (massKnown && !IsNearZero(dm)) {
        double p = 0;
        d(1, kBalanceMassFlow) = RelativeDifferenceText(in.mass, out.mass, p);
    }
    // Heat flows of both signs meet here: only an exact zero sum has no share.
    const double heatSum = in.heat + out.heat;
    if (heatKnown && heatSum != 0)
        d(1, kBalanceHeatFlow) = FormatAdaptive2(200.0 * dq / heatSum) + QLatin1Char('%');
    if (!d(1, kBalanceMassFlow).isEmpty() || !d(1, kBalanceHeatFlow).isEmpty())
        d(1, kBalanceName) = label;
    else
        d.Resize(0, kBalanceColumns - 1);
    if (numbers.IsCreated())
        numbers.Resize(d.Upper1(), d.Upper2());
}

NodeBalance build(int node, BalanceValues values, bool tables)
{
    NodeBalance result;
    if (tables) {
        result.Inlets.Recreate(0, kBalanceColumns - 1);
        result.Outlets.Recreate(0, kBalanceColumns - 1);
        result.Differences.Recreate(1, kBalanceColumns - 1);
    }
    if (node < 1 || node > gTask.Nodes.Count) {
        result.Complete = false;
        return result;
    }
    const QuietRunLog quiet;
    TemporaryTaskEdits edits;
    ApplyGeneratedResults(values, edits);
    NodeBalanceBuilder builder(node, values, result);
    Side in(tables), out(tables);
    result.Complete = builder.fill(true, in);
    result.Inlets = in.table;
    result.InletNumbers = in.numbers;
    if (result.Complete) {
        result.Complete = builder.fill(false, out);
        result.Outlets = out.table;
        result.OutletNumbers = out.numbers;
    }
    result.MassIn = in.massKnown ? in.mass : kMissingValue;
    result.HeatIn = in.heatKnown ? in.heat : kMissingValue;
    result.MassOut = out.massKnown ? out.mass : kMissingValue;
    result.HeatOut = out.heatKnown ? out.heat : kMissingValue;
    if (result.Complete)
        fillDifferences(node, in, out, result);
    return result;
}

}  // namespace

NodeBalance BuildNodeBalance(int node, BalanceValues values)
{
    return build(node, values, true);
}

NodeBalance BuildNodeBalanceTotals(int node, BalanceValues values)
{
    return build(node, values, false);
}

}  // namespace voran

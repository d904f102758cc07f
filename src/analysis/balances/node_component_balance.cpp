/*
 * Builds the inlet and outlet tables of one node, listing component or element flows per stream,
 * and the differences between the two sides. Data runs from the task through streamFlows or
 * stockFlows into the numeric ComponentFlowRows, and only then through formatRows and
 * differenceTable into text; the element balance converts the numeric rows in between. Unknown
 * values travel through the sums as the missing-value mark, while a failed conversion ends a
 * side's rows and clears Complete. Generated results sit in the shared gTask only while the
 * numbers are read.
 */
#include "analysis/balances/node_component_balance.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

namespace voran {

namespace {

// Filled rows enter the sums, even when they hold nothing but missing-value marks and so make the
// totals unknown. NameOnly rows add nothing and leave the totals known. Failed stops the side's
// table at that row.
enum class RowOutcome { Filled, NameOnly, Failed };

// A sum that a value not available (the missing-value mark) enters is
// unknown: it becomes the mark itself and nothing is added any more.
void AddKnown(double& sum, double value)
{
    if (IsMissingValue(sum) || IsMissingValue(value))
        sum = kMissingValue;
    else
        sum += value;
}

// A value that is not available leaves its cell empty.
void setCell(Table2D<QString>& table, Table2D<QVariant>& numbers, int r, int c, double value)
{
    if (!IsMissingValue(value))
        SetBalanceNumber(table, numbers, r, c, value, FormatAdaptive2);
}

// The component's concentration of the stream as a fraction and its basis
// factors into the balance basis.
void componentTerms(int s, int c, bool measured, double& x, BasisFactors& bf)
{
    x = ConcentrationFraction(GetVariableValue(Kind::C, s, c, measured));
    bf = BasisFactors {};
    if (!GetComponentBasisFactors(s, c, bf, measured, true))
        bf = BasisFactors {};
}

// Flow and component flows (columns 1 and 1 + c of `values`) of a stream
// that is neither an energy nor a stock stream.
RowOutcome streamFlows(int s, bool measured, QList<double>& values)
{
    const int n = gTask.Components.Count;
    values = QList<double>(n + 2, 0.0);
    const double v = GetStreamValue(s, measured);
    if (IsMissingValue(v)) {
        // An unknown flow still counts as Filled: the marks must reach the sums, which NameOnly
        // would keep out. Index 0 is the unused name column and goes back to 0.
        values.fill(kMissingValue);
        values[0] = 0;
        return RowOutcome::Filled;
    }
    double m = 0, flow = 0;
    if (!StreamFlowToBase(s, v, StreamBasisFactor(s, measured), m) || !BaseRateToTaskFlow(m, flow))
        return RowOutcome::Failed;
    values[1] = flow;
    for (int c = 1; c <= n; ++c) {
        double x = 0;
        BasisFactors bf;
        componentTerms(s, c, measured, x, bf);
        // With flow 200, x 0.1, factor 1 and offset 0 the component flow is 20. An unknown x
        // yields the mark itself, so that IsMissingValue still recognises it later.
        values[1 + c] = IsMissingValue(x) ? kMissingValue : flow * (x * bf.factor + bf.offset);
    }
    return RowOutcome::Filled;
}

// The change of a stock over the period: (a1 - a0) / d and per component
// (a1 (x1 a + b) - a0 (x0 a + b)) / d, with a0 and x0 from the history.
RowOutcome stockFlows(int s, bool measured, QList<double>& values)
{
    const TaskModel& t = gTask;
    const int n = t.Components.Count;
    values = QList<double>(n + 2, 0.0);
    const double d = BalancePeriodSeconds();
    // The negated comparison also turns away a NaN period, together with zero and negative ones,
    // before anything is divided by d.
    if (!(d > 0))
        return RowOutcome::NameOnly;
    // The history is asked before the current value: a stock without an opening amount stays
    // NameOnly even when its current value is missing, and so does not make the totals unknown.
    const OpeningStock opening = ReadOpeningStock(s, measured);
    if (!opening.found)
        return RowOutcome::NameOnly;
    const double v = GetStreamValue(s, measured);
    if (IsMissingValue(v)) {
        values.fill(kMissingValue);
        values[0] = 0;
        return RowOutcome::Filled;
    }
    double amount = 0;
    if (!StreamAmountToBase(ValueAt(t.FlowBasis, s), v, amount))
        return RowOutcome::Failed;
    const double a1 = amount * StreamBasisFactor(s, measured);
    const double a0 = opening.amount;
    if (!BaseRateToTaskFlow((a1 - a0) / d, values[1]))
        return RowOutcome::Failed;
    for (int c = 1; c <= n; ++c) {
        double x1 = 0;
        BasisFactors bf;
        componentTerms(s, c, measured, x1, bf);
        // This opening is a concentration and hides the OpeningStock above, whose amount is
        // already kept in a0.
        const double opening = ReadOpeningConcentration(s, c);
        if (IsMissingValue(x1) || IsMissingValue(opening)) {
            values[1 + c] = kMissingValue;
            continue;
        }
        const double x0 = ConcentrationFraction(opening);
        // Both ends use the current factor and offset. With a1 130, x1 0.3, a0 100, x0 0.2, d 10,
        // factor 1 and offset 0 the change is (39 - 20) / 10 = 1.9; a shrinking stock gives a
        // negative flow.
        const double change = (a1 * (x1 * bf.factor + bf.offset) - a0 * (x0 * bf.factor + bf.offset)) / d;
        if (!BaseRateToTaskFlow(change, values[1 + c]))
            return RowOutcome::Failed;
    }
    return RowOutcome::Filled;
}

// Writes each number twice, as text and as full value in the same cell of numbers. Table2D takes
// upper bounds, so three streams give rows 0 to 3 with the totals in row 3, and a side without
// streams has its totals in row 0.
Table2D<QString> formatRows(const ComponentFlowRows& rows, Table2D<QVariant>& numbers)
{
    numbers.Clear();
    const int columns = rows.Values.Upper2() + 1;
    const int total = int(rows.Streams.size());
    Table2D<QString> table(total, std::max(columns, 2) - 1);
    for (int r = 0; r < total; ++r) {
        table(r, 0) = rows.Streams.at(r).name;
        if (!rows.Filled.at(r))
            continue;
        for (int c = 1; c < columns; ++c)
            setCell(table, numbers, r, c, rows.Values(r, c));
    }
    table(total, 0) = GetText(446);
    for (int c = 1; c < columns; ++c)
        setCell(table, numbers, total, c, rows.Values(total, c));
    return table;
}

// The differences of the sums (index i in column 1 + i) with their relative
// row; the table is cut to row 0 when the relative row stays empty.
Table2D<QString> differenceTable(int node, const QList<double>& in, const QList<double>& out,
                                 Table2D<QVariant>& numbers)
{
    const int n = int(std::min(in.size(), out.size()));
    Table2D<QString> d(1, n);
    numbers.Clear();
    const QString label = DifferenceLabel(node);
    d(0, 0) = label;
    bool relative = false;
    for (int i = 0; i < n; ++i) {
        // An unknown sum on either side leaves this column empty in both rows; otherwise 100 in
        // and 98 out give -2 in row 0.
        if (IsMissingValue(in.at(i)) || IsMissingValue(out.at(i)))
            continue;
        SetBalanceNumber(d, numbers, 0, 1 + i, out.at(i) - in.at(i), FormatAdaptive2);
        double p = 0;
        d(1, 1 + i) = RelativeDifferenceText(in.at(i), out.at(i), p);
        relative = relative || !d(1, 1 + i).isEmpty();
    }
    if (relative)
        d(1, 0) = label;
    else
        d.Resize(0, n);
    // Keeps the numbers on the same bounds as the texts after a possible cut to row 0. When no
    // column had a number to set, the table may not exist and is left alone.
    if (numbers.IsCreated())
        numbers.Resize(d.Upper1(), d.Upper2());
    return d;
}

// Both sides' tables and sums.
void setSides(NodeComponentBalance& b, const ComponentFlowRows& in, const ComponentFlowRows& out)
{
    b.Inlets = formatRows(in, b.InletNumbers);
    b.Outlets = formatRows(out, b.OutletNumbers);
    b.InletSums = in.Sums;
    b.OutletSums = out.Sums;
}

// The side's rows built with the generated results of a solve in place;
// the task is put back before it returns.
ComponentFlowRows buildRows(int node, bool inlets, BalanceValues values)
{
    const QuietRunLog quiet;
    TemporaryTaskEdits edits;
    // Has to come before the rows are read, and edits has to live until they are built.
    ApplyGeneratedResults(values, edits);
    return BuildNodeComponentRows(node, inlets, values);
}

}  // namespace

// Picks the row function per stream and adds up the filled rows in the same pass. It reads gTask
// as it stands, so a caller that wants generated results applies them first, as buildRows does.
ComponentFlowRows BuildNodeComponentRows(int node, bool inlets, BalanceValues values)
{
    const TaskModel& t = gTask;
    const bool measured = IsMeasured(values);
    const int n = t.Components.Count;
    ComponentFlowRows rows;
    QList<NodeLink> own;
    for (const NodeLink& link : SortedNodeLinks(node, inlets, own))
        if (ValueAt(t.Energy, link.stream) != 1)
            rows.Streams.append(link);
    const int total = int(rows.Streams.size());
    rows.Values.Recreate(total, n + 1);
    rows.Sums = QList<double>(n + 1, 0.0);
    for (int r = 0; r < total; ++r) {
        const int s = rows.Streams.at(r).stream;
        QList<double> v;
        RowOutcome outcome = RowOutcome::NameOnly;
        if (ValueAt(t.Stock, s) != 1)
            outcome = streamFlows(s, measured, v);
        else if (!inlets)
            outcome = stockFlows(s, measured, v);
        rows.Filled.append(outcome == RowOutcome::Filled);
        if (outcome == RowOutcome::Failed) {
            // Rows before the failing one keep their figures and stay in the sums, which are
            // therefore partial. Filled is padded to one entry per stream because formatRows reads
            // it with at(r).
            rows.Complete = false;
            rows.Filled.last() = false;
            while (rows.Filled.size() < total)
                rows.Filled.append(false);
            break;
        }
        if (outcome != RowOutcome::Filled)
            continue;
        for (int c = 1; c <= n + 1; ++c) {
            rows.Values(r, c) = v.at(c);
            // Sums has no name column, so the flow in column 1 belongs to Sums[0].
            AddKnown(rows.Sums[c - 1], v.at(c));
        }
    }
    for (int i = 0; i <= n; ++i)
        rows.Values(total, 1 + i) = rows.Sums.at(i);
    return rows;
}

NodeComponentBalance BuildNodeComponentTables(int node, BalanceValues values)
{
    NodeComponentBalance b;
    const int n = gTask.Components.Count;
    b.Differences.Recreate(1, n + 1);
    const ComponentFlowRows in = buildRows(node, true, values);
    const ComponentFlowRows out = buildRows(node, false, values);
    setSides(b, in, out);
    b.Complete = in.Complete && out.Complete;
    return b;
}

NodeComponentBalance BuildNodeFlowBalance(int node, BalanceValues values)
{
    NodeComponentBalance b = BuildNodeComponentTables(node, values);
    // Partial sums would give misleading differences, so the table then stays as sized, without
    // content.
    if (b.Complete)
        b.Differences = differenceTable(node, b.InletSums, b.OutletSums, b.DifferenceNumbers);
    return b;
}

// Weights the component flows with the element's mass shares and overwrites Values and Sums, while
// Streams and Filled stay. It may run only once per side, since a second run would read element
// columns as components, and gElements has to be built before.
void ConvertToElementTable(BalanceValues values, ComponentFlowRows& rows)
{
    const TaskModel& t = gTask;
    const ElementMatrix& m = gElements;
    const int n = t.Components.Count;
    const int e = std::max(m.ElementCount, 0);
    const int total = int(rows.Streams.size());
    // A mole balance counts components in moles: their molar masses make
    // them masses, expressed per kmol of the flow unit's amount.
    const bool molar = t.BalanceBasis == 1;
    double amount = 1;
    if (molar)
        amount = ConvertMass(SplitUnit(t.Units.FlowRate), QStringLiteral("KMOL"), 1.0).valueOr(1.0);
    Table2D<double> elements(total, e + 1);
    for (int r = 0; r < total; ++r) {
        if (!rows.Filled.value(r))
            continue;
        const double massFlow = rows.Values(r, 1);
        double sum = 0;
        for (int k = 1; k <= e; ++k) {
            double flow = 0;
            for (int c = 1; c <= n; ++c) {
                // A component flow of 50 with a share of 0.4 adds 20 to element k.
                const double share = m.MassFractions.At(k, c);
                double component = rows.Values(r, 1 + c);
                if (IsMissingValue(component)) {
                    // Only a component that holds the element leaves it unknown.
                    if (share != 0)
                        flow = kMissingValue;
                    continue;
                }
                if (molar && !IsNearZero(massFlow))
                    component *= ValueAt(t.Components.MolarMass, c);
                AddKnown(flow, component * share);
            }
            // The mark is not scaled, because the sums below must still recognise it.
            if (!IsMissingValue(flow))
                flow *= amount;
            elements(r, 1 + k) = flow;
            AddKnown(elements(total, 1 + k), flow);
            AddKnown(sum, flow);
        }
        elements(r, 1) = IsMeasured(values) ? massFlow : sum;
        AddKnown(elements(total, 1), sum);
    }
    // With measured values column 1 shows the rows' own flows, so its total has to be their sum
    // from before the conversion, which rows.Sums still holds here.
    if (IsMeasured(values))
        elements(total, 1) = rows.Sums.value(0);
    rows.Values = elements;
    rows.Sums = QList<double>(e + 1, 0.0);
    for (int i = 0; i <= e; ++i)
        rows.Sums[i] = elements(total, 1 + i);
}

NodeComponentBalance BuildNodeElementBalance(int node, BalanceValues values)
{
    NodeComponentBalance b;
    b.Differences.Recreate(0, 1);
    ComponentFlowRows in = buildRows(node, true, values);
    ComponentFlowRows out = buildRows(node, false, values);
    b.Complete = in.Complete && out.Complete;
    if (BuildElementMatrix() != ElementMatrixCode::Ok || gElements.ElementCount <= 0)
        b.Complete = false;
    // Without complete rows or a usable matrix the conversion is skipped: the sides keep their
    // component columns, and no differences are formed.
    if (!b.Complete) {
        setSides(b, in, out);
        Beep();
        return b;
    }
    ConvertToElementTable(values, in);
    ConvertToElementTable(values, out);
    setSides(b, in, out);
    b.Differences = differenceTable(node, in.Sums, out.Sums, b.DifferenceNumbers);
    return b;
}

bool GetStreamComponentFlow(int stream, int component, double& flow, double& share, BalanceValues values)
{
    flow = share = 0;
    const TaskModel& t = gTask;
    // This test comes before the stream check, so with no component to track even an energy stream
    // or a stream number out of range gives true, with flow and share 0.
    if (component < 1 || component > t.Components.Count || t.Components.Count <= 1 || t.Solved == 0)
        return true;
    if (stream < 1 || stream > t.Streams.Count || ValueAt(t.Energy, stream) == 1)
        return false;
    const QuietRunLog quiet;
    TemporaryTaskEdits edits;
    ApplyGeneratedResults(values, edits);
    QList<double> v;
    const bool measured = IsMeasured(values);
    const RowOutcome outcome =
        ValueAt(t.Stock, stream) == 1 ? stockFlows(stream, measured, v) : streamFlows(stream, measured, v);
    if (outcome != RowOutcome::Filled)
        return false;
    if (IsMissingValue(v.at(1)) || IsMissingValue(v.at(1 + component)))
        return false;
    // Index 1 holds the stream's flow, so component 2 is found at index 3. A flow of 20 out of 80
    // gives a share of 25.
    flow = v.at(1 + component);
    // A stream without flow has no share.
    if (!IsNearZero(v.at(1)))
        share = flow / v.at(1) * 100.0;
    return !IsNearZero(flow);
}

}  // namespace voran

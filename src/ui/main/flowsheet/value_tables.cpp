#include "ui/main/flowsheet/value_tables.h"

#include "core/task/task.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/solver.h"

#include <cmath>
#include <cstdlib>

namespace voran {

namespace {

constexpr WinColor kBlue = WinRgb(0, 0, 255);
constexpr WinColor kRed = WinRgb(255, 0, 0);
constexpr int kMaxNodeValueRows = 6;

QString Text(const QList<QString>& list, int i)
{
    return ValueAt(list, i);
}

// Where a stream meets the heat balance: the heat node of its from-node, else
// of its to-node, and the stream's position in that node's stream list.
struct HeatNodeEntry {
    int HeatNode = 0;
    int Position = 0;
};

HeatNodeEntry FindStreamHeatNode(const TaskModel& model, int stream)
{
    for (const int node : {ValueAt(model.FromNode, stream), ValueAt(model.ToNode, stream)}) {
        int h = 0;
        if (node <= 0 || !FindHeatNodeOfNode(node, h))
            continue;
        for (int k = 1; k <= ValueAt(model.Nodes.StreamCount, node); ++k)
            if (std::abs(model.Nodes.Streams.At(node, k)) == stream)
                return {h, k};
        return {h, 0};
    }
    return {};
}

// A property routine that fails while the flowsheet is drawn writes nothing
// into the run log of the last calculation.
class SilentPropertyCalls {
public:
    SilentPropertyCalls()
        : kept_(gCalcError)
    {
        gCalcError.Silent = 1;
    }
    ~SilentPropertyCalls() { gCalcError = kept_; }
    SilentPropertyCalls(const SilentPropertyCalls&) = delete;
    SilentPropertyCalls& operator=(const SilentPropertyCalls&) = delete;

private:
    CalcErrorContext kept_;
};

// The calculated composition of a stream is held in the task's balance
// basis: its master reads it so while the calculated enthalpy is computed,
// and gets its own basis back on every path.
class BalanceBasisForMaster {
public:
    explicit BalanceBasisForMaster(int stream)
    {
        const int master = ValueAt(gTask.Master, stream);
        if (master < 1 || master >= gTask.ConcBasis.size() || gTask.ConcBasis[master] == gTask.BalanceBasis)
            return;
        master_ = master;
        kept_ = gTask.ConcBasis[master];
        gTask.ConcBasis[master] = gTask.BalanceBasis;
    }
    ~BalanceBasisForMaster()
    {
        if (master_ > 0 && master_ < gTask.ConcBasis.size())
            gTask.ConcBasis[master_] = kept_;
    }
    BalanceBasisForMaster(const BalanceBasisForMaster&) = delete;
    BalanceBasisForMaster& operator=(const BalanceBasisForMaster&) = delete;

private:
    int master_ = 0;
    int kept_ = 0;
};

bool IsKnownEnthalpyMethod(int method)
{
    return method >= 1 || (method <= -1 && method >= -10);
}

// A value of the list in the internal unit of its kind; false when the
// variable has no value or the unit no conversion.
bool InternalValue(const TaskModel& model, const VariableList& list, Kind kind, int index, bool measured,
                   double& value)
{
    value = 0;
    if (index <= 0)
        return true;
    const double v = ValueAt(measured ? list.MeasuredValue : list.CalculatedValue, index);
    if (IsMissingValue(v))
        return false;
    const QuantityCode quantity = QuantityCodeOf(kind);
    const UnitValue internal = ConvertFromTaskUnit(model, quantity, GetDefaultUnit(model, quantity), v, 0);
    if (!internal)
        return false;
    value = internal.value();
    return true;
}

// The specific enthalpy of the stream's measured or calculated state in the
// task's unit; false when it cannot be computed.
bool StateEnthalpy(const TaskModel& model, int stream, int method, int t, int p, int x, bool measured,
                   double& enthalpy)
{
    enthalpy = 0;
    double T = 0, P = 0, X = 0;
    if (!IsKnownEnthalpyMethod(method) || !InternalValue(model, model.Temperatures, Kind::T, t, measured, T)
        || !InternalValue(model, model.Pressures, Kind::P, p, measured, P)
        || !InternalValue(model, model.Wetnesses, Kind::X, x, measured, X))
        return false;
    bool failed = false;
    const double h = GetStreamEnthalpyAveraged(stream, method, T, P, X, failed, measured, true);
    if (failed || !std::isfinite(h))
        return false;
    const UnitValue converted = ConvertToTaskUnit(model, QuantityCode::SE, GetDefaultUnit(model, QuantityCode::SE), h, 0);
    if (!converted)
        return false;
    enthalpy = converted.value();
    return true;
}

StreamValueRecord EnthalpyRecord(const TaskModel& model, int stream, int method, int t, int p, int x)
{
    StreamValueRecord r;
    r.Code = QStringLiteral("H");
    r.Colour = gOutlineColour;
    r.Texts.Unit = model.Units.SpecificEnergy;
    const SilentPropertyCalls silent;
    double measured = 0, calculated = 0;
    const bool measuredOk = StateEnthalpy(model, stream, method, t, p, x, true, measured);
    bool calculatedOk = false;
    {
        const BalanceBasisForMaster basis(stream);
        calculatedOk = StateEnthalpy(model, stream, method, t, p, x, false, calculated);
    }
    // A state whose enthalpy cannot be computed shows no number.
    r.Texts.Type = measuredOk ? QStringLiteral("NO") : QStringLiteral("NN");
    r.Texts.Measured = measuredOk ? FormatAdaptive(measured) : QString();
    r.Texts.Calculated = calculatedOk ? FormatAdaptive(calculated) : QString();
    r.MeasuredValue = measuredOk ? measured : kMissingValue;
    r.CalculatedValue = calculatedOk ? calculated : kMissingValue;
    return r;
}

StreamValueRecord VariableRecord(Kind kind, const VariableList& list, int index, const QString& unit)
{
    StreamValueRecord r;
    r.Code = KindCode(kind);
    r.Colour = gOutlineColour;
    r.Texts = FormatItemValues(list, list, index, kind, unit);
    r.MeasuredValue = ValueAt(list.MeasuredValue, index);
    r.CalculatedValue = ValueAt(list.CalculatedValue, index);
    return r;
}

// " D:" of one kind: empty where either value is not there.
QString DifferenceText(const StreamValueRecord& r)
{
    if (IsMissingValue(r.MeasuredValue) || IsMissingValue(r.CalculatedValue)
        || r.Texts.Calculated == QLatin1String("NN"))
        return QString();
    return FormatAdaptive(r.CalculatedValue - r.MeasuredValue);
}

bool ShowsResults(const FlowsheetView& view)
{
    return view.ShowValues == -1 && gTask.Solved != 0;
}

}  // namespace

QString FormatValueText(double value)
{
    return IsMissingValue(value) ? QString() : FormatAdaptive(value);
}

ItemValueTexts FormatItemValues(const VariableList& list, const VariableList& solved, int index, Kind kind,
                                const QString& unit)
{
    ItemValueTexts t;
    t.Measured = FormatValueText(ValueAt(list.MeasuredValue, index));
    t.Calculated = FormatValueText(ValueAt(list.CalculatedValue, index));
    t.MaxError = FormatValueText(ValueAt(list.MaxError, index));
    if (Text(solved.Type, index) == QLatin1String("NN"))
        t.Calculated = QStringLiteral("NN");
    t.Type = Text(list.Type, index);
    t.Unit = unit.isEmpty() ? GetKindUnit(QuantityCodeOf(kind)) : unit;
    return t;
}

int CountValueKinds(const FlowsheetView& view, int& which)
{
    which = 0;
    if (view.ShowAllBrief != 0) {
        which = -1;
        return -1;
    }
    int kinds = 0;
    const qint16 flags[] = {view.ShowFlows, view.ShowTemperatures, view.ShowPressures, view.ShowWetnesses};
    for (int k = 0; k < 4; ++k)
        if (flags[k] != 0) {
            ++kinds;
            which = k + 1;
        }
    return kinds;
}

StreamValueRecords BuildStreamValueRecords(const FlowsheetView& view, const TaskModel& model, int stream,
                                           bool grossError)
{
    StreamValueRecords records;
    if (!ShowsResults(view) || stream == 0)
        return records;
    const int s = std::abs(stream);
    if (s > model.Streams.Count)
        return records;
    records.resize(kStreamValueRows);
    const bool energy = ValueAt(model.Energy, s) == 1;
    const bool heatBalance = !energy && gSolver.HeatBalance != 0;
    const HeatNodeEntry heat = heatBalance ? FindStreamHeatNode(model, s) : HeatNodeEntry{};

    StreamValueRecord& title = records[0];
    title.Code = Text(model.Streams.Name, s);
    title.Colour = grossError && heat.HeatNode == 0 ? kRed : kBlue;

    const Kind flowKind = energy ? Kind::HF : ValueAt(model.Stock, s) == 1 ? Kind::M : Kind::MF;
    records[1] = VariableRecord(flowKind, model.Streams, s,
                                GetVariableUnitText(model.Units, flowKind, ValueAt(model.FlowBasis, s)));

    if (heat.HeatNode > 0 && heat.Position > 0) {
        const auto var = [&](EndColumn c) { return model.HeatNodes.StreamVars.At(heat.HeatNode, heat.Position, c); };
        const int t = var(kEndTemperature), p = var(kEndPressure), x = var(kEndWetness);
        if (t > 0)
            records[2] = VariableRecord(Kind::T, model.Temperatures, t, model.Units.Temperature);
        if (p > 0)
            records[3] = VariableRecord(Kind::P, model.Pressures, p, model.Units.Pressure);
        if (x > 0)
            records[4] = VariableRecord(Kind::X, model.Wetnesses, x, model.Units.Wetness);
        if (const int method = var(kEndFunction); method != 0)
            records[5] = EnthalpyRecord(model, s, method, t, p, x);
    }
    return records;
}

ValueTable BuildComponentLine(const FlowsheetView& view, const TaskModel& model, int stream)
{
    ValueTable table;
    const int c = view.TrackedComponent;
    if (!ShowsResults(view) || stream <= 0 || stream > model.Streams.Count || ValueAt(model.Energy, stream) == 1
        || c < 1)
        return table;
    const double flow = gStreamComponentFlow.At(stream, 0);
    if (IsNearZero(flow))
        return table;
    const double share = gStreamComponentFlow.At(stream, 1);
    const QString unit = GetVariableUnitText(model.Units, Kind::MF, ValueAt(model.FlowBasis, stream));
    table.add(QStringLiteral("C"),
              Text(model.Streams.Name, stream) + QLatin1Char('<') + Text(model.Components.Name, c) + QLatin1Char('>'),
              kBlue);
    table.add(QString(), FormatAdaptive(flow) + QLatin1Char(' ') + unit + QStringLiteral(" = ") + FormatAdaptive(share)
                             + QStringLiteral(" %"),
              gOutlineColour);
    return table;
}

ValueTable BuildStreamValueLines(const FlowsheetView& view, const TaskModel& model, int stream, bool grossError)
{
    ValueTable table;
    if (!ShowsResults(view) || stream <= 0)
        return table;
    if (view.TrackedComponent >= 1)
        return BuildComponentLine(view, model, stream);
    int which = 0;
    const int kinds = CountValueKinds(view, which);
    const bool permanent = gPermanentBubbles == -1;
    if (kinds == 0 && permanent)
        return table;
    const StreamValueRecords records = BuildStreamValueRecords(view, model, stream, grossError);
    if (records.size() < kStreamValueRows)
        return table;
    const auto addTitle = [&] { table.add(records[1].Code, QLatin1Char(' ') + records[0].Code, records[0].Colour); };
    const QString space = QStringLiteral(" ");
    const QString gap = QStringLiteral("  ");
    if (kinds == 0) {
        // The box under the resting pointer: status, measured and calculated.
        addTitle();
        for (int j = 1; j < kStreamValueRows; ++j) {
            const StreamValueRecord& r = records[j];
            if (r.Code.isEmpty())
                continue;
            table.add(space + r.Texts.Type,
                      space + r.Texts.Measured + gap + QStringLiteral(">>") + r.Texts.Calculated + gap + r.Texts.Unit
                          + space,
                      r.Colour);
        }
    } else if (kinds == 1 && permanent) {
        addTitle();
        const StreamValueRecord& r = records[which];
        if (!r.Code.isEmpty()) {
            table.add(space + r.Texts.Type + QLatin1Char(':'), space + r.Texts.Measured + gap + r.Texts.Unit, r.Colour);
            if (r.Texts.Type != QLatin1String("F")) {
                table.add(QStringLiteral(" R:"), space + r.Texts.Calculated + gap + r.Texts.Unit, r.Colour);
                table.add(QStringLiteral(" D:"), space + DifferenceText(r) + gap + r.Texts.Unit, r.Colour);
            }
        }
    } else {
        // Brief: every calculated value the stream has.
        addTitle();
        for (int j = 1; j < kStreamValueRows; ++j) {
            const StreamValueRecord& r = records[j];
            if (!r.Code.isEmpty())
                table.add(QString(), space + r.Texts.Calculated + gap + r.Texts.Unit, r.Colour);
        }
    }
    if (table.rowCount() <= 1)
        return {};
    return table;
}

ValueTable BuildNodeValueTable(const QString& nodeName, const QStringList& record)
{
    ValueTable table;
    const QString kindText = record.value(0).trimmed();
    if (kindText.isEmpty())
        return table;
    bool ok = false;
    const int kind = kindText.toInt(&ok);
    struct Kind {
        int title;
        QList<QPair<int, int>> labels;  // text number, language text of its label
    };
    static const Kind kinds[] = {
        {2183, {{1, 2177}, {2, 2178}, {10, 2175}, {11, 2180}, {12, 2181}}},
        {2184, {{1, 2170}, {2, 2171}, {3, 2172}, {4, 2173}, {5, 2174}, {10, 2175}, {11, 2176}}},
        {2185, {{1, 2182}, {10, 2175}}},
        {2186, {{1, 2177}, {2, 2178}, {10, 2175}, {11, 2187}, {12, 2188}}},
    };
    if (!ok || kind < 0 || kind > 3)
        return table;
    const Kind& k = kinds[kind];
    table.add(nodeName, GetText(k.title), gOutlineColour);
    for (const auto& [index, label] : k.labels) {
        const QString value = record.value(index);
        const QString name = GetText(label);
        if (value.isEmpty() || name.isEmpty())
            continue;
        table.add(name, value, gOutlineColour);
        if (table.rowCount() > kMaxNodeValueRows)
            break;
    }
    if (table.rowCount() <= 1)
        return {};
    return table;
}

ValueTable BuildNodeValueLines(const FlowsheetView& view, int node)
{
    if (!ShowsResults(view) || node <= 0 || node > gTask.Nodes.Count || !gFlowsheetQueries.NodeImbalance)
        return {};
    QStringList record;
    if (!gFlowsheetQueries.NodeImbalance(node, record))
        return {};
    return BuildNodeValueTable(ValueAt(gTask.Nodes.Id, node), record);
}

}  // namespace voran

// The checks of the task's structure and values, the first twelve of the
// task check before calculation.
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/checks/task_check_log.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }
QString Quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }
QString NodeLine(int node, int text)
{
    return T(50) + QLatin1Char(' ') + Quoted(ValueAt(gTask.Nodes.Id, node)) + QLatin1Char(' ') + T(text);
}
QString StreamName(int s) { return ValueAt(gTask.Streams.Name, s); }
bool IsHeatStream(int s) { return ValueAt(gTask.Energy, s) == 1; }
bool IsStockStream(int s) { return ValueAt(gTask.Stock, s) == 1; }
bool IsStream(int s) { return s >= 1 && s <= gTask.Streams.Count; }

bool IsBalancingNode(int n) { return ValueAt(gTask.Nodes.Balancing, n) == 1; }
bool HasStreams(int n) { return ValueAt(gTask.Nodes.StreamCount, n) > 0; }

// What checks 3 to 6 ask of each node's streams, gathered in one pass over
// the streams (by node number, 1 .. Nodes.Count): a stream that ends there or
// a stock stream that starts there (an inlet), an outlet among the streams up
// to the last that has an energy flag (as CountNodeStreams counts them), and
// a hydraulic stream that starts or ends there.
struct NodeStreamFacts {
    std::vector<char> inlet, outlet, hydraulic;

    NodeStreamFacts()
    {
        const TaskModel& t = gTask;
        const auto nodes = static_cast<std::size_t>(std::max(0, t.Nodes.Count)) + 1;
        inlet.assign(nodes, 0);
        outlet.assign(nodes, 0);
        hydraulic.assign(nodes, 0);
        const int counted = std::min<int>(t.Streams.Count, UpperBound(t.Energy));
        auto mark = [nodes](std::vector<char>& flags, int node) {
            if (node >= 1 && static_cast<std::size_t>(node) < nodes)
                flags[static_cast<std::size_t>(node)] = 1;
        };
        for (int s = 1; s <= t.Streams.Count; ++s) {
            const int from = ValueAt(t.FromNode, s), to = ValueAt(t.ToNode, s);
            mark(inlet, to);
            if (IsStockStream(s))
                mark(inlet, from);
            if (s <= counted)
                mark(outlet, from);
            if (ValueAt(t.Hydraulic, s) == 1) {
                mark(hydraulic, from);
                mark(hydraulic, to);
            }
        }
    }
    static bool at(const std::vector<char>& flags, int node) { return flags[static_cast<std::size_t>(node)] != 0; }
};

// Checks 3 to 5: every balancing node has streams, an inlet and an outlet.
void CheckNodeStreams(TaskCheckLog& log, const NodeStreamFacts& facts)
{
    const TaskModel& t = gTask;
    for (int n = 1; n <= t.Nodes.Count; ++n)
        if (IsBalancingNode(n) && !HasStreams(n))
            log.fail(NodeLine(n, 926));
    for (int n = 1; n <= t.Nodes.Count; ++n)
        if (IsBalancingNode(n) && HasStreams(n) && !NodeStreamFacts::at(facts.inlet, n))
            log.fail(NodeLine(n, 927));
    for (int n = 1; n <= t.Nodes.Count; ++n)
        if (IsBalancingNode(n) && HasStreams(n) && !NodeStreamFacts::at(facts.outlet, n))
            log.fail(NodeLine(n, 928));
}

// Check 6: a node without a hydraulic balance must not carry hydraulic streams.
void CheckHydraulicNodes(TaskCheckLog& log, const NodeStreamFacts& facts)
{
    const TaskModel& t = gTask;
    for (int n = 1; n <= t.Nodes.Count; ++n)
        if (ValueAt(t.Nodes.Hydraulic, n) == 0 && NodeStreamFacts::at(facts.hydraulic, n))
            log.fail(NodeLine(n, 776));
}

// Check 7: the streams of a balanced exchanger are material streams. A
// missing stream (0) is no material stream either. Only the first such
// exchanger is reported.
void CheckExchangerStreams(TaskCheckLog& log)
{
    const ExchangerList& e = gTask.Exchangers;
    auto notMaterial = [](int s) { return !IsStream(s) || IsStockStream(s) || IsHeatStream(s); };
    for (int i = 1; i <= e.Count; ++i) {
        if (ValueAt(e.Balancing, i) != 1)
            continue;
        int side = 0, stream = 0;
        if (notMaterial(ValueAt(e.HotStream, i))) {
            side = 441;
            stream = ValueAt(e.HotStream, i);
        } else if (notMaterial(ValueAt(e.ColdStream, i))) {
            side = 442;
            stream = ValueAt(e.ColdStream, i);
        }
        if (side == 0)
            continue;
        log.fail(T(542) + QLatin1Char(' ') + Quoted(ValueAt(e.Id, i)) + QStringLiteral(": ") + T(side)
                 + QLatin1Char(' ') + Quoted(QString::number(stream)) + QStringLiteral(" - ") + T(1470)
                 + QLatin1Char('!'));
        return;
    }
}

// Check 8: the environment carries no hydraulic stream.
void CheckEnvironmentStreams(TaskCheckLog& log)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s)
        if ((ValueAt(t.FromNode, s) == 0 || ValueAt(t.ToNode, s) == 0) && ValueAt(t.Hydraulic, s) == 1)
            log.fail(T(777) + QLatin1Char(' ') + Quoted(StreamName(s)) + QLatin1Char(' ') + T(778));
}

bool MethodNeeds(int method, int column)
{
    const int position = -method;
    if (position < 1 || position >= gMethodsF2.Parameters.size())
        return false;
    return IsNearZero(gMethodsF2.Parameters.at(position)[column] - 1);
}

// Check 9: every material stream of a heat node has its enthalpy method and
// the state variables the method needs.
void CheckHeatNodeStreams(TaskCheckLog& log)
{
    EnsurePropertyMethods();
    const TaskModel& t = gTask;
    for (int h = 1; h <= t.HeatNodes.Count; ++h) {
        const int node = ValueAt(t.HeatNodes.Node, h);
        for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
            const int s = std::abs(t.Nodes.Streams.At(node, k));
            if (IsHeatStream(s))
                continue;
            const Table3D<int>& v = t.HeatNodes.StreamVars;
            const int method = v.At(h, k, kEndFunction);
            const bool missing = method == 0
                || (v.At(h, k, kEndTemperature) == 0 && (method > 0 || MethodNeeds(method, kNeedsTemperature)))
                || (v.At(h, k, kEndPressure) == 0 && MethodNeeds(method, kNeedsPressure))
                || (v.At(h, k, kEndWetness) == 0 && MethodNeeds(method, kNeedsWetness));
            if (missing)
                log.fail(T(50) + QLatin1Char(' ') + Quoted(ValueAt(t.Nodes.Id, node)) + QStringLiteral(": ") + T(366)
                         + QLatin1Char(' ') + Quoted(StreamName(s)));
        }
    }
}

// Check 10: a stream takes its composition from a stream that owns its own.
void CheckCompositionChains(TaskCheckLog& log)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        const int master = ValueAt(t.Master, s);
        if (master == s || master <= 0)
            continue;
        const int master2 = ValueAt(t.Master, master);
        if (master2 == master)
            continue;
        log.fail(T(132) + QLatin1Char(' ') + StreamName(s) + QStringLiteral(": ") + T(463) + QLatin1Char(' ')
                 + StreamName(master) + QLatin1Char(' ') + T(464) + QLatin1Char(' ') + StreamName(master2)
                 + QLatin1Char(' ') + T(461));
    }
}

QString ValueAndError(double value, double maxError)
{
    return T(492) + QLatin1Char(' ') + CStrNumber(value) + QStringLiteral("; ") + T(493) + QLatin1Char(' ')
        + CStrNumber(maxError);
}

// Check 11: the concentrations of multi-component streams have a type, a
// value their type allows, and do not all measure zero.
void CheckConcentrations(TaskCheckLog& log)
{
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (!IsMultiComponentStream(s))
            continue;
        double sum = 0;
        for (int j = 1; j <= c.Count; ++j) {
            // The line's beginning, made for a concentration that fails.
            const auto lead = [&] {
                return T(188) + QLatin1Char(' ') + ValueAt(c.Name, j) + QStringLiteral(" <") + StreamName(s)
                    + QStringLiteral(">: ");
            };
            const QString type = c.ConcType.At(s, j).trimmed();
            const double value = c.ConcMeasured.At(s, j);
            sum += value;
            bool zero = false;
            if (type.isEmpty())
                log.fail(lead() + T(1939).remove(QLatin1Char('!')) + QStringLiteral(": M,N,F "));
            else if (!IsValueValidForType(t, Kind::C, type, t.Units.Concentration, value, zero))
                log.fail(lead() + ValueAndError(value, c.ConcMaxError.At(s, j)));
        }
        // Without components a stream has no concentrations to add up.
        if (c.Count > 0 && IsNearZero(sum))
            log.fail(T(132) + QLatin1Char(' ') + StreamName(s) + QStringLiteral(": ") + T(1472) + QStringLiteral("; ")
                     + T(1050) + QStringLiteral(": ") + CStrNumber(sum));
    }
}

// Check 12: the values of the variable lists are possible for their types.
void CheckVariableValues(TaskCheckLog& log)
{
    const TaskModel& t = gTask;
    const struct {
        const VariableList* list;
        const char* kind;
        int text;
        QString unit;
    } lists[] = {
        {&t.Temperatures, "T", 134, t.Units.Temperature}, {&t.Pressures, "P", 135, t.Units.Pressure},
        {&t.Wetnesses, "X", 136, t.Units.Wetness},        {&t.Roughnesses, "EPS", 191, t.Units.Length},
        {&t.Auxiliaries, "V", 469, QStringLiteral("1")},
    };
    for (const auto& l : lists) {
        const VariableList& v = *l.list;
        for (int i = 1; i <= v.Count; ++i) {
            bool zero = false;
            const double value = ValueAt(v.MeasuredValue, i);
            if (IsValueValidForType(t, ParseKind(QString::fromLatin1(l.kind)), ValueAt(v.Type, i), l.unit, value, zero))
                continue;
            log.fail(T(l.text) + QLatin1Char(' ') + ValueAt(v.Name, i) + QStringLiteral(": ") + T(491)
                     + QStringLiteral("; ") + ValueAndError(value, ValueAt(v.MaxError, i)));
        }
    }
}

}  // namespace

void CheckTaskStructure(TaskCheckLog& log)
{
    const TaskModel& t = gTask;
    if (t.BalancingPeriod < 1)
        log.fail(T(803) + QStringLiteral(" - ") + T(1206));
    if (t.Nodes.Count == 0 && t.Exchangers.Count == 0 && t.Equations.Count == 0 && t.Streams.Count == 0)
        log.fail(T(354));
    const NodeStreamFacts facts;
    CheckNodeStreams(log, facts);
    CheckHydraulicNodes(log, facts);
    CheckExchangerStreams(log);
    CheckEnvironmentStreams(log);
    CheckHeatNodeStreams(log);
    CheckCompositionChains(log);
}

void CheckTaskValues(TaskCheckLog& log)
{
    CheckConcentrations(log);
    CheckVariableValues(log);
    CheckMeasurementSizes(log);
}

}  // namespace voran

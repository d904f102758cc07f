/*
 * Collects the trend series of one flowsheet item and shows them in the trend window.
 * ShowItemTrend() first has deleted variables saved, then starts the stored trend, sets the axis
 * and request fields, and calls the Fill function for the item's kind. Each Fill function replaces
 * the title and the series in the shared gTrend and gTrendSeries, so a new one must reset both
 * before it adds anything. The request is reset once the window call returns.
 */
#include "ui/main/flowsheet/item_trend.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/history.h"
#include "ui/main/gui_state.h"

#include <cstdlib>

namespace voran {

namespace {

// A variable index of 0 or less stands for no variable and adds no series.
void AddIfVariable(const QString& kind, int variable)
{
    if (variable > 0)
        AddTrendSeries(ParseKind(kind), variable, 0);
}

// Each variable once: a variable shared by several ends or streams is one series.
void AddOnce(const QString& kind, int variable)
{
    if (variable <= 0)
        return;
    for (const TrendSeries& s : gTrendSeries)
        if (s.Kind == ParseKind(kind) && s.Index == variable)
            return;
    AddTrendSeries(ParseKind(kind), variable, 0);
}

struct QuantityColumn {
    const char* kind;
    int column;
};
constexpr QuantityColumn kEndQuantities[] = {{"T", kEndTemperature}, {"P", kEndPressure}, {"X", kEndWetness}};

// The table entries can carry a sign, and only the stream number is wanted here: -7 gives 7.
int NodeStream(int node, int position)
{
    return std::abs(gTask.Nodes.Streams.At(node, position));
}

}  // namespace

// The one shared instance is created on the first call, so it can be reached during start-up in
// whatever order files are initialised.
ItemTrendHooks& itemTrendHooks()
{
    static ItemTrendHooks hooks;
    return hooks;
}

void FillStreamTrend(int stream)
{
    gTrend.Title = GetText(132) + QLatin1Char(' ') + ValueAt(gTask.Streams.Name, stream);
    // The count and the list are cleared together, or the series of the item shown before would
    // stay in this trend.
    gTrend.SeriesCount = 0;
    gTrendSeries.clear();
    AddTrendSeries(Kind::S, stream, 0);
    // A multi-component stream gets one further series for each component of the task, numbered
    // from 1.
    if (IsMultiComponentStream(stream))
        for (int i = 1; i <= gTask.Components.Count; ++i)
            AddTrendSeries(Kind::C, stream, i);
    AddIfVariable(QStringLiteral("T"), ValueAt(gTask.ModelTemperature, stream).Variable);
    AddIfVariable(QStringLiteral("P"), ValueAt(gTask.ModelPressure, stream).Variable);
    AddIfVariable(QStringLiteral("X"), ValueAt(gTask.ModelWetness, stream).Variable);
    AddIfVariable(QStringLiteral("X"), ValueAt(gTask.LiquidWater, stream));
    // The series of the pipe and of the pressures at its two end nodes are added only for a stream
    // with its hydraulic flag set.
    if (ValueAt(gTask.Hydraulic, stream) != 0) {
        AddTrendSeries(Kind::T, ValueAt(gTask.PipeTemperature1, stream), 0);
        AddTrendSeries(Kind::T, ValueAt(gTask.PipeTemperature2, stream), 0);
        AddTrendSeries(Kind::P, ValueAt(gTask.Nodes.PressureVar, ValueAt(gTask.FromNode, stream)), 0);
        AddTrendSeries(Kind::P, ValueAt(gTask.Nodes.PressureVar, ValueAt(gTask.ToNode, stream)), 0);
        AddTrendSeries(Kind::EPS, ValueAt(gTask.PipeRoughness, stream), 0);
        AddIfVariable(QStringLiteral("V"), ValueAt(gTask.Density, stream).Variable);
        AddIfVariable(QStringLiteral("V"), ValueAt(gTask.Viscosity, stream).Variable);
    }
    AddTrendSeries(Kind::QMIN, 1, 0);
}

void FillNodeTrend(int node)
{
    gTrend.Title = GetText(50) + QLatin1Char(' ') + ValueAt(gTask.Nodes.Id, node);
    gTrend.SeriesCount = 0;
    gTrendSeries.clear();
    const int streams = ValueAt(gTask.Nodes.StreamCount, node);
    for (int k = 1; k <= streams; ++k)
        AddTrendSeries(Kind::S, NodeStream(node, k), 0);
    int heatNode = 0;
    // The heat node has its own index, which FindHeatNodeOfNode() delivers in heatNode; the stream
    // positions k are those of the node itself.
    if (FindHeatNodeOfNode(node, heatNode)) {
        // Quantities form the outer loop, so the series come grouped by quantity and not by
        // stream.
        for (const QuantityColumn& q : kEndQuantities) {
            const QString kind = QLatin1String(q.kind);
            for (int k = 1; k <= streams; ++k) {
                if (ValueAt(gTask.Energy, NodeStream(node, k)) == 1)
                    continue;
                int variable = gTask.HeatNodes.StreamVars.At(heatNode, k, q.column);
                // A temperature is named by its first variable of that name.
                if (variable > 0 && q.column == kEndTemperature)
                    variable = FindVariableIndex(ParseKind(kind), GetVariableName(ParseKind(kind), variable));
                // The replacement above has to come before this check: if temperature variables 4
                // and 9 share a name, both become 4 and give one series.
                AddOnce(kind, variable);
            }
        }
    }
    if (ValueAt(gTask.Nodes.Hydraulic, node) != 0)
        AddTrendSeries(Kind::P, ValueAt(gTask.Nodes.PressureVar, node), 0);
    int reactor = 0;
    // The reactor index only finds the reactions; the series itself is keyed by the node and the
    // reaction number.
    if (FindReactionNodeWithReactions(node, reactor))
        for (int k = 1; k <= ValueAt(gTask.Reactors.ReactionCount, reactor); ++k)
            AddTrendSeries(Kind::RE, node, gTask.Reactors.Reactions.At(reactor, k));
    AddTrendSeries(Kind::QMIN, 1, 0);
    AddTrendSeries(Kind::IMB, node, 1);
}

void FillExchangerTrend(int exchanger)
{
    const ExchangerList& x = gTask.Exchangers;
    gTrend.Title = GetText(542) + QLatin1Char(' ') + ValueAt(x.Id, exchanger);
    gTrend.SeriesCount = 0;
    gTrendSeries.clear();
    AddTrendSeries(Kind::Q, exchanger, 0);
    AddTrendSeries(Kind::HTC, exchanger, 0);
    AddTrendSeries(Kind::S, ValueAt(x.HotStream, exchanger), 0);
    AddTrendSeries(Kind::S, ValueAt(x.ColdStream, exchanger), 0);
    for (const QuantityColumn& q : kEndQuantities) {
        const QString kind = QLatin1String(q.kind);
        // The same variable may stand at more than one of the four ends, hence AddOnce().
        for (const Table2D<int>* end : {&x.HotIn, &x.HotOut, &x.ColdIn, &x.ColdOut})
            AddOnce(kind, end->At(exchanger, q.column));
    }
    AddTrendSeries(Kind::QMIN, 1, 0);
}

void ShowItemTrend(Kind kind, int item)
{
    if (item == 0)
        return;
    // Variables deleted since the last save must leave the history first.
    if (gTask.DeletedVariables.size() > 1) {
        // Without an installed hook, or when it returns false, the trend ends here before anything
        // in the request has changed.
        const auto& ask = itemTrendHooks().askSaveTaskChanges;
        if (!ask || !ask())
            return;
    }
    double last = 0;
    TrendRecords trend {gTrend, gTrendSeries, gTrendAxis, gHistRequest};
    if (!BeginStoredTrend(trend, last))
        return;
    gTrend.QminLimit = 0;
    gTrend.Position = 1;
    // The start that BeginStoredTrend() delivered in last also fixes the end of the axis, by way
    // of the chosen period.
    gTrend.LastPeriodStart = last;
    gTrend.AxisEnd = GetTrendDateRange(gTrendAxis.Period, last, 0).End;
    // An item's trend names no quantity of the history dialog and shows both values.
    gHistRequest.QuantityKind = 0;
    gHistRequest.ValueKind = 2;
    // The series are filled only while the Trends action is pending; otherwise the window opens
    // with the request as it stands.
    if (gGuiAction == ActTrends) {
        if (kind == Kind::N)
            FillNodeTrend(item);
        else if (kind == Kind::E)
            FillExchangerTrend(item);
        else if (kind == Kind::S)
            FillStreamTrend(item);
    }
    messages().showModal(QStringLiteral("frmTrend"));
    ResetTrendRequest();
}

}  // namespace voran

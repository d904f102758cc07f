#include "core/task/task_lookup.h"

#include "core/task/table.h"
#include "core/task/task_model.h"
#include "core/util/text_basics.h"

#include <algorithm>

#include <numeric>
#include <vector>

namespace voran {

QList<int> gStreamOrder;

bool IsStockCompanionName(const QString& name)
{
    // The marker as a text of its own: a Latin-1 one would be converted at
    // every search, and the energy rows ask once per term.
    static const QString marker = QString::fromLatin1(kStockCompanionMarker);
    return name.contains(marker);
}

namespace {

// Streams 1..Count whose per-stream flag arrays hold the stream.
template <typename Pred>
int CountStreams(const TaskModel& t, Pred pred)
{
    const int n = std::min<int>(t.Streams.Count, UpperBound(t.Energy));
    int count = 0;
    for (int s = 1; s <= n; ++s)
        if (pred(s))
            ++count;
    return count;
}

template <typename Pred>
int CountStreams(Pred pred)
{
    return CountStreams(gTask, pred);
}

int CountUserItems(const VariableList& list)
{
    int count = 0;
    for (int i = 1; i <= list.Count && i < list.Name.size(); ++i)
        if (!IsStockCompanionName(list.Name.at(i)))
            ++count;
    return count;
}

// The stream at position k of the node's stream table (sign removed), 0 when
// the position or node lies outside the table.
int StreamAtPosition(int node, int k)
{
    return std::abs(gTask.Nodes.Streams.At(node, k));
}

int NodeStreamCount(int node)
{
    return ValueAt(gTask.Nodes.StreamCount, node);
}

}  // namespace

int CountHeatFlowStreams()
{
    return CountHeatFlowStreams(gTask);
}

int CountHeatFlowStreams(const TaskModel& t)
{
    return CountStreams(t, [&t](int s) { return t.Energy.at(s) == 1; });
}

int CountHydraulicStreams()
{
    return CountHydraulicStreams(gTask);
}

int CountHydraulicStreams(const TaskModel& t)
{
    return CountStreams(t, [&t](int s) { return ValueAt(t.Hydraulic, s) == 1; });
}

int CountConnectedHydraulicStreams()
{
    return CountStreams([](int s) {
        const TaskModel& t = gTask;
        return ValueAt(t.Hydraulic, s) == 1 && ValueAt(t.Reduction, s) == 0 && ValueAt(t.FromNode, s) != 0 &&
               ValueAt(t.ToNode, s) != 0;
    });
}

int CountStockStreams(bool userOnly)
{
    return CountStockStreams(gTask, userOnly);
}

int CountStockStreams(const TaskModel& t, bool userOnly)
{
    return CountStreams(t, [&t, userOnly](int s) {
        return ValueAt(t.Stock, s) == 1 && !(userOnly && IsStockCompanionName(ValueAt(t.Streams.Name, s)));
    });
}

int CountUserTemperatures() { return CountUserItems(gTask.Temperatures); }
int CountUserPressures() { return CountUserItems(gTask.Pressures); }
int CountUserWetnesses() { return CountUserItems(gTask.Wetnesses); }
int CountUserAuxiliaries() { return CountUserItems(gTask.Auxiliaries); }

int CountActiveEquations()
{
    const EquationList& e = gTask.Equations;
    int count = 0;
    for (int i = 1; i <= e.Count && i < e.Kind.size(); ++i)
        if (e.Kind.at(i) == kEquationBalance)
            ++count;
    return count;
}

int CountHydraulicNodes()
{
    return CountHydraulicNodes(gTask);
}

int CountHydraulicNodes(const TaskModel& t)
{
    const NodeList& n = t.Nodes;
    int count = 0;
    for (int i = 1; i <= n.Count && i < n.Hydraulic.size(); ++i)
        if (n.Hydraulic.at(i) == 1)
            ++count;
    return count;
}

int CountBalancedExchangers()
{
    const ExchangerList& e = gTask.Exchangers;
    int count = 0;
    for (int i = 1; i <= e.Count && i < e.Balancing.size(); ++i)
        if (e.Balancing.at(i) == 1)
            ++count;
    return count;
}

int CountBalancedHeatNodes()
{
    const HeatNodeList& h = gTask.HeatNodes;
    int count = 0;
    for (int i = 1; i <= h.Count && i < h.Node.size(); ++i)
        if (ValueAt(gTask.Nodes.Balancing, h.Node.at(i)) == 1)
            ++count;
    return count;
}

void CountNodeStreams(int node, int& in, int& out)
{
    in = CountStreams([node](int s) { return ValueAt(gTask.ToNode, s) == node; });
    out = CountStreams([node](int s) { return ValueAt(gTask.FromNode, s) == node; });
}

int CountStockStreamsOfNode(int node)
{
    int count = 0;
    for (int k = 1; k <= NodeStreamCount(node); ++k)
        if (ValueAt(gTask.Stock, StreamAtPosition(node, k)) == 1)
            ++count;
    return count;
}

int CountNonHeatStreamsOfNode(int node)
{
    int count = 0;
    for (int k = 1; k <= NodeStreamCount(node); ++k) {
        const int s = StreamAtPosition(node, k);
        if (s > 0 && ValueAt(gTask.Energy, s) == 0)
            ++count;
    }
    return count;
}

int CountParentStreamsOfNode(int node)
{
    QList<int> masters;
    for (int k = 1; k <= NodeStreamCount(node); ++k) {
        const int s = StreamAtPosition(node, k);
        if (s > 0 && ValueAt(gTask.Energy, s) == 0 && !masters.contains(ValueAt(gTask.Master, s)))
            masters.append(ValueAt(gTask.Master, s));
    }
    return std::max<int>(1, masters.size());
}

void CountSubStreams()
{
    TaskModel& t = gTask;
    Recreate(t.DependantCount, t.Streams.Count);
    for (int i = 1; i <= t.Streams.Count && i < t.Master.size(); ++i) {
        const int m = t.Master.at(i);
        if (m != i && m >= 0 && m < t.DependantCount.size())
            ++t.DependantCount[m];
    }
}

int FindStreamOfNode(const QString& name, int node)
{
    for (int k = 1; k <= NodeStreamCount(node); ++k) {
        const int s = StreamAtPosition(node, k);
        if (s > 0 && ValueAt(gTask.Streams.Name, s) == name)
            return k;
    }
    return 0;
}

int FindReactorByNode(const QString& name)
{
    return FindReactorByNode(gTask, name);
}

int FindReactorByNode(const TaskModel& task, const QString& name)
{
    const ReactorList& r = task.Reactors;
    for (int i = 1; i <= r.Count && i < r.Node.size(); ++i)
        if (EqualsIgnoreCase(ValueAt(task.Nodes.Id, r.Node.at(i)), name))
            return i;
    return 0;
}

int FindReactorOfNode(int node)
{
    const ReactorList& r = gTask.Reactors;
    for (int i = 1; i <= r.Count; ++i)
        if (ValueAt(r.Node, i) == node)
            return i;
    return 0;
}

int FindHeatNodeOfNode(int node)
{
    const HeatNodeList& h = gTask.HeatNodes;
    for (int i = 1; i <= h.Count; ++i)
        if (ValueAt(h.Node, i) == node)
            return i;
    return 0;
}

int FindHeatNodeByNode(const QString& name)
{
    const HeatNodeList& h = gTask.HeatNodes;
    for (int i = 1; i <= h.Count && i < h.Node.size(); ++i)
        if (EqualsIgnoreCase(ValueAt(gTask.Nodes.Id, h.Node.at(i)), name))
            return i;
    return 0;
}

Table2D<QString> ListHeatNodes()
{
    const HeatNodeList& h = gTask.HeatNodes;
    Table2D<QString> table(std::max(h.Count, 1) - 1, 0);
    for (int i = 1; i <= h.Count; ++i)
        table(i - 1, 0) = ValueAt(gTask.Nodes.Id, ValueAt(h.Node, i));
    return table;
}

Table2D<QString> GetReactorReactions(int reactor, bool twoColumns)
{
    const ReactorList& r = gTask.Reactors;
    if (reactor < 1 || reactor > r.Count)
        return Table2D<QString>(0, 1);
    const int n = ValueAt(r.ReactionCount, reactor);
    Table2D<QString> table(std::max(n, 1) - 1, twoColumns ? 1 : 0);
    for (int k = 1; k <= n; ++k) {
        const int reaction = r.Reactions.At(reactor, k);
        table(k - 1, 0) = ValueAt(gTask.Reactions.Name, reaction);
        if (twoColumns)
            table(k - 1, 1) = ValueAt(gTask.Reactions.Description, reaction);
    }
    return table;
}

int FindReactionOfReactor(int reactor, const QString& name)
{
    return FindReactionOfReactor(gTask, reactor, name);
}

int FindReactionOfReactor(const TaskModel& task, int reactor, const QString& name)
{
    const ReactorList& r = task.Reactors;
    const int n = ValueAt(r.ReactionCount, reactor);
    for (int k = 1; k <= n; ++k)
        if (EqualsIgnoreCase(ValueAt(task.Reactions.Name, r.Reactions.At(reactor, k)), name))
            return k;
    return 0;
}

namespace {

int FirstStreamOfNode(int node, bool energy, int& stream)
{
    stream = 0;
    for (int k = 1; k <= NodeStreamCount(node); ++k) {
        const int s = StreamAtPosition(node, k);
        if (s > 0 && (ValueAt(gTask.Energy, s) != 0) == energy) {
            stream = s;
            return k;
        }
    }
    return 0;
}

}  // namespace

int FirstHeatStreamOfNode(int node, int& stream)
{
    return FirstStreamOfNode(node, true, stream);
}

int FirstNonHeatStreamOfNode(int node, int& stream)
{
    return FirstStreamOfNode(node, false, stream);
}

QString GetStreamEndName(int stream, int direction)
{
    if (direction == 0)
        return QString();
    return (direction >= 1 ? QStringLiteral("i") : QStringLiteral("o")) + ValueAt(gTask.Streams.Name, stream);
}

QString GetSubStreamNames(int stream, int maxCount)
{
    const TaskModel& t = gTask;
    if (ValueAt(t.Master, stream) != stream || stream <= 0)
        return QString();
    QStringList names;
    for (int j = 1; j <= t.Streams.Count && j < t.Master.size(); ++j)
        if (j != stream && t.Master.at(j) == stream)
            names.append(ValueAt(t.Streams.Name, j));
    if (maxCount > 1 && names.size() > maxCount + 2) {
        const QString last = names.last();
        names = names.mid(0, maxCount - 2);
        names << QStringLiteral("...") << last;
    }
    QStringList kept;
    for (const QString& n : names) {
        const QString trimmed = n.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(QStringLiteral(", "));
}

namespace {

// True when slots 1..n of `order` hold the streams 1..n in the order a
// stable sort by name gives: each name after the one before it, or the same
// name with a larger stream number. One pass, where a sort compares each
// name about log2(n) times; a task's names seldom change between two sorts.
template <class Name>
bool inNameOrder(const QList<int>& order, int n, const Name& name)
{
    if (order.size() != qsizetype(n) + 1)
        return false;
    std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int s = order[i];
        if (s < 1 || s > n || seen[static_cast<std::size_t>(s)])
            return false;
        seen[static_cast<std::size_t>(s)] = 1;
        if (i > 1) {
            const int before = order[i - 1];
            const QString& a = name(before);
            const QString& b = name(s);
            if (b < a || (!(a < b) && s < before))
                return false;
        }
    }
    return true;
}

}  // namespace

void SortStreamsByName()
{
    const TaskModel& t = gTask;
    if (t.Streams.Count <= 0)
        return;
    // Names are compared as written; streams of equal names keep their order.
    const QString none;
    auto name = [&](int s) -> const QString& { return s < t.Streams.Name.size() ? t.Streams.Name[s] : none; };
    if (inNameOrder(gStreamOrder, t.Streams.Count, name))
        return;
    Recreate(gStreamOrder, t.Streams.Count);
    std::vector<int> order(static_cast<std::size_t>(t.Streams.Count));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&name](int a, int b) { return name(a) < name(b); });
    for (std::size_t i = 0; i < order.size(); ++i)
        gStreamOrder[static_cast<int>(i) + 1] = order[i];
}

}  // namespace voran

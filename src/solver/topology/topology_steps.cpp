#include "solver/topology/topology_steps.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/listing/listing_blocks.h"

#include <algorithm>
#include <exception>

namespace voran {

namespace {

TopologyStepHookFn& stepHook()
{
    static TopologyStepHookFn hook;
    return hook;
}

// Runs a step's body; an error ends the step, reported in interactive use.
template <class Body>
bool runStep(const char* name, const QString& explanation, Body body)
{
    BusyPointer busy;
    try {
        if (stepHook())
            stepHook()(name);
        body();
        return true;
    } catch (const std::exception& e) {
        if (!gAppState.unattended())
            ReportError(QString::fromLatin1(name), explanation, ErrorInfo{0, QString::fromUtf8(e.what())});
        return false;
    }
}

QString interrupted(const char* when)
{
    return gTopologyInterrupted + QString::fromLatin1(when);
}

bool isCompanion(const R4& record)
{
    return record.StreamLabel.contains(QLatin1String(kStockCompanionMarker), Qt::CaseInsensitive);
}

QString nodeName(int node)
{
    return ValueAt(gTask.Nodes.Id, node).toUpper();
}

int positionOf(const QStringList& names, int node)
{
    if (node == 0)
        return 0;
    if (ValueAt(gTask.Nodes.Balancing, node) != 1)
        return 0;
    const auto it = std::lower_bound(names.begin() + 1, names.end(), nodeName(node));
    return static_cast<int>(it - names.begin());
}

QString dashes(int n)
{
    return QString(n, u'-');
}

std::vector<double> flowsOf(const std::vector<R4>& records)
{
    std::vector<double> f(records.size());
    for (std::size_t k = 1; k < records.size(); ++k)
        f[k] = records[k].MeasuredFlow;
    return f;
}

std::vector<double> variancesOf(const std::vector<R4>& records)
{
    std::vector<double> v(records.size());
    for (std::size_t k = 1; k < records.size(); ++k)
        v[k] = records[k].MeasuredFlowVariance;
    return v;
}

// The report of a node that only receives (entering) or only sends material.
void reportOneSidedNode(const TopologyRun& run, const std::vector<R4>& records, const std::vector<int>& kinds,
                        const std::vector<engine::StreamAtNode>& streams, bool entering, int position,
                        const QString& file)
{
    if (!gTopologyWriteReports)
        return;  // nothing is formatted that no report keeps
    const QString& h1 = gTopologyHeading;
    const int l = TopologyHeadingLength();
    QStringList lines {GetText(50) + QStringLiteral(" [ ") + run.names.value(position) + QStringLiteral(" ] ") +
                           GetText(entering ? 2211 : 2215) + u':',
                       QString(), h1, dashes(l)};
    double sum = 0;
    for (const engine::StreamAtNode& s : streams) {
        lines << TopologyStreamLine(kLineUnit, records[static_cast<std::size_t>(s.material)]);
        sum += records[static_cast<std::size_t>(s.material)].MeasuredFlow;
    }
    lines << TopologySumBlock(entering ? 2212 : 2213, sum, static_cast<int>(h1.size()));
    // Runs of streams from (to) the environment or a node that only sends
    // (receives): the same source (destination) on the other side.
    const int otherKind = entering ? engine::kOnlyLeaving : engine::kOnlyEntering;
    for (std::size_t i = 0; i < streams.size();) {
        std::size_t j = i;
        while (j < streams.size() && streams[j].otherEnd == streams[i].otherEnd)
            ++j;
        const int other = streams[i].otherEnd;
        if (other == 0 || kinds[static_cast<std::size_t>(other)] == otherKind) {
            lines << GetText(2216) + u':';
            for (std::size_t r = i; r < j; ++r)
                lines << TopologyStreamLine(kLineUnit, records[static_cast<std::size_t>(streams[r].material)]);
        }
        i = j;
    }
    lines << QString();
    WriteTopologyLines(file, lines);
}

void reportRecycleStreams(const TopologyRun& run, const std::vector<int>& recycles, const QString& file)
{
    if (!gTopologyWriteReports)
        return;  // nothing is formatted that no report keeps
    QStringList lines;
    QString previous;
    bool first = true;
    for (int k : recycles) {
        const int s = run.streamOf[static_cast<std::size_t>(k)];
        const QString node = ValueAt(gTask.Nodes.Id, ValueAt(gTask.FromNode, s));
        if (first || node != previous)
            lines << GetText(50) + QStringLiteral(" [ ") + node + QStringLiteral(" ] ") + GetText(2210);
        first = false;
        previous = node;
        lines << QStringLiteral("... ") + GetText(132) + QStringLiteral(" [ ") + ValueAt(gTask.Streams.Name, s) +
                     QStringLiteral(" ]");
    }
    if (!recycles.empty())
        lines << QString();
    WriteTopologyLines(file, lines);
}

void reportFixedGroup(const std::vector<R4>& records, const engine::FixedStreamGroups& fixed,
                      const std::vector<int>& touching, int position, int count, const QString& group,
                      const QString& file)
{
    if (!gTopologyWriteReports)
        return;  // nothing is formatted that no report keeps
    const QString& h1 = gTopologyHeading;
    QStringList lines {GetText(count == 1 ? 50 : 51), QStringLiteral("  ") + group, GetText(2217) + u':',
                       QString(), h1, dashes(TopologyHeadingLength())};
    for (int k : touching)
        lines << TopologyStreamLine(kLineUnit, records[static_cast<std::size_t>(k)]);
    lines << TopologySumBlock(2218, fixed.imbalance[static_cast<std::size_t>(position)], static_cast<int>(h1.size()));
    lines << QString();
    WriteTopologyLines(file, lines);
}

// One side of a significant node: its streams without the opening-stock
// companions and their sum, or "none"; false for "none".
bool imbalanceSide(const std::vector<R4>& records, const std::vector<int>& streams, bool entering, double sum,
                   QStringList& lines)
{
    QStringList streamLines;
    for (int k : streams) {
        const R4& r = records[static_cast<std::size_t>(k)];
        if (!isCompanion(r))
            streamLines << TopologyStreamLine(kLineToleranceFromVariance | kLineToleranceColumn | kLineUnit, r);
    }
    lines << (GetText(entering ? 2220 : 2221) + u':').toUpper();
    if (streamLines.isEmpty()) {
        lines << GetText(2074) << QString();
        return false;
    }
    const QString& h2 = gTopologyHeadingWithTolerance;
    lines << h2 << dashes(static_cast<int>(h2.size())) << streamLines;
    lines << TopologySumBlock(entering ? 2212 : 2213, sum, static_cast<int>(h2.size()));
    if (entering)
        lines << QString();
    return true;
}

// The streams of the reduced balance entering (or leaving) each reduced
// node, in the balance's order.
std::vector<std::vector<int>> reducedSides(const TopologyRun& run, bool entering)
{
    const engine::TopologyPositions& p = run.positions;
    std::vector<std::vector<int>> sides(static_cast<std::size_t>(run.reduced.reducedNodeCount() + 1));
    for (int i = 1; i <= run.reduced.streamCount; ++i) {
        const int k = run.reduced.order[static_cast<std::size_t>(i)];
        const int node = entering ? p.to[k] : p.from[k];
        if (node >= 1 && node < static_cast<int>(sides.size()))
            sides[static_cast<std::size_t>(node)].push_back(k);
    }
    return sides;
}

void reportSignificantNode(const std::vector<R4>& records, const engine::NodeImbalance& e,
                           const std::vector<int>& entering, const std::vector<int>& leaving, int count,
                           const QString& group, const QString& file)
{
    if (!gTopologyWriteReports)
        return;  // nothing is formatted that no report keeps
    QStringList lines {(GetText(count == 1 ? 50 : 51) + u':').toUpper(), QStringLiteral("  ") + group, QString()};
    const bool inlets = imbalanceSide(records, entering, true, e.inSum, lines);
    const bool outlets = imbalanceSide(records, leaving, false, e.outSum, lines);
    if (!inlets && !outlets) {
        WriteTopologyLines(file, lines);
        return;
    }
    const int l = TopologyHeadingLength();
    const int width = l + 17;
    const int labelAt = gTopologyStreamWidth + 2;
    QString difference(width, u' ');
    PutAt(difference, labelAt, GetText(2218) + u':');
    PutAt(difference, l - 15, FormatTopologyNumber(e.imbalance, QString::fromLatin1(kTopologyPattern16)));
    PutAt(difference, l + 2,
          u'(' + FormatTopologyNumber(e.percent, QString::fromLatin1(kTopologyPercentPattern)).trimmed() +
              QStringLiteral("%)"));
    QString normalized(width, u' ');
    PutAt(normalized, labelAt, GetText(2214) + u':');
    PutAt(normalized, l - 14, FormatTopologyNumber(e.normalized, QString::fromLatin1(kTopologyPattern15)));
    lines << QString() << difference << normalized << QString();
    WriteTopologyLines(file, lines);
}

}  // namespace

TopologyStepHookFn SetTopologyStepHook(TopologyStepHookFn hook)
{
    std::swap(stepHook(), hook);
    return hook;
}

const std::vector<R4>& TopologyRun::streamRecords()
{
    if (!recordsRead) {
        records = GetTopologyStreamRecords(streamOf);
        recordsRead = true;
    }
    return records;
}

bool BuildTopologyNodeList(TopologyRun& run)
{
    return runStep("SeznamUzlu", QString(), [&] {
        const TaskModel& t = gTask;
        run.streamOf.assign(1, 0);
        // Each node's name is read once, however many streams meet there.
        std::vector<QString> upper(static_cast<std::size_t>(std::max(t.Nodes.Count, 0) + 1));
        std::vector<char> used(upper.size(), 0);
        const auto use = [&](int node) {
            if (node < 0 || node >= static_cast<int>(upper.size()) || used[static_cast<std::size_t>(node)])
                return;
            used[static_cast<std::size_t>(node)] = 1;
            upper[static_cast<std::size_t>(node)] = nodeName(node);
        };
        QStringList names;
        for (int s = 1; s <= t.Streams.Count; ++s) {
            if (ValueAt(t.Energy, s) != 0)
                continue;
            run.streamOf.push_back(s);
            for (int node : {ValueAt(t.FromNode, s), ValueAt(t.ToNode, s)}) {
                if (node >= 0 && node < static_cast<int>(upper.size()))
                    use(node);
                else
                    names << nodeName(node);
            }
        }
        // The nodes in the order of their names: equal names share one
        // position, and each node's position comes from the same pass.
        std::vector<int> byName;
        for (std::size_t n = 0; n < upper.size(); ++n)
            if (used[n])
                byName.push_back(static_cast<int>(n));
        std::sort(byName.begin(), byName.end(), [&](int a, int b) {
            return upper[static_cast<std::size_t>(a)] < upper[static_cast<std::size_t>(b)];
        });
        std::vector<int> position(upper.size(), -1);
        if (names.isEmpty()) {
            names.reserve(static_cast<qsizetype>(byName.size()) + 1);
            names << QString();
            for (int node : byName) {
                const QString& name = upper[static_cast<std::size_t>(node)];
                if (names.size() == 1 || names.constLast() != name)
                    names << name;
                position[static_cast<std::size_t>(node)] = static_cast<int>(names.size()) - 1;
            }
        } else {
            // Names of nodes outside the node list are sorted in with the others.
            for (int node : byName)
                names << upper[static_cast<std::size_t>(node)];
            std::sort(names.begin(), names.end());
            names.erase(std::unique(names.begin(), names.end()), names.end());
            names.prepend(QString());
        }
        run.names = names;
        const auto positionOfNode = [&](int node) {
            if (node < 0 || node >= static_cast<int>(position.size()))
                return positionOf(names, node);
            if (node == 0 || ValueAt(t.Nodes.Balancing, node) != 1)
                return 0;
            int& p = position[static_cast<std::size_t>(node)];
            if (p < 0)
                p = positionOf(names, node);
            return p;
        };
        const int m = run.materialCount();
        engine::TopologyPositions& p = run.positions;
        p.from.assign(static_cast<std::size_t>(m + 1), 0);
        p.to.assign(static_cast<std::size_t>(m + 1), 0);
        p.links.assign(static_cast<std::size_t>(run.nodeCount() + 1), -1);
        for (int k = 1; k <= m; ++k) {
            const int s = run.streamOf[static_cast<std::size_t>(k)];
            const int from = ValueAt(t.FromNode, s);
            const int to = ValueAt(t.ToNode, s);
            const bool balanced = ValueAt(t.Nodes.Balancing, from) == 1 || ValueAt(t.Nodes.Balancing, to) == 1;
            if (!balanced || (from == 0 && to == 0)) {
                p.from[k] = p.to[k] = engine::kTopologyDropped;
                continue;
            }
            p.from[k] = positionOfNode(from);
            p.to[k] = positionOfNode(to);
        }
    });
}

bool ClassifyTopology(TopologyRun& run, const QString& reportFile, bool& written)
{
    written = false;
    return runStep("Topologie", QString(), [&] {
        const std::vector<R4>& records = run.streamRecords();
        const std::vector<int> recycles = engine::FindRecycleStreams(run.positions);
        bool finding = !recycles.empty();
        reportRecycleStreams(run, recycles, reportFile);
        const std::vector<int> kinds = engine::TopologyNodeKinds(run.positions, run.nodeCount());
        // The streams at each node are listed only for a report of a one-sided node.
        std::vector<std::vector<engine::StreamAtNode>> entering;
        std::vector<std::vector<engine::StreamAtNode>> leaving;
        for (int i = 1; i <= run.nodeCount(); ++i) {
            const int kind = kinds[static_cast<std::size_t>(i)];
            if (kind != engine::kOnlyEntering && kind != engine::kOnlyLeaving)
                continue;
            finding = true;
            if (!gTopologyWriteReports)
                continue;
            if (entering.empty()) {
                entering = engine::StreamsAtNodes(run.positions, run.nodeCount(), true);
                leaving = engine::StreamsAtNodes(run.positions, run.nodeCount(), false);
            }
            const bool in = kind == engine::kOnlyEntering;
            reportOneSidedNode(run, records, kinds, (in ? entering : leaving)[static_cast<std::size_t>(i)], in, i,
                               reportFile);
        }
        if (finding) {
            engine::TreatOneSidedNodesAsEnvironment(kinds, run.positions);
            written = true;
        }
    });
}

bool EliminateUnmeasuredTopology(TopologyRun& run)
{
    return runStep("EliminatorN", interrupted("when eliminating non-measured streams"), [&] {
        const std::vector<R4>& records = run.streamRecords();
        std::vector<double> flow = flowsOf(records);
        for (int k = 1; k <= run.materialCount(); ++k)
            if (ValueAt(gTask.Streams.Type, run.streamOf[static_cast<std::size_t>(k)]).startsWith(u'N'))
                flow[static_cast<std::size_t>(k)] = engine::kTopologyUnmeasured;
        engine::EliminateUnmeasuredStreams(flow, run.positions);
    });
}

bool CheckFixedTopologyStreams(TopologyRun& run, const QString& reportFile, bool& written, QStringList& groups)
{
    written = false;
    return runStep("ElimFixni", interrupted("when checking fixed streams"), [&] {
        const std::vector<R4>& records = run.streamRecords();
        const engine::FixedStreamGroups fixed =
            engine::CheckFixedStreams(flowsOf(records), variancesOf(records), run.positions);
        if (!fixed.anyMarked)
            return;
        std::vector<bool> taken(static_cast<std::size_t>(run.materialCount() + 1));
        const auto touching = engine::StreamsTouchingNodes(fixed.positions, run.nodeCount());
        for (int j = 1; j <= run.nodeCount(); ++j) {
            if (!fixed.marked[static_cast<std::size_t>(j)])
                continue;
            if (fixed.anyImbalance && fixed.imbalance[static_cast<std::size_t>(j)] == 0)
                continue;
            int count = 0;
            const QString group = GetNodeGroupText(j, fixed.positions.links, run.names, count);
            if (count > 1)
                groups << group;
            if (fixed.anyImbalance) {
                reportFixedGroup(records, fixed, touching[static_cast<std::size_t>(j)], j, count, group, reportFile);
                written = true;
                continue;
            }
            // The group balances: one of its fixed streams becomes adjustable.
            for (int k : touching[static_cast<std::size_t>(j)]) {
                if (taken[static_cast<std::size_t>(k)])
                    continue;
                taken[static_cast<std::size_t>(k)] = true;
                const int s = run.streamOf[static_cast<std::size_t>(k)];
                if (s < gTask.Streams.MaxError.size()) {
                    gTask.Streams.MaxError[s] = 1;
                    // Only this stream's record changes.
                    if (run.recordsRead)
                        run.records[static_cast<std::size_t>(k)] = GetTopologyStreamRecord(s);
                }
                break;
            }
        }
    });
}

bool PrepareReducedBalance(TopologyRun& run)
{
    if (run.materialCount() < 1)
        return false;
    return runStep("KonecnaUprava", interrupted("when preparing data for mass balance"), [&] {
        const std::vector<R4>& records = run.streamRecords();
        run.reduced = engine::ReduceBalance(variancesOf(records), ZeroTolerance(), run.positions);
    });
}

bool ReportNodeImbalances(TopologyRun& run, const QString& reportFile, bool& written, QStringList& groups)
{
    written = false;
    // The message keeps the wording of the program's earlier versions.
    return runStep("BilancniSchodky", interrupted("when analyzing node imabalances"), [&] {
        const std::vector<R4>& records = run.streamRecords();
        const std::vector<engine::NodeImbalance> nodes = engine::ComputeNodeImbalances(
            run.reduced, run.positions, flowsOf(records), variancesOf(records), ZeroTolerance());
        // The streams at each node are listed only for the first report.
        std::vector<std::vector<int>> entering;
        std::vector<std::vector<int>> leaving;
        for (const engine::NodeImbalance& e : nodes) {
            const int position = run.reduced.reducedNodes[static_cast<std::size_t>(e.node)];
            // A node of its own is no group: its text is needed for its report alone.
            if (!e.significant && run.positions.links[static_cast<std::size_t>(position)] < 0)
                continue;
            int count = 0;
            const QString group = GetNodeGroupText(position, run.positions.links, run.names, count);
            if (count > 1)
                groups << group;
            if (!e.significant)
                continue;
            if (gTopologyWriteReports) {
                if (entering.empty()) {
                    entering = reducedSides(run, true);
                    leaving = reducedSides(run, false);
                }
                reportSignificantNode(records, e, entering[static_cast<std::size_t>(e.node)],
                                      leaving[static_cast<std::size_t>(e.node)], count, group, reportFile);
            }
            written = true;
        }
    });
}

}  // namespace voran

// The first tables of the system data listing: components, nodes, hydraulic
// nodes, streams, reactions and the reactions of each reaction node.

#include "analysis/listing/data_listing_layout.h"
#include "analysis/listing/stream_rows.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <QStringList>

namespace voran::dta {

namespace {

void writeComponents(ListingFile& file)
{
    const ComponentList& c = gTask.Components;
    file.line(TitleLine(GetText(97)));
    file.empty();
    WriteUnderlinedHeading(file, L(781, 11) + L(124, 31) + L(879, 31));
    for (int i = 1; i <= c.Count; ++i)
        file.line(kBlank + L(c.Name.value(i), 11) + L(c.Description.value(i), 31) + L(c.DatabaseName.value(i), 31));
}

QString balanceKind(int node)
{
    const NodeList& n = gTask.Nodes;
    if (node == 0)
        return GetText(410);
    const bool hydraulic = n.Hydraulic.value(node) == 1;
    const bool balanced = n.Balancing.value(node) == 1;
    if (hydraulic)
        return balanced ? GetText(409) : GetText(410) + QLatin1Char(',') + GetText(409);
    return balanced ? QString() : GetText(410);
}

void writeNodes(ListingFile& file, const QList<int>& order, int nodeWidth)
{
    const NodeList& n = gTask.Nodes;
    WriteSectionTitle(file, GetText(40));
    file.empty();
    WriteUnderlinedHeading(file, L(781, nodeWidth + 1) + L(124, 31) + L(1141, 25));
    file.line(kBlank + L(n.Id.value(0), nodeWidth + 1) + L(411, 31) + L(balanceKind(0), 25));
    for (int node : order)
        file.line(kBlank + L(n.Id.value(node), nodeWidth + 1) + L(n.FullName.value(node), 31) +
                  L(balanceKind(node), 25));
}

void writeHydraulicNodes(ListingFile& file, const QList<int>& order, int nodeWidth)
{
    const TaskModel& t = gTask;
    const QString elevation = GetText(848);
    WriteSectionTitle(file, GetText(787), QuantityCode::L, true);
    file.empty();
    WriteUnderlinedHeading(file, L(781, nodeWidth + 1) + L(elevation, int(elevation.size()) + 3) + L(849, 25));
    const int places = std::max(1, int(elevation.size()) - 3);
    for (int node : order) {
        if (t.Nodes.Hydraulic.value(node) != 1)
            continue;
        const QString pressure =
            ItemName(t.Pressures.Name, t.Pressures.Count, t.Nodes.PressureVar.value(node), "Pressure");
        file.line(kBlank + L(t.Nodes.Id.value(node), nodeWidth + 1) +
                  FormatNumberField(t.Nodes.Elevation.value(node), places, 2) + QStringLiteral("   ") + pressure);
    }
}

void writeStreams(ListingFile& file, int streamWidth, int nodeWidth)
{
    const TaskModel& t = gTask;
    const bool several = t.Components.Count > 1;
    WriteSectionTitle(file, GetText(61));
    file.empty();
    QString heading = L(781, streamWidth + 1) + L(116, nodeWidth + 1) + L(117, nodeWidth + 1);
    if (several)
        heading += L(44, 15);
    heading += L(124, 30);
    WriteUnderlinedHeading(file, RTrimBlanks(heading));
    for (int s : StreamNameOrder()) {
        QString row = kBlank + L(t.Streams.Name.value(s), streamWidth + 1) + L(NodeId(t.FromNode.value(s)), nodeWidth + 1) +
                      L(NodeId(t.ToNode.value(s)), nodeWidth + 1);
        if (several) {
            const int master = t.Master.value(s);
            row += master == s ? Blanks(15)
                               : L(ItemName(t.Streams.Name, t.Streams.Count, master, "Stream"), 15);
        }
        file.line(row + t.Streams.Description.value(s));
    }
}

void writeReactions(ListingFile& file)
{
    const TaskModel& t = gTask;
    const ReactionList& r = t.Reactions;
    WriteSectionTitle(file, GetText(45));
    file.empty();
    file.line(kBlank + Blanks(15) + GetText(46));
    QString heading = L(781, 11);
    for (int c = 1; c <= std::max(1, t.Components.Count); ++c)
        heading += FormatNumberField(c, 7, 0);
    heading += kBlank + R(923, 11) + kBlank + GetText(124);
    WriteUnderlinedHeading(file, heading);
    for (int i = 1; i <= r.Count; ++i) {
        QString row = kBlank + L(r.Name.value(i), 11);
        for (int c = 1; c <= t.Components.Count; ++c)
            row += FormatNumberPattern(r.Coef.At(i, c), 4, 2);
        file.line(row + kBlank + R(FormatAdaptive(r.Heat.value(i)), 11) + kBlank + r.Description.value(i));
    }
}

void writeReactionNodes(ListingFile& file, int nodeWidth)
{
    const TaskModel& t = gTask;
    QStringList names;
    for (int i = 1; i <= t.Reactors.Count; ++i)
        names.append(NodeId(t.Reactors.Node.value(i)));
    SortStrings(0, names);
    WriteSectionTitle(file, GetText(49));
    file.empty();
    WriteUnderlinedHeading(file, L(50, nodeWidth + 1) + L(105, 12));
    for (const QString& name : names) {
        const int reactor = FindReactorByNode(name);
        if (reactor < 1 || t.Reactors.InvariantBalance.value(reactor) == 1)
            continue;
        for (int k = 1; k <= t.Reactors.ReactionCount.value(reactor); ++k) {
            const QString reaction =
                ItemName(t.Reactions.Name, t.Reactions.Count, t.Reactors.Reactions.At(reactor, k), "Reaction");
            file.line(kBlank + L(k == 1 ? name : QString(), nodeWidth + 1) + L(reaction, 12));
        }
    }
}

}  // namespace

void WriteStructureTables(ListingFile& file)
{
    const TaskModel& t = gTask;
    const int nodeWidth = NameWidth(t.Nodes.Id, t.Nodes.Count);
    const int streamWidth = NameWidth(t.Streams.Name, t.Streams.Count);
    writeComponents(file);
    const QList<int> nodeOrder = NameOrder(t.Nodes.Id, t.Nodes.Count);
    if (t.Nodes.Count > 0)
        writeNodes(file, nodeOrder, nodeWidth);
    bool hydraulic = false;
    for (int node = 1; node <= t.Nodes.Count; ++node)
        hydraulic = hydraulic || t.Nodes.Hydraulic.value(node) == 1;
    if (hydraulic)
        writeHydraulicNodes(file, nodeOrder, nodeWidth);
    if (t.Streams.Count > 0)
        writeStreams(file, streamWidth, nodeWidth);
    if (t.Reactions.Count > 0) {
        writeReactions(file);
        if (t.Reactors.Count > 0)
            writeReactionNodes(file, nodeWidth);
    }
}

}  // namespace voran::dta

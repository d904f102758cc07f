// The tables of the system data listing that show how the energy balances are
// set up: heat functions, exchanger terminals and areas, heat nodes and the
// streams whose two heat-node ends differ.

#include "analysis/listing/data_listing_layout.h"
#include "analysis/listing/stream_rows.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <QStringList>

#include <array>

namespace voran {

namespace {

using namespace dta;

// Name widths of the lists the heat tables name; the temperature, pressure and
// wetness columns (a name width and a blank) are at least as wide as their
// headings and a blank.
struct HeatWidths {
    int node, stream, exchanger, temperature, pressure, wetness;
    // The widths are taken from the current task when the object is made, so each table creates
    // its own. The last three compare the column with its blank against the heading and then take
    // the blank off again. With names of 10 characters the column is 11; a heading of 14
    // characters widens it to 15, 14 is stored, and the tables add the blank back.
    HeatWidths()
    {
        const TaskModel& t = gTask;
        node = NameWidth(t.Nodes.Id, t.Nodes.Count);
        stream = NameWidth(t.Streams.Name, t.Streams.Count);
        exchanger = NameWidth(t.Exchangers.Id, t.Exchangers.Count);
        temperature = HeadingWidth(134, NameWidth(t.Temperatures.Name, t.Temperatures.Count) + 1) - 1;
        pressure = HeadingWidth(135, NameWidth(t.Pressures.Name, t.Pressures.Count) + 1) - 1;
        wetness = HeadingWidth(136, NameWidth(t.Wetnesses.Name, t.Wetnesses.Count) + 1) - 1;
    }
};

// The enthalpy function, temperature, pressure and wetness of a stream end.
using EndNames = std::array<QString, 4>;

// Turns the four references of a stream end into texts, in the order that endColumns expects. A
// reference of 0 to a temperature, pressure or wetness gives an empty column; one outside its list
// throws a ListingFault and ends the listing.
EndNames endNames(int function, int temperature, int pressure, int wetness)
{
    const TaskModel& t = gTask;
    return {EndFunctionName(function), ItemName(t.Temperatures.Name, t.Temperatures.Count, temperature, "Temperature"),
            ItemName(t.Pressures.Name, t.Pressures.Count, pressure, "Pressure"),
            ItemName(t.Wetnesses.Name, t.Wetnesses.Count, wetness, "Wetness")};
}

EndNames terminalNames(const Table2D<int>& terminal, int e)
{
    return endNames(terminal.At(e, kEndFunction), terminal.At(e, kEndTemperature), terminal.At(e, kEndPressure),
                    terminal.At(e, kEndWetness));
}

// k is the position of the stream in the node's stream list, not the stream's number. Callers must
// pass the position they found in Nodes.Streams.
EndNames heatNodeEndNames(int heatNode, int k)
{
    const Table3D<int>& v = gTask.HeatNodes.StreamVars;
    return endNames(v.At(heatNode, k, kEndFunction), v.At(heatNode, k, kEndTemperature),
                    v.At(heatNode, k, kEndPressure), v.At(heatNode, k, kEndWetness));
}

// The function column has its own width parameter because the exchanger table uses 11 characters
// and the heat node tables use 12. The other three columns add back the blank that HeatWidths
// leaves out.
QString endColumns(const EndNames& names, int functionWidth, const HeatWidths& w)
{
    return L(names[0], functionWidth) + L(names[1], w.temperature + 1) + L(names[2], w.pressure + 1) +
           L(names[3], w.wetness + 1);
}

QString streamName(int s)
{
    return ItemName(gTask.Streams.Name, gTask.Streams.Count, s, "Stream");
}

}  // namespace

namespace dta {

void WriteHeatFunctionTable(ListingFile& file)
{
    const HeatFunctionList& f = gTask.HeatFunctions;
    if (f.Count <= 0)
        return;
    WriteSectionTitle(file, GetText(67), QuantityCode::F);
    file.empty();
    WriteDashedHeading(file, L(781, 12) + L(997, 7) + R(QStringLiteral("A"), 9) + R(QStringLiteral("B"), 11) +
                                 R(QStringLiteral("C"), 11) + R(91, 11));
    // Coefficient 0 goes without decimals into the column after the name; coefficients 1 to 4
    // follow under A, B, C and the last heading.
    for (int i = 1; i <= f.Count; ++i)
        file.line(kBlank + L(f.Name.value(i), 12) + L(FormatNumberField(f.Coef.At(i, 0), 1, 0), 7) +
                  FormatNumberFieldAuto(f.Coef.At(i, 1), 4, 4) + FormatNumberFieldAuto(f.Coef.At(i, 2), 6, 4) +
                  FormatNumberFieldAuto(f.Coef.At(i, 3), 6, 4) + FormatNumberFieldAuto(f.Coef.At(i, 4), 6, 4));
}

}  // namespace dta

// Writes two tables in the same name order: first the four terminals of each exchanger, then its
// area and tube passes. An exchanger that is not balanced keeps its place in both, with a message
// text instead of values.
void WriteExchangerDefinitions(ListingFile& file)
{
    const ExchangerList& x = gTask.Exchangers;
    if (x.Count <= 0)
        return;
    const HeatWidths w;
    WriteSectionTitle(file, GetText(68));
    file.empty();
    WriteDashedHeading(file, L(781, w.exchanger + 1) + L(132, 15) + L(133, 11) + L(134, w.temperature + 1) +
                                 L(135, w.pressure + 1) + L(136, w.wetness + 1));
    file.empty();
    const QList<int> order = NameOrder(x.Id, x.Count);
    for (int e : order) {
        const QString id = L(x.Id.value(e), w.exchanger + 1);
        // The streams and terminals of such an exchanger are not looked up, so references left in
        // them cannot end the listing.
        if (x.Balancing.value(e) != 1) {
            file.line(kBlank + id + GetText(410));
        } else {
            const QString hot = L(streamName(x.HotStream.value(e)), w.stream + 1);
            const QString cold = L(streamName(x.ColdStream.value(e)), w.stream + 1);
            // The four terminals in printing order: hot in, hot out, cold in, cold out. The arrows
            // tell inlet from outlet, and both lines of a side repeat the stream's name.
            const struct {
                const Table2D<int>& terminal;
                const char* arrow;
                const QString& stream;
            } lines[] = {{x.HotIn, "->| ", hot}, {x.HotOut, "|-> ", hot}, {x.ColdIn, "->| ", cold}, {x.ColdOut, "|-> ", cold}};
            // The exchanger's Id stands on the first of the four lines; the others get blanks of
            // the same width to keep the columns in place.
            bool first = true;
            for (const auto& l : lines) {
                file.line(kBlank + (first ? id : Blanks(w.exchanger + 1)) + QString::fromLatin1(l.arrow) + l.stream +
                          endColumns(terminalNames(l.terminal, e), 11, w));
                first = false;
            }
        }
        file.empty();
    }
    file.empty();
    // The number field of the rows takes this widened width too, so the tube passes stay
    // right-aligned under a long heading.
    const int passes = HeadingWidth(913, 13);
    WriteUnderlinedHeading(file, L(781, w.exchanger + 1) + R(388, 11) + R(913, passes));
    for (int e : order) {
        const QString id = L(x.Id.value(e), w.exchanger + 1);
        if (x.Balancing.value(e) == 1)
            file.line(kBlank + id + R(StrNumber(x.Area.value(e)), 11) + R(StrNumber(x.TubePasses.value(e)), passes));
        else
            file.line(kBlank + id + GetText(410));
    }
    file.empty();
}

void WriteHeatNodeDefinitions(ListingFile& file)
{
    const TaskModel& t = gTask;
    if (t.HeatNodes.Count <= 0)
        return;
    const HeatWidths w;
    WriteSectionTitle(file, GetText(69));
    file.empty();
    WriteDashedHeading(file, L(GetText(781).toUpper(), w.node + 1) + L(132, w.stream + 1) + L(133, 12) +
                                 L(134, w.temperature + 1) + L(135, w.pressure + 1) + L(136, w.wetness + 1));
    file.empty();
    // Rows are ordered by node Id. The Ids are sorted as plain texts and each is then turned back
    // into its heat node by FindHeatNodeByNode, so the result depends on an Id leading to one
    // node.
    QStringList names;
    for (int h = 1; h <= t.HeatNodes.Count; ++h)
        names.append(NodeId(t.HeatNodes.Node.value(h)));
    SortStrings(0, names);
    for (const QString& name : names) {
        const int h = FindHeatNodeByNode(name);
        const int node = t.HeatNodes.Node.value(h);
        bool written = false;
        for (int k = 1; k <= t.Nodes.StreamCount.value(node); ++k) {
            // Entries of the node's stream list carry a sign; the absolute value is the stream
            // number, and the sign is not needed for this table.
            const int s = std::abs(t.Nodes.Streams.At(node, k));
            // Energy streams are skipped, but k still counts them. It has to, because k also
            // selects the stream's entry in StreamVars.
            if (t.Energy.value(s) != 0)
                continue;
            file.line(kBlank + L(written ? QString() : name, w.node + 1) + L(streamName(s), w.stream + 1) +
                      endColumns(heatNodeEndNames(h, k), 12, w));
            // Set by the first row actually written rather than by k = 1. If the node's first
            // stream is an energy stream, the node's Id appears with the second. A node with
            // energy streams alone leaves no trace, not even an empty line.
            written = true;
        }
        if (written)
            file.empty();
    }
}

namespace {

// The names at the end of stream s at node `node`, from the node's first
// entry of the stream.
EndNames streamEndNames(int s, int node)
{
    const TaskModel& t = gTask;
    int heatNode = 0;
    // The result is not tested here: the caller has already found heat nodes for both ends of the
    // stream.
    FindHeatNodeOfNode(node, heatNode);
    for (int k = 1; k <= t.Nodes.StreamCount.value(node); ++k)
        if (std::abs(t.Nodes.Streams.At(node, k)) == s)
            return heatNodeEndNames(heatNode, k);
    // Reached when the node's list does not contain the stream; the end then counts as four empty
    // names.
    return EndNames{};
}

}  // namespace

void WriteHeatNodeStreamDifferences(ListingFile& file)
{
    const TaskModel& t = gTask;
    // Without a material stream or without heat nodes there is nothing to compare.
    if (t.EnergyCount >= t.Streams.Count || t.HeatNodes.Count <= 0)
        return;
    const HeatWidths w;
    bool headed = false;
    for (int s : StreamNameOrder()) {
        if (t.Energy.value(s) != 0)
            continue;
        const int from = t.FromNode.value(s), to = t.ToNode.value(s);
        int position = 0;
        // Both ends must lie at nodes that have a heat node, otherwise there is no second set of
        // names to compare. The position itself is not used.
        if (!FindHeatNodeOfNode(from, position) || !FindHeatNodeOfNode(to, position))
            continue;
        const EndNames a = streamEndNames(s, from), b = streamEndNames(s, to);
        // The comparison covers the printed texts of function, temperature, pressure and wetness;
        // a difference in one of them is enough to list the stream.
        if (a == b)
            continue;
        // The title waits for the first difference, so a task whose stream ends agree gets no
        // section.
        if (!headed) {
            file.empty();
            file.empty();
            file.line(kBlank + SpaceOutText(GetText(61)) + QStringLiteral(" - ") + SpaceOutText(GetText(39)));
            file.empty();
            WriteDashedHeading(file, L(132, w.stream + 1) + L(50, w.node + 1) + L(133, 12) + L(134, w.temperature + 1) +
                                         L(135, w.pressure + 1) + L(136, w.wetness + 1));
            file.empty();
            headed = true;
        }
        // The start node comes first with the stream's name, the end node below it with blanks in
        // the name column, so the differing names stand one above the other.
        file.line(kBlank + L(t.Streams.Name.value(s), w.stream + 1) + L(NodeId(from), w.node + 1) + endColumns(a, 12, w));
        file.line(kBlank + Blanks(w.stream + 1) + L(NodeId(to), w.node + 1) + endColumns(b, 12, w));
        file.empty();
    }
}

}  // namespace voran

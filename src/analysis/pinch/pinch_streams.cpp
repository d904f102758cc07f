/*
 * Turns the heat exchangers or heat nodes of gTask into rows of hot and cold streams and runs the
 * pinch kernel on such rows. The two table builders share the small helpers, which choose between
 * measured and calculated values and turn indexes into names. A row's unit text is the same on the
 * hot and the cold side of one heat transfer. PinchAnalysis passes a successful result back to the
 * caller and on to the writer. List indexes into gTask start at 1 here, and node 0 stands for the
 * environment.
 */
#include "analysis/pinch/pinch_streams.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"
#include "properties/properties.h"

#include <optional>

namespace voran {

namespace {

using pinch::StreamKind;
using pinch::StreamRow;

// Solved is -1 for a solved task; with another value the lookups that take this flag are asked for
// measured values.
bool useMeasured() { return gTask.Solved != -1; }

std::string nodeId(int node)
{
    return node == 0 ? std::string(kEnvironmentNodeName) : ValueAt(gTask.Nodes.Id, node).toStdString();
}

std::string streamName(int s) { return ValueAt(gTask.Streams.Name, s).toStdString(); }

bool isEnergyStream(int s) { return ValueAt(gTask.Energy, s) == 1; }

bool isReactorNode(int node)
{
    for (int r = 1; r <= gTask.Reactors.Count; ++r)
        if (ValueAt(gTask.Reactors.Node, r) == node)
            return true;
    return false;
}

double exchangerTemperature(int exchanger, const char* terminal)
{
    QString name = QString::fromLatin1(terminal);
    TerminalState state;
    // A terminal without a temperature variable reads 0.
    return GetExchangerTerminalState(exchanger, name, useMeasured(), state) ? state.T : 0.0;
}

// A position whose end temperature has no variable (index 0 or below) gives nullopt, so the caller
// can tell a missing temperature from a real 0.
std::optional<double> nodeTemperature(int heatNode, int position)
{
    if (gTask.HeatNodes.StreamVars.At(heatNode, position, kEndTemperature) <= 0)
        return std::nullopt;
    return GetNodeTerminalState(heatNode, position, useMeasured()).T;
}

bool startsWithNoCase(const std::string& text, const std::string& head)
{
    return QString::fromStdString(text).startsWith(QString::fromStdString(head), Qt::CaseInsensitive);
}

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    return QString::fromStdString(text).endsWith(QString::fromStdString(tail), Qt::CaseInsensitive);
}

}  // namespace

std::vector<StreamRow> BuildExchangerStreamTable()
{
    std::vector<StreamRow> rows;
    const bool measured = useMeasured();
    const ExchangerList& x = gTask.Exchangers;
    // An exchanger adds its hot row and then its cold row, with the same id and duty in both. The
    // duty is not negated for either side, so kind alone tells them apart.
    for (int i = 1; i <= x.Count; ++i) {
        const std::string id = ValueAt(x.Id, i).toStdString();
        const double q = ValueAt(x.HeatDuty, i);
        const int hotStream = ValueAt(x.HotStream, i), coldStream = ValueAt(x.ColdStream, i);
        rows.push_back({id, StreamKind::Hot, streamName(hotStream), GetVariableValue(Kind::S, hotStream, 0, measured),
                        exchangerTemperature(i, "HI"), exchangerTemperature(i, "HO"), q});
        rows.push_back({id, StreamKind::Cold, streamName(coldStream), GetVariableValue(Kind::S, coldStream, 0, measured),
                        exchangerTemperature(i, "CI"), exchangerTemperature(i, "CO"), q});
    }
    return rows;
}

std::vector<StreamRow> BuildHeatNodeStreamTable()
{
    std::vector<StreamRow> rows;
    std::vector<std::string> dropped;  // nodes whose row could not be made
    const bool measured = useMeasured();
    for (int k = 1; k <= gTask.HeatNodes.Count; ++k) {
        const int node = ValueAt(gTask.HeatNodes.Node, k);
        // The range test comes first because the Nodes lookups below need a valid index.
        if (node <= 0 || node > gTask.Nodes.Count || isReactorNode(node))
            continue;
        int energy = 0, energyCount = 0, plainCount = 0, firstPlain = 0;
        const int links = ValueAt(gTask.Nodes.StreamCount, node);
        for (int p = 1; p <= links; ++p) {
            // Entries can be negative, so the stream index is the absolute value; 0 is an empty
            // entry.
            const int s = std::abs(gTask.Nodes.Streams.At(node, p));
            if (s == 0)
                continue;
            if (isEnergyStream(s)) {
                energy = s;
                ++energyCount;
            } else {
                ++plainCount;
                if (firstPlain == 0)
                    firstPlain = s;
            }
        }
        if (energyCount != 1 || plainCount != 2)
            continue;

        QStringList inNames, outNames;
        QList<int> inPositions, outPositions;
        ListNodeInlets(node, inNames, inPositions);
        ListNodeOutlets(node, outNames, outPositions);
        // Names and positions are parallel lists, so an entry must leave both. Returning right
        // after the removal matters, since the later indexes have shifted by then.
        auto removeEnergy = [&](QStringList& names, QList<int>& positions) {
            for (int i = 0; i < names.size(); ++i)
                if (std::abs(gTask.Nodes.Streams.At(node, positions[i])) == energy) {
                    names.removeAt(i);
                    positions.removeAt(i);
                    return true;
                }
            return false;
        };
        const bool heatIn = removeEnergy(inNames, inPositions);
        if (!heatIn)
            removeEnergy(outNames, outPositions);

        StreamRow row;
        // Two heat nodes joined by one heat stream get the same unit text. With heat going from H1
        // to H2, the row of H1 is hot (heat leaves it), the row of H2 is cold, and both say
        // "H1>H2".
        row.unit = nodeId(ValueAt(gTask.FromNode, energy)) + ">" + nodeId(ValueAt(gTask.ToNode, energy));
        row.kind = heatIn ? StreamKind::Cold : StreamKind::Hot;
        row.label = (inNames.isEmpty() ? std::string() : inNames.front().toStdString()) + ">" +
                    (outNames.isEmpty() ? std::string() : outNames.front().toStdString());
        row.flow = GetVariableValue(Kind::S, firstPlain, 0, measured);
        const std::optional<double> tIn =
            inPositions.isEmpty() ? std::nullopt : nodeTemperature(k, inPositions.front());
        const std::optional<double> tOut =
            outPositions.isEmpty() ? std::nullopt : nodeTemperature(k, outPositions.front());
        row.q = GetVariableValue(Kind::S, energy, 0, false);
        // A side with no plain stream or no temperature variable gives nullopt. The node then
        // yields no row, but its name is kept so that the partner's unit can be changed below.
        if (!tIn || !tOut) {
            dropped.push_back(nodeId(node));
            continue;
        }
        row.tIn = *tIn;
        row.tOut = *tOut;
        rows.push_back(std::move(row));
    }
    // The partner of a dropped heat node is served by a utility.
    for (const std::string& x : dropped) {
        // If H1 was dropped, the row "H1>H2" keeps its text from the '>' on and gets the
        // environment's name in front. The '>' in the search text stops H1 from matching "H10>H2".
        for (StreamRow& r : rows)
            if (startsWithNoCase(r.unit, x + ">")) {
                r.unit = std::string(kEnvironmentNodeName) + r.unit.substr(r.unit.find('>'));
                break;
            }
        for (StreamRow& r : rows)
            if (endsWithNoCase(r.unit, ">" + x)) {
                // The mirrored case: with H2 dropped, "H1>H2" is cut after the '>' to "H1>" and
                // the environment's name follows.
                r.unit = r.unit.substr(0, r.unit.find('>') + 1) + kEnvironmentNodeName;
                break;
            }
    }
    return rows;
}

pinch::PinchResult PinchAnalysis(double& dTmin, std::vector<StreamRow>& table, PinchResultWriter& writer)
{
    pinch::PinchResult result = pinch::analysePinch(table, dTmin, ZeroTolerance());
    // A failed analysis returns here, before the table is replaced and the writer is called, so
    // the caller has to look at the status.
    if (result.status != pinch::PinchStatus::Ok)
        return result;
    dTmin = result.dTminUsed;
    table = result.streams;
    writer.WritePinchResults(result);
    return result;
}

}  // namespace voran

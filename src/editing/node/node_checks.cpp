/*
 * Tests the node editor's entries before they are written to the task. Each check returns nothing
 * when the entries pass, or one fault with message, title and control to focus; none of them
 * changes the entries or the task.
 */
#include "editing/node/node_checks.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"

namespace voran {

std::optional<NodeFault> CheckNodeId(const NodeEntries& entries)
{
    if (!entries.id.trimmed().isEmpty())
        return std::nullopt;
    return NodeFault {GetText(423) + u'\n' + GetText(424), GetFormCaption(false, true), NodeControl::Id};
}

std::optional<NodeFault> CheckNodeIdUnique(const NodeEntries& entries, int node)
{
    const QString id = entries.id.trimmed();
    if (IsNameUnique(id, NameList::N, node, false))
        return std::nullopt;
    return NodeFault {TakenNameMessage(id), QString(), NodeControl::Id};
}

// The elevation comes before the pressure, so with both missing the elevation is reported. A blank
// elevation gives text 1611, an entry such as "abc" text 1220. The parsed number is dropped, as
// AcceptNodeEntries parses the text again.
std::optional<NodeFault> CheckHydraulicNode(const NodeEntries& entries, const NodeCaptions& captions)
{
    if (!entries.hydraulic)
        return std::nullopt;
    const QString elevation = entries.elevation.trimmed();
    double value = 0;
    if (elevation.isEmpty() || !TryParseNumber(elevation, value))
        return NodeFault {captions.elevation + QStringLiteral(": \n") + GetText(elevation.isEmpty() ? 1611 : 1220)
                              + QStringLiteral(" !"),
                          captions.title, NodeControl::Elevation};
    // A blank is all that is tested here; the name is looked up when the entries are accepted.
    if (entries.pressure.trimmed().isEmpty())
        return NodeFault {captions.pressure + QStringLiteral(": \n") + GetText(259), captions.title,
                          NodeControl::Pressure};
    return std::nullopt;
}

}  // namespace voran

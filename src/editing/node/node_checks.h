#pragma once
// The checks of the node editor's OK on its own fields, on the record of its
// entries: each returns the first fault (its message, the title of the
// message and the control the form focuses); the form shows it. Between the
// two the form checks that the identifier is unique; after them the stream
// table and the reaction list (node_stream_table.h and the editor's tables).

#include "editing/node/node_entries.h"

#include <QString>

#include <optional>

namespace voran {

enum class NodeControl { Id, Elevation, Pressure };

struct NodeFault {
    QString message;
    QString title;
    NodeControl control = NodeControl::Id;
};

// The captions of the elevation and the pressure and the title that the
// messages of a hydraulic node name.
struct NodeCaptions {
    QString elevation;
    QString pressure;
    QString title;
};

// An identifier must be given.
std::optional<NodeFault> CheckNodeId(const NodeEntries& entries);
// A hydraulic node needs its elevation as a number and a pressure variable.
std::optional<NodeFault> CheckHydraulicNode(const NodeEntries& entries, const NodeCaptions& captions);

}  // namespace voran

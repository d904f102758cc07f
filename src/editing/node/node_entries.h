#pragma once
// What the node editor shows and takes of one node, without its window: the
// entries as the controls hold them, filled from the task, and their
// write-back into the node, its heat node entry and its reaction node entry.

#include "core/task/task.h"

#include <QString>

namespace voran {

struct NodeEntries {
    QString id;
    QString fullName;
    bool balancing = false;
    bool hydraulic = false;
    QString elevation;        // the elevation as text (task length unit)
    QString pressure;         // name of the pressure variable
    bool heatNode = false;
    StringTable streams;      // the stream table (node_stream_table.h)
    bool reactionNode = false;
    bool elements = false;    // invariant (element) balance in place of a reaction list
    bool databaseHeat = false;
    int symbol = 0;
};

// The node's entries as the editor fills them: a hydraulic node of a task on
// count basis shows as not hydraulic, the elevation only for a hydraulic node.
NodeEntries ReadNodeEntries(int node);

// Writes the entries into the node (identifier trimmed and upper case, the
// elevation's number, the pressure variable by name, 0 when not found),
// creates or removes its heat node and reaction node entries as the boxes
// say and writes the stream table and the two reaction flags. An element
// balance drops the node's reaction list, and on a heat node it takes the
// reaction heats from the database.
void AcceptNodeEntries(const NodeEntries& entries, int node);

// Removes the node's reaction node entry; the equation texts follow the
// later entries, which move up one.
void RemoveReactorEntryOfNode(int node);
// The equation texts after the reaction node entry `reactor` went: the later
// entries moved up one.
void RenumberAfterReactorRemoved(int reactor);

}  // namespace voran

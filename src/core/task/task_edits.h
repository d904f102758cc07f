#pragma once
// Edits that keep the task's lists consistent: heat-node and reaction-node
// entries of nodes, user equations, the log of removed variables and the
// names of new items. Each operation that adds or removes items calls
// ResizeModelArrays before it returns.

#include "core/task/kind_codes.h"
#include "core/task/node_table.h"
#include "core/task/table.h"

#include <QString>

namespace voran {

// Appends one entry to DeletedVariables: "S" stores the quantity code of
// stream subIndex; "C", "T", "P", "X", "EPS", "V", "Q", "HTC", "N" their own
// code; "R" and "NR" store "RE" ("NR" with its subIndex); "UDE" itself. Any
// other kind stores nothing and beeps.
void RecordRemovedVariable(Kind kind, int index, int subIndex);

// Heat nodes.
void AddHeatNodeOfNode(int node, int& index);
void RemoveHeatNodeOfNode(int node);
// Removes the stream's column data at the node's heat node; the later
// positions move up one.
void RemoveStreamFromHeatNode(int node, int stream);

// After a stream was connected to other nodes: the heat-node data of the
// node's streams follow them to their new positions (oldStreams: a copy of
// Nodes.Streams from before the change); the stream's own position is cleared.
void SetHeatNodeStreamData(int node, int stream, const NodeTable& oldStreams);
// Clear the T, P and X assignments that the enthalpy method of each end does
// not need (flags of the F2 method list; row 0 for a task heat function).
void UpdateHeatNodeNeeds(int heatNode);
void UpdateExchangerNeeds(int exchanger);
// The node editors' table (row, column 0..4): stream end name, enthalpy
// function, T, P and X variable names of each non-energy stream of the node;
// a single empty row when there is none.
Table2D<QString> GetNodeStreamTable(int node);

// Reaction nodes.
void AddReactorOfNode(int node, int& index);
// False (nothing changed) when the reactor's table has no room for one more.
bool AddReactionToReactor(int reactor, int reaction);
void RemoveReactionFromReactor(int reactor, int position);
void RemoveReactorOfNode(int node);

// User equations and functions. AddUserEquation gives index 0 and changes
// nothing for an empty name or code or when the equation limit is reached.
void AddUserEquation(const QString& name, const QString& description, const QString& code, int kind, int& index);
void UpdateUserEquation(const QString& name, const QString& description, const QString& code, int kind, int& index);
// False when the name is empty or no equation has it.
bool RenameUserEquation(const QString& name, const QString& newName);
void DeleteUserEquation(int index);
// Equations a and b trade places (the order in which post-processing
// functions run); every assignment of a function (the fields that
// DeleteUserEquation renumbers) follows its function. Out-of-range or equal
// indexes change nothing.
void SwapUserEquations(int a, int b);

// Stores a name in the Name slot numbered by the list's count (the slot that
// IncrementItemCount has just added) for C, R, F, T, P, X, EPS, V; other
// kinds change nothing.
void SetNewItemName(Kind kind, const QString& name);

}  // namespace voran

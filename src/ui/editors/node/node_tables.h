#pragma once
// What the node editor and the heat and reaction node editor share: the
// picking and keys of the stream table of a heat node (the table itself is
// in editing/node/node_stream_table.h), the reaction table of a reaction
// node, and the availability of the element balance and of the reaction
// heats from the components database (the checks of both tables are in
// editing/node/node_table_checks.h).
//
// The reaction table holds the names of the node's reactions, sorted. A node
// without reactions gives the empty table (one row of empty cells).

#include "core/task/task.h"
#include "editing/editing.h"

#include <QString>
#include <QStringList>

class QKeyEvent;

namespace voran {

class EditorGrid;

// The pick button of a parameter cell: the item picker (kind EM, T*, P* or
// X* by the column; the star offers the empty choice that removes an
// assignment), after the offer to fill an empty T, P or X list. True when
// the chosen name went into the current cell of the table.
bool PickStreamParameter(EditorGrid* grid, StringTable& table);
// The keys of a stream grid: cells change only by picking, so every typed
// key is dropped, Delete with a beep; Enter moves on as the grid's own Enter
// does (to column 1 of the next row), except in the last cell.
enum class StreamGridKey { Grid, Dropped, EnterInLastCell };
StreamGridKey ClassifyStreamGridKey(const EditorGrid* grid, const StringTable& table, const QKeyEvent* event);

// Shares the grid's visible width among its columns by the given parts (one
// part per column; a single column takes the whole width).
void FitGridColumnShares(EditorGrid* grid, const QList<double>& shares);

// ---- Reaction tables -------------------------------------------------------

// The names of the reaction node's reactions, sorted; with descriptions a
// second column holds them. Reaction node 0 gives the empty table.
StringTable FillReactionTable(int reactor, bool withDescriptions = false);
// Offers the reactions the node does not list yet in the item picker and
// appends the chosen one; the chosen name, or empty when nothing was added.
QString AddReactionByPicker(int reactor);
// How the removal of a reaction ended.
enum class ReactionRemoval { NotFound, Refused, Removed, EntryRemoved };
// Removes the named reaction from the reaction node, unless a user equation
// or group uses its extent (refused with the message); the equation texts
// follow the removal. The entry goes when this was its last reaction.
ReactionRemoval RemoveReactionOfNode(int reactor, const QString& name);
// ---- Options of reaction nodes ---------------------------------------------

// Whether the element balance and the reaction heats from the components
// database can be offered, with the reason when not.
struct ReactionNodeOptions {
    bool elements = false;
    QString elementsText;
    bool formationHeats = false;
    QString formationHeatsText;
};
// On the task as it stands.
ReactionNodeOptions EvaluateReactionNodeOptions();
// On a copy of the task converted into internal units; both stay false when
// the conversion or the preparation of the equation system fails. The task
// and the equation system come back exactly, also after an error.
ReactionNodeOptions EvaluateReactionNodeOptionsConverted();

// Whether the enthalpies, formation heats and reaction heats of a heat node
// (every heat node for heatNode below 1) can be evaluated, on a converted
// copy of the task. False with the message (text 50, a blank, the node's
// identifier, ": " and the failure; the last failure wins). The task and the
// equation system come back exactly, also after an error.
bool IsHNodePropModelOK(int heatNode, QString& message);

// ---- Export ----------------------------------------------------------------

// The stream assignments of the listed heat nodes (identifiers in column 0):
// six columns (node, stream, method, T, P, X); row 0 empty, an empty row
// between two nodes.
StringTable NodeStreamExportTable(const StringTable& nodes);
// The reactions of the listed reaction nodes: four columns (node, its full
// name, reaction, its description); a node with an element balance shows "-"
// and language text 817; row 0 empty, an empty row between two nodes.
StringTable NodeReactionExportTable(const StringTable& nodes);

// Writes the table (row, column; trimmed) as a workbook sheet named by
// language text 50 of the first language, with the title and the column
// titles, all columns as text, into the folder (the print folder when empty).
// The workbook's path, or empty after a shown error.
QString ExportNodeTable(const QString& title, const QStringList& columnTitles, const StringTable& table,
                        const QString& folder = QString());

}  // namespace voran

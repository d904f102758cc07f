#pragma once
// The grid tables of the import definition editor and the export
// configuration dialog: one row per task variable of a kind, for the whole
// task or for the variables of one stream, node or heat exchanger, with its
// measurement definition (import) or export tag (export); the special rows
// of concentrations, reaction extents, node imbalances and QMIN; and the
// completeness checks of a grid row.
//
// The scope of a listing is the edit context's: gEdit.Mode 0 the whole task,
// 1 one stream, 2 one node, 3 one heat exchanger; gEdit.GridKind the kind of
// the tab. Tables are StringTables: the empty table is one row of empty
// cells.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// Columns of the two grids.
inline constexpr int kImportGridColumns = 10;  // name, type, value, tolerance, source, tag, unit, n, L, expression
inline constexpr int kExportGridColumns = 7;   // name, type, value, tolerance, target, tag, unit

// Scopes of a listing (gEdit.Mode).
enum ListingScope : int { kScopeTask = 0, kScopeStream = 1, kScopeNode = 2, kScopeExchanger = 3 };

// The ten cells of the variable `name` of a kind. S, T, P, X, EPS, V: type,
// measured value in single precision, tolerance and the parts of the
// definition (import) or export tag (export); Q and HTC: "N", the heat duty
// or coefficient and its export tag; every other kind only the name.
QStringList BuildVariableGridRow(bool import, Kind kind, const QString& name);

// The grid of a kind in the scope of gEdit.Mode: for the whole task one row
// per element of `names` (a task list, element 0 unused) in name order; for a
// stream, node or exchanger (`object`) the rows of its variables. A kind that
// makes no sense in the scope beeps and leaves the empty table.
void BuildVariableGridRows(bool import, Kind kind, int object, const QStringList& names,
                           StringTable& table);

// The names of the variables of one object. Unsorted: from index 1, index 0
// empty; sorted: from index 0. Each variable once; T, P, X (and a stream's T)
// in variable order.
QStringList ListStreamVariables(int stream, Kind kind, bool sorted);
QStringList ListNodeVariables(int node, Kind kind, bool sorted);
QStringList ListExchangerVariables(int exchanger, Kind kind, bool sorted);

// A reaction node whose reactions are balanced (not an element balance).
bool HasListedReactions(int reactor);

// The concentration rows of a stream (those of its composition master, with
// the stream's own export tags); the empty table for stream 0 and an energy
// stream.
void ListComponentMeasurements(bool import, int stream, StringTable& table);
// One row per reaction of the reaction node `node`: name, "N", the extent.
void ListReactionGridRows(bool import, int node, StringTable& table);
// Node imbalances have no rows; asked for one node it beeps.
void ListNodeGridRows(bool import, int node, StringTable& table);
// The single row "QMIN", "N", "1" with the task's QMIN export tag.
void ListQminGridRow(bool import, StringTable& table);

// Both grids of a kind for the definitions workbook, in gEdit's scope: the
// asked one in `table`, the other in `other`. True when a second list
// follows the kind's (concentrations, reactions, node imbalances).
bool ListVariableDefinitionsOfKind(bool import, Kind kind, StringTable& table, StringTable& other);

// Row checks: true when the row is complete; otherwise `column` is the cell
// to mark (2 an unmeasured value of zero, 3 a measured one without error)
// and -1 when complete. RE, Q and HTC rows are always complete; an unmeasured
// flow may be zero.
bool IsVariableRowComplete(Kind kind, int index, int& column);
// The same for a concentration row; under S a stream that takes its
// composition from another is complete, and so is every RE row.
bool IsComponentRowComplete(Kind kind, int stream, int component, int& column);

// The tags, thresholds and expressions of all usable measurement definitions
// of the task, in task order.
void ListDefinitionTags(QStringList& tags, QStringList& thresholds, QStringList& expressions);

}  // namespace voran

#pragma once
// The grid routines of every editor grid (task editors, import, export,
// history and source grids): layout by grid kind, the supply of rows, the
// current cell, scrolling and sizing, the keys of a cell, the commit of a
// typed cell into the table and the task, and the checks of names and of
// variable rows before OK.
//
// Conventions:
// - A table is a StringTable indexed (row, column) from 0; row r of the table
//   is the grid row with bookmark r. The empty table is one row whose first
//   cell is empty (string_table.h).
// - The grid kind is a GridKind read once from its code (grid_kinds.h has
//   the rules of each); the grid keeps it (EditorGrid::kind), DescGridColumns
//   sets it.
// - Variable grids end with the columns type, value and maximum error: with
//   n columns (the caller's count, else the grid's), column n - 3 is the type,
//   n - 2 the value, n - 1 the maximum error, n - 4 the description and 0 the
//   name.
// - gGridRow, gGridCol and gGridChanged (core/task/grid_data.h) are the
//   shared current cell and changed flag of the grid being edited; every
//   editor is modal, so one set serves.
// - Refused keys and failed checks sound the signal through the message
//   service; check messages are warnings (ShowError).
//
// The pure key rules (FilterGridKey, ValidateGridCellText, GridKeyDownMove)
// are in grid_kinds.h; the cell editor of EditorGrid applies them to every
// key, then runs the grid's commit (by default CommitGridCell).

#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_kinds.h"
#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace voran {

// ---- Layout ----------------------------------------------------------------

// Lays the grid out for the kind (widths, fixed columns: GridLayoutFor), with
// columnCount columns (0: the table's column count). The grid keeps the kind;
// columns start unlocked, without button and caption (each editor sets its
// captions). Typing is allowed in unlocked cells; there is no new-row line
// and rows are not deleted through the grid.
void DescGridColumns(EditorGrid* grid, const StringTable& table, GridKind kind, int columnCount = 0);
// Replaces the grid's columns: widths in twips (cut or padded with 0 to the
// column count; a single width serves every column), fixed columns (entries
// outside the columns are ignored) form the left pane.
void LayOutGridColumns(EditorGrid* grid, int columnCount, const QList<int>& widths, const QList<int>& fixedColumns);

// ---- Rows ------------------------------------------------------------------

// A request for rows by bookmark, as a grid asks for them.
struct GridRowBuffer {
    int requested = 0;         // rows asked for
    int delivered = 0;         // rows delivered
    QList<QStringList> values; // per delivered row its cells (only column 0 for a one-dimensional table)
    QStringList bookmarks;     // per delivered row its index as text
};
// Fills the buffer from the table: from the row after startBookmark (no
// bookmark: row 0) forward, or from the row before it backwards when
// readPrior is set (no bookmark: row requested - 1). Callers pass the request
// on only when the table is not the empty table.
void ReadGridData(GridRowBuffer& buffer, const QString& startBookmark, bool readPrior, const StringTable& table,
                  bool oneDimensional = false);
// Takes a row the user added: into row 0 while firstRowPending (the table is
// still the empty table; the flag is cleared), else a new last row. Missing
// values (null strings) take the column's default; every value that differs
// from the table is stored and sets gGridChanged. newRowBookmark and rowCount
// report the row and the table's new row count.
void WriteGridData(EditorGrid* grid, bool& firstRowPending, const QStringList& rowValues, int& newRowBookmark,
                   StringTable& table, int& rowCount);
// Removes the row at the bookmark (later rows move up, each move sets
// gGridChanged); the last row removed leaves the empty table.
// oldUpperBound receives the row upper bound before the removal.
void DeleteGridDataRow(int bookmark, StringTable& table, int& oldUpperBound);

// ---- Current cell, scrolling and sizing ------------------------------------

// The current row and column (both -1 without a current row); true when a
// row is current. Callers pass gGridRow and gGridCol.
bool GetGridCell(const EditorGrid* grid, int& row, int& column);
// Scrolls the row into view and makes it current (column unchanged): a row
// of the first page shows the first page; otherwise the row becomes the
// first visible one, the last row shows below the one before it.
void ShowGridRow(EditorGrid* grid, int row, int lastRow);
// A row of the first page: scroll to the top and make it current; otherwise
// the last visible row becomes current.
void SelectGridRowOnPage(EditorGrid* grid, int row);
// After rows were added or removed: reads the current cell into gGridRow and
// gGridCol, keeps gGridRow within the table, rereads the rows and shows it.
void RefreshGridRows(EditorGrid* grid, const StringTable& table);
// Shows the first row whose cell in the column matches the text as a pattern
// (* any text, ? one character, # one digit, [set]), trimmed, any case.
void FindGridRow(EditorGrid* grid, const QString& text, const StringTable& table, int column);
// Height in pixels of the grid showing `rows` rows under its header line,
// and the rows that fit in a height (nearest whole number).
int GetGridHeight(const EditorGrid* grid, int rows);
int GetGridRowsForHeight(const EditorGrid* grid, int height);
// Sizes the grid to the rows that fit in the height, at most its approximate
// row count, one more when a horizontal scroll bar shows.
void ResizeGridForHeight(EditorGrid* grid, int height);
// Sizes the grid to the table's rows, at most GetGridVisibleRows(kind); one
// row higher when the columns stick out (a horizontal scroll bar) and the
// table is not empty, one lower when nothing sticks out and it is empty.
void ResizeGridToRows(EditorGrid* grid, const StringTable& table, GridKind kind);
// Places a control (a combo box) over the current row's cell of the column.
void PlaceControlOverGridCell(EditorGrid* grid, QWidget* control, int column);
// Places the combo over the cell, selects the entry equal to the cell's text
// (trimmed, any case) or else the first one starting with it, shows it in
// front, keeps the column in its object property "gridColumn" and focuses
// it. matched is cleared when a search was made.
void ShowGridCombo(EditorGrid* grid, QComboBox* combo, int column, bool& matched);

// ---- Keys and commit -------------------------------------------------------

// Enter, Backspace and Delete in the current cell (GridKeyDownMove with the
// table's last row and the grid's last column; firstColumn is where Enter
// goes on in the next row). savedText receives the cell's text; keyCode
// becomes the key the grid goes on with (0 swallowed). The grid moves.
void HandleGridKeyDown(EditorGrid* grid, const StringTable& table, int firstColumn, int& keyCode, QString& savedText);

// Writes the current cell's text (EditorGrid::cellText) into the table and,
// in column 0, into the task as the item's name at once. A row below the
// table, or the row of the empty table, becomes a new task item of the kind
// (newItem set): typed in column 0 its name is the text; typed in another
// column it gets a free numbered name and its blank cells the column
// defaults. itemIndex is the item's index in its task list when the caller
// knows it (below 1: row + 1).
void CommitGridCell(EditorGrid* grid, StringTable& table, GridKind kind, bool& newItem, int itemIndex);
// newItem when the row lies beyond the table (the table grows to hold it) or
// the table is the empty table; the kind's item count then grows by one.
void PrepareGridRowItem(int row, StringTable& table, GridKind kind, bool& newItem);
// For the current row: PrepareGridRowItem; a new item gets a free numbered
// name of the kind (also the name column's default) and every blank cell of
// the row its column's default; with refresh the grid rereads its rows.
void CreateItemForGridRow(EditorGrid* grid, StringTable& table, GridKind kind, bool refresh, bool& newItem);

// ---- Checks before OK ------------------------------------------------------

// The captions of the grid's columns, which the checks' messages name (none
// without a grid).
QStringList GridColumnCaptions(const EditorGrid* grid);

// True when every name of the column is given and no name comes twice (any
// letter case; the empty table passes). Otherwise shows language text 729
// (blank) or "caption 'name':" and text 864 (repeated), makes the failing
// row's cell current (the later row of a repeat) and focuses the grid.
bool IsGridNamesOK(EditorGrid* grid, const StringTable& table, int column);
// True when every variable row has a type code, a number as value, a usable
// start value when not measured and a maximum error above zero when measured
// (columnCount as in the conventions; the empty table passes). The first
// failure shows its message and makes the failing cell current. For a stream
// with a measurement definition and a value near zero the user is asked; No
// puts the stream's measured value back into the value cell and ends the
// check without a message. With rowKindColumn, each row's own kind code
// (that column) and item index (the next one) decide which rule a value
// follows, in place of the grid's kind and the row's name.
bool IsGridDataOK(EditorGrid* grid, StringTable& table, int columnCount = 0, int rowKindColumn = -1);
// In the error column of the current row: locked unless the row's type is
// exactly M (not for kind PUMP).
void LockErrorCellByStatus(EditorGrid* grid, const StringTable& table, int columnCount = 0);
// The variable of a row: name, description, type, value (a beep when it is
// no number) and tolerance (ParseTolerance of type and error).
void ReadGridVariableRow(const EditorGrid* grid, const StringTable& table, int row, QString& name,
                         QString& description, QString& type, double& value, double& tolerance,
                         int columnCount = 0);
// Asks whether to delete the current row's item (index row + 1): refused when
// it is used elsewhere (the where-used list is shown) or for NSTRM; with
// askWithName the question names the item, otherwise a table of more than one
// row is deleted without a question. Yes sets itemToDelete; every refusal adds
// 1 to cancel. The caller deletes the item.
void ConfirmGridItemDelete(const QString& title, EditorGrid* grid, const StringTable& table, GridKind kind,
                           bool askWithName, int& itemToDelete, int& cancel);

}  // namespace voran

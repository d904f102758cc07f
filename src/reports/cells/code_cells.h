#pragma once
// Code cells of report templates: the text "#K:CODE:...#" of a cell, parsed
// into a ReportCodeCell. One report run finds the code cells of all its books,
// parses them into gCodeCells and registers the books, tags, task variables and
// expressions they name; the evaluators then read these lists.
//
// The parser upper-cases every field, so codes and arguments are case-
// insensitive and reach the evaluators in upper case; the comparisons of
// tags, task names and books made on them stay case-insensitive. The task of
// an R cell and the book of an E cell keep the cell's own spelling, because
// they name files and a Linux file system tells "Mill" from "MILL"; "\" in
// them reads as "/".

#include "reports/cells/cell_grid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace voran {

struct ReportCodeCell {
    CellGrid* Book = nullptr;  // the book the cell was found in; none for a computed record
    CellAddress Cell;
    QChar Kind;          // D, E, S, R or U; blank once an evaluator has written the cell
    int Index = 1;       // S: source in gSources (0 unknown); R: ordinal of the task
    QString Code;        // canonical code; U: the expression
    QString Name;        // R and U: task name; E: book name
    QString Qualifier;   // R: variable kind; E: field 5
    QString Component;   // R and E: field 6
    QString Location;    // S: tag; R and U: task folder ending in "/"; E: book folder
    double Sum = 0;      // evaluation from earlier books
    QString Result3;
    int Mark = 0;
    double Factor = 1;
    QString State;       // "E" before evaluation
    QString Item;        // R: variable name or tag; E: field 4
    int Position = 0;    // 1-based position in gCodeCells

    bool HasWorksheetCell() const { return Book != nullptr; }
};

// What the registry keeps of one code cell (every list entry of a position).
struct CellRegistryEntry {
    QString BookFolder, BookName, BookItem;  // E cells: upper case, trimmed
    int BookNumber = 0;
    bool BookDone = false;
    QString Tag;  // S cells
    int TagNumber = 0;
    QString VariableCode, VariableFolder, VariableTask, VariableItem;  // R cells
    int VariableNumber = 0;
    QString Expression;  // U cells
    int ExpressionNumber = 0;
};

// The code cells of the current report run: position p at index p - 1.
extern std::vector<ReportCodeCell> gCodeCells;
extern std::vector<CellRegistryEntry> gCellRegistry;
extern bool gHasBookCells;
extern bool gHasTagCells;
extern bool gHasVariableCells;
extern bool gHasExpressionCells;
extern int gBookCount;
extern int gTagCount;
extern int gVariableCount;
extern int gExpressionCount;

// Empties the lists, clears the flags and sets the counters to 0.
void ClearCodeCells();

// What the parser takes from the run: the loaded task, the books folder, and
// the loading of the source register when it is empty.
struct CodeCellContext {
    QString TaskFolder;   // ends in "/"
    QString TaskName;
    QString BooksFolder;  // ends in "/"
    // Fills gSources when an S cell meets an empty table; empty: LoadSources.
    std::function<void()> LoadSources;
    // The head of the task's default template (its sheet's B3 holds exactly
    // "#D:BTS"), written again when an expression cell of that sheet is
    // parsed: A1 the program caption, A2 the task caption with its title, A3
    // the balance label followed by ": " (empty when the task has no balancing
    // end time: A3 is left alone).
    QString HeadProgramCaption;
    QString HeadTaskCaption;
    QString HeadBalanceLabel;
};

// The trimmed fields of a code-cell text (without its "#" marks), by the
// escapes of the language: one quoted field, angle-bracket references,
// square brackets, else ":" splits. Empty for an empty text and for an
// angle-bracket reference with ":" but without ">]".
QStringList SplitCodeCellText(const QString& text);

// The seven fields of a cell text with its "#" marks, in the cell's own
// spelling; fields the text lacks are empty.
QStringList CodeCellFields(const QString& cellText);

// The position of a source ID in gSources (without regard to case); 0 when
// it is not registered.
int SourceIndexOf(const QString& id);

// The folder (ending in "/", a backslash read as "/") and the name without
// extension of a task or book field that holds a path.
void SplitPathField(const QString& field, QString& folder, QString& name);

// The factor field: a number with "." or "," as decimal separator; 1 when
// empty or not a number.
double ParseCellFactor(const QString& text);

// Parses the text of the cell at `cell` of `book` (null for a text without a
// cell) and appends a record to gCodeCells; false when its kind letter is not
// D, E, S, R or U (nothing is appended).
bool ParseCodeCellText(const QString& cellText, CellGrid* book, const CellAddress& cell, const CodeCellContext& context);
// The same for the value of a found cell.
bool ParseCodeCell(CellGrid& book, const CellAddress& cell, const CodeCellContext& context);
// The record of a cell text parsed on its own, outside a run (the lists are
// emptied before and after); none when its kind letter is not D, E, S, R or U.
std::optional<ReportCodeCell> ParseLoneCodeCell(const QString& cellText, const CodeCellContext& context);
// Finds and parses the code cells of every sheet of the book, row by row;
// returns the number of records appended.
int ParseCodeCellsOfBook(CellGrid& book, const CodeCellContext& context);

// Counts the R cells from position `start`; the count at the first R cell
// whose folder and task name equal `path` (without regard to case); start - 1
// when there is none.
int GetTaskOrdinal(int start, const QString& path);

}  // namespace voran

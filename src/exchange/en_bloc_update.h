#pragma once
// The en-bloc update of measurement definitions: when a plant data source is
// replaced or its tags are renamed, every definition of a task that names the
// old source changes at once. The source ID is renamed (and the task's export
// target with it), and tags are replaced by the pairs of a two-column sheet
// of old and new tags. The open task is changed in memory; in folder mode
// every other task file of the folder is opened, changed and written back
// beside a ".BAK" copy of its previous file.
//
// Only definitions of the old source change, in every list: a definition of
// another source keeps its tag even when that tag stands in the sheet. Tags
// are looked up without regard to case. A pair whose new tag is empty is
// skipped with a line in the report, so no definition is ever emptied. Only
// the source and the tag of a definition are rewritten; its unit, threshold,
// flag and reference stay exactly as they were written.

#include <QString>
#include <QStringList>

namespace voran {

// Error numbers of a failed update (the routines return them negated).
namespace enbloc_error {
// A changed definition would not read back as its new source and tag (a new
// tag or source holds "[", or a source ":").
inline constexpr int kDefinition = 5;
// A task file could not be opened, backed up or written.
inline constexpr int kTaskFile = 75;
}  // namespace enbloc_error

// The workbook of folder and name: the name as it is when it ends in ".xls",
// ".xlsx" or ".xlsm" (any case), else the first of name + ".XLS", ".XLSX" and
// ".XLSM" that exists (letter case aside). Empty when there is none.
QString FindTagWorkbook(const QString& folder, const QString& name);

// The column names of a sheet of the workbook, in upper case and in column
// order. A sheet that cannot be read gives none; a sheet without data rows
// beeps and gives none.
void GetSheetColumns(const QString& folder, const QString& name, const QString& sheet, QStringList& columns);

// One pair per data row of the sheet (the row below the column names is the
// first), in sheet order: the trimmed texts of the two columns, an empty cell
// giving an empty text. A workbook, sheet or column that cannot be read
// leaves both lists empty.
void ReadTagPairsFromSheet(const QString& folder, const QString& name, const QString& sheet,
                           const QString& oldColumn, const QString& newColumn, QStringList& oldTags,
                           QStringList& newTags);

// Changes the definitions of gTask: those of the old source take the new
// source (empty: the old one, tags only) and the new tag of the first pair
// whose old tag equals theirs; the task's export target named like the old
// source takes the new source. Nothing happens for an empty old source.
// Report lines (skipped pairs, a refused definition) are appended to `lines`.
// Returns 0, or the negated error number; changes made before an error stay
// in the task (the caller puts its copy back).
int ReplaceSourceAndTags(const QString& oldSource, const QString& newSource, const QStringList& oldTags,
                         const QStringList& newTags, QStringList& lines);

// Runs the update on a task of a folder (empty: the task folder) or, for an
// empty name or "*", on every task file (".BDT") of the folder. The open task
// is changed in memory and left for the user to save. Every other task is
// opened from its file, changed, and written back only when it changed,
// after its previous file was copied to ".BAK"; a task that fails keeps its
// file as it was and is named in `lines`, and the last failure is the result.
// Afterwards the task that was open is open again with everything it held in
// memory, and with no task open the task record is empty. The workbook
// (workbookFolder and workbookName, see FindTagWorkbook) gives the tag pairs;
// without one only the source is renamed. Returns 0 or the negated error
// number; `lines` reports what was skipped, written or failed.
int UpdateTaskDefinitions(const QString& taskFolder, const QString& taskName, const QString& oldSource,
                          const QString& newSource, const QString& workbookFolder, const QString& workbookName,
                          const QString& sheet, const QString& oldColumn, const QString& newColumn,
                          QStringList& lines);

// UpdateTaskDefinitions without a workbook.
int RenameSourceInTask(const QString& taskFolder, const QString& taskName, const QString& oldSource,
                       const QString& newSource, QStringList& lines);

}  // namespace voran

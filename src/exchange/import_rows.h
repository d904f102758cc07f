#pragma once
// The rows of an import of measured values: one per variable whose
// measurement definition names a tag with its unit bracket, read one at a
// time from its data source or from the task's history, checked, cut at its
// threshold and converted into the task's unit.

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

class StatusPanels;

// One variable to import, in the task's order.
struct ImportRow {
    QString SourceId;    // upper case; "?" is not read
    QString Tag;
    int Index = 0;       // the variable; for C the stream
    int Component = 0;   // for C
    QString Kind;        // MF, HF or M for streams, else C, T, P, X, EPS, V
    QString Type;        // M, N, F or Z
    double Value = 0;    // the task's value, then the value read (task unit); the missing marker when missing
    double Calculated = 0;
    double CalculatedError = 0;
    QString Unit;        // the definition's unit; after a history read the history's
    QString Threshold;   // after a successful read in the task's unit
    QString LetterFlag;  // "L": the last value of the period
    QString Reference;   // name form

    bool operator==(const ImportRow&) const = default;
};

// Where the values come from.
enum class ImportMethod { Sources = 0, HistoryByTag = 1, HistoryByVariable = 2 };

// The state of one reading of rows.
struct ImportRowsRun {
    ImportMethod Method = ImportMethod::Sources;
    StatusPanels* Form = nullptr;
    const bool* Stop = nullptr;
    QString PanelTag;     // progress text in front of the row number
    bool ImportOnly = false;
    bool Changed = false;    // a value differs from the task's
    bool Missing = false;    // a row stayed without a value
    bool RowFailed = false;  // a row names a source that is not registered

    bool stopped() const { return Stop && *Stop; }
};

// The rows of `task` (streams, each multi-component stream followed by its
// concentrations, then T, P, X, EPS, V). Empty when no variable has a
// definition with a tag; `firstSourceEmpty` then tells whether the list's
// first entry had no source ID either.
QList<ImportRow> BuildTaskImportRows(const TaskModel& task, bool& firstSourceEmpty);

// The rows of the variables of `task` that `grid` lists (kind, index,
// component in columns 6 to 8, name in column 0), each with its definition's
// source, tag, unit, threshold and letter flag, its measurement type and the
// value 0. A variable of a stock companion is found again by its name; a
// concentration at its stream's master.
QList<ImportRow> LoadRowsFromGrid(const TaskModel& task, const Table2D<QString>& grid);

// The distinct source IDs of the rows in the order of the register ("?"
// included, first when present) and the IDs that are not registered.
void ListImportSources(const QList<ImportRow>& rows, QStringList& used, QStringList& unregistered);

// Reads every row for `readTime` ("dd.mm.yyyy hh:nn") into the units of
// `task`, showing progress in panel 1 of the run's form, yielding after each
// row and returning at once when the stop flag is raised.
void ImportRows(const TaskModel& task, ImportRowsRun& run, QList<ImportRow>& rows, const QString& readTime);

// The texts that name a row in messages: the source (or the history) and
// the tag (or, reading by variable, the variable of `task`).
struct RowLabels {
    QString source;  // language text 1157, the source ID or the history's name, "; "
    QString tag;     // language text 1001, the tag, "; "
};
RowLabels DescribeImportRow(const TaskModel& task, ImportMethod method, const ImportRow& row);

// Reads one row for `time` (a day count) into its value, unit and threshold.
// A missing value leaves its line in the run log and sets run.Missing.
void ImportRowValue(const TaskModel& task, ImportRowsRun& run, ImportRow& row, double time);

// The checks of one value text: cut at the threshold, tested for its kind.
// True when the value is taken (its number in `value`); false with `value`
// the missing marker and `missing` set. `message` receives the run-log text
// (without the leading "... "); threshold lines go to the run log at once.
struct ValueCheck {
    QString Kind, Type, Unit, Threshold;
    QString Label1, Label2;  // the source and the tag of the messages
};
bool CheckImportedValue(const TaskModel& task, const ValueCheck& check, const QString& valueText, double& value,
                        bool& missing, QString& message);

// Applies the zero rules of the references: a row whose definition refers to
// a variable that read at or below its threshold becomes 0 (flows,
// concentrations, wetnesses, roughnesses), with a two-line run-log entry.
// `periodEnd` names the period in the entries of rows not read ("?"); the
// rows are those of `task`.
void ApplyDerivedZeros(const TaskModel& task, QList<ImportRow>& rows, ImportMethod method, const QString& periodEnd);

}  // namespace voran

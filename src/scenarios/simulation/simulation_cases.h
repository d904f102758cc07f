#pragma once
// Simulation cases of a task: a case names input and output references
// (task@Sn.CFG, keys DESC, INPUT and OUTPUT of section SIMUL) and has rows
// of input values (task@Sn.DAT). Running a case solves the task once per
// data row with that row's inputs set and collects the outputs, QMIN and
// the status of every run into the workbook task@Sn.xlsx.

#include "core/task/task.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace voran {

class StatusPanels;

// Columns of the case list.
enum SimulationCaseColumn { CaseNumberColumn = 0, CaseDescColumn = 1, CaseInputColumn = 2, CaseOutputColumn = 3 };

// One row per case whose definition file matches pattern (a case number, or
// "?" and "*"), cases 1 to 9 in the order of their file names: number,
// description (DESC or "<" text 2344 ">"), INPUT, OUTPUT. A definition of
// the older three-line form is converted on the way. No case: one row of
// four empty cells.
StringTable ListSimulationCases(const QString& pattern);

// The data rows of lines: a trimmed line is a data row when, split at ",",
// its first and last fields read as numbers. One row per data row, as many
// columns as the widest; no data row gives the empty table.
StringTable ParseSimulationCaseData(const QStringList& lines);
// The line (from 1) of the damaged line of inputs of a data file: the first
// line that is not empty is either a data row (a file without that line) or
// the case's inputs, references such as S<FEED> separated by commas. 0 when
// it is sound.
int FindDamagedSimulationHeader(const QStringList& lines);
// The data rows of the data file of case caseText; the empty table without
// a task or file, or for a case text that is no plain number. A file whose
// line of inputs is damaged gives the empty table too, and `fault`, when
// given, the message that names the file and the line.
StringTable ReadSimulationCaseData(const QString& caseText, QString* fault = nullptr);

// Writes a new data file for a case with inputs (the INPUT line, then the
// inputs' current values in `task` when all of them evaluate) and opens the
// data file in the text editor until it is closed; beeps for a case without
// inputs.
void CreateSimulationCaseData(const TaskModel& task, int caseNumber);

// Asks for the description of case n (at most 60 characters; the current
// one offered) in the name dialog and stores an entered one as DESC; false
// when cancelled.
bool AskSimulationName(int caseNumber, const QString& title);

// The outcome of a case's runs: per data row its number (int), the outputs
// (double, null when the run failed), QMIN (double, null when the run failed)
// and the status text. Indexed [row, column], n outputs + 3 columns.
struct SimulationResults {
    Table2D<QVariant> cells;
    QStringList outputs;  // the output references in name form
};
// The result table as texts (numbers in their general text).
StringTable SimulationResultTexts(const SimulationResults& results);

// Runs case caseNumber of the current task on the caller's records: every
// reference is resolved first (unknown names are reported in one message and
// nothing runs), then each data row is solved with its inputs; the task, the
// solution copies and the run flags are as before afterwards. form, when given, shows
// the progress; the runs list their stock rows in `stockTable` (see RunBase;
// the caller's grid, may be null). Writes the workbook and returns its path;
// empty when nothing was written (no outputs, no data, an unknown reference,
// a write error).
QString TaskSimulations(const TaskRecords& records, int caseNumber, StatusPanels* form, Table2D<QString>* stockTable);

// The runs without the workbook: false (nothing run) when a reference is
// unknown or the case has no outputs or no data.
bool RunSimulationRows(const TaskRecords& records, const StringTable& caseRow, const StringTable& data,
                       int caseNumber, StatusPanels* form, Table2D<QString>* stockTable,
                       SimulationResults& results);

// Writes the case's workbook: one sheet with the title, the headings (inputs
// and outputs with their units, QMIN, status) and per data row its inputs
// and results as numbers. The path written, or empty after an error that
// was reported.
QString WriteSimulationWorkbook(int caseNumber, const QString& title, const StringTable& caseRow,
                                const StringTable& data, const SimulationResults& results);

}  // namespace voran

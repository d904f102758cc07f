#pragma once
// The import of the measured values of one balancing period, as the main
// window and the variant calculation run it: the reading itself, its
// completion and its end message in the run log.

#include "core/task/task.h"

#include <QString>

#include <functional>

namespace voran {

class StatusPanels;

// The three ways an import of one period can end.
enum class ImportOutcome {
    Applied,  // values were read and taken into the task
    Stopped,  // the user stopped it: the task is as before
    Failed,   // cancelled, nothing read or nothing taken: the task is as before
};

// Set by the cycle import while it only stores imported values in the
// history: a source that fails its check is skipped instead of failing the
// import, and values are not taken into a calculation.
extern bool gImportOnly;

// Reads the measured values of one balancing period into records.task. `method` 0
// reads the sources, 1 the history by tag, 2 the history of each variable;
// `mode` says what becomes of items left without a value (0 they keep their
// values and types, 1 they take their standard values, 2 as 1 and they are
// made unmeasured when the import is completed); `stop` is tested after
// every yield to the event loop and ends the reading when set. `itemRows`
// (the caller's grid) receives the rows of the items left without a value or
// read as zero; with `fromGrid` the variables it lists are read, for the
// start of the period. Returns -1 when the values are complete (in automatic mode also
// with missing values, each named in the run log), 0 otherwise; every
// failure and a stop leave the task as it was. `message` ends as language text
// 1507 after rows out of step and 573 after a stop. `nothingToImport` is set
// when no variable has a definition.
int ImportMeasuredValues(const TaskRecords& records, StatusPanels* form, int method, int mode, const bool& stop,
                         QString& message, Table2D<QString>& itemRows, bool fromGrid = false,
                         bool* nothingToImport = nullptr);

// A stand-in for the whole import that tests of its callers install; with
// none installed (the program) the import reads the sources.
using MeasuredValuesReader =
    std::function<int(StatusPanels*, int method, int mode, const bool& stop, QString& message)>;
void setMeasuredValuesReader(MeasuredValuesReader reader);

// The second step of an interactive import: in mode 2 the missing items are
// made unmeasured first; with missing or zero values listed, the user
// decides whether to complete them by hand; otherwise a complete import
// (result -1) is accepted with language texts 1159 and 676 as its message and
// marks the task modified. True when accepted.
bool CompleteImport(const TaskRecords& records, int result, int mode, QString& message);

// Appends "... " + language text 1478 + the text of the import kind (584,
// 585 or 586 for kinds 0 to 2) to the current run log; other kinds write
// nothing.
void ShowImportResultMessage(int mode);

}  // namespace voran

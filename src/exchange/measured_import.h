#pragma once
// The import of the measured values of one balancing period, as the main
// window and the variant calculation run it: the reading itself, its
// completion and its end message in the run log.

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

// Reads the measured values of one balancing period into gTask. `method` 0
// reads the sources, `mode` is the import kind (0 previous values, 1 standard
// values, 2 standard values with M made N); `stop` is tested after every
// yield to the event loop and ends the reading when set. `message` ends as
// language text 573 after a stop. Returns -1 when the values are complete,
// 0 otherwise.
int ImportMeasuredValues(StatusPanels* form, int method, int mode, const bool& stop, QString& message);

// The reader behind ImportMeasuredValues. Until the readers of the data
// sources are part of the program none is installed and the import says so
// in the run log and reads nothing; tests install a reader of their own.
using MeasuredValuesReader =
    std::function<int(StatusPanels*, int method, int mode, const bool& stop, QString& message)>;
void setMeasuredValuesReader(MeasuredValuesReader reader);

// The second step of an interactive import: with missing or zero values
// listed, the user decides whether to complete them by hand; otherwise a
// complete import (result -1) is accepted with language texts 1159 and 676
// as its message and marks the task modified. True when accepted.
bool CompleteImport(int result, int mode, QString& message);

// Appends "... " + language text 1478 + the text of the import kind (584,
// 585 or 586 for kinds 0 to 2) to the current run log; other kinds write
// nothing.
void ShowImportResultMessage(int mode);

}  // namespace voran

#pragma once
// The dispatch of a command line to the batch modes PUMP, VM, PAVO, AR, AC,
// GEE and AS, and the runner of a batch calculation.

#include "core/config/config.h"

#include <QString>
#include <QStringList>

namespace voran {

// A command line as the modes see it.
struct BatchLine {
    QStringList canonical;  // NormalizeCommandLine of the arguments
    QString logged;         // LoggedCommandLine of the arguments (secrets masked)
};

// Runs the mode the line names; returns the exit status. A line that names no
// mode, or whose mode's parser refuses it, is refused.
int DispatchCommandLine(const BatchLine& line);

// Points the current run log, when none is set, at the day's log of the
// current task (of "???" without one) in LOGBOOK below the root.
void EnsureBatchRunLog();

// One line on standard error: the program's name, ": " and the text.
void WriteToStandardError(const QString& text);

// Writes the line of an unaccepted command line (language text 94 and the
// logged line between double quotes) to the day's run log and returns
// kExitFailed.
int RefuseCommandLine(const BatchLine& line);

// The AC run of a parsed request: the batch switches are set, the range of
// periods is calculated, and a refusal leaves its reason (what was refused)
// in the run log. Returns the exit status: 0 when every period was
// calculated, kExitNotAvailable when a period needed a service this build
// lacks, kExitFailed when a period failed, 10 + the run code when the run was
// refused (11 unknown file, 12 bad path, 13 opening failed, 14 bad dates,
// 19 another run holds the task), 128 + the signal when SIGINT or SIGTERM
// ended it (130, 143). Every status but 0 also leaves a line on standard error.
int RunCommandLineCalculation(const BatchRequest& batch, const TaskFileSpec& taskFile, const QString& loggedLine);

// The GEE run of a parsed request: as the AC run, but it never stores
// history or exports, takes no export prefix or status limit from the line,
// and leaves the program open after a refusal (the caller closes it). A
// gross error of a period is handed to the error management
// (gBatch.ResultMessage, gBatch.Qmin, the suspects in gGridData).
int RunBatchCalculation(const BatchRequest& batch, const TaskFileSpec& taskFile);

struct PumpRequest;
// The PUMP run of a parsed request, in automatic mode on the register of the
// program root (a pA folder of the line changes nothing): its start, with
// who runs it, and its end go to the day's run log, everything about the
// pairs to the log beside the definition file. Returns 0 when the run
// reached its summary and every value read could be written, kExitFailed
// otherwise (with a line on standard error).
int RunCommandLinePumping(const PumpRequest& request);

struct SimulationRequest;
// The AS run of a parsed request: a case without data rows or without inputs
// and outputs leaves two run-log lines and the task unopened; otherwise the
// task is opened and solved and the case's rows are run. 0 only when the
// case's workbook was written.
int RunCommandLineSimulation(const SimulationRequest& request, const BatchLine& line);

}  // namespace voran

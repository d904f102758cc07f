#pragma once
// The EPANET network interface as one command: the task's network written as
// "<task>.INP" in the task's folder, the EPANET solver run on it and waited
// for, and its binary output "<task>.OUT" read back.
//
// The solver is named in section [EPANET] of CONF/VORAN.CFG: SOLVER (a path,
// or a bare name looked up on the PATH and then in the program folder),
// ARGUMENTS (placed before the three file paths, for a solver run by an
// interpreter) and TIMEOUT in seconds (default 120). Without SOLVER the
// program's own runner epanet/voran-epanet beside the executable runs, started
// with the Node found on the PATH; it runs the EPANET toolkit on the input.
// The solver is started with an argument list: the input, report and output
// paths. A solver (or Node) that is missing, fails, runs out of time or writes
// no complete output is reported, and nothing is read; a failing solver's
// last line of output is shown with its exit status.

#include "analysis/epanet/epanet_input.h"
#include "analysis/kernel/epanet/epanet_output.h"

#include <QString>
#include <QStringList>

namespace voran {

struct EpanetSolverSettings {
    QString program;
    QStringList arguments;
    int timeoutSeconds = 120;
    // The program is the runner that comes with the program: a Node script.
    bool nodeRunner = false;
};
EpanetSolverSettings ReadEpanetSolverSettings();
// epanet/voran-epanet in the executable's folder.
QString DefaultEpanetRunner();

struct EpanetFiles {
    QString input, report, output;
};
// The task's folder and name with ".INP", ".RPT" and ".OUT".
EpanetFiles EpanetFilesOfTask();

enum class SolverOutcome { Finished, Missing, Failed, TimedOut, NoOutput };
// Runs the solver on the files and waits for it; an earlier report and
// output are removed first. `message` says what went wrong.
SolverOutcome RunEpanetSolver(const EpanetSolverSettings& settings, const EpanetFiles& files, QString& message);

// Fills `results` from an output file; false with a message when the file
// is missing, short, cut or no EPANET output.
bool ReadEpanetOutput(const QString& path, epanet::EpanetResults& results, QString& message);

// The image of the last build and the results of the last run.
extern EpanetInput gInpSections;
extern epanet::EpanetResults gEpanetResults;

// The whole command on the open task, the map placed by the flowsheet's drawn
// extents. Notes of the build go to the current run log; failures are shown
// titled "Epanet2d". True when results were read.
bool RunEpanetExport(const epanet::MapExtents& extents);

}  // namespace voran

#pragma once
// One parser per batch mode over the canonical command line
// (startup/command_line.h). A parser resets its outputs, refuses a line
// without keys and a line whose mode word is not its own, and then reads its
// keys; a value is kept as given. Parsers report nothing: the entry procedure
// decides what a refusal means.

#include "core/config/config.h"

#include <QString>
#include <QStringList>

namespace voran {

// Mode PUMP: pumping measured values from a source to a target.
struct PumpRequest {
    QString Mode;            // the mode word, whatever it is
    QString StartText;       // d1
    QString EndText;         // d2
    int Step = 0;            // tS: minutes 1..1440
    QString Source;          // sN
    QString Target;          // tN
    QString DefinitionFile;  // fN
    bool AllValues = false;  // aV
    bool ReplaceValues = false;  // rV
};
// Accepted when source, target and definition file are given, the target is
// not the source and the program root is known. pA, an existing folder,
// replaces the program root.
bool ParsePumpCommandLine(const QStringList& line, PumpRequest& request);

// Mode VM: the main window for a user who gives ID and password.
struct UserRequest {
    QString UserId;    // uN
    QString Password;  // uP
    int Language = 0;  // uL: 0..4
};
// Accepted when ID and password are given and the language (0 when it is not
// a number) lies in 0..4.
bool ParseUserCommandLine(const QStringList& line, UserRequest& request);

// Mode PAVO: the report manager in its view mode below a portal folder.
struct PortalRequest {
    QString UserId;        // uN
    QString Password;      // uP
    int Language = 0;      // uL: 0..4
    QString PortalFolder;  // dA: absolute, cleaned, with a trailing "/"; empty when not given
};
// Needs the mode word PAVO, a user ID that is a valid user ID and file name,
// a password and a language number in 0..4. Rights never come from the line
// (a uR key is ignored): the caller verifies the user and takes them from the
// users database. Starts the application (InitApplication) once the keys are read.
bool ParsePortalCommandLine(const QStringList& line, PortalRequest& request);

// Mode AR: report templates to fill for a period of days. Sets gReportRun,
// gReportDate, gReportDays, gReportBaseFolder, gReportTemplateFolder and the
// unattended-report flag; starts the application. The result is gReportRun.
// A line refused for what it names (a folder that is not there, a negative
// number of days, an opening day after the closing day, a templates folder
// without templates) leaves the reason in `refusal`.
bool ParseReportCommandLine(const QStringList& line, QStringList& templates, QString* refusal = nullptr);
// The report templates of a folder (empty: SHARED below the root): their
// names as the files spell them, without extension and without those
// beginning with "~".
QStringList ListReportTemplates(const QString& folder);

// Modes AC and GEE: a batch calculation over a date range. `batch.Mode` is
// set by the caller. Accepted when the task name is given and a start or end
// text is given or nI is set; a language number that is no number or lies
// outside 0..4 refuses the line.
bool ParseBatchCommandLine(const QStringList& line, BatchRequest& batch, TaskFileSpec& taskFile,
                           UserSettings& user);

// Mode AS: a set of simulation cases of a task.
struct SimulationRequest {
    QString Folder;     // with a trailing "/"
    QString Name;
    QString Extension;  // with its dot
    QString SetName;    // sN
};
bool ParseSimulationCommandLine(const QStringList& line, SimulationRequest& request);

// Splits a task path given on the command line into folder (absolute, with a
// trailing "/"), name without extension and extension with its dot (empty
// when the name has none).
void SplitCommandLineTaskPath(const QString& path, QString& folder, QString& name, QString& extension);

}  // namespace voran

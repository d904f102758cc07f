#pragma once
// Start-up and shutdown of the application: the folder tree, the tables of
// fixed words, the run log of a batch run, the language database check, the
// configuration, the capacity limits and an empty task.

#include <QString>

namespace voran {

// Puts the program into a defined state. An empty task path means interactive
// start-up; a task path means a batch run of that task (automatic mode), whose
// root is the folder before the path's TASK or USER folder. May run more than
// once; each run starts from scratch. Returns false when the program cannot
// continue (no language database in interactive use: shown, and the
// application already shut down); the caller then ends the program.
bool InitApplication(const QString& taskPath);
// Starts the application afresh on a task that a window chose (the what-if
// application): folders, configuration, limits and an empty task as
// InitApplication gives them for the task path, the logged-in user kept and
// the automatic mode as it was. No batch run starts: the run log and the
// task's warnings copy in the logbook stay as they are.
bool InitApplicationOnTask(const QString& taskPath);

// The head line of a batch run's part of the run log, with the time now:
// "<time>: <task> - <word>" (the word "Start", "End" or why the run did not start).
QString RunHeadLine(const QString& task, const QString& word);

// Checks the language database. Missing in interactive use: a critical box
// and false (the caller shuts down and ends the program); in automatic or
// library mode the message goes to the run log and start-up continues.
bool Init_Tests();

// Loads the program configuration (converting an older one first) and raises
// its VERSION to the program's.
void InitConfiguration();

// Closes every database, connection and automation object the program may
// hold and empties the task. Folders, run-file names and modes stay.
void ShutdownApplication();

// Ends the process at once with an exit status; nothing is closed (callers
// that hold databases call ShutdownApplication first).
[[noreturn]] void EndProgram(int status);

}  // namespace voran

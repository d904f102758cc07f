#pragma once
// The steps of the entry procedure: the personality applications, the
// interactive start and the dispatch of a command line.

#include <QString>
#include <QStringList>

namespace voran {

// Exit statuses of the process.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
// The part of the program that was asked for is not in this build.
inline constexpr int kExitNotAvailable = 2;
// Every period was calculated, but the results of one could not be stored in
// the history or exported to the task's target.
inline constexpr int kExitNotDelivered = 3;

// The command line as one text: the arguments joined by blanks, an argument
// that holds a blank or nothing between double quotes.
QString RawCommandLine(const QStringList& arguments);

// The seven batch modes in the order their parsers are tried.
const QStringList& BatchModeWords();

// The entry procedure's own globals, reset before any mode runs.
void ResetEntryGlobals();

// The what-if application: false when the personality is not QIR; otherwise
// it starts (or says that it is not available) and `status` is the exit status.
bool StartWhatIfApplication(int& status);

// The error-management application: false when the personality is not
// TALVER; otherwise it runs and `status` is the exit status.
bool StartErrorManagementApplication(const QStringList& arguments, int& status);

// The interactive start of the main program; returns the exit status.
int StartInteractive();

// A start that would open a window where no display is: its one line on
// standard error ("no display to open <window> on ..."), the hint closing the
// bracket; returns the exit status of a failed start.
int RefuseWindowWithoutDisplay(const QString& window, const QString& hint = QString());

}  // namespace voran

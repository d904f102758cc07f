#pragma once
// Run logs, the fixed names of a task's listing and report files, and the
// debug log. Every append opens, writes and closes its file, so other programs
// may read the logs while the program runs. Log lines end with CR LF: the logs
// are read by the plant's own tools and by editors on Windows machines.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace voran {

// Full paths of the files a run writes; each empty while unknown.
struct RunFileNames {
    QString ResultListing;      // task folder + task + ".RES"
    QString Warnings;           // task folder + task + ".WRN"
    QString ClassReport;        // task folder + "REPORT.CLS"
    QString GrossErrorReport;   // task folder + "REPORT.GER"
    QString SolvabilityReport;  // task folder + "REPORT.SLV"
    QString PropagationReport;  // task folder + "REPORT.PRP"
    QString SensitivityReport;  // task folder + "REPORT.SEN"
    QString InteractiveLog;     // task folder + "VORAN.ERR"
    QString RunLog;             // the current run log
    QString TaskText;           // task folder + task + "_INSQL.TXT": the InSQL text store
    QString ImbalanceReport;    // user folder + "REPORT.IMB"
    QString FixedReport;        // user folder + "REPORT.FIX"
    QString TopologyReport;     // user folder + "REPORT.TOP"
};

extern RunFileNames gRunFiles;         // the current task
extern RunFileNames gRunFilesVariant;  // the same names for a task variant
extern RunFileNames gRunFilesLog;      // copies in the log folder (Warnings, GrossErrorReport)

// What the run logs need from other subsystems; each installs its part.
struct RunLogServices {
    // Text of a run result code of the calculation (empty when unknown).
    std::function<QString(int code)> runErrorText;
    // Title lines of a listing and the balance header of the current task.
    std::function<QStringList()> listingTitle;
    std::function<QStringList()> balanceHeader;
    // Shows a text file in the program's text browser.
    std::function<void(const QString& path)> browseTextFile;
};
RunLogServices& runLogServices();

// Sets gRunFiles, gRunFilesVariant and gRunFilesLog for a task folder (ending
// with "/") and task name; sets gFolders.User. RunLog is left as it was.
void SetResultFileNames(const QString& folder, const QString& task);

// Points the current run log at the day's log of the task (empty: the current
// task) and appends the separator: 80 "-" and an empty line.
void StartRunLog(const QDate& date, const QString& task = QString());
// The date of the log StartRunLog started last (before the first, the run's
// start day): a run that starts its log again past midnight stays in the log
// it started.
QDate RunLogDate();
// The day a batch run starting now names its run log by: today, or the day a
// test set (an invalid date: today again).
QDate RunStartDay();
void SetRunStartDay(const QDate& day);

// Appends one line per element to the file (empty path: the current run log).
// In automatic mode the lines are mirrored into the task's warnings copy.
// Never reports a failure.
void AppendToLog(const QString& path, const QStringList& lines);
inline void AppendToLog(const QString& path, const QString& line) { AppendToLog(path, QStringList {line}); }

// Appends the lines to the file as they are, without the warnings copy.
void AppendLinesToFile(const QString& path, const QStringList& lines);

// Appends every line of the source to the log, each after the prefix, after an
// empty line when the log's last line is not blank. False when the log does
// not exist (the caller's error); a source that cannot be read ends the copy.
bool AppendFileToLog(const QString& log, const QString& source, const QString& prefix);

// Appends the outcome of a batch run to the current run log: nothing for 0,
// "Error #code" for a negative code, else the code's run error text (or the
// given text, or "Error #code").
void LogRunResult(int code, const QString& text);

// Starts a file of an automatic run anew: title lines, balance header, the
// heading underlined with "=", an empty line. False outside automatic mode,
// for an empty path or when the file cannot be written.
bool StartTitledBatchFile(const QString& path, const QString& heading);

// Starts the warnings copy of an automatic run: title lines, balance header,
// language text 455 upper-cased and underlined, an empty line.
void StartBatchWarningsFile(const QString& path);

// The day's debug log: LOGBOOK/yyyymmdd_DEBUG.LOG.
QString DebugLogPath(const QDate& day);
// One debug-log line per non-blank element while DEBUG is on.
void WriteDebugLog(const QStringList& lines);
// Reports a caught error: with DEBUG on to the debug log and shown in the text
// browser, otherwise in a message box.
void WriteDebugLog2(const QStringList& lines);

// Date and time of a log line: dd.mm.yyyy hh:nn:ss, midnight shown as 24:00:00
// of the day before.
QString LogTimeStamp(const QDateTime& when);

}  // namespace voran

#pragma once
// The task's family of files: every file of the task's folder whose name
// starts with the task's name, the task file T.BDT, its configuration T.CFG,
// its history database T.MDB, comment T.TXT, report template and books, the
// backup T.BAK, the files of older formats, run outputs, and the "@" files of
// variants (T@V...), what-if (T@W...), Monte Carlo (T@MC...) and simulation
// cases (T@Sn...). The current task is gTaskFile.Folder + gTaskFile.Name.
//
// Names are matched without regard to letter case; copies keep the case of
// the file they copy. The program's own databases named ".MDB" here are the
// files paths::databaseFile gives for them.

#include <QString>
#include <QStringList>

namespace voran {

// Deletes the family of task in folder: task.*, and for a name without "@"
// also the variants, what-if, Monte Carlo and simulation-case files.
void DeleteTaskFamily(const QString& folder, const QString& task);
// Deletes the files of folder that match pattern, except those of a reserved
// stem (VORAN, REPORT, VUSER, TEMPOR), each of which is refused with an error.
void DeleteFamilyFiles(const QString& folder, const QString& pattern);
// Deletes every file of folder that matches pattern.
void DeleteFilesByPattern(const QString& folder, const QString& pattern);
// Copies every file of oldFolder that matches pattern to the current task's
// folder and name, keeping the part of its name from the first "@" on (when
// "@" is not its first character), otherwise its extension. A failed copy
// beeps; a copy onto itself is skipped.
void CopyTaskFilesByPattern(const QString& oldFolder, const QString& pattern);
// Copies oldFolder + oldStem + extension to the current folder + current name
// + infix + extension.
void CopyFamilyFile(const QString& oldFolder, const QString& oldStem, const QString& extension,
                    const QString& infix);
// Deletes the analysis listings "REPORT.*" of a folder.
void DeleteReportFiles(const QString& folder);
// Copies a file beside itself under another extension (".BAK" when empty).
// False when an old copy cannot be removed or the copy is missing afterwards.
bool BackupFile(const QString& path, const QString& extension = QString());

// Whether the stem of a file name is one the family procedures never delete.
bool IsReservedFamilyStem(const QString& fileName);


// Writes the current task as folder + name + suffix + ".BDT" (as the task
// itself, not a variant), and deletes that copy. Nothing for an empty suffix.
bool WriteTaskCopy(const QString& suffix);
void DeleteTaskCopy(const QString& suffix);

// The case number that follows "@S" in the base name of a file; -1 when there
// is none or it is no number.
int IsSimulationCaseName(const QString& fileName);
// Lowest and highest case number of the current task's case files with one
// character after "@S" and the extension; false when there is none.
bool GetSimulationCaseRange(const QString& extension, int& first, int& last);
// The settings file of simulation case n of the current task, and its keys in
// section [SIMUL]; a missing file is first created with INPUT and OUTPUT empty.
QString SimulationCaseFile(int caseNumber);
void EnsureSimulationCaseFile(int caseNumber);
void SetSimulationCaseValue(int caseNumber, const QString& key, const QString& value);
// value is empty when the key is missing.
void GetSimulationCaseValue(int caseNumber, const QString& key, QString& value);
// The names of the current task's case definition files matching the task
// name, "@S", pattern (a case number or "?" and "*") and ".CFG", sorted by
// their upper-case form.
QStringList ListSimulationCaseFiles(const QString& pattern);
// The folder of the current task's files, with a trailing "/".
QString TaskFamilyFolder();
// The data file and the result workbook of case n of the current task.
QString SimulationCaseDataFile(int caseNumber);
QString SimulationCaseWorkbookFile(int caseNumber);

}  // namespace voran

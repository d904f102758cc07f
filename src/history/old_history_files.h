#pragma once
// Older history files of a task stay usable:
// - a task whose history is still the Access file "<task>.MDB" of an older
//   installation gets a history file of its own read from it (with mdbtools;
//   the old file is left as it is);
// - a history that holds its rows in the single old table REC_HIST is
//   converted into HIST and HIST2;
// - a history file found damaged (IsHistoryFileSound at its first opening, or
//   the engine meeting damage in use) is rebuilt from what can be read,
//   after a backup "<file>.BAK" of it.

#include "core/db/db_handle.h"

#include <QString>

namespace voran {

// The old Access history of a task beside its task file; "" when there is none.
QString OldHistoryFile(const QString& folder, const QString& task);
// True when the task has a history file, or an old one that becomes it.
bool HistoryFileExists(const QString& folder, const QString& task);

// Makes the history file `dbPath` (which must not exist) from the old Access
// file: HIST to HIST5 as they are, or REC_HIST as it is (ConvertRecHist
// converts it when the history is opened). The file appears only when all was
// read; else false and the run log says why (mdbtools missing, a table that
// cannot be read).
bool ImportOldHistoryFile(const QString& mdbPath, const QString& dbPath);

// Converts the rows of REC_HIST into HIST and HIST2 when REC_HIST has rows and
// HIST and HIST2 are empty; asks first unless the program runs unattended.
// Hourly rows (CD "H") start at their day plus HR - 1 hours with CD 60, daily
// rows at their day with CD 1440; the old statistics become QMIN rows 1 to 4.
// All or nothing: false (REC_HIST kept) when declined or when the copy fails.
// True when there was nothing to convert or the conversion is done.
bool ConvertRecHist(const Db& db, const QString& taskName);

// True when the history file opens as a database and its table of variables
// (HIST) with its indexes passes the database's integrity check; a file
// without that table is checked whole. The value tables are left to the
// engine, which reports damage when a statement meets it (NoteReportedDamage):
// the whole check of a history of gigabytes takes minutes.
bool IsHistoryFileSound(const QString& path);
// The backup of a rebuilt history file: its name + ".BAK" (the task's own
// "<task>.BAK" is the task file's backup).
QString HistoryBackupFile(const QString& path);
// Handles a history file that fails the integrity check: rebuilt from its
// backup when it can be read; false (file unchanged) when it cannot.
bool RecoverHistoryFile(const QString& path);
// Copies the file to `backup` and builds a new file from it: the variables
// numbered 1..n in their old order, each with its values, comments,
// information records and type-change log; every row keeps its own period
// length. The new file replaces the old one only when it is complete; any
// failure leaves the old file as it was and gives false.
bool RebuildHistoryFile(const QString& path, const QString& backup);

}  // namespace voran

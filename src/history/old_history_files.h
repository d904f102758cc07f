#pragma once
// Older history files of a task stay usable:
// - a task whose history is still the Access file "<task>.MDB" of an older
//   installation gets a history file of its own read from it (with mdbtools;
//   the old file is left as it is);
// - a history that holds its rows in the single old table REC_HIST is
//   converted into HIST and HIST2;
// - a history file found damaged (IsHistoryFileSound at its first opening, or
//   the engine meeting damage in use, or a file that no longer opens) is
//   rebuilt from what can be read, after a backup "<file>.BAK" of it
//   (history_file_recovery.cpp).

#include "core/db/db.h"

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
// The first backup of a rebuilt history file: its name + ".BAK" (the task's
// own "<task>.BAK" is the task file's backup). A later rebuild never replaces
// an earlier backup: it keeps the file as ".BAK1", ".BAK2" and so on, the
// first of these names that is free (NextHistoryBackupFile).
QString HistoryBackupFile(const QString& path);
QString NextHistoryBackupFile(const QString& path);
// Handles a damaged history file: it is copied to its next backup and built
// anew from what can be read, the variables numbered 1..n in their old order,
// each with its values, comments, information records and type-change log,
// every row with its own period length. A file that opens is read through the
// engine (from the tables, not their indexes); a file that does not open (its
// header or list of tables damaged) is read from its pages. The new file
// replaces the damaged one only when it is complete, without the damaged
// file's write-ahead log and shared-memory index; the run log names what was
// saved and the backup. False (file unchanged, reported in the run log) when
// no variable can be read or the new file cannot be made.
bool RecoverHistoryFile(const QString& path);

// For the building of history files here and in the rebuild: the tables of
// rows (every history table but the variables), the file a new history is
// built in (path + ".new") and its putting in place of `path` in one rename,
// and the insert of one row into columns named by a file (names checked).
inline const char* const kHistoryRowTables[] = {"HIST2", "HIST3", "HIST4", "HIST5"};
QString HistoryWorkFile(const QString& path);
bool ReplaceWithHistoryWorkFile(const QString& path);
SqlStatement InsertHistoryRow(const QString& table, const QStringList& columns, const QVariantList& values);

}  // namespace voran

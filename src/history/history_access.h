#pragma once
// Statements on the history of the current task. Each runs the access
// layer's operation of the same kind on the history handle: the shared server
// database when the task names a shared history source (gTaskData.HistoryDtb),
// else the task's own history file. Report flag and found flag mean what they
// mean for those operations.

#include "core/db/db.h"

#include <QString>

namespace voran {

// The handle that the history statements run on (not necessarily open).
const Db& HistoryHandle();
// True when the task keeps its history in the shared server database.
bool IsSharedHistory();
// A history table's name: "VORAN" + name in the shared database, else the name.
QString HistTableName(const QString& name);

// True when the open history holds the table (named as HistTableName gives it).
bool HistTableExists(const QString& table);

// True when the statement ran and (on the task's own file) changed a row.
bool ExecuteHistoryDML(const SqlStatement& statement, bool report);
// The first field of the first record, trimmed; found only when delivered.
QString RetrieveHistoryValue(const SqlStatement& statement, bool report, bool* found = nullptr);
// All records as a column table [column][row]; empty when there are none.
ColumnTable RetrieveHistoryColumnValues(const SqlStatement& statement, bool report, bool* found = nullptr);
// The first three fields of the first record.
void RetrieveHistory3StrValues(const SqlStatement& statement, bool report, QString& first, QString& second,
                               QString& third, bool& found);

// Opens or creates the history file at `path` into `handle` with every
// history table (HIST to HIST5) that it lacks. False (handle closed) when one
// cannot be created, which has been reported.
bool CreateHistoryTables(const QString& path, Db& handle);
// The indexes of the value table (HIST2) of a history file: its key (IDX,
// DTM, CD), made when the file lacks it, and the lookups by period and by
// tag. False, reported, when one cannot be made.
bool CreateHistoryValueIndexes(const Db& handle);
// Drops the key and the lookup by tag, for a file filled afresh one period
// after another, which gets them once at its end (CreateHistoryValueIndexes);
// meanwhile value rows are only inserted (HistPeriodWrite::fresh), never
// upserted. With `keepTagLookup` the lookup by tag stays: when the periods'
// rows carry few tags, each period adds its rows at the end of a few parts
// of it, which costs less than sorting every row into it at the end.
bool DropHistoryValueIndexes(const Db& handle, bool keepTagLookup = false);

// Opens the task's own history file (HistoryDbFile) into gHistoryDb.Database.
// With `create` a missing file is made and every history table (HIST to
// HIST5) that the file lacks is created; without it a missing file gives
// false. A task whose history is still an old Access file gets its history
// file from it; a file found damaged (IsSoundOrRecovered) is rebuilt; an old
// REC_HIST table is converted. Failures other than a missing file have been
// reported.
bool OpenHistoryFile(const QString& folder, const QString& task, bool create);
// Checks a history file when this run of the program first opens it, and
// again in full after the engine reported damage in it; a file that fails is
// rebuilt (RecoverHistoryFile). True when the file is sound or was rebuilt;
// false (file unchanged, reported in the run log) otherwise.
bool IsSoundOrRecovered(const QString& path);
// A history file is checked for damage when this run first opens it; after
// this call every file is checked again at its next opening (files replaced
// from outside the program since).
void ForgetCheckedHistoryFiles();

// Closing the history keeps the connection of the shared history open (it
// leaves gHistoryDb.Connection empty): the next connection with the same
// source and login takes it again, as long as it still answers, instead of
// logging in anew for every read and store. Another source or login closes it.
void KeepHistoryServerConnection();
// Closes the kept connection for good (the history is reset: another task,
// the end of the program).
void CloseKeptHistoryServerConnection();

// Connects the shared history database into gHistoryDb.Connection. A
// database that holds none of the history's tables gets them all now, in one
// transaction (PrepareSharedHistoryTables; the run log says so). False with
// `message` set (and in the run log) when the server cannot be reached
// (language text 881 and the source ID), holds tables of the history's names
// that are not a history (text 9481; nothing is changed), or the tables
// cannot be created (text 9482).
bool ConnectHistoryServer(const QString& sourceId, const ServerLogin& login, QString& message);

}  // namespace voran

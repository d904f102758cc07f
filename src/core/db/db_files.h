#pragma once
// Own database files: opening with creation of a missing file or table, and
// the column changes that bring files of older versions up to date. Paths may
// name the old ".MDB" files; the file used is the ".DB" of the same base name.

#include "core/db/db_handle.h"

#include <QString>

namespace voran {

// Opens the file (shared) into `handle` with `table` present: a missing file
// is copied from the table's template in CONF when `copyTemplate` is true and
// the template exists, else created empty; the table and its LINE_ID index
// are created when missing. False (handle untouched) on any other failure,
// which has been reported.
bool OpenOrCreateDatabase(const QString& path, const QString& table, Db& handle, bool copyTemplate);

// Schema statements (through the error filter; true when they ran or were passed).
// CreateTable also gives an existing table its folded keys (EnsureFoldedKeys).
bool CreateTable(const Db& db, const QString& table);
bool CreateLineIdIndex(const Db& db, const QString& table);
// Gives a table's looked-up names their folded keys (FoldedKeyColumn): adds
// and fills a missing key column, the triggers that keep it for every writer
// and the unique index over the keys. True when nothing failed.
bool EnsureFoldedKeys(const Db& db, const QString& table);
bool AddColumn(const Db& db, const QString& table, const QString& column, const QString& typeWord, int size);
bool DropColumn(const Db& db, const QString& table, const QString& column);
bool CopyColumnValues(const Db& db, const QString& table, const QString& source, const QString& target);

// Adds a missing column; true when it exists afterwards (an existing narrower
// column stays as it is).
bool AddColumnIfMissing(const QString& path, const QString& table, const QString& column, const QString& typeWord,
                        int size);
// Rebuilds an existing column with a new type and width keeping its values
// (it ends up last in the column order). All steps run in one transaction: a
// failure leaves the table as it was and gives false.
bool RunSqlStatement(const QString& path, const QString& table, const QString& column, const QString& typeWord,
                     int size);

// True when the file is a database of ours that passes SQLite's integrity
// check: of the whole file, or with `table` of that table and its indexes
// only (which takes a moment where the whole check of a large file takes
// minutes).
bool PassesIntegrityCheck(const QString& path, const QString& table = QString());

// Files of our own on which the engine reported damage during this run of the
// program: a statement that failed with "database disk image is malformed"
// or "file is not a database". The access layer notes them; the owner of the
// file checks it and forgets the note once it has dealt with the damage.
void NoteReportedDamage(const QString& path);
bool DamageReported(const QString& path);
void ForgetReportedDamage(const QString& path);

// Repairs and compacts a database file: a compacted copy is made beside it
// ("X.DB" through "X.DN"), checked, and put in its place in one rename; the
// original stays untouched when any step fails (reported as "CompactDtb").
void RepairAndCompactDatabase(const QString& path);
// Compacts a database that other processes may use at the same time, in its
// own file under SQLite's lock (VACUUM): nothing is deleted or renamed, so a
// write of another process is never lost. A failure is reported as
// "CompactDtb" and leaves the file as it was.
void CompactDatabaseInPlace(const QString& path);

}  // namespace voran

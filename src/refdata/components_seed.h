#pragma once
// A new installation's components database: DATA/VFCH.DB written from the
// shipped reference data when it is missing, empty or damaged. A usable
// database, which the users edit, is never touched.

#include <QString>

namespace voran {

// Creates DATA/VFCH.DB from the reference data when the file is missing, and
// writes it anew when it holds no compounds or is damaged (SQLite's quick
// check fails, or the engine calls it damaged or no database): the old file
// is kept as "VFCH.DB.BAK" (then ".BAK2", ... ; a file of no bytes is not
// kept) and a message says what was done. Processes that start together
// wait for the one that writes it (SharedFileWriteLock). True when the
// database exists afterwards. A failure is reported and leaves no
// half-written file behind, so that the next start tries again. The messages
// carry `title` (empty: the file's name).
// With `emptyToo` false only a damaged file is written anew.
bool EnsureComponentsDatabase(const QString& title = QString(), bool emptyToo = true);

// Brings an existing components database to the current structure (missing
// tables and columns added), once at start-up, so that no window has to
// change its schema later. A failure is reported; false then.
bool UpgradeComponentsDatabase();

// Writes the reference data into a new database file at `path` (our ".DB"
// file of that name), built beside it under another name and put in place in
// one rename. False, with nothing left at `path`, when `path` exists already
// or a step fails.
bool WriteComponentsDatabase(const QString& path);

}  // namespace voran

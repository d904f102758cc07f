#pragma once
// A new installation's components database: DATA/VFCH.DB written from the
// shipped reference data when it is missing. An existing database, which the
// users edit, is never touched.

#include <QString>

namespace voran {

// Creates DATA/VFCH.DB from the reference data when the file is missing; true
// when the database exists afterwards. A failure is reported and leaves no
// file behind, so that the next start tries again.
bool EnsureComponentsDatabase();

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

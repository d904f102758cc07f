#pragma once
// A new installation's auxiliary tables database: DATA/STRAPS.DB with its
// eight tables and the tables of liquid water at 101325 Pa (density and
// dynamic viscosity over temperature) from the shipped data. A usable file is
// never touched; an empty or damaged one is written anew as the components
// database is (seeded_database.h).

#include "refdata/seeded_database.h"

namespace voran {

// The auxiliary tables database and how it is seeded.
SeededDatabase StrapsDatabase();

// Creates DATA/STRAPS.DB when it is missing, or writes it anew when it holds
// none of its tables or is damaged (the old file kept as STRAPS.DB.BAK, a
// message saying so). True when a usable file is there afterwards; a failure
// has been reported. The messages carry `title` (empty: the file's name).
// With `emptyToo` false only a damaged file is written anew.
bool EnsureStrapsDatabase(const QString& title = QString(), bool emptyToo = true);

}  // namespace voran

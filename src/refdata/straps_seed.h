#pragma once
// A new installation's auxiliary tables database: DATA/STRAPS.DB with its
// eight tables and the tables of liquid water at 101325 Pa (density and
// dynamic viscosity over temperature) from the shipped data. An existing file
// is never touched.

namespace voran {

// Creates DATA/STRAPS.DB when it is missing and writes the water tables into
// it in one transaction. True when the file exists afterwards (an existing
// one included); a failure to create it has been reported.
bool EnsureStrapsDatabase();

}  // namespace voran

#pragma once
// Connections to plant data sources, the export targets and the import's
// per-run tables.

namespace voran {

// Closes every open connection of the source table (errors ignored), empties
// the table, so that the next user loads the register again, and the
// text-file cache with the files parsed behind it.
void CloseSourceConnections();
// Empties the export target table and marks it unloaded.
void ResetTargets();
// Resets the per-source tag cache of the tag pickers to one empty entry.
void ResetTagCache();
// Resets the import's lists of missing and of zero values to empty tables.
void ResetImportLists();

}  // namespace voran

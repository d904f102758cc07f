#pragma once
// The registered data sources (gSources) and export targets (gTargets): their
// column arrays are sized beside the task record.

#include <QString>

namespace voran {

// Sizes every column array of the source table to 0..n (keeping contents).
void ResizeSourceTable(int n);
// Sizes every column array of the target table to 0..n (keeping contents).
void ResizeTargetTable(int n);
// Brings each table's arrays to its count when the count differs from its
// allocated size, then sets the allocated size to the count.
void ResizeSourceTableArrays();
void ResizeTargetTableArrays();
// Both tables' counts to 0 and their allocated sizes to -1 (task cleared).
void ResetSourceTableCounts();
// Adds 1 to the count of data sources; false when nothing was added.
bool IncrementSourceCount();
// The name of data source n; nothing when there is no such source.
void SetSourceName(int n, const QString& name);

}  // namespace voran

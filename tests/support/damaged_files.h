#pragma once
// Damage to a database file of our own, as a disk fault would leave it.

#include <QString>

namespace voran::test {

// Zeroes the page type of the first page of `index` in the file at `path`
// (closed): the file still opens, and the engine reports it damaged when a
// statement reaches that index. False when the index or the file cannot be
// reached.
bool DestroyIndexPage(const QString& path, const QString& index);

}  // namespace voran::test

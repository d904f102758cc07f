#pragma once
// Damage to a database file of our own, as a disk fault would leave it.

#include <QString>

namespace voran::test {

// Zeroes the page type of the first page of `index` in the file at `path`
// (closed): the file still opens, and the engine reports it damaged when a
// statement reaches that index. False when the index or the file cannot be
// reached.
bool DestroyIndexPage(const QString& path, const QString& index);

// Overwrites the file's header (its first 100 bytes, with the format's name
// and the page size) with other bytes: the engine no longer opens the file.
bool DestroyFileHeader(const QString& path);
// Zeroes the page header of the file's list of tables (behind the file
// header on the first page): the file's header is sound, its list of tables
// is not, and the engine does not open the file.
bool DestroyTableList(const QString& path);

}  // namespace voran::test

#pragma once
// Removing a stream and keeping every number that refers to streams right;
// the reference and group operations that the editors call after their own
// deletions.

#include "core/task/task.h"

#include <QString>

#include <initializer_list>

namespace voran {

// Removes stream s and moves every later stream down by one in every array
// indexed by stream; every number that pointed past s is lowered. Exchanger
// sides that were s are cleared, group rows that named s are removed, a
// stream whose master was s becomes its own master, and references to s in
// equations and measurement definitions become 0 (no stream). Ends with the record
// sized and the node incidence rebuilt; marks the task modified and beeps.
// Nothing happens for a number outside 1..Streams.Count.
void DeleteStream(int s);

// The text trimmed and upper-cased with every reference of kind V whose
// number is above `deleted` lowered by 1 and one to `deleted` itself made 0
// (for other kinds the numbers stay).
QString LowerReferenceNumbers(const QString& text, Kind kind, int deleted);
// Stream references "[S<old>]" and the stream part of "[C<old:c>]" become new.
QString RenumberStreamReferences(const QString& text, int oldNumber, int newNumber);

// Member rows of group `group` (and of yield group `yieldGroup`) after item
// `deleted` of a kind was removed or item `old` renumbered; a row is a member
// when its kind cell reads as that kind, and Kind::None changes nothing. For
// C and RE the column compared is 1 when `first` is not empty, else 2 when
// `second` is not empty (with both empty nothing changes); for other kinds
// column 1. The yield groups hold only N rows.
void UpdateGroupAfterDelete(int group, Kind kind, const QString& first, const QString& second, int deleted);
void RenumberGroupItems(int group, Kind kind, const QString& first, const QString& second, int oldNumber,
                        int newNumber);
void UpdateYieldAfterDelete(int yieldGroup, Kind kind, const QString& first, const QString& second, int deleted);

// Removes the member rows of every group whose kind cell reads as one of
// `kinds` and whose column 1 holds `item`; later rows move up.
void RemoveGroupRowsOfItem(std::initializer_list<Kind> kinds, int item);
// The same for the rows of the yield groups.
void RemoveYieldRowsOfItem(std::initializer_list<Kind> kinds, int item);

// Number of member rows of a group: rows 1.. up to the first empty kind.
int GetGroupMemberRowCount(int group, bool yield);

}  // namespace voran

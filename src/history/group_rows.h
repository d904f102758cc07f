#pragma once
// Keeping the member rows of the task's variable groups (gTask.Groups) and,
// through the forms that take the list, of its yield groups: rows
// are filled from row 1 without gaps, each one member (kind code, index,
// second index as decimal texts), at most the row capacity of a group.

#include "core/task/task.h"

#include <QString>

namespace voran {

// The row of group `group` that holds (kind, index, second): an equal row,
// else a new row appended after the last filled one (the kind's code, the
// index texts as given). False, with `row` left as it was, when the group is
// full or all three are blank (Kind::None has a blank code).
bool FindGroupRow(int group, Kind kind, const QString& index, const QString& second, int& row);
// Removes row `row`: the rows below move up one place. With `deleteEmpty`, a
// group left without rows is deleted (DeleteGroup). Nothing for row < 1.
void DeleteGroupRow(int group, int row, bool deleteEmpty);
// Swaps rows a and b when they differ and both lie within the filled rows.
void MoveGroupRow(int group, int a, int b);
// A new group at the end, with an empty name and no rows; its number.
int AddGroup();
// Deletes group `group`: later groups move down one place with their names
// and rows; the system beep sounds.
void DeleteGroup(int group);
// Copies every row of group `from` onto group `to` when both exist and differ.
void CopyGroupRows(int from, int to);

// The same on another group list of the task (its yield groups); a list of
// the task, because adding and deleting resize the task's arrays.
bool FindGroupRow(GroupList& list, int group, Kind kind, const QString& index, const QString& second, int& row);
void DeleteGroupRow(GroupList& list, int group, int row, bool deleteEmpty);
void MoveGroupRow(GroupList& list, int group, int a, int b);
int AddGroup(GroupList& list);
void DeleteGroup(GroupList& list, int group);
void CopyGroupRows(GroupList& list, int from, int to);

}  // namespace voran

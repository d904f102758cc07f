#pragma once
// The macronode definitions: the task's yield groups (gTask.YieldGroups).
// A yield group has a name and rows of kind N and a node index (decimal
// text) into the task's nodes, filled from row 1 without gaps, at most the
// row capacity of a group. Groups are numbered from 1.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// A new group at the end, with an empty name and no rows; its number.
int AddYieldGroup();
// Deletes the group; later groups move down one place (a beep sounds).
void DeleteYieldGroup(int group);
// The filled rows of the group.
int GetYieldRowCount(int group);
// The row holding (kind, index): an equal row, else a new one after the
// last. False, `row` unchanged, for a full group or blank texts.
bool AddYieldRow(int group, Kind kind, const QString& index, int& row);
// Removes a row; a group left without rows is deleted.
void DeleteYieldRow(int group, int row);
// Exchanges two filled rows.
void SwapYieldRows(int group, int a, int b);
// Copies every row of one group onto another.
void CopyYieldRows(int from, int to);
// The node names of the group's rows, in row order (empty names for
// indexes that name no node).
QStringList GetYieldGroupNodes(int group);
// The first group of that name (without regard to case); 0 when none.
int FindYieldGroup(const QString& name);
// "<" + the new-macronode text without ":" + ">", then the group names in
// ascending order.
QStringList YieldGroupEntries();

} // namespace voran

/*
 * Edits the rows of a group list in place while keeping each group's filled rows together at the
 * top. The forms without a list argument pass gTask.Groups to the forms that do the work. Rows and
 * groups are numbered from 1, and out-of-range numbers leave the list unchanged. Adding or
 * deleting a group changes Count and calls ResizeModelArrays, so the order of these steps against
 * reading or clearing rows matters.
 */
#include "history/group_rows.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/group_lists.h"

#include <algorithm>

namespace voran {

namespace {

bool IsGroup(const GroupList& g, int group)
{
    return group >= 1 && group <= g.Count;
}

int RowCapacity(const GroupList& g)
{
    // Both limits apply: the configured maximum and the rows the array really has, so that loops
    // up to the capacity stay inside Members.
    return std::min(gLimits.MaxGroupRows, g.Members.Upper2());
}

void CopyRow(GroupList& g, int fromGroup, int fromRow, int toGroup, int toRow)
{
    for (int c = kGroupKind; c <= kGroupSubIndex; ++c)
        g.Members(toGroup, toRow, c) = g.Members.At(fromGroup, fromRow, c);
}

void BlankRow(GroupList& g, int group, int row)
{
    for (int c = kGroupKind; c <= kGroupSubIndex; ++c)
        g.Members(group, row, c).clear();
}

}  // namespace

bool FindGroupRow(int group, Kind kind, const QString& index, const QString& second, int& row)
{
    return FindGroupRow(gTask.Groups, group, kind, index, second, row);
}

bool FindGroupRow(GroupList& g, int group, Kind kind, const QString& index, const QString& second, int& row)
{
    const QString& code = KindCode(kind);
    if (!IsGroup(g, group))
        return false;
    const int rows = GetGroupRowCount(g, group);
    // This comes before the search, so a full group gives false even for a member it already
    // holds.
    if (rows >= RowCapacity(g))
        return false;
    if (code.isEmpty() && index.trimmed().isEmpty() && second.trimmed().isEmpty())
        return false;
    for (int r = 1; r <= rows; ++r) {
        // The texts are compared exactly as given; an index with a leading blank counts as a
        // different member.
        if (g.Members.At(group, r, kGroupKind) == code && g.Members.At(group, r, kGroupIndex) == index
            && g.Members.At(group, r, kGroupSubIndex) == second) {
            row = r;
            return true;
        }
    }
    row = rows + 1;
    g.Members(group, row, kGroupKind) = code;
    g.Members(group, row, kGroupIndex) = index;
    g.Members(group, row, kGroupSubIndex) = second;
    return true;
}

void DeleteGroupRow(int group, int row, bool deleteEmpty)
{
    DeleteGroupRow(gTask.Groups, group, row, deleteEmpty);
}

void DeleteGroupRow(GroupList& g, int group, int row, bool deleteEmpty)
{
    if (row < 1 || !IsGroup(g, group))
        return;
    const int rows = GetGroupRowCount(g, group);
    if (row > rows)
        return;
    // Copying runs upwards so that each row is read before it is overwritten. Deleting row 2 of 4
    // copies 3 to 2 and 4 to 3; row 4 is then a duplicate and is blanked.
    for (int r = row; r < rows; ++r)
        CopyRow(g, group, r + 1, group, r);
    BlankRow(g, group, rows);
    // The count was taken before the deletion, so 1 means that the group is now empty.
    if (deleteEmpty && rows == 1)
        DeleteGroup(g, group);
}

void MoveGroupRow(int group, int a, int b)
{
    MoveGroupRow(gTask.Groups, group, a, b);
}

void MoveGroupRow(GroupList& g, int group, int a, int b)
{
    if (a == b || !IsGroup(g, group))
        return;
    const int rows = GetGroupRowCount(g, group);
    if (a < 1 || b < 1 || a > rows || b > rows)
        return;
    for (int c = kGroupKind; c <= kGroupSubIndex; ++c)
        std::swap(g.Members(group, a, c), g.Members(group, b, c));
}

int AddGroup()
{
    return AddGroup(gTask.Groups);
}

int AddGroup(GroupList& g)
{
    // Count goes up first because the arrays are resized from the task's state; only then is there
    // a place for the new group's name and rows.
    ++g.Count;
    ResizeModelArrays();
    g.Name[g.Count].clear();
    for (int r = 1; r <= RowCapacity(g); ++r)
        BlankRow(g, g.Count, r);
    return g.Count;
}

void DeleteGroup(int group)
{
    DeleteGroup(gTask.Groups, group);
}

void DeleteGroup(GroupList& g, int group)
{
    if (!IsGroup(g, group))
        return;
    const int capacity = RowCapacity(g);
    // Deleting group 2 of 4 moves 3 to 2 and 4 to 3. The old last place is cleared while Count
    // still points at it, and only then do Count and the arrays shrink.
    for (int k = group; k < g.Count; ++k) {
        g.Name[k] = g.Name[k + 1];
        for (int r = 1; r <= capacity; ++r)
            CopyRow(g, k + 1, r, k, r);
    }
    for (int r = 1; r <= capacity; ++r)
        BlankRow(g, g.Count, r);
    g.Name[g.Count].clear();
    --g.Count;
    ResizeModelArrays();
    Beep();
}

void CopyGroupRows(int from, int to)
{
    CopyGroupRows(gTask.Groups, from, to);
}

void CopyGroupRows(GroupList& g, int from, int to)
{
    if (from == to || !IsGroup(g, from) || !IsGroup(g, to))
        return;
    // Running to the capacity copies blank rows too, so longer contents of the target do not
    // survive below the copied members. The group's name is not copied.
    for (int r = 1; r <= RowCapacity(g); ++r)
        CopyRow(g, from, r, to, r);
}

}  // namespace voran

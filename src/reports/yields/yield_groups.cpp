/*
 * Runs the yield groups of the loaded task through the shared group-list functions, with
 * gTask.YieldGroups as the list, so changes act on the task itself. Row reading is bounded by
 * GetYieldRowCount. Names are found by a scan from group 1 and sorted only for display.
 */
#include "reports/yields/yield_groups.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"

#include <cmath>

namespace voran {

int AddYieldGroup()
{
    return AddGroup(gTask.YieldGroups);
}

void DeleteYieldGroup(int group)
{
    DeleteGroup(gTask.YieldGroups, group);
}

int GetYieldRowCount(int group)
{
    // A group number out of range counts as a group without rows, so GetYieldGroupNodes returns an
    // empty list for it.
    return group >= 1 && group <= gTask.YieldGroups.Count ? GetGroupRowCount(gTask.YieldGroups, group) : 0;
}

bool AddYieldRow(int group, Kind kind, const QString& index, int& row)
{
    return FindGroupRow(gTask.YieldGroups, group, kind, index, QString(), row);
}

void DeleteYieldRow(int group, int row)
{
    DeleteGroupRow(gTask.YieldGroups, group, row, true);
}

void SwapYieldRows(int group, int a, int b)
{
    MoveGroupRow(gTask.YieldGroups, group, a, b);
}

void CopyYieldRows(int from, int to)
{
    CopyGroupRows(gTask.YieldGroups, from, to);
}

QStringList GetYieldGroupNodes(int group)
{
    QStringList names;
    const int rows = GetYieldRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        // Text that is no number converts to 0, fails the test for node 1 or above and gives an
        // empty name, so names and rows stay in step.
        const int node = int(std::lround(gTask.YieldGroups.Members.At(group, r, kGroupIndex).trimmed().toDouble()));
        names.append(node >= 1 && node < gTask.Nodes.Id.size() ? gTask.Nodes.Id[node] : QString());
    }
    return names;
}

int FindYieldGroup(const QString& name)
{
    const GroupList& g = gTask.YieldGroups;
    for (int i = 1; i <= g.Count; ++i)
        if (i < g.Name.size() && g.Name[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0
            && !name.trimmed().isEmpty())
            return i;
    return 0;
}

QStringList YieldGroupEntries()
{
    QStringList entries { QLatin1Char('<') + GetText(564).remove(QLatin1Char(':')) + QLatin1Char('>') };
    const GroupList& g = gTask.YieldGroups;
    // Slot 0 is a filler that lets names[i] belong to group i. An entry's place in the result is
    // its rank, not its group number.
    QStringList names { QString() };
    for (int i = 1; i <= g.Count; ++i)
        names.append(i < g.Name.size() ? g.Name[i] : QString());
    const QList<int> order = SortIndex(1, names);
    for (int i = 1; i <= g.Count; ++i)
        entries.append(names.at(order.at(i)));
    return entries;
}

} // namespace voran

#pragma once
// The lists around the task's variable groups that the history dialogs, the
// variable groups editor, the history workbooks and the simulation dialog
// share: the groups themselves, the member codes and item texts of one
// group, the components, the reactions of a reaction node, and the member
// nodes of a macronode. The lists are plain texts; the Fill functions only
// hand them to a list control.

#include "core/task/task.h"
#include "core/util/util.h"

#include <QString>
#include <QStringList>

namespace voran {

// The filled rows of group `group` of a group list: the rows before the
// first row whose kind text is empty, at most the row capacity.
int GetGroupRowCount(const GroupList& list, int group);

// "<" + "no group" (language text) + ">", then the task's group names in
// ascending order.
QStringList GroupListEntries();
void FillGroupList(ListControl& list);

// The member codes and item texts of group `group` of the task, one entry
// per member row from index 0; one empty entry each when the group has no
// rows. A component row gives the code "C<S>" and "component<stream>", a
// reaction row (RE, NR) "R<N>" and "reaction<node>", an imbalance row "IMB"
// and "<unit selector><node>", a statistic (QMIN) the result code; any other
// kind its code and the item's name (empty for an unknown kind).
void ListGroupMembers(int group, QStringList& codes, QStringList& texts);
// Clears the list and the tag; for a group with members one line per member,
// the code in a field of five characters and the item text behind it, and
// the tag becomes the group number.
void FillGroupMemberList(ListControl& list, int group, QString& tag);

// The task's component names 1..Count.
void FillComponentList(ListControl& list);
// The names of the reactions of reactor `reactor` (a reaction node) in the
// reactor's order.
QStringList ReactorReactionNames(int reactor);
void FillReactorReactionList(int reactor, ListControl& list);

// The member node names of a macronode entry ("[ N1, N2, ... ]", as the
// macronode list gives it): control characters removed, the text between
// the first "[" and the next "]" split at ",", each name trimmed; 1-based
// (element 0 empty). Only element 0 when the entry holds no brackets.
QStringList GetMacroNodeMembers(const QString& entry);

}  // namespace voran

#include "history/group_lists.h"

#include "core/task/task.h"

#include "core/messages/messages.h"
#include "core/util/util.h"

#include <algorithm>

namespace voran {

namespace {

QString Bracketed(const QString& name, const QString& owner)
{
    return name + QLatin1Char('<') + owner + QLatin1Char('>');
}

}  // namespace

int GetGroupRowCount(const GroupList& list, int group)
{
    const int capacity = std::min(gLimits.MaxGroupRows, list.Members.Upper2());
    for (int row = 1; row <= capacity; ++row)
        if (list.Members.At(group, row, kGroupKind).isEmpty())
            return row - 1;
    return std::max(capacity, 0);
}

QStringList GroupListEntries()
{
    QStringList entries {QLatin1Char('<') + GetText(547) + QLatin1Char('>')};
    const GroupList& g = gTask.Groups;
    QStringList names {QString()};
    for (int i = 1; i <= g.Count; ++i)
        names.append(ValueAt(g.Name, i));
    const QList<int> order = SortIndex(1, names);
    for (int i = 1; i <= g.Count; ++i)
        entries.append(names.at(order.at(i)));
    return entries;
}

void FillGroupList(ListControl& list)
{
    FillListFromArray(list, GroupListEntries());
}

void ListGroupMembers(int group, QStringList& codes, QStringList& texts)
{
    codes.clear();
    texts.clear();
    const TaskModel& t = gTask;
    const GroupList& g = t.Groups;
    const int rows = group >= 1 && group <= g.Count ? GetGroupRowCount(g, group) : 0;
    for (int row = 1; row <= rows; ++row) {
        const QString kind = g.Members.At(group, row, kGroupKind).trimmed().toUpper();
        const int i = g.Members.At(group, row, kGroupIndex).trimmed().toInt();
        const QString second = g.Members.At(group, row, kGroupSubIndex).trimmed();
        const int k = second.toInt();
        QString code = kind;
        QString text;
        if (kind == QLatin1String("C")) {
            code = QStringLiteral("C<S>");
            text = Bracketed(ValueAt(t.Components.Name, k), ValueAt(t.Streams.Name, i));
        } else if (ParseKind(kind) == Kind::RE || ParseKind(kind) == Kind::NR) {
            code = QStringLiteral("R<N>");
            text = Bracketed(ValueAt(t.Reactions.Name, k), ValueAt(t.Nodes.Id, i));
        } else if (ParseKind(kind) == Kind::HTC || ParseKind(kind) == Kind::Q) {
            text = ValueAt(t.Exchangers.Id, i);
        } else if (ParseKind(kind) == Kind::QMIN) {
            int position = 0;
            text = GetResultCode(i, position);
        } else if (ParseKind(kind) == Kind::IMB) {
            text = Bracketed(QString::number(k), ValueAt(t.Nodes.Id, i));
        } else if (const VariableList* variables = VariableListOfKind(gTask, ParseKind(kind))) {
            text = ValueAt(variables->Name, i);
        }
        codes.append(code);
        texts.append(text);
    }
    if (codes.isEmpty()) {
        codes.append(QString());
        texts.append(QString());
    }
}

void FillGroupMemberList(ListControl& list, int group, QString& tag)
{
    list.clear();
    tag.clear();
    const GroupList& g = gTask.Groups;
    if (group < 1 || group > g.Count || GetGroupRowCount(g, group) == 0)
        return;
    QStringList codes, texts;
    ListGroupMembers(group, codes, texts);
    QVariantList keys, lines;
    for (int i = 0; i < codes.size(); ++i) {
        keys.append(codes.at(i));
        lines.append(texts.at(i));
    }
    FillListTwoColumns(list, keys, 6, lines);
    tag = QString::number(group);
}

void FillComponentList(ListControl& list)
{
    QStringList names;
    for (int c = 1; c <= gTask.Components.Count; ++c)
        names.append(ValueAt(gTask.Components.Name, c));
    FillListFromArray(list, names);
}

QStringList ReactorReactionNames(int reactor)
{
    const TaskModel& t = gTask;
    QStringList names;
    if (reactor < 1 || reactor > t.Reactors.Count)
        return names;
    for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, reactor); ++k)
        names.append(ValueAt(t.Reactions.Name, t.Reactors.Reactions.At(reactor, k)));
    return names;
}

void FillReactorReactionList(int reactor, ListControl& list)
{
    FillListFromArray(list, ReactorReactionNames(reactor));
}

QStringList GetMacroNodeMembers(const QString& entry)
{
    QStringList members {QString()};
    int open = 0, afterClose = 0;
    const QString inside = TextBetween(RemoveControlChars(entry), QStringLiteral("["), QStringLiteral("]"), open,
                                       afterClose);
    if (open == 0)
        return members;
    for (const QString& name : inside.split(QLatin1Char(',')))
        members.append(name.trimmed());
    return members;
}

}  // namespace voran

/*
 * Builds the tables from which the members of a variable group are picked, out of the global task
 * model. The functions gather Candidate records first, and ToPickList turns these into text rows
 * with a parallel list of item numbers. GetVariablePickList sorts by name on the way; the other
 * lists keep the order of their source. For reactions and imbalances the node rows carry no unit:
 * it comes with the second list for that node, from GetReactionList or GetImbalancePickList.
 */
#include "history/group_pick_lists.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/item_lists.h"

namespace voran {

namespace {

struct Candidate {
    QString name, description, type, unit;
    int item = 0;
};

GroupPickList ToPickList(const QList<Candidate>& candidates)
{
    GroupPickList list;
    if (candidates.isEmpty())
        return list;
    // The table takes its highest indexes, not its sizes: three candidates give the bounds 2 and
    // 3, that is three rows of four columns. An empty input must return before this, since its
    // upper bound would be -1.
    list.rows = StringTable(int(candidates.size()) - 1, kPickColumns - 1);
    for (int r = 0; r < candidates.size(); ++r) {
        const Candidate& c = candidates.at(r);
        list.rows(r, kPickName) = c.name;
        list.rows(r, kPickDescription) = c.description;
        list.rows(r, kPickType) = c.type;
        list.rows(r, kPickUnit) = c.unit;
        list.items.append(c.item);
    }
    return list;
}

QList<Candidate> SortedByName(const QList<Candidate>& candidates)
{
    // The sort runs from element 1, so a blank fills place 0 and a candidate's number is its list
    // position plus one. For the names B, A the order from element 1 on is 2, 1; less one, that
    // picks candidate 1 (A) and then candidate 0 (B).
    QStringList names {QString()};
    for (const Candidate& c : candidates)
        names.append(c.name);
    const QList<int> order = SortIndex(1, names);
    QList<Candidate> sorted;
    for (int i = 1; i < order.size(); ++i)
        sorted.append(candidates.at(order.at(i) - 1));
    return sorted;
}

bool HasReactions(int node)
{
    int reactor = 0;
    return FindReactionNodeWithReactions(node, reactor) && ValueAt(gTask.Reactors.ReactionCount, reactor) > 0;
}

bool HasMassStream(int node)
{
    // The 0 stands for no stream, as stream numbers start at 1; it remains when the look-up sets
    // nothing.
    int stream = 0;
    FirstNonHeatStreamOfNode(node, stream);
    return stream > 0;
}

}  // namespace

GroupPickList GetVariablePickList(Kind kind)
{
    const TaskModel& t = gTask;
    QList<Candidate> candidates;
    // The statistics bypass the sort by name at the end and keep the order in which they are
    // listed.
    if (kind == Kind::QMIN)
        return GetGroupVariableList();
    if (kind == Kind::HTC || kind == Kind::Q) {
        for (int x = 1; x <= t.Exchangers.Count; ++x)
            candidates.append({ValueAt(t.Exchangers.Id, x), ValueAt(t.Exchangers.Description, x), QStringLiteral("N"),
                               GetVariableUnit(kind, x), x});
    } else if (kind == Kind::RE || kind == Kind::IMB) {
        const bool reactions = kind == Kind::RE;
        for (int n = 1; n <= t.Nodes.Count; ++n) {
            if (reactions ? !HasReactions(n) : !HasMassStream(n))
                continue;
            // The item is the node number n, not the row, because nodes that fail the test above
            // leave gaps in the numbering.
            candidates.append({ValueAt(t.Nodes.Id, n), ValueAt(t.Nodes.FullName, n),
                               reactions ? QString() : QStringLiteral("N"), QString(), n});
        }
    } else if (const VariableList* variables = VariableListOfKind(t, kind)) {
        // A kind for which the task has no variable list does not get here; its candidates stay
        // empty and the result is the empty table.
        for (int i = 1; i <= variables->Count; ++i)
            candidates.append({ValueAt(variables->Name, i), ValueAt(variables->Description, i),
                               ValueAt(variables->Type, i), GetVariableUnit(kind, i), i});
    }
    return ToPickList(SortedByName(candidates));
}

GroupPickList GetGroupVariableList()
{
    QList<int> numbers;
    QStringList codes;
    ListQminStatNames(numbers, codes);
    QList<Candidate> candidates;
    for (int i = 1; i < numbers.size() && i < codes.size(); ++i) {
        const QString code = codes.at(i);
        if (code == QLatin1String("CHI") || code == QLatin1String("FREE"))
            continue;
        // The item is the result code's number, not its position i, so leaving out CHI and FREE
        // does not shift the items of the others.
        candidates.append({code, GetResultCodeText(numbers.at(i)), QStringLiteral("N"),
                           GetVariableUnit(Kind::QMIN, numbers.at(i)), numbers.at(i)});
    }
    return ToPickList(candidates);
}

GroupPickList GetStreamComponentList(int stream)
{
    const TaskModel& t = gTask;
    if (stream < 1 || stream > t.Streams.Count || ValueAt(t.Energy, stream) == 1)
        return {};
    // The concentration type is read from the master stream's row, while names and descriptions
    // belong to the component itself.
    const int master = ValueAt(t.Master, stream);
    QList<Candidate> candidates;
    for (int k = 1; k <= t.Components.Count; ++k)
        candidates.append({ValueAt(t.Components.Name, k), ValueAt(t.Components.Description, k),
                           t.Components.ConcType.At(master, k).toUpper(), t.Units.Concentration, k});
    return ToPickList(candidates);
}

GroupPickList GetReactionList(int node)
{
    const TaskModel& t = gTask;
    int reactor = 0;
    if (node < 1 || !FindReactionNodeWithReactions(node, reactor))
        return {};
    QList<Candidate> candidates;
    for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, reactor); ++k) {
        // Position k within the reactor is translated to the task's reaction number: if the
        // reactor's second reaction is number 7, row 1 gets item 7.
        const int reaction = t.Reactors.Reactions.At(reactor, k);
        candidates.append({ValueAt(t.Reactions.Name, reaction), ValueAt(t.Reactions.Description, reaction),
                           QStringLiteral("N"), GetVariableUnit(Kind::RE, node), reaction});
    }
    return ToPickList(candidates);
}

GroupPickList GetImbalancePickList(int node)
{
    if (node < 1 || node > gTask.Nodes.Count || !HasMassStream(node))
        return {};
    return ToPickList({{QStringLiteral("1"), GetText(2082), QStringLiteral("N"),
                        gTask.Units.FlowRate, 1},
                       {QStringLiteral("2"), GetText(2083), QStringLiteral("N"), QStringLiteral("%"), 2}});
}

}  // namespace voran

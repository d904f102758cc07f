/*
 * Edits the INPUT and OUTPUT rows of one simulation case directly in the task's own group list.
 * Building the object empties that list, resolves the case's stored references to indexes and adds
 * them by the same path as later additions, so both meet one check for duplicates and room. A
 * snapshot taken right after reading is the measure for later changes. Members are held as a kind
 * code with index numbers and become names again only when the lists are written out. Rows run
 * from 1 without gaps, which adding, removing and moving rely on.
 */
#include "scenarios/simulation/simulation_groups.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "history/history.h"
#include "scenarios/simulation/simulation_case_values.h"
#include "scenarios/simulation/simulation_cases.h"
#include "taskfile/taskfile.h"

#include <algorithm>
#include <numeric>

namespace voran {

namespace {

// The order here is the order of the first tabs; each of these kinds must work with the general
// variable accessors that pickList() uses.
const QList<Kind> kListKinds {Kind::S, Kind::T, Kind::P, Kind::X, Kind::EPS, Kind::V};

// Gives the 1-based index of the first match without regard to case, or 0. addMember() turns down
// an index of 0, so a reference to an unknown node adds no row.
int indexOfName(const QList<QString>& names, int count, const QString& name)
{
    for (int i = 1; i <= count; ++i)
        if (ValueAt(names, i).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

bool isEnergyStream(int stream)
{
    return ParseKind(GetStreamQuantityCode(stream)) == Kind::HF;
}

// With Master(5) = 2, stream 5 has no composition of its own and its concentrations are looked up
// under stream 2.
bool ownComposition(const TaskModel& t, int stream)
{
    return ValueAt(t.Master, stream) == stream;
}

// The reaction nodes (nodes with a reactor that balances through its own
// list of reactions).
QList<int> reactionNodes(const TaskModel& t)
{
    QList<int> nodes;
    const ReactorList& r = t.Reactors;
    for (int i = 1; i <= r.Count; ++i)
        if (ValueAt(r.InvariantBalance, i) == 0 && ValueAt(r.ReactionCount, i) > 0)
            nodes.append(ValueAt(r.Node, i));
    return nodes;
}

int reactorOfNode(const TaskModel& t, int node)
{
    const ReactorList& r = t.Reactors;
    for (int i = 1; i <= r.Count; ++i)
        if (ValueAt(r.Node, i) == node)
            return i;
    return 0;
}

// The rows of a pick list with the item behind each; sorted by name when
// asked.
SimulationGroups::PickRows pickRows(QList<std::pair<QStringList, int>> rows, bool sortByName)
{
    // Sorting comes before cells and items are split, so each item stays with its row. Names that
    // differ only in case keep their task order.
    if (sortByName)
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.first.value(0).toUpper() < b.first.value(0).toUpper();
        });
    SimulationGroups::PickRows out;
    QList<QStringList> cells;
    for (const auto& [row, item] : rows) {
        cells.append(row);
        out.items.append(item);
    }
    out.table = TableFromRows(cells, 4);
    return out;
}

}  // namespace

SimulationGroups::SimulationGroups(const TaskRecords& records, const QString& caseText)
    : guard_(records, ToolRunGuard::Keep {true, false}), task_(records.task)
{
    prepare(caseText);
    // Copied after prepare(), so that changed() compares with the case as read and not with the
    // task's former groups.
    reference_ = task_;
    for (const Kind kind : kListKinds)
        if (GetVariableCount(kind) > 0)
            tabs_.append(kind);
    if (task_.Reactions.Count > 0 && !reactionNodes(task_).isEmpty())
        tabs_.append(Kind::RE);
    // HTC needs a tab before it, Q does not: a task with exchangers but nothing else to list gets
    // just Q and QMIN.
    if (task_.Exchangers.Count > 0) {
        if (!tabs_.isEmpty())
            tabs_.append(Kind::HTC);
        tabs_.append(Kind::Q);
    }
    tabs_.append(Kind::QMIN);
}

// "<3>" gives a new case 3, "3" an existing case 3; "12" or text that is no number gives 0, with
// which store() refuses to write.
void SimulationGroups::prepare(const QString& caseText)
{
    QString text = caseText.trimmed();
    if (text.size() == 3 && text.startsWith(u'<') && text.endsWith(u'>')) {
        isNew_ = true;
        text = text.mid(1, 1);
    } else if (text.startsWith(u'<') && text.endsWith(u'>')) {
        isNew_ = true;
        text = text.mid(1, text.size() - 2);
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    caseNumber_ = ok && n >= 1 && n <= 9 ? n : 0;
    GroupList& g = task_.Groups;
    g = GroupList {};
    g.Count = 2;
    ResizeGroupArrays(2);
    g.Name[Input] = QStringLiteral("INPUT");
    g.Name[Output] = QStringLiteral("OUTPUT");
    if (isNew_ || caseNumber_ == 0)
        return;
    readList(Input, SimulationCaseList(caseNumber_, QStringLiteral("INPUT")));
    readList(Output, SimulationCaseList(caseNumber_, QStringLiteral("OUTPUT")));
}

void SimulationGroups::readList(int group, const QString& list)
{
    for (const QString& ref : SplitSimulationReferences(list)) {
        const QString token = SimulationReferenceToken(ref).toUpper();
        const qsizetype open = token.indexOf(u'<');
        const qsizetype close = token.lastIndexOf(u'>');
        // The kind stands between the token's first character and the "<", so position 2 is the
        // earliest that leaves a kind of one letter. Other tokens are passed over and the list is
        // read on.
        if (open < 2 || close < open)
            continue;
        const QString kind = token.mid(1, open - 1);
        // Reactions are matched by name here, as a pair of node and reaction. In "xNR<N1:R2>",
        // with x for any first character, open is 3 and close is 9, which gives the kind NR and
        // the names N1 and R2.
        if (ParseKind(kind) == Kind::NR || ParseKind(kind) == Kind::RE) {
            const QStringList names = token.mid(open + 1, close - open - 1).split(u':');
            add(group, Kind::RE, indexOfName(task_.Nodes.Id, task_.Nodes.Count, names.value(0)),
                indexOfName(task_.Reactions.Name, task_.Reactions.Count, names.value(1)));
            continue;
        }
        // The converted text is read as indexes. A first part that is no number becomes 0 and adds
        // no member; a missing second part becomes 0 too, which means no sub-index.
        const QString stored = ConvertExpression(token, true);
        const qsizetype o = stored.indexOf(u'<');
        const qsizetype c = stored.indexOf(u'>', o + 1);
        if (o < 0 || c < o)
            continue;
        const QStringList parts = stored.mid(o + 1, c - o - 1).split(u':');
        addMember(group, kind, parts.value(0).toInt(), parts.value(1).toInt());
    }
}

SimulationGroups::PickRows SimulationGroups::pickList(Kind kind) const
{
    QList<std::pair<QStringList, int>> rows;
    const TaskModel& t = task_;
    if (kListKinds.contains(kind)) {
        for (int i = 1; i <= GetVariableCount(kind); ++i)
            rows.append({{GetVariableName(kind, i), GetVariableText(kind, i), GetMeasurementText(kind, i),
                          GetVariableUnit(kind, i)},
                         i});
    } else if (kind == Kind::RE) {
        for (int node : reactionNodes(task_))
            rows.append({{ValueAt(t.Nodes.Id, node), ValueAt(t.Nodes.FullName, node), QString(), QString()}, node});
    } else if (kind == Kind::HTC || kind == Kind::Q) {
        for (int e = 1; e <= t.Exchangers.Count; ++e)
            rows.append({{ValueAt(t.Exchangers.Id, e), ValueAt(t.Exchangers.Description, e), QString(),
                          GetKindUnit(QuantityCodeOf(kind))},
                         e});
    } else if (kind == Kind::QMIN) {
        // The item is the number n of the result code, so the codes skipped below cause no shift:
        // with code 2 left out, the items are still 1, 3, 4 before sorting.
        for (int n = 1; n <= GetResultCodeCount(); ++n) {
            int position = 0;
            const QString code = GetResultCode(n, position);
            if (code == QLatin1String("CHI") || code == QLatin1String("FREE"))
                continue;
            rows.append({{code, GetResultCodeText(n), QStringLiteral("N"), QString()}, n});
        }
    }
    return pickRows(rows, true);
}

bool SimulationGroups::offersSecondList(Kind kind) const
{
    if (kind == Kind::S) {
        bool allEnergy = true;
        for (int s = 1; s <= task_.Streams.Count; ++s)
            allEnergy = allEnergy && isEnergyStream(s);
        return task_.Components.Count > 1 && !allEnergy;
    }
    return kind == Kind::RE && task_.Reactions.Count > 0 && !reactionNodes(task_).isEmpty();
}

SimulationGroups::PickRows SimulationGroups::secondList(Kind kind, int item) const
{
    QList<std::pair<QStringList, int>> rows;
    const TaskModel& t = task_;
    if (kind == Kind::S && !isEnergyStream(item)) {
        // Measurements are read from the master, so a stream that shares a composition still lists
        // it, though canAddSecond() refuses to add from there.
        const int master = ValueAt(t.Master, item);
        for (int c = 1; c <= t.Components.Count; ++c)
            rows.append({{ValueAt(t.Components.Name, c), ValueAt(t.Components.Description, c),
                          GetMeasurementText(Kind::C, master, c).toUpper(), GetKindUnit(QuantityCode::C)},
                         c});
    } else if (kind == Kind::RE) {
        const int reactor = reactorOfNode(task_, item);
        for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, reactor); ++k) {
            // k is only the place within the reactor; the item handed out is the reaction's index
            // in the whole task, which is what a member row stores.
            const int reaction = t.Reactors.Reactions.At(reactor, k);
            rows.append({{ValueAt(t.Reactions.Name, reaction), ValueAt(t.Reactions.Description, reaction),
                          QStringLiteral("N"), GetKindUnit(QuantityCode::RE)},
                         reaction});
        }
    }
    // The second list keeps the order of the stream or the reaction node.
    return pickRows(rows, false);
}

bool SimulationGroups::canAddSecond(Kind kind, int item) const
{
    if (kind == Kind::S)
        return item > 0 && !isEnergyStream(item) && ownComposition(task_, item);
    return kind == Kind::RE;
}

int SimulationGroups::count(int group) const
{
    return GetGroupRowCount(task_.Groups, group);
}

int SimulationGroups::add(int group, Kind kind, int index, int second)
{
    return addMember(group, KindCode(kind), index, second);
}

// A result of 0 also covers a wrong group and an index below 1, not only a full group.
int SimulationGroups::addMember(int group, const QString& memberCode, int index, int second)
{
    GroupList& g = task_.Groups;
    if (group < Input || group > Output || index <= 0)
        return 0;
    const QString first = QString::number(index);
    // No sub-index is held as an empty cell and not as "0". The comparison below is by text, so
    // other code that writes these cells must keep to that form.
    const QString sub = second == 0 ? QString() : QString::number(second);
    const int rows = count(group);
    for (int r = 1; r <= rows; ++r)
        if (g.Members(group, r, kGroupKind) == memberCode && g.Members(group, r, kGroupIndex) == first
            && g.Members(group, r, kGroupSubIndex) == sub)
            return r;
    if (rows >= std::min(gLimits.MaxGroupRows, g.Members.Upper2()))
        return 0;
    g.Members(group, rows + 1, kGroupKind) = memberCode;
    g.Members(group, rows + 1, kGroupIndex) = first;
    g.Members(group, rows + 1, kGroupSubIndex) = sub;
    return rows + 1;
}

void SimulationGroups::remove(int group, int row)
{
    GroupList& g = task_.Groups;
    const int rows = count(group);
    if (row < 1 || row > rows)
        return;
    // Closes the gap: removing row 2 of 4 copies rows 3 and 4 to 2 and 3, then clears row 4. For
    // the last row only the clearing is left.
    for (int r = row; r < rows; ++r)
        for (int c = kGroupKind; c <= kGroupSubIndex; ++c)
            g.Members(group, r, c) = g.Members(group, r + 1, c);
    for (int c = kGroupKind; c <= kGroupSubIndex; ++c)
        g.Members(group, rows, c).clear();
}

int SimulationGroups::move(int group, int row, bool up)
{
    GroupList& g = task_.Groups;
    const int rows = count(group);
    if (row < 1 || row > rows || rows < 2)
        return row;
    int other = up ? row - 1 : row + 1;
    if (other < 1)
        other = rows;
    else if (other > rows)
        other = 1;
    // A wrap at either end is a swap too, not a rotation: moving A up in A, B, C gives C, B, A and
    // returns 3.
    for (int c = kGroupKind; c <= kGroupSubIndex; ++c)
        std::swap(g.Members(group, row, c), g.Members(group, other, c));
    return other;
}

QStringList SimulationGroups::memberLines(int group) const
{
    QStringList codes, texts, lines;
    ListGroupMembers(group, codes, texts);
    for (int i = 0; i < codes.size(); ++i)
        if (!codes.at(i).isEmpty())
            lines.append(codes.at(i).leftJustified(5) + texts.at(i));
    return lines;
}

// Turns the indexes back into names. Reactions are written as NR even when they were read as RE;
// an empty group gives an empty string.
QString SimulationGroups::referenceList(int group) const
{
    const GroupList& g = task_.Groups;
    const TaskModel& t = task_;
    QStringList refs;
    for (int r = 1; r <= count(group); ++r) {
        const QString kind = g.Members(group, r, kGroupKind);
        const int i = g.Members(group, r, kGroupIndex).toInt();
        const int k = g.Members(group, r, kGroupSubIndex).toInt();
        // C is tested first because its reference needs two names, the stream and the component,
        // where the general branch at the end writes one.
        if (kind == QLatin1String("C"))
            refs.append(QStringLiteral("C<") + ValueAt(t.Streams.Name, i) + u':' + ValueAt(t.Components.Name, k) + u'>');
        else if (ParseKind(kind) == Kind::RE)
            refs.append(QStringLiteral("NR<") + ValueAt(t.Nodes.Id, i) + u':' + ValueAt(t.Reactions.Name, k) + u'>');
        else if (ParseKind(kind) == Kind::QMIN) {
            int position = 0;
            refs.append(QStringLiteral("QMIN<") + GetResultCode(i, position) + u'>');
        } else
            refs.append(kind + u'<' + GetVariableName(ParseKind(kind), i) + u'>');
    }
    return refs.join(u',');
}

bool SimulationGroups::changed() const
{
    return !(task_.Groups == reference_.Groups);
}

bool SimulationGroups::store() const
{
    // Both groups are checked before the first write, so an empty one cannot leave a case with
    // only half of its definition replaced.
    if (caseNumber_ == 0 || count(Input) == 0 || count(Output) == 0)
        return false;
    const QString input = referenceList(Input);
    const QString output = referenceList(Output);
    SetSimulationCaseValue(caseNumber_, QStringLiteral("INPUT"), input);
    SetSimulationCaseValue(caseNumber_, QStringLiteral("OUTPUT"), output);
    return !input.isEmpty() && !output.isEmpty();
}

}  // namespace voran

/*
 * Builds the item lists, counts, captions and field names behind the numbered history kinds. A
 * list function collects the chosen names from gTask behind an empty entry 0, and sortedList sorts
 * them and finds each name's item number in the full list of the task. ListHistItems and
 * CountHistItems choose the source by kind number, while captions, codes and field names come from
 * the table kKinds. Lists and maps count from 1, except the link lists of a node, which start at
 * 0.
 */
#include "history/item_lists.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/trend_request.h"

namespace voran {

namespace {

struct KindRow {
    const char* code;
    int caption;  // language text; 0 none
    const char* measured;
    const char* reconciled;
};

// The row's index is the kind number, so the order must not change: row 4 is P with text 135. Rows
// 11 and 15 have no code or caption, but row 11 still has field names. An empty measured name
// marks a kind with a reconciled field only.
const KindRow kKinds[kHistKindCount] = {
    {"MF", 187, "MF_M", "MF_R"},   {"C", 188, "C_M", "C_R"},     {"HF", 221, "HF_M", "HF_R"},
    {"T", 134, "T_M", "T_R"},      {"P", 135, "P_M", "P_R"},     {"X", 136, "X_M", "X_R"},
    {"EPS", 191, "EPS_M", "EPS_R"}, {"V", 247, "V_M", "V_R"},    {"HTC", 1583, "", "E_HTC_R"},
    {"Q", 193, "", "E_Q_R"},       {"QMIN", 1585, "", "QMIN_R"}, {"", 0, "G_M", "G_R"},
    {"M", 1805, "M_M", "M_R"},     {"RE", 2019, "", "RE_R"},     {"IMB", 2080, "IMB_M", "IMB_R"},
    {"", 0, "", ""},
};

ItemList emptyList()
{
    return ItemList {{0}, {QString()}};
}

// Always gives count + 1 entries with entry 0 empty, the shape that sortedList and SortItemNames
// expect.
QStringList oneBased(const QList<QString>& names, int count)
{
    QStringList out(count + 1);
    for (int i = 1; i <= count; ++i)
        out[i] = ValueAt(names, i);
    return out;
}

// Sorts the chosen names; each sorted name is found back in the task's name
// list, so equal names map to the first item that carries them.
ItemList sortedList(const QStringList& chosen, const QStringList& taskNames, int mapUpper, bool byItem)
{
    // Entry 0 is not a name, so a list holding only that entry is empty.
    const int n = int(chosen.size()) - 1;
    if (n < 1)
        return emptyList();
    // Example: the names C, A, B of items 1, 2, 3 sort to A, B, C. By position the map is {0, 2,
    // 3, 1}; by item it is {0, 3, 1, 2}.
    const QList<int> order = SortIndex(1, chosen);
    ItemList list;
    list.Names = QStringList(n + 1);
    // By item the map must reach the highest item number of the task, not just the number of
    // chosen names; items that were not chosen keep 0.
    list.Map = QList<int>(std::max(byItem ? mapUpper : n, n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        list.Names[i] = chosen.at(order.at(i));
        // A name that is not found must not give a negative item number; 0 stands for no item.
        const int item = std::max(FindInArray(1, list.Names[i], taskNames), 0);
        if (byItem) {
            // Equal names all lead to the same item, and the first list position is kept for it.
            if (item > 0 && item < list.Map.size() && list.Map.at(item) == 0)
                list.Map[item] = i;
        } else {
            list.Map[i] = item;
        }
    }
    return list;
}

bool isEnergy(int stream)
{
    return ValueAt(gTask.Energy, stream) == 1;
}

bool isStock(int stream)
{
    return ValueAt(gTask.Stock, stream) == 1;
}

int countStreams(const QString& kind)
{
    int n = 0;
    // These tests mirror those in ListStreamsOfKind, so that the count equals the length of the
    // list; change both together. An empty kind counts every stream without energy, stock
    // included.
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        const bool e = isEnergy(s);
        const bool m = isStock(s);
        if ((ParseKind(kind) == Kind::MF && !e && !m) || (ParseKind(kind) == Kind::HF && e) ||
            (kind == QLatin1String("M") && m && !e) || (kind.isEmpty() && !e))
            ++n;
    }
    return n;
}

void listNodeLinks(int node, bool inlets, QStringList& names, QList<int>& positions)
{
    names.clear();
    positions.clear();
    const int links = ValueAt(gTask.Nodes.StreamCount, node);
    for (int k = 1; k <= links; ++k) {
        // The sign of a link gives its direction and its absolute value the stream number. A
        // missing cell becomes 0, which is neither inlet nor outlet.
        const int link = gTask.Nodes.Streams.Contains(node, k) ? gTask.Nodes.Streams.At(node, k) : 0;
        if ((inlets && link > 0) || (!inlets && link < 0)) {
            names.append(ValueAt(gTask.Streams.Name, std::abs(link)));
            // The position is that of the link within the node, not within this list: links 3, -5,
            // 2 give the inlet positions 1 and 3.
            positions.append(k);
        }
    }
}

// The eight displayed statistics by display position, each standing for the
// result code its stored rows carry.
ItemList ListDisplayedStatistics(bool byItem)
{
    QList<int> positions;
    ItemList list;
    ListResultItemTexts(positions, list.Names);
    const int n = int(list.Names.size()) - 1;
    // By item the map is indexed by result code, which runs beyond the eight displayed entries.
    // QMIN2, second on display with code 9, gives Map[2] = 9 by position and Map[9] = 2 by item;
    // codes that are not displayed keep 0.
    list.Map = QList<int>((byItem ? GetResultCodeCount() : n) + 1, 0);
    for (int position = 1; position <= n; ++position) {
        int code = 0;
        GetResultCodeTextAndGroup(position, code);
        if (!byItem)
            list.Map[position] = code;
        else if (code > 0 && code < list.Map.size())
            list.Map[code] = position;
    }
    return list;
}

}  // namespace

ItemList ListStreamsOfKind(Kind kind, bool byItem)
{
    // Any other kind, such as the streams with components, falls back to None and so lists every
    // stream that is not an energy stream.
    const Kind k = kind == Kind::MF || kind == Kind::HF || kind == Kind::M ? kind : Kind::None;
    QStringList chosen {QString()};
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        const bool e = isEnergy(s);
        const bool m = isStock(s);
        if ((k == Kind::MF && !e && !m) || (k == Kind::HF && e) ||
            (k == Kind::M && m && !e) || (k == Kind::None && !e))
            chosen.append(ValueAt(gTask.Streams.Name, s));
    }
    // The full stream list is passed for the lookup, so the map holds stream numbers of the task
    // and not positions among the chosen streams.
    return sortedList(chosen, oneBased(gTask.Streams.Name, gTask.Streams.Count), gTask.Streams.Count, byItem);
}

ItemList SortItemNames(const QStringList& taskNames, int count, bool byItem)
{
    QStringList chosen {QString()};
    for (int i = 1; i <= count; ++i)
        chosen.append(taskNames.value(i));
    // All items are chosen here, so the same list serves for the lookup and an entry's index is
    // its item number.
    return sortedList(chosen, chosen, count, byItem);
}

ItemList SortGroupNames(bool byItem)
{
    return SortItemNames(oneBased(gTask.Groups.Name, gTask.Groups.Count), gTask.Groups.Count, byItem);
}

ItemList ListReactorNodes()
{
    QStringList chosen {QString()};
    // Goes from the reactor to its node and on to the node's name; the lookup in the node list
    // then yields node numbers, not reactor numbers.
    for (int r = 1; r <= gTask.Reactors.Count; ++r)
        chosen.append(ValueAt(gTask.Nodes.Id, ValueAt(gTask.Reactors.Node, r)));
    return sortedList(chosen, oneBased(gTask.Nodes.Id, gTask.Nodes.Count), gTask.Nodes.Count, false);
}

ItemList ListBalanceNodes(bool byItem)
{
    QStringList chosen {QString()};
    for (int n = 1; n <= gTask.Nodes.Count; ++n) {
        int stream = 0;
        // Only whether such a stream exists matters; the stream itself is not used.
        if (FirstNonHeatStreamOfNode(n, stream) > 0)
            chosen.append(ValueAt(gTask.Nodes.Id, n));
    }
    return sortedList(chosen, oneBased(gTask.Nodes.Id, gTask.Nodes.Count), gTask.Nodes.Count, byItem);
}

void ListNodeInlets(int node, QStringList& names, QList<int>& positions)
{
    listNodeLinks(node, true, names, positions);
}

void ListNodeOutlets(int node, QStringList& names, QList<int>& positions)
{
    listNodeLinks(node, false, names, positions);
}

void ListQminStatNames(QList<int>& numbers, QStringList& codes)
{
    numbers = {0};
    codes = {QString()};
    for (int n = 1; n <= GetResultCodeCount(); ++n) {
        // Needed by the call only; these entries are numbered by result code, not by display
        // position.
        int position = 0;
        numbers.append(n);
        codes.append(GetResultCode(n, position));
    }
}

void ListResultItemTexts(QList<int>& numbers, QStringList& texts)
{
    numbers = {0};
    texts = {QString()};
    for (int position = 1; position <= 8; ++position) {
        // The code is dropped here. ListDisplayedStatistics asks for it again to build its map.
        int code = 0;
        numbers.append(position);
        texts.append(GetResultCodeTextAndGroup(position, code));
    }
}

ItemList ListHistItems(int kind, bool byItem, const MacronodeSolve& solve)
{
    const TaskModel& t = gTask;
    switch (kind) {
    case 0:
        return ListStreamsOfKind(Kind::MF, byItem);
    case 1:
        return ListStreamsOfKind(Kind::None, byItem);
    case 2:
        return ListStreamsOfKind(Kind::HF, byItem);
    case 3:
        return SortItemNames(oneBased(t.Temperatures.Name, t.Temperatures.Count), t.Temperatures.Count, byItem);
    case 4:
        return SortItemNames(oneBased(t.Pressures.Name, t.Pressures.Count), t.Pressures.Count, byItem);
    case 5:
        return SortItemNames(oneBased(t.Wetnesses.Name, t.Wetnesses.Count), t.Wetnesses.Count, byItem);
    case 6:
        return SortItemNames(oneBased(t.Roughnesses.Name, t.Roughnesses.Count), t.Roughnesses.Count, byItem);
    case 7:
        return SortItemNames(oneBased(t.Auxiliaries.Name, t.Auxiliaries.Count), t.Auxiliaries.Count, byItem);
    case 8:
    case 9:
        return SortItemNames(oneBased(t.Exchangers.Id, t.Exchangers.Count), t.Exchangers.Count, byItem);
    case 10:
        return ListDisplayedStatistics(byItem);
    case 11:
        return SortGroupNames(byItem);
    case 12:
        return ListStreamsOfKind(Kind::M, byItem);
    // Kinds 13 and 15 take no `byItem`: their maps always run from list position to number.
    case 13:
        return ListReactorNodes();
    case 14:
        return ListBalanceNodes(byItem);
    case 15:
        return ListMacronodes(solve);
    default:
        return emptyList();
    }
}

void SetTrendPointTimes(const QString& period, TrendSeries& series)
{
    const bool monthly = period.trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    // Computed from the stored date and not from the old plot time, so a second call does not
    // shift the points further. Times are day counts, hence 27.0 for 27 days.
    for (TrendPoint& point : series.Points)
        point.Time = NextIntervalTime(point.Date) + (monthly ? 27.0 : 0.0);
}

int CountHistItems(int kind)
{
    const TaskModel& t = gTask;
    switch (kind) {
    case 0:
        return countStreams(KindCode(Kind::MF));
    case 1:
        return countStreams(QString());
    case 2:
        return countStreams(KindCode(Kind::HF));
    case 3:
        return t.Temperatures.Count;
    case 4:
        return t.Pressures.Count;
    case 5:
        return t.Wetnesses.Count;
    case 6:
        return t.Roughnesses.Count;
    case 7:
        return t.Auxiliaries.Count;
    case 8:
    case 9:
        return t.Exchangers.Count;
    // For kinds 10 and 14 the count is the range of the item numbers, not the length of the list:
    // all result codes where eight are listed, and all nodes, including those with energy streams
    // only.
    case 10:
        return GetResultCodeCount();
    case 11:
        return t.Groups.Count;
    case 12:
        return countStreams(QStringLiteral("M"));
    case 13:
        return t.Reactors.Count;
    case 14:
    case 15:
        return t.Nodes.Count;
    default:
        return 0;
    }
}

QString HistKindShortCode(int kind)
{
    return kind >= 0 && kind < kHistKindCount ? QString::fromLatin1(kKinds[kind].code) : QString();
}

void HistKindCode(int kind, QString& caption, QString& unit)
{
    // Cleared before the kind is looked at, so this also happens for an unknown kind.
    gResultSheet.SubItem.clear();
    caption.clear();
    unit.clear();
    // Must come before the caption test, which would return with empty texts because row 11 has
    // caption 0.
    if (kind == 11) {
        caption = unit = QStringLiteral("*");
        return;
    }
    if (kind < 0 || kind >= kHistKindCount || kKinds[kind].caption == 0)
        return;
    caption = GetText(kKinds[kind].caption);
    // Kind 14 takes the unit of MF instead of one looked up by its own code IMB.
    unit = GetKindUnit(kind == 14 ? QuantityCode::MF : ParseQuantityCode(HistKindShortCode(kind)));
}

void HistKindFieldNames(int kind, QString& measured, QString& reconciled)
{
    measured.clear();
    reconciled.clear();
    // An unknown kind leaves both names empty, just as row 15 does.
    if (kind < 0 || kind >= kHistKindCount)
        return;
    measured = QString::fromLatin1(kKinds[kind].measured);
    reconciled = QString::fromLatin1(kKinds[kind].reconciled);
}

}  // namespace voran

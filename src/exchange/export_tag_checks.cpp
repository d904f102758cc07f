// Storing export tags and checking that no two variables export under one
// tag.

#include "core/task/task.h"
#include "exchange/export_tags.h"

#include "core/messages/messages.h"

#include <array>

namespace voran {

namespace {

// Writes export tags into the task model and looks for a second item that exports under the same
// tag. One check serves a variable with a list of its own, the other a pair such as stream and
// component or reactor and reaction. Both reduce the tag to its part before the bracket, search
// the seven lists through findHolder and return false on a clash, with a message that may be
// empty. Everything is read from gTask and, for the grid being edited, gEdit; items are counted
// from 1.
const QString kTwoBreaks = QStringLiteral("\n\n");


// The reaction node whose node is `node`; 0 when none.
int reactorOfNode(int node)
{
    const ReactorList& r = gTask.Reactors;
    for (int i = 1; i <= r.Count; ++i)
        if (r.Node.value(i) == node)
            return i;
    return 0;
}

// The part of an export tag that names it: before "[", trimmed.
QString tagPart(const QString& exportTag)
{
    // "FI101 [t/h]" gives "FI101"; a tag that begins with the bracket gives an empty name, which
    // the checks treat as no tag.
    const qsizetype open = exportTag.indexOf(QLatin1Char('['));
    return (open < 0 ? exportTag : exportTag.left(open)).trimmed();
}

bool sameTag(const QString& exportTag, const QString& tag)
{
    // Only the first argument is cut here, so the second must already have gone through tagPart.
    // An empty second one would match every item without a tag, which is why the checks return
    // early on it.
    return tagPart(exportTag).compare(tag, Qt::CaseInsensitive) == 0;
}

// The searched lists in their order: S, T, P, X, EPS, V, then QMIN.
struct TagList {
    Kind kind;
    // The number of the text that names the list in a message.
    int text;
    const VariableList* list;  // nullptr for QMIN
};

// The position in this array is the list number used by listNumber and findHolder, so a change of
// order also changes where a search begins. The pointers lead into gTask, not to copies.
std::array<TagList, 7> tagLists()
{
    const TaskModel& t = gTask;
    return {{{Kind::S, 132, &t.Streams},
             {Kind::T, 134, &t.Temperatures},
             {Kind::P, 135, &t.Pressures},
             {Kind::X, 136, &t.Wetnesses},
             {Kind::EPS, 191, &t.Roughnesses},
             {Kind::V, 833, &t.Auxiliaries},
             {Kind::QMIN, 555, nullptr}}};
}

int listNumber(Kind kind)
{
    // All stream kinds share the one list of streams, number 0.
    const Kind k = IsStreamKind(kind) ? Kind::S : kind;
    const auto lists = tagLists();
    for (int i = 0; i < 7; ++i)
        if (k == lists[i].kind)
            return i;
    return -1;
}

QString holderMessage(const TagList& list, const QString& name)
{
    const Kind edited = ParseKind(gEdit.GridKind.trimmed().toUpper());
    // A holder in the grid being edited gets no heading, so an empty message does not mean that
    // the tag is free; only the returned bool tells that.
    if (list.kind == edited || (list.kind == Kind::S && IsStreamKind(edited)))
        return QString();
    return GetText(list.text) + QStringLiteral(" '") + name + QStringLiteral("':") + kTwoBreaks;
}

// Searches the lists from number `first` on. In the list of the variable
// itself (`own`, item `self`) another item must hold the tag. True with the
// message when a holder is found.
bool findHolder(const QString& tag, int first, int own, int self, QString& message)
{
    const auto lists = tagLists();
    for (int l = first; l < 7; ++l) {
        const TagList& list = lists[l];
        if (!list.list) {
            // QMIN is a single tag without a list, so being the own list is enough to skip it.
            if (l != own && sameTag(gTask.QminTag, tag)) {
                message = holderMessage(list, KindCode(Kind::QMIN));
                return true;
            }
            continue;
        }
        for (int i = 1; i <= list.list->Count; ++i) {
            if (!sameTag(list.list->ExportTag.value(i), tag) || (l == own && i == self))
                continue;
            message = holderMessage(list, list.list->Name.value(i));
            return true;
        }
    }
    return false;
}

// The tag to check: the part before "[" of the variable's export tag; for a
// kind outside the lists none.
QString checkedTag(Kind kind, int index)
{
    if (kind == Kind::QMIN)
        return tagPart(gTask.QminTag);
    const int l = listNumber(kind);
    // The array is a temporary, but the pointer copied out of it leads into gTask and stays valid.
    const VariableList* list = l < 0 ? nullptr : tagLists()[l].list;
    return list ? tagPart(list->ExportTag.value(index)) : QString();
}

bool isQminTag(const QString& tag)
{
    return tag.compare(KindCode(Kind::QMIN), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Tries reactors, exchangers and nodes in this order when GetFirstVariableKindCode finds nothing;
// an empty result means that none of them exist.
QString GetFirstVariableKind()
{
    const TaskModel& t = gTask;
    QString kind = GetFirstVariableKindCode();
    if (!kind.isEmpty())
        return kind;
    if (t.Reactors.Count > 0)
        return KindCode(Kind::RE);
    if (t.Exchangers.Count > 0)
        return QStringLiteral("Q");
    return t.Nodes.Count > 0 ? KindCode(Kind::IMB) : QString();
}

void StoreExportTag(Kind k, int index, int secondIndex, const QString& tag)
{
    TaskModel& t = gTask;
    if (IsStreamKind(k)) {
        if (index >= 1 && index <= t.Streams.Count)
            t.Streams.ExportTag[index] = tag;
    } else if (k == Kind::C) {
        // Concentration tags are kept only at a stream that is its own master; for other streams,
        // as for indexes out of range, nothing is stored and nothing is reported.
        if (index >= 1 && index <= t.Streams.Count && t.Master.value(index) == index &&
            t.Components.ConcExportTag.Contains(index, secondIndex))
            t.Components.ConcExportTag(index, secondIndex) = tag;
    } else if (VariableList* list = GetUserVariableList(k)) {
        if (index >= 1 && index <= list->Count)
            list->ExportTag[index] = tag;
    } else if (k == Kind::NR || k == Kind::RE) {
        // Here index is the reactor's own number, whereas IsPairExportTagUnique receives the
        // number of its node.
        if (t.Reactors.ExtentTag.Contains(index, secondIndex))
            t.Reactors.ExtentTag(index, secondIndex) = tag;
    } else if (k == Kind::Q || k == Kind::HTC) {
        if (index >= 1 && index <= t.Exchangers.Count)
            (k == Kind::Q ? t.Exchangers.HeatDutyTag : t.Exchangers.HtcTag)[index] = tag;
    } else if (k == Kind::QMIN) {
        t.QminTag = tag;
    }
}

bool IsExportTagUnique(Kind k, int index, int& column, QString& message)
{
    column = kExportTagColumn;
    message.clear();
    const QString tag = checkedTag(k, index);
    if (tag.isEmpty())
        return true;
    // The code of QMIN is reserved for QMIN itself; this refusal leaves the message empty.
    if (isQminTag(tag) && k != Kind::QMIN)
        return false;
    const int own = listNumber(k);
    // The search begins at the variable's own list: for kind P, number 2, the lists of S and T are
    // not searched.
    return own < 0 || !findHolder(tag, own, own, index, message);
}

bool IsPairExportTagUnique(int index, int secondIndex, int& column, QString& message)
{
    column = kExportTagColumn;
    message.clear();
    const TaskModel& t = gTask;
    // The grid being edited, not an argument, decides what the pair means: stream and component
    // for a stream kind, node and reaction for RE. Other kinds pass unchecked.
    const Kind edit = ParseKind(gEdit.GridKind.trimmed().toUpper());
    const bool concentration = IsStreamKind(edit);
    QString exportTag;
    int ownReactor = 0;
    if (concentration) {
        exportTag = t.Components.ConcExportTag.At(index, secondIndex);
    } else if (edit == Kind::RE) {
        ownReactor = reactorOfNode(index);
        exportTag = t.Reactors.ExtentTag.At(ownReactor, secondIndex);
    } else {
        if (edit == Kind::IMB)
            Beep();
        return true;
    }
    const QString tag = tagPart(exportTag);
    if (tag.isEmpty())
        return true;
    if (isQminTag(tag))
        return false;
    // A pair belongs to none of the seven lists, so the search starts at 0 and -1 exempts no item.
    if (findHolder(tag, 0, -1, 0, message))
        return false;
    if (t.Components.Count > 1) {
        for (int s = 1; s <= t.Streams.Count; ++s) {
            for (int c = 1; c <= t.Components.Count; ++c) {
                // The pair is skipped as itself only when it is a concentration; otherwise the
                // same two numbers mean a node and a reaction.
                if ((concentration && s == index && c == secondIndex) ||
                    !sameTag(t.Components.ConcExportTag.At(s, c), tag))
                    continue;
                message = GetText(132) + QStringLiteral(" '") + t.Streams.Name.value(s) + QStringLiteral("':\n") +
                          GetText(126) + QStringLiteral(" '") + t.Components.Name.value(c) + QStringLiteral("':") +
                          kTwoBreaks;
                return false;
            }
        }
    }
    for (int r = 1; r <= t.Reactors.Count; ++r) {
        // Reactors with InvariantBalance 1 are left out, so their extent tags never count as
        // holders.
        if (t.Reactors.InvariantBalance.value(r) == 1)
            continue;
        for (int k = 1; k <= t.Reactors.ReactionCount.value(r); ++k) {
            if ((!concentration && r == ownReactor && k == secondIndex) || !sameTag(t.Reactors.ExtentTag.At(r, k), tag))
                continue;
            message = GetText(2022) + QStringLiteral(" '") + t.Nodes.Id.value(t.Reactors.Node.value(r)) +
                      QStringLiteral("':\n") + GetText(105) + QStringLiteral(" '") +
                      t.Reactions.Name.value(t.Reactors.Reactions.At(r, k)) + QStringLiteral("':") + kTwoBreaks;
            return false;
        }
    }
    return true;
}

// Both ends move by the same amount, so the length stays; negative seconds move the interval back.
void ShiftInterval(qint64 seconds, QDateTime& start, QDateTime& end)
{
    start = start.addSecs(seconds);
    end = end.addSecs(seconds);
}

}  // namespace voran

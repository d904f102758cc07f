/*
 * Builds the list of a picker in which several items can be ticked, and turns the ticked ones into
 * a single answer text. MultiSelectionItems fetches the table for a kind, MultiSelectionLines
 * formats and filters it for display, and MultiSelectionAnswer joins the chosen items. Each
 * displayed line carries its table row, because filtering makes line and row numbers differ. The
 * functions share no state, so the caller must pass the same kind, and for tags the same source,
 * to each of them.
 */
#include "ui/equations/selection/multi_selection.h"

#include "core/messages/language_texts.h"
#include "core/task/kind_captions.h"
#include "core/task/variable_access.h"
#include "core/util/array_edit.h"
#include "ui/equations/selection/selection_lists.h"

#include <QSet>

#include <algorithm>

namespace voran {

namespace {

bool isStreamKind(const QString& kind)
{
    return kind == QLatin1String("MF") || kind == QLatin1String("HF");
}

bool isVariableKind(const QString& kind)
{
    static const QStringList kinds = {"T", "P", "X", "EPS", "V"};
    return kinds.contains(kind);
}

// Distinct non-empty entries (ignoring case), in their order.
QStringList distinct(const QStringList& entries)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& e : entries) {
        const QString item = e.trimmed();
        if (item.isEmpty() || seen.contains(item.toUpper()))
            continue;
        // Comparing in upper case while storing the entry as written lets the first spelling win:
        // "Feed" followed by " FEED" leaves "Feed".
        seen.insert(item.toUpper());
        out.append(item);
    }
    return out;
}

// The item of column 0 up to a NUL character, trimmed.
QString itemText(const StringTable& items, int row)
{
    QString s = items.At(row, 0);
    const int nul = int(s.indexOf(QChar(0)));
    if (nul >= 0)
        s.truncate(nul);
    return s.trimmed();
}

}  // namespace

StringTable MultiSelectionItems(const QString& kind, const QString& sourceId)
{
    StringTable table;
    if (kind == QLatin1String("MF"))
        table = ListMaterialStreams(false);
    else if (kind == QLatin1String("HF"))
        table = ListHeatStreams();
    else if (isVariableKind(kind))
        table = ListVariablesOfKind(kind);
    else if (kind == QLatin1String("MTAG"))
        return ListCachedSourceTags(sourceId);
    else
        return EmptyStringTable(2);
    // Tags have already returned above and keep the order of their reader; the other kinds are
    // sorted by item.
    if (!IsEmptyTable(table))
        SortArray2DByColumn(0, table, 0);
    return table;
}

QList<MultiSelectionLine> MultiSelectionLines(const QString& kind, const StringTable& items)
{
    QList<MultiSelectionLine> lines;
    if (IsEmptyTable(items))
        return lines;
    int width = 0;
    for (int r = 0; r <= items.Upper1(); ++r)
        width = std::max(width, int(itemText(items, r).size()));
    // Rows exist but all items are blank, so there is nothing to show.
    if (width == 0)
        return lines;
    // A longest item of 5 characters gives a column of 15 and one of 19 gives 29, while 20 stays
    // 20.
    if (width < 20)
        width += 10;
    const bool measuredOnly = isStreamKind(kind) || isVariableKind(kind);
    // Material and heat streams are both looked up under the code "S", not under the picker's own
    // kind.
    const QString listKind = isStreamKind(kind) ? QStringLiteral("S") : kind;
    for (int r = 0; r <= items.Upper1(); ++r) {
        const QString item = itemText(items, r);
        if (measuredOnly && !GetMeasurementText(listKind, FindVariableIndex(listKind, item)).startsWith(u'M'))
            continue;
        // The row is stored because skipped items leave gaps: if row 0 is not measured, the first
        // line shows row 1.
        lines.append({item.leftJustified(width) + QStringLiteral("  ") + items.At(r, 1), r});
    }
    return lines;
}

QString MultiSelectionAnswer(const QString& kind, const QString& sourceId, const QStringList& items,
                             const QStringList& units)
{
    const QStringList chosen = distinct(items);
    if (kind == QLatin1String("MTAG")) {
        if (chosen.isEmpty())
            return QString();
        // Tags A and B, both in kg/h, from source X give "[X]:[A;B]:[kg/h]"; units are made
        // distinct too, so they do not pair up with the tags by position.
        return u'[' + sourceId + QStringLiteral("]:[") + chosen.join(u';') + QStringLiteral("]:[")
               + distinct(units).join(u';') + u']';
    }
    const QString code = isStreamKind(kind) ? QStringLiteral("S") : kind;
    QStringList references;
    for (const QString& item : chosen)
        references.append(u'[' + code + u'<' + item + QStringLiteral(">]"));
    return references.join(u';');
}

QString MultiSelectionCaption(const QString& kind, const QString& sourceId)
{
    // MTAG is absent from this table because its caption has to include the source ID.
    static const std::pair<const char*, int> captions[] = {{"MF", 1575}, {"HF", 71},   {"T", 244}, {"P", 867},
                                                           {"X", 873},   {"EPS", 869}, {"V", 270}};
    for (const auto& [code, text] : captions)
        if (kind == QLatin1String(code))
            return GetText(text);
    if (kind == QLatin1String("MTAG"))
        return GetText(1157) + QStringLiteral(" \"") + sourceId + QStringLiteral("\": ") + GetText(1337);
    return QString();
}

}  // namespace voran

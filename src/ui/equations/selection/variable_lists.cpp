// Variable lists of the item picker: by name prefix, by measurement status,
// the computed variables of the last solution and the measured references.
#include "core/task/task.h"
#include "ui/equations/selection/selection_lists.h"

#include "exchange/exchange.h"
#include "ui/equations/selection/selection_support.h"

#include "analysis/analysis.h"

#include "core/util/util.h"
#include "equations/equations.h"

#include <QRegularExpression>

#include <functional>

namespace voran {

namespace {

// The variable lists in the order the lists walk them, with their kind codes.
struct KindList {
    const char* kind;
    const VariableList* list;
};
QList<KindList> plainLists()
{
    return {{"T", &gTask.Temperatures}, {"P", &gTask.Pressures}, {"X", &gTask.Wetnesses},
            {"EPS", &gTask.Roughnesses}, {"V", &gTask.Auxiliaries}};
}

// Every variable of the task as (kind, first, second, label): streams with
// their concentrations, the reaction extents, then the five variable lists.
struct VariableRef {
    QString kind;
    int first = 0;
    int second = 0;
    QString label;
};
void forEachVariable(const std::function<void(const VariableRef&)>& visit)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        const QString stream = ValueAt(t.Streams.Name, s);
        visit({GetStreamQuantityCode(s), s, 0, stream});
        if (!IsMultiComponentStream(s))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            visit({QStringLiteral("C"), s, c, ValueAt(t.Components.Name, c) + QLatin1Char('<') + stream + QLatin1Char('>')});
    }
    for (int r = 1; r <= t.Reactors.Count; ++r) {
        const QString node = ValueAt(t.Nodes.Id, ValueAt(t.Reactors.Node, r));
        for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, r); ++k) {
            const QString reaction = ValueAt(t.Reactions.Name, t.Reactors.Reactions.At(r, k));
            visit({KindCode(Kind::NR), r, k, reaction + QLatin1Char('<') + node + QLatin1Char('>')});
        }
    }
    for (const KindList& l : plainLists())
        for (int i = 1; i <= l.list->Count; ++i)
            visit({QString::fromLatin1(l.kind), i, 0, ValueAt(l.list->Name, i)});
}

QString descriptionOf(const VariableRef& v)
{
    if (v.kind == QLatin1String("C"))
        return ValueAt(gTask.Components.Description, v.second);
    if (ParseKind(v.kind) == Kind::NR)
        return GetVariableText(Kind::NR, v.first, v.second);
    if (ParseKind(v.kind) == Kind::MF || ParseKind(v.kind) == Kind::HF || ParseKind(v.kind) == Kind::M)
        return ValueAt(gTask.Streams.Description, v.first);
    return GetVariableText(ParseKind(v.kind), v.first, v.second);
}

// The measurement definition of a variable; reaction extents have none.
QString definitionOf(const VariableRef& v)
{
    if (v.kind == QLatin1String("C"))
        return gTask.Components.ConcSource.At(v.first, v.second);
    if (ParseKind(v.kind) == Kind::MF || ParseKind(v.kind) == Kind::HF || ParseKind(v.kind) == Kind::M)
        return ValueAt(gTask.Streams.Source, v.first);
    for (const KindList& l : plainLists())
        if (v.kind == QLatin1String(l.kind))
            return ValueAt(l.list->Source, v.first);
    return QString();
}

// The data rows 1..count of a status table (row 0 holds their count), sorted
// by label.
StringTable sortedRows(const StringTable& status, int count, int columns)
{
    QList<QStringList> rows;
    for (int r = 1; r <= count; ++r)
        rows.append(TableRow(status, r));
    StringTable table = TableFromRows(rows, columns);
    if (!rows.isEmpty())
        SortArray2DByColumn(0, table, 0);
    return table;
}

// A text between "[" and "<" or between "<" and ">]".
bool holdsReference(const QString& text)
{
    static const QRegularExpression ref(QStringLiteral("\\[[^<]+<|<[^>]+>\\]"));
    return ref.match(text).hasMatch();
}

}  // namespace

StringTable ListTaskHeatFunctions()
{
    return ListVariablesOfKind(Kind::F);
}

StringTable ListVariablesByPrefix(Kind kind, const QString& prefix)
{
    const StringTable all = ListVariablesOfKind(kind);
    if (IsEmptyTable(all))
        return all;
    const QString pattern = prefix.trimmed().toUpper() + QLatin1Char('*');
    QList<QStringList> rows;
    for (int r = 0; r <= all.Upper1(); ++r)
        if (MatchesWildcard(all(r, 0).toUpper(), pattern))
            rows.append(TableRow(all, r));
    return TableFromRows(rows, all.Upper2() + 1);
}

QString StatusRowLabel(Kind kind, const QString& label)
{
    return QLatin1Char(' ') + KindCode(kind).leftJustified(4) + label + QLatin1Char(' ');
}

StringTable ListVariablesWithStatus(const QString& typeLetter)
{
    if (typeLetter.isEmpty())
        return TableFromRows({}, 2);
    int count = 0;
    StringTable status;
    GetVariablesByStatus(typeLetter, count, status);
    return sortedRows(status, count, 2);
}

void ListComputedVariables(StringTable& table)
{
    if (gTask.Solved != -1)
        return;
    int count = 0;
    StringTable observable;
    GetObservableVariableList(count, observable);
    table = sortedRows(observable, count, 3);
}

void FilterComputedVariables(StringTable& table)
{
    if (!table.IsCreated())
        return;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (holdsReference(table(r, 0)))
            table(r, 0).clear();
    // The measured variables that the run generated stand for a stream or a
    // concentration that the list holds already under its own label.
    static const QRegularExpression token(QStringLiteral("^\\[(\\w+)<(\\d+)(?:[,;:](\\d+))?>\\]$"));
    const VariableList& aux = gTask.Auxiliaries;
    for (int i = aux.Count + 1; i <= aux.Count + gTask.GeneratedEquationCount; ++i) {
        if (!ValueAt(aux.Type, i).startsWith(QLatin1Char('M')))
            continue;
        const auto m = token.match(ValueAt(aux.Name, i).trimmed());
        if (!m.hasMatch())
            continue;
        const int stream = m.captured(2).toInt();
        const int component = m.captured(3).toInt();
        const QString name = ValueAt(gTask.Streams.Name, stream);
        const QString label = component > 0
                                  ? StatusRowLabel(Kind::C, ValueAt(gTask.Components.Name, component) +
                                                                            QLatin1Char('<') + name + QLatin1Char('>'))
                                  : StatusRowLabel(ParseKind(GetStreamQuantityCode(stream)), name);
        for (int r = 0; r <= table.Upper1(); ++r)
            if (table(r, 0).compare(label, Qt::CaseInsensitive) == 0) {
                table(r, 0).clear();
                break;
            }
    }
    QList<QStringList> kept;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (!table(r, 0).isEmpty())
            kept.append(TableRow(table, r));
    table = TableFromRows(kept, std::max(table.Upper2() + 1, 3));
}

StringTable ListMeasuredReferences(int stream)
{
    const QString excluded = QLatin1Char('[') + GetStreamQuantityCode(stream) + QLatin1Char('<') +
                             ValueAt(gTask.Streams.Name, stream) + QStringLiteral(">]");
    QList<QStringList> rows;
    forEachVariable([&](const VariableRef& v) {
        const MeasurementSpec spec = ParseMeasurementSpec(definitionOf(v), QString(), UnitBracket::Optional);
        if (spec.Tag.isEmpty() || !spec.Reference.isEmpty() || spec.Threshold.isEmpty())
            return;
        const QString name = v.kind == QLatin1String("C") ? ValueAt(gTask.Streams.Name, v.first) + QLatin1Char(':') +
                                                                 ValueAt(gTask.Components.Name, v.second)
                                                           : v.label;
        const QString reference = QLatin1Char('[') + v.kind + QLatin1Char('<') + name + QStringLiteral(">]");
        if (reference != excluded)
            rows.append({reference, descriptionOf(v)});
    });
    return TableFromRows(rows, 2);
}

StringTable ListUsedSources()
{
    QList<QStringList> rows;
    for (const QString& id : ListUsedSourceIds(gTask))
        rows.append({id});
    return TableFromRows(rows, 1);
}

}  // namespace voran

// Lists over what neighbouring subsystems hold: data sources and export
// targets, the shared history, variants, simulation cases, the what-if task
// list and the printers; and the list-view sizing of the picker.
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "scenarios/scenarios.h"
#include "taskfile/taskfile.h"

#include <cmath>

namespace voran {

namespace {

// Basis 2 has two wordings, chosen by the source kind; a basis outside 0 to 4 gives an empty text.
QString timeBasisText(const SourceEntry& e)
{
    switch (e.TimeBasis) {
    case 0: return GetText(1294);
    case 1: return GetText(1295);
    case 2: return GetText(e.Kind == 3 || e.Kind == 6 ? 1297 : 1296);
    case 3: return GetText(1298);
    case 4: return GetText(1299);
    default: return QString();
    }
}

StringTable describedEntries(const QList<SourceEntry>& entries)
{
    QList<QStringList> rows;
    for (const SourceEntry& e : entries)
        rows.append({e.Id, SourceDescription(e)});
    return TableFromRows(rows, 2);
}

// Runs a reader if one is set and otherwise returns the fallback. The fallback's type follows from
// the reader's result and is not deduced from the argument, which is why callers can pass plain
// {}.
template <typename F>
auto callOr(const F& f, decltype(f()) fallback)
{
    return f ? f() : fallback;
}

}  // namespace

// The one set of readers that the lists here draw on. It is created on the first call and returned
// by writable reference, so a reader set through it is used by the next list; an unset reader
// leads to an empty list or fallback.
SelectionSources& selectionSources()
{
    static SelectionSources sources;
    return sources;
}

QString SourceDescription(const SourceEntry& e)
{
    // The tests are ordered: format 0 wins whatever the kind, then kind 4 gets its own text, and
    // only the remaining sources show a time basis.
    QString text = e.KindText + QStringLiteral("    (");
    if (e.Format == 0)
        text += GetText(700);
    else if (e.Kind == 4)
        text += GetText(994);
    else
        text += GetText(701) + QStringLiteral(", ") + timeBasisText(e);
    return text + QLatin1Char(')');
}

StringTable ListSourceIds()
{
    QList<QStringList> rows;
    for (const SourceEntry& e : callOr(selectionSources().sources, {}))
        rows.append({e.Id});
    return TableFromRows(rows, 1);
}

StringTable ListSqlServerSources(const QString& sourceKinds)
{
    // This reader takes an argument, so callOr does not fit and the check for an unset reader is
    // written out.
    const auto& reader = selectionSources().sourcesOfKind;
    QList<QStringList> rows;
    if (reader)
        for (const SourceEntry& e : reader(sourceKinds))
            rows.append({e.Id, e.Server});
    return TableFromRows(rows, 2);
}

StringTable ListSources()
{
    return describedEntries(callOr(selectionSources().sources, {}));
}

StringTable ListTargets()
{
    return describedEntries(callOr(selectionSources().targets, {}));
}

StringTable ListCachedSourceTags(const QString& sourceId)
{
    const auto& reader = selectionSources().cachedTags;
    QList<QStringList> rows;
    // The second column is left blank but must exist, because MultiSelectionLines reads column 1
    // of each row it shows.
    if (reader)
        for (const QString& tag : reader(sourceId))
            if (!tag.isEmpty())
                rows.append({tag, QString()});
    return TableFromRows(rows, 2);
}

StringTable ListHistoryTasks()
{
    return callOr(selectionSources().historyTasks, EmptyStringTable(2));
}

StringTable ListPrinters()
{
    QList<QStringList> rows;
    // Blank names are dropped, but the others go in untrimmed, exactly as the reader gave them.
    for (const QString& name : callOr(selectionSources().printers, {}))
        if (!name.trimmed().isEmpty())
            rows.append({name});
    return TableFromRows(rows, 1);
}

StringTable ListVariants(bool withBaseTask)
{
    // The task's variants file: ID, description (and a kind that the list
    // leaves out).
    const StringTable variants = ReadTableReadOnly(VariantsFilePath(), SqlSelectVariantsList(), 2);
    QList<QStringList> rows;
    // The base task comes first under the ID "0", ahead of the variants that were read.
    if (withBaseTask)
        rows.append({QStringLiteral("0"), GetText(2058), QString()});
    if (!IsEmptyTable(variants))
        for (int r = 0; r <= variants.Upper1(); ++r)
            rows.append({variants.At(r, 0), variants.At(r, 1)});
    // The base task's row keeps a third (hidden) column, as the variants list
    // it was read with had one.
    return TableFromRows(rows, withBaseTask ? 3 : 2);
}

StringTable ListSimulationChoices()
{
    const SelectionSources& s = selectionSources();
    int first = 0, last = 0;
    // The first row offers the next case number: a last case of 7 gives "<8>". Without a range, or
    // with a negative last number, it is "<1>".
    const int next = GetSimulationCaseRange(QStringLiteral(".CFG"), first, last) ? std::max(last, 0) + 1 : 1;
    QList<QStringList> rows {{QLatin1Char('<') + QString::number(next) + QLatin1Char('>'), GetText(929)}};
    if (s.simulationCases) {
        const StringTable cases = s.simulationCases(QStringLiteral("?"));
        if (!IsEmptyTable(cases))
            for (int r = 0; r <= cases.Upper1(); ++r)
                rows.append({cases.At(r, 0), cases.At(r, 1)});
    }
    return TableFromRows(rows, 2);
}

StringTable ListWhatIfTasks()
{
    // A blank row always leads, so the list has a row even when the file yields no lines.
    QList<QStringList> rows {{QString()}};
    for (const QString& line : LoadWholeConfQIR(paths::join(gFolders.Conf, QStringLiteral("VORAN.QIR"))))
        if (!line.isEmpty())
            rows.append({line});
    return TableFromRows(rows, 1);
}

int ListViewHeightForRows(int itemHeight, int rows)
{
    if (itemHeight <= 0)
        return 255;
    // Ten rows of height 17 give 17 * 10 + 130 = 300; ListViewRowsForHeight subtracts the same
    // 130, so the two must change together.
    return int(std::lround(double(itemHeight) * rows + 130));
}

int ListViewRowsForHeight(int itemHeight, int height)
{
    // A substitute height keeps the division below from dividing by zero.
    if (itemHeight <= 0)
        itemHeight = 255;
    // Undoes the calculation above: (300 - 130) / 17 = 10 rows. A height under 130 gives zero or a
    // negative count.
    return int(std::lround(double(height - 130) / itemHeight));
}

}  // namespace voran

#include "reports/definition_workbook.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "exchange/exchange.h"

#include <algorithm>

namespace voran {

namespace {

constexpr int kColumns = 17;

QStringList columnTitles()
{
    static const int kTitles[kColumns] = {781, 121, 1626, 1303, 953, 952, 721, 1449, 1969, 2127,
                                          1509, 1634, 721, 2104, 2088, 2107, 124};
    QStringList titles;
    for (int n : kTitles)
        titles.append(GetText(n));
    return titles;
}

QStringList columnFormats()
{
    QStringList formats(kColumns, QStringLiteral("@"));
    formats[2].clear();
    formats[3].clear();
    return formats;
}

// The names of the pre- and post-processing functions of an equation number.
void putFunction(QStringList& row, int equation)
{
    const EquationList& e = gTask.Equations;
    if (equation < 1 || equation > e.Count)
        return;
    const int kind = ValueAt(e.Kind, equation);
    if (kind == kEquationPreprocessing)
        row[14] = ValueAt(e.Name, equation);
    else if (kind == kEquationPostprocessing)
        row[15] = ValueAt(e.Name, equation);
}

// Row r of the import and the export table joined into the 17 columns.
QStringList mergedRow(const StringTable& import, const StringTable& exported, int r)
{
    QStringList row(kColumns);
    for (int c = 0; c < 10; ++c)
        row[c] = import.At(r, c);
    for (int c = 4; c <= 7; ++c)
        row[c + 6] = exported.At(r, c);
    return row;
}

void appendRow(QList<QStringList>& rows, const QStringList& row)
{
    rows.append(row);
}

StringTable tableOf(const QList<QStringList>& rows)
{
    StringTable table = EmptyStringTable(kColumns);
    if (rows.isEmpty())
        return table;
    table.Resize(int(rows.size()) - 1, kColumns - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c)
            table(r, c) = rows.at(r).value(c);
    return table;
}

ExcelSheet sheetOf(const QString& name, const QString& title, const QStringList& titles,
                   const QList<QStringList>& rows)
{
    ExcelSheet sheet;
    sheet.name = name;
    sheet.title = title;
    sheet.columnTitles = titles;
    sheet.columnFormats = columnFormats();
    sheet.table = ColumnMajorTable(tableOf(rows));
    return sheet;
}

// The component rows of a stream or the reaction rows of a node, each block
// after one empty row.
void appendSubRows(const QString& kind, int item, QList<QStringList>& rows)
{
    const TaskModel& t = gTask;
    rows.append(QStringList(kColumns));
    StringTable import, exported;
    const bool stream = kind == QLatin1String("S");
    const QString owner = stream ? ValueAt(t.Streams.Name, item) : ValueAt(t.Nodes.Id, item);
    if (stream) {
        if (ValueAt(t.Energy, item) == 1)
            return;
        ListComponentMeasurements(true, item, import);
        ListComponentMeasurements(false, item, exported);
    } else {
        ListReactionGridRows(true, item, import);
        ListReactionGridRows(false, item, exported);
    }
    if (IsEmptyTable(import))
        return;
    const int reactor = stream ? 0 : FindReactorOfNode(item);
    for (int r = 0; r <= import.Upper1(); ++r) {
        QStringList row = mergedRow(import, exported, r);
        const QString name = import(r, 0);
        putFunction(row, GetConcentrationPreprocessing(item, stream ? Kind::C : Kind::RE, name));
        QString description;
        if (stream) {
            const int c = FindVariableIndex(Kind::C, QString(), name);
            description = ValueAt(t.Components.DatabaseName, c).trimmed();
            if (description.isEmpty())
                description = ValueAt(t.Components.Description, c);
        } else {
            const int position = FindVariableIndex(Kind::RE, owner, name);
            description = ValueAt(t.Reactions.Description, t.Reactors.Reactions.At(reactor, position));
        }
        row[0] = name + QStringLiteral("  <") + owner + u'>';
        row[16] = description.trimmed().isEmpty() ? QString() : description + QStringLiteral("  <") + owner + u'>';
        appendRow(rows, row);
    }
}

}  // namespace

QString ImpExpDefsToExcel(const QStringList& tabKinds, const QStringList& tabCaptions, const QString& title,
                          StatusPanels* form)
{
    QList<ExcelSheet> sheets;
    const QStringList titles = columnTitles();
    for (int i = 0; i < tabKinds.size(); ++i) {
        const QString key = tabKinds.at(i);
        StringTable import, exported;
        const bool more = ListVariableDefinitionsOfKind(true, ParseKind(key), import, exported);
        QList<QStringList> rows;
        QList<int> items;
        if (!IsEmptyTable(import)) {
            for (int r = 0; r <= import.Upper1(); ++r) {
                QStringList row = mergedRow(import, exported, r);
                const QString name = import(r, 0);
                const bool nodes = ParseKind(key) == Kind::RE || ParseKind(key) == Kind::IMB;
                const int index = FindVariableIndex(nodes ? Kind::N : ParseKind(key), name);
                items.append(index);
                putFunction(row, GetPreprocessingEquation(ParseKind(key), name));
                row[16] = nodes ? ValueAt(gTask.Nodes.FullName, index) : GetVariableText(ParseKind(key), index);
                appendRow(rows, row);
            }
        }
        QString caption = tabCaptions.value(i);
        caption.remove(u'&');
        const qsizetype colon = caption.indexOf(QStringLiteral(": "));
        caption = colon < 0 ? caption : caption.mid(colon + 2);
        if (ParseKind(key) != Kind::RE)
            sheets.append(sheetOf(key, title + QStringLiteral(": ") + caption, titles, rows));
        const bool streams = key == QLatin1String("S");
        bool allEnergy = true;
        for (int s = 1; s <= gTask.Streams.Count; ++s)
            allEnergy = allEnergy && ValueAt(gTask.Energy, s) == 1;
        if (!more || !(ParseKind(key) == Kind::RE || (streams && !allEnergy)))
            continue;
        QList<QStringList> subRows;
        for (int item : items)
            if (item > 0)
                appendSubRows(key, item, subRows);
        QStringList subTitles = titles;
        subTitles[0] = streams ? GetText(126) + QStringLiteral("  <") + GetText(132) + u'>'
                               : GetText(105) + QStringLiteral("  <") + GetText(50) + u'>';
        subTitles[16] = GetText(124) + QStringLiteral("  <") + GetText(streams ? 132 : 50) + u'>';
        sheets.append(sheetOf(streams ? QStringLiteral("C<S>") : QStringLiteral("R<N>"),
                              title + QStringLiteral(" - ") + GetText(streams ? 170 : 54) + QStringLiteral(" ") +
                                  GetKindUnit(streams ? QuantityCode::C : QuantityCode::RE, true).trimmed(),
                              subTitles, subRows));
    }
    // The workbook shows the sheets in reverse order of writing.
    std::reverse(sheets.begin(), sheets.end());
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets(sheets, 7, form);
}

}  // namespace voran

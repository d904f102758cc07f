#include "reports/result_workbook.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "reports/result_tables.h"

#include <algorithm>

namespace voran {

namespace {

constexpr int kShown = 10;  // the sheets show value-table columns 0..9

// Titles of value-table columns 0..9.
QStringList valueTitles(const QString& kind)
{
    static const int kTitles[kShown] = {1870, 124, 121, 1626, 998, 1663, 1665, 721, 1666, 1667};
    QStringList titles;
    for (int n : kTitles)
        titles.append(GetText(n));
    const auto is = [&kind](const char* k) { return kind == QLatin1String(k); };
    if (is("MF") || is("HF") || is("M"))
        titles[0] = GetText(132);
    else if (is("C"))
        titles[0] = GetText(126) + QStringLiteral(" <") + GetText(132) + QLatin1Char('>');
    else if (is("RE"))
        titles[0] = GetText(105) + QStringLiteral(" <") + GetText(50) + QLatin1Char('>');
    else if (is("Q") || is("HTC"))
        titles[0] = GetText(542);
    return titles;
}

QString sheetName(const QString& kind)
{
    if (kind == QLatin1String("C"))
        return QStringLiteral("C<S>");
    if (ParseKind(kind) == Kind::RE)
        return QStringLiteral("R<N>");
    return kind;
}

// The value table keeping the columns `keep` (value-table columns) in order.
StringTable pickColumns(const Table2D<QString>& values, const QList<int>& keep)
{
    StringTable table(values.Upper1(), int(keep.size()) - 1);
    for (int r = 0; r <= values.Upper1(); ++r)
        for (int c = 0; c < keep.size(); ++c)
            table(r, c) = values.At(r, keep.at(c));
    return table;
}

ExcelSheet resultSheet(const QString& kind, const ResultSheet& built)
{
    ExcelSheet sheet;
    sheet.name = sheetName(kind);
    const bool general = kind == QLatin1String("GD");
    sheet.title = SpaceOutText((general ? GetText(759) : built.Title).toUpper());
    QList<int> keep;
    if (ParseKind(kind) == Kind::QMIN) {
        // The result text, its type, its value and the export tag.
        keep = {1, 2, 5, 9};
        sheet.columnTitles = {GetText(124), GetText(121), GetText(1626), GetText(1667)};
    } else if (general) {
        // The label, "NO" and the value.
        keep = {1, 2, 5};
        sheet.columnTitles = {GetText(124), GetText(121), GetText(1626)};
    } else {
        for (int c = 0; c < kShown; ++c)
            keep.append(c);
        sheet.columnTitles = valueTitles(kind);
    }
    // Texts, but for the measured value, the maximum error, the reconciled
    // value and the calculated error.
    for (int c : keep)
        sheet.columnFormats.append(c >= 3 && c <= 6 ? QString() : QStringLiteral("@"));
    sheet.table = ColumnMajorTable(pickColumns(built.ValueTable, keep));
    return sheet;
}

}  // namespace

QString SolverReportToExcel(StatusPanels* form)
{
    if (gTask.Solved != -1) {
        Beep();
        return QString();
    }
    ShowStatusText(form, GetText(161), 1);
    QList<ExcelSheet> sheets;
    CollectResultTables([&sheets](const QString& kind, const ResultSheet& built) {
        if (!kind.isEmpty())
            sheets.append(resultSheet(kind, built));
    });
    ShowStatusText(form, QString(), 1);
    if (sheets.isEmpty())
        return QString();
    // The tables come general data first; the workbook shows the sheets in
    // reverse order of writing, the streams first.
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets(sheets, 7, form);
}

}  // namespace voran

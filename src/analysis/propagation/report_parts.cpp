/*
 * Turns rows collected as string lists into a worksheet, and runs the body of a text report with
 * common handling of failures. A sheet passes from SheetTable to WriteReportSheet, which checks
 * the row limit before it saves. Tables are indexed column first and sized by inclusive upper
 * bounds, and a table that was not created stands for one without rows.
 */
#include "analysis/propagation/report_parts.h"

#include "analysis/analysis_report.h"
#include "analysis/propagation/propagation.h"
#include "solver/solver.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"

namespace voran {

namespace {

// Rows of one worksheet.
constexpr qint64 kSheetRows = 1048576;
// Rows the workbook export writes above the table: the heading block and
// the column titles in row 7.
constexpr int kHeaderRow = 7;

}  // namespace

bool IsEmptyList(const StringTable& list)
{
    if (!list.IsCreated())
        return true;
    // Rows with blank labels do not count, so a created list can still be empty.
    for (int r = 0; r <= list.Upper1(); ++r)
        if (!list.At(r, 0).trimmed().isEmpty())
            return false;
    return true;
}

void SplitLabel(const QString& label, QString& code, QString& name)
{
    SplitAtFirst(label.trimmed(), QStringLiteral(" "), code, name);
}

QString SheetItemText(const QString& code, const QString& name)
{
    if (code.isEmpty() && name.isEmpty())
        return QString();
    // The last argument also cuts longer codes: "S" and "F1" give "S   F1".
    return code.leftJustified(4, QLatin1Char(' '), true) + name;
}

StringTable SheetTable(const QList<QStringList>& rows, int columns)
{
    if (rows.isEmpty())
        return StringTable();
    StringTable table(columns - 1, int(rows.size()) - 1);
    // A row shorter than the table gives empty cells, since value() returns an empty string beyond
    // its end.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            table(c, r) = rows[r].value(c).trimmed();
    return table;
}

bool FitsOnSheet(qint64 rows, const QString& title)
{
    // The largest table has 1048576 - 7 = 1048569 rows.
    if (rows + kHeaderRow <= kSheetRows)
        return true;
    ShowError(GetText(1070).arg(rows).arg(kSheetRows - kHeaderRow), title);
    return false;
}

bool WriteReportSheet(const ExcelSheetSpec& spec, const StringTable& table)
{
    if (!FitsOnSheet(table.IsCreated() ? table.Upper2() + 1 : 0, spec.title))
        return false;
    ExcelSheet sheet;
    sheet.name = QStringLiteral("Report");
    sheet.title = spec.title;
    sheet.columnTitles = spec.columnTitles;
    sheet.columnFormats = spec.columnFormats;
    // Without rows a single blank row is exported, so the sheet still appears with its titles.
    sheet.table = table.IsCreated() ? table : StringTable(int(spec.columnTitles.size()) - 1, 0);
    SetExportFileName(QStringLiteral("PRINT"));
    return !SaveExcelSheets({sheet}, kHeaderRow).isEmpty();
}

int RunVariableReport(const QString& procedure, const QString& path, int column, const QString& name,
                      ReportBody body)
{
    const AnalysisBusyPointer busy;
    // Created outside the try block because the handler still needs the file.
    ListingFile file = ListingFile::create(path);
    bool begun = false;
    try {
        if (!file.isOpen())
            throw PathAccessFailure();
        return body(file, column, name, begun);
    } catch (const AnalysisFailure& failure) {
        EndAnalysisOnFailure(procedure, failure, file);
        return begun ? kReportRefused : kReportFailedEarly;
    }
}

}  // namespace voran

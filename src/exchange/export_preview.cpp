// The export preview: the values the export would write, with their tags
// and time stamps, as one sheet laid out like the target's table in the
// workbook EXPORT.xlsx of the print folder. When that workbook cannot be
// written, the same rows go to the generic workbook export instead.

#include "exchange/export_preview.h"

#include "core/core.h"
#include "exchange/export_run_start.h"
#include "exchange/export_targets.h"
#include "exchange/result_export.h"
#include "sources/sources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace voran {

namespace {

// Turns a started export run into one workbook with a single sheet. The layout of the target's
// table is settled first; then each entry that exports a value adds one row to the sheet and one
// to a fallback list, and the writer is called once at the end. Head, rows and column formats must
// agree on whether there is a date column, which the layout decides by leaving its title empty or
// not. The writer is reached through a replaceable function held in one static variable. The
// fallback list is saved only when there is no path or the writer reports failure.
const QString kTitle = QStringLiteral("RunExportPreview");

// The names of an OPC HDA target's table, as the PI archive names them.
constexpr const char* kOpcTable = "OPC HDA";
constexpr const char* kOpcTag = "tag";
constexpr const char* kOpcTime = "time";
constexpr const char* kOpcValue = "value";

// Date cells show date and time; a date column cut to the day shows the day.
const QString kDateTimeFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
const QString kDateFormat = QStringLiteral("dd.mm.yyyy");

// Holds the replacement writer in a function-local static and hands it out by reference, so
// writeBook reads the same object that SetPreviewBookWriter changes. It starts empty, which means
// WriteXlsxWorkbook is used.
PreviewBookWriter& customWriter()
{
    static PreviewBookWriter writer;
    return writer;
}

bool writeBook(const QString& path, const QList<XlsxSheet>& sheets, const QList<XlsxSheetLayout>& layouts,
               QString* error)
{
    if (customWriter())
        return customWriter()(path, sheets, layouts, error);
    return WriteXlsxWorkbook(path, sheets, layouts, error);
}

// Only FMT 1 selects the special layouts of this file; any other value takes the common one.
bool isKaldorian(int sourceIndex)
{
    return gSources[sourceIndex].FMT == 1;
}

// The date cell of a row and its number format, by the target's layout:
// the export time, the day alone for Oracle and Access tables of one row per
// period, or for their daily basis the month of the period's start.
QVariant dateCell(int sourceIndex, int targetIndex, double t, int periodMinutes, QString& format)
{
    double start = 0;
    const double e = GetExportTime(sourceIndex, t, periodMinutes, start);
    const int kind = gTargets[targetIndex].Kind;
    format = kDateTimeFormat;
    if ((kind == source_kind::kOracle || kind == source_kind::kAccess) && isKaldorian(sourceIndex)) {
        if (gSources[sourceIndex].BASIS > 0) {
            format = kDateFormat;
            // Times count in days, so the floor drops the time of day: 45000.75 becomes 45000.
            return std::floor(e);
        }
        // The cell now holds a plain month number, which a date format would show as a day, so the
        // format is emptied.
        format.clear();
        return double(DatePartsOf(start).month);
    }
    return e;
}

// The rows of the fallback workbook: start of the period, tag and value
// (empty for the missing marker).
QStringList fallbackRow(double start, const QString& tag, double value)
{
    return {FormatDateTimeText(start), tag, IsMissingValue(value) ? QString() : CStrNumber(value).trimmed()};
}

void writeFallbackWorkbook(StatusPanels* form, int targetIndex, const PreviewTableLayout& layout,
                           const QList<QStringList>& rows)
{
    ExcelSheet sheet;
    sheet.name = layout.table;
    sheet.title = GetText(1096) + QLatin1Char(' ') + gTargets[targetIndex].ID + QStringLiteral(" - ") +
                  GetText(2099).remove(QLatin1Char('&'));
    sheet.columnTitles = {layout.dateColumn, layout.tagColumn, layout.valueColumn};
    sheet.columnFormats = {QString(), QStringLiteral("@"), QString()};
    // The table takes its highest column and row numbers, not counts: five rows give 2 and 4. The
    // caller passes at least one row, so the row bound is never negative.
    sheet.table = StringTable(2, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 3; ++c)
            sheet.table(c, r) = rows[r].value(c);
    }
    // ExportPreviewPath has set the name EXPORT earlier in the same run; the fallback replaces it
    // before saving.
    SetExportFileName(QStringLiteral("PRINT"));
    SaveExcelSheets({sheet}, 7, form);
}

}  // namespace

QString PreviewSheetName(const QString& name)
{
    static const QString refused = QStringLiteral(" \"@[]/\\*'?:+");
    // Cutting comes first, and each refused character is replaced by exactly one other, so the
    // result stays within 31. "Plant/A:1" becomes "Plant_A_1"; an empty name stays empty.
    QString sheet = name.left(31);
    for (QChar& c : sheet) {
        if (refused.contains(c))
            c = QLatin1Char('_');
    }
    return sheet;
}

PreviewTableLayout PreviewTableLayoutOf(int sourceIndex, int targetIndex, double t, int periodMinutes)
{
    const SourceTableEntry& s = gSources[sourceIndex];
    const ExportTargetRow& target = gTargets[targetIndex];
    const double start = t - periodMinutes / 1440.0;
    const bool kaldorian = isKaldorian(sourceIndex);
    PreviewTableLayout layout;
    layout.table = target.VTAB;
    layout.dateColumn = s.DCOL;
    layout.tagColumn = s.TCOL;
    layout.valueColumn = FormatTimeColumnName(s, t, periodMinutes);
    switch (target.Kind) {
    case source_kind::kOracle:
        // The year is that of the period's start: a day ending at 01.01.2024 00:00 belongs to the
        // table ending in "_2023".
        if (kaldorian)
            layout.table += QLatin1Char('_') + QString::number(DatePartsOf(start).year);
        break;
    case source_kind::kExcel:
        // Trimming first lets a "$" be found in front of trailing blanks, and the second trim
        // removes blanks that stood before it: "Sheet1 $ " becomes "Sheet1".
        layout.table = target.VTAB.trimmed();
        if (layout.table.endsWith(QLatin1Char('$')))
            layout.table.chop(1);
        layout.table = layout.table.trimmed();
        GetExcelColumns(sourceIndex, layout.dateColumn, layout.tagColumn, layout.valueColumn);
        break;
    case source_kind::kDbf:
        if (kaldorian) {
            // BASIS is the position of the letter, so 0 gives "D" and 4 gives "M"; a position past
            // the end gives an empty letter.
            const QString letter = QStringLiteral("DHPxM").mid(s.BASIS, 1);
            layout.table = QFileInfo(FormatDbfFileName(letter, start)).completeBaseName();
            layout.dateColumn.clear();
            layout.tagColumn = QStringLiteral("CISLO");
        }
        break;
    case source_kind::kText:
        if (kaldorian) {
            const DateParts d = DatePartsOf(start);
            // The arg calls apply to the literal alone, so a percent sign in VTAB is not taken for
            // a place marker. With VTAB "A-B" and a start on 5 March 2024 the name becomes
            // "A_B20240305".
            layout.table = target.VTAB + QStringLiteral("%1%2%3")
                                             .arg(d.year, 4, 10, QLatin1Char('0'))
                                             .arg(d.month, 2, 10, QLatin1Char('0'))
                                             .arg(d.day, 2, 10, QLatin1Char('0'));
            layout.table.replace(QLatin1Char('-'), QLatin1Char('_'));
            layout.tagColumn = QStringLiteral("TAG");
            layout.valueColumn = FormatTimeHMS(t);
        } else {
            layout.dateColumn = QStringLiteral("DATUM");
        }
        break;
    case source_kind::kOpcHda:
        layout.table = QLatin1String(kOpcTable);
        layout.dateColumn = QLatin1String(kOpcTime);
        layout.tagColumn = QLatin1String(kOpcTag);
        layout.valueColumn = QLatin1String(kOpcValue);
        break;
    default:
        break;
    }
    // This step comes last so that the names composed above, with their year or date, also meet
    // the sheet name rule.
    layout.table = PreviewSheetName(layout.table);
    return layout;
}

QString ExportPreviewPath()
{
    SetExportFileName(QStringLiteral("EXPORT"));
    const QString folder = ExportFolder();
    // No separator is added, so ExportFolder has to deliver one at its end. An empty path tells
    // RunExportPreview to go straight to the fallback.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("EXPORT.xlsx");
}

PreviewBookWriter SetPreviewBookWriter(PreviewBookWriter writer)
{
    PreviewBookWriter previous = customWriter();
    customWriter() = std::move(writer);
    return previous;
}

bool RunExportPreview(StatusPanels* form)
{
    std::optional<ExportRunStart> run = BeginExportRun(kTitle);
    if (!run)
        return false;
    const int sourceIndex = run->sourceIndex;
    const int targetIndex = run->targetIndex;
    const double t = run->t;
    const int period = run->periodMinutes;
    const PreviewTableLayout layout = PreviewTableLayoutOf(sourceIndex, targetIndex, t, period);
    const bool withDate = !layout.dateColumn.isEmpty();

    const QString path = ExportPreviewPath();
    if (!path.isEmpty()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Tries to remove the earlier preview before anything is computed, so that old values are
        // not left under this name when the write fails.
        QFile::remove(path);
    }

    // Optional, so that the busy pointer exists only with a form and can be ended by hand after
    // the fallback has been saved.
    std::optional<BusyPointer> busy;
    if (form) {
        busy.emplace();
        ShowStatusText(form, GetText(359) + QStringLiteral("..."), 1);
    }

    XlsxSheet sheet;
    sheet.name = layout.table;
    QVariantList head;
    if (withDate)
        head << layout.dateColumn;
    head << layout.tagColumn << layout.valueColumn;
    sheet.rows << head;
    XlsxSheetLayout format;
    format.headRow = 0;
    format.formatFromRow = 1;
    format.columnFormats = QStringList(head.size(), QString());
    format.columnFormats[withDate ? 1 : 0] = QStringLiteral("@");

    QList<QStringList> fallback;
    double start = 0;
    // Only start is wanted here, for the fallback rows; the returned export time is not used.
    GetExportTime(sourceIndex, t, period, start);
    for (const ResultEntry& e : std::as_const(run->list.Entries)) {
        // An entry without a value gives no row in either list, while the missing marker still
        // gives a row, with its value cell empty.
        const std::optional<double> value = ExportedValueOf(e, run->limit);
        if (!value)
            continue;
        QVariantList row;
        if (withDate) {
            QString dateFormat;
            row << dateCell(sourceIndex, targetIndex, t, period, dateFormat);
            // Set again on each row but always to the same format, as dateCell depends on the run
            // and not on the entry.
            format.columnFormats[0] = dateFormat;
        }
        row << e.Tag << (IsMissingValue(*value) ? QVariant() : QVariant(*value));
        sheet.rows << row;
        fallback << fallbackRow(start, e.Tag, *value);
    }

    QString error;
    // With an empty path the writer is not called and error stays empty, so nothing is logged but
    // the fallback still runs.
    const bool written = !path.isEmpty() && writeBook(path, {sheet}, {format}, &error);
    if (!written) {
        if (!error.isEmpty())
            WriteDebugLog({kTitle + QStringLiteral(": ") + path + QStringLiteral(": ") + error});
        if (!fallback.isEmpty())
            writeFallbackWorkbook(form, targetIndex, layout, fallback);
    }
    if (form) {
        ShowStatusText(form, QString(), 1);
        busy.reset();
    }
    // True only for EXPORT.xlsx itself; rows saved through the fallback still give false.
    return written;
}

}  // namespace voran

/*
 * Builds a one-sheet workbook in memory and writes it to disk in a single call. SaveEditorSheet
 * checks the folder first, then lays out title, heads and table rows, and creates the folder only
 * when the sheet is ready. A failure comes back as an empty path.
 */
#include "ui/editors/editor_export.h"

#include "core/config/app_state.h"
#include "core/platform/paths.h"
#include "core/xlsx/xlsx_writer.h"

#include <QDir>

namespace voran {

namespace {

constexpr int kHeadRow = 7;

// An empty text becomes an invalid QVariant, so the cell carries no value rather than an empty
// string.
QVariant Cell(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

QString EditorPrintFolder()
{
    return gFolders.UserPrint.isEmpty() ? gFolders.UserRoot : gFolders.UserPrint;
}

QString SaveEditorSheet(const EditorSheet& sheet, const QString& folder, QString* error)
{
    if (folder.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No print folder is set.");
        return {};
    }
    XlsxSheet out;
    out.name = sheet.name;
    out.rows.append(QVariantList {Cell(sheet.title)});
    // The title is row 1; five empty rows follow, so headRow becomes 6, the zero-based index of
    // row 7.
    while (out.rows.size() < kHeadRow - 1)
        out.rows.append(QVariantList());
    XlsxSheetLayout layout;
    layout.headRow = int(out.rows.size());
    layout.columnFormats = sheet.formats;
    QVariantList heads;
    for (const QString& head : sheet.heads)
        heads.append(Cell(head));
    out.rows.append(heads);
    // Upper1 and Upper2 are the last valid indexes, hence <= in both loops.
    for (int r = 0; r <= sheet.rows.Upper1(); ++r) {
        QVariantList row;
        for (int c = 0; c <= sheet.rows.Upper2(); ++c)
            row.append(Cell(sheet.rows.At(r, c)));
        out.rows.append(row);
    }
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QDir().mkpath(base);
    const QString path = paths::workbookFile(base + QStringLiteral("PRINT.XLS"));
    if (!WriteXlsxWorkbook(path, {out}, {layout}, error))
        return {};
    return path;
}

}  // namespace voran

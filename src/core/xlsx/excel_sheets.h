#pragma once
// The generic workbook export of the editors and lists: one or more tables as
// the sheets of a new workbook PRINT.xlsx .. PRINT9.xlsx in the print folder
// (gPrintJob), opened with the desktop's spreadsheet program. Each sheet has a
// heading block (program caption, date, user, task caption, sheet title), the
// column titles in the title row (a title with a line feed takes two rows)
// with their formats ("@" keeps a column as text) and the table below. The
// tables are indexed (column, row), as ColumnMajorTable (string_table.h)
// makes them. When no workbook can be written the same tables become one
// HTML page PRINT.html .. PRINT9.html.

#include "core/task/string_table.h"
#include "core/xlsx/xlsx_writer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace voran {

class StatusPanels;

// Where the generic export writes: the folder (the user's print folder, else
// the user folder, when empty), the base of the file name ("PRINT"; replaced
// by the name actually used, such as "PRINT2") and the file name kept for
// callers that open the file afterwards.
struct ExcelPrintJob {
    QString Folder;
    QString FileName = QStringLiteral("PRINT.XLS");
    QString BaseName = QStringLiteral("PRINT");
};
extern ExcelPrintJob gPrintJob;

struct ExcelSheet {
    QString name;
    QString title;
    QStringList columnTitles;   // an empty title leaves its column out
    QStringList columnFormats;  // per column: "@" text, "" general, or a number format
    StringTable table;          // (column, row)
    // Used instead of `table` when created: cells that keep their type, so
    // numbers stay numbers also in text columns; a text with a leading
    // apostrophe is a text cell without the apostrophe.
    Table2D<QVariant> values;   // (column, row)
    // Optional: called with the sheet's cells and layout once its heading
    // block and table are placed, to add to them (cell styles, charts,
    // comments, print setup) before the workbook is written.
    std::function<void(XlsxSheet& cells, XlsxSheetLayout& layout)> finish;
};

// Writes the sheets, the last one first (the workbook shows them in reverse
// order); `layout` is the row of the column titles (the editors pass 7).
// While it writes, panel 1 of the status form (when one is given) says so,
// and is reset afterwards. Returns the path of the workbook (or of the HTML
// page written in its place), or an empty text when nothing was written.
QString SaveExcelSheets(const QList<ExcelSheet>& sheets, int layout, StatusPanels* statusForm = nullptr);

// The variant of SaveExcelSheets for a workbook its caller goes on drawing
// in: the sheets in the order given, nothing opened. The HTML page written
// in its place (when no workbook can be written) is opened.
struct SavedSheets {
    enum class Kind { Workbook, HtmlPage, AllNamesInUse, Nothing };
    Kind kind = Kind::Nothing;
    QString path;
};
SavedSheets SavePinchSheets(const QList<ExcelSheet>& sheets, int layout);

// Replaces the writer (tests record the sheets instead of writing them); an
// empty function restores the workbook writer. Returns the previous one.
using ExcelSheetsWriter = std::function<QString(const QList<ExcelSheet>& sheets, int layout)>;
ExcelSheetsWriter SetExcelSheetsWriter(ExcelSheetsWriter writer);

// Folder = the user's print folder (the user folder when it has none),
// BaseName = base, FileName = base + ".XLS".
void SetExportFileName(const QString& base);

// Chooses the first free name of Folder + BaseName + "", "1" .. "9" +
// extension after deleting the candidates that are not open. A file with a
// spreadsheet lock file beside it (".~lock.<name>#") counts as open: it is
// kept and skipped. True with BaseName updated; false (with a beep) when all
// ten are open.
bool PickExportFileName(const QString& extension);

// Column letters of a column 1..702: A..Z, AA..ZZ.
QString ExcelColumnLetters(int column);

// Writes the sheets as one HTML page Folder + BaseName + ".html" (the first
// free of PRINT.html .. PRINT9.html) and returns its path; empty when it could
// not be written (the reason was reported).
QString SaveHTMLPages(const QList<ExcelSheet>& sheets);

// How finished workbooks and pages are shown: by default the desktop opens
// them with their registered program; nothing is opened in automatic or
// library mode. Returns the previous opener; an empty one restores the default.
using ExportOpener = std::function<void(const QString& path)>;
ExportOpener SetExportOpener(ExportOpener opener);

// The workbook file writer (WriteXlsxWorkbook); tests make it fail to reach
// the HTML page. An empty one restores the default; returns the previous one.
using ExportBookWriter = std::function<bool(const QString& path, const QList<XlsxSheet>& sheets,
                                            const QList<XlsxSheetLayout>& layouts, QString* error)>;
ExportBookWriter SetExportBookWriter(ExportBookWriter writer);

}  // namespace voran

#pragma once
// Pieces the propagation and sensitivity workbooks share: the table of all
// computed variables built row by row, the text of a measured item in it,
// and the sheet "Report" written into the workbook PRINT.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

class ListingFile;

// True when the picker's list holds no row with a label.
bool IsEmptyList(const StringTable& list);

// code := the trimmed label before its first blank, name := the rest trimmed.
void SplitLabel(const QString& label, QString& code, QString& name);
// The kind code padded or cut to four characters, then the name; empty when
// both are empty.
QString SheetItemText(const QString& code, const QString& name);

// The rows as a table indexed [column, row] with `columns` columns and every
// cell trimmed; no rows when `rows` is empty.
StringTable SheetTable(const QList<QStringList>& rows, int columns);

struct ExcelSheetSpec {
    QString title;
    QStringList columnTitles;
    QStringList columnFormats;
};
// True when a table of that many rows fits on a sheet below its heading
// block; otherwise says so in a message titled `title`.
bool FitsOnSheet(qint64 rows, const QString& title);

// Writes the sheet "Report" (title, headers in row 7) into PRINT in the
// print folder. A table with more rows than a sheet holds is refused with a
// message and nothing is written. False when nothing was written.
bool WriteReportSheet(const ExcelSheetSpec& spec, const StringTable& table);

// Writes a report of one computed variable into the listing file at path
// through `body` (which sets `begun` once its heading is written), under the
// busy pointer; a failure is ended under the procedure's name. The body's
// result, else the refusal (after the heading) or the early failure code.
using ReportBody = int (*)(ListingFile& file, int column, const QString& name, bool& begun);
int RunVariableReport(const QString& procedure, const QString& path, int column, const QString& name,
                      ReportBody body);

// a, or fallback when a is empty.
inline QString FirstNonEmptyText(const QString& a, const QString& fallback) { return a.isEmpty() ? fallback : a; }

}  // namespace voran

#pragma once
// Writes new xlsx workbooks. The file is written beside its destination and
// renamed over it only when complete, so a failed write leaves an existing
// file as it was.

#include "core/xlsx/xlsx_sheet.h"

#include <QStringList>

namespace voran {

// Writes the sheets in order: texts as texts, numbers and truth values as
// such, empty values as empty cells. False with a reason when a sheet name or
// a text does not fit the format or the file cannot be written.
bool WriteXlsxWorkbook(const QString& path, const QList<XlsxSheet>& sheets, QString* error = nullptr);

// How a sheet is laid out beyond its cells: the number format of each column
// ("@" text, empty for the general format) and the row of the table's column
// heads (-1 for none), below which the sheet is frozen and filtered.
struct XlsxSheetLayout {
    QStringList columnFormats;
    int headRow = -1;
};

// The same with a layout per sheet (by position; a sheet without one has none).
bool WriteXlsxWorkbook(const QString& path, const QList<XlsxSheet>& sheets, const QList<XlsxSheetLayout>& layouts,
                       QString* error = nullptr);

}  // namespace voran

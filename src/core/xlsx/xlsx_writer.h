#pragma once
// Writes new xlsx workbooks. The file is written beside its destination and
// renamed over it only when complete, so a failed write leaves an existing
// file as it was.

#include "core/xlsx/xlsx_sheet.h"

namespace voran {

// Writes the sheets in order: texts as texts, numbers and truth values as
// such, empty values as empty cells. False with a reason when a sheet name or
// a text does not fit the format or the file cannot be written.
bool WriteXlsxWorkbook(const QString& path, const QList<XlsxSheet>& sheets, QString* error = nullptr);

}  // namespace voran

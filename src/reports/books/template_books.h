#pragma once
// New report templates and the sheets of existing books: a template written
// as a template file (its own content type), the one-sheet template the
// report manager creates, the sorted sheet names a list shows, and the book
// names a run of several templates leaves.

#include "core/xlsx/xlsx.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

// Writes the sheets as a new template file; false with the reason when it
// cannot be written (an existing file of that name is then unchanged).
bool CreateTemplateWorkbook(const QString& path, const QList<XlsxSheet>& sheets, QString* error = nullptr);

// The name a new sheet takes: the trimmed name when a workbook accepts it
// (1 to 31 characters, none of []:*?/\, not beginning or ending with "'"),
// else "Sheet1".
QString AcceptedSheetName(const QString& name);

// A new template of one empty sheet named after the answer; the name the
// sheet was given, nothing (with the reason) when the file was not written.
std::optional<QString> AddNamedWorkbook(const QString& path, const QString& sheetName, QString* error = nullptr);

// The sheet names of a workbook, sorted without regard to case; nothing when
// the file is missing or cannot be read.
std::optional<QStringList> ListWorkbookSheets(const QString& path);

// The names of the books a run of these templates made: without a leading
// "~", sorted, dated with the closing day when append is set.
QStringList RefreshCreatedBooks(const QStringList& templates, bool append, const QDate& closingDay);

}  // namespace voran

#pragma once
// Reads the cell values of xlsx workbooks (the zip package of the Office Open
// XML spreadsheet format): shared and inline texts, numbers, truth values and
// the cached results of formulas. Styles, formulas and drawings are not read.
// A file that is no readable workbook gives false and a reason, never a
// partial table.

#include "core/xlsx/xlsx_sheet.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace voran {

// How cells are read. With datesAsDateTimes, a number whose cell format shows
// a date or a time (a built-in date format or a format code of day, month,
// year, hour or second parts) comes as a QDateTime, counted from the
// workbook's date base (1899-12-30, or 1904-01-01 for workbooks of that
// system) and rounded to the second. With uncachedFormulas, the cells
// (zero-based row and column) that hold a formula without a cached result,
// which read as empty, are listed there.
struct XlsxReadOptions {
    bool datesAsDateTimes = false;
    QList<std::pair<int, int>>* uncachedFormulas = nullptr;
};

// The names of the workbook's worksheets in their order.
bool ReadXlsxSheetNames(const QString& path, QStringList& names, QString* error = nullptr);
// One worksheet: the one named (compared without regard to case) or, for an
// empty name, the first. Each cell sits in the column its reference names,
// also when cells before it are left out; rows are padded to one width.
bool ReadXlsxSheet(const QString& path, const QString& sheetName, XlsxSheet& sheet, QString* error = nullptr,
                   const XlsxReadOptions& options = {});
// Every worksheet in order.
bool ReadXlsxWorkbook(const QString& path, QList<XlsxSheet>& sheets, QString* error = nullptr);

// The package part ("xl/worksheets/sheet2.xml") of the worksheet named
// (compared without regard to case) and its name as the workbook spells it.
bool FindXlsxSheetPart(const QString& path, const QString& sheetName, QString& name, QString& part,
                       QString* error = nullptr);

// The zero-based column and row of a cell reference such as "C7"; false when
// it is none.
bool ParseCellReference(const QString& reference, int& column, int& row);

}  // namespace voran

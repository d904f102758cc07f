#pragma once
// Writing values into cells of an existing xlsx workbook. Only the cells
// named change: every other part of the package (styles, other sheets,
// formulas, drawings) is copied as it is, and a written cell keeps its style.
// The workbook is written beside its path and renamed over it, so a failure
// leaves the old file.

#include <QList>
#include <QString>
#include <QVariant>

namespace voran {

// A cell by its zero-based row and column, and its new value: a number
// (double), a text, or empty (a null QVariant) to clear it.
struct XlsxCellValue {
    int row = 0;
    int column = 0;
    QVariant value;
};

// Writes the values into the sheet named (without regard to case). Later
// values of the same cell win. False with a reason when the workbook or the
// sheet cannot be read or the file cannot be written.
bool WriteXlsxCells(const QString& path, const QString& sheetName, const QList<XlsxCellValue>& cells,
                    QString* error = nullptr);

// The reference of a zero-based column and row ("C7").
QString CellReference(int column, int row);

}  // namespace voran

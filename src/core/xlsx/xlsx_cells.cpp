/*
 * Fills cells of one named sheet through a single open, write and save of the book, and turns
 * zero-based positions into letter-and-number references.
 */
#include "core/xlsx/xlsx_cells.h"

#include "core/xlsx/xlsx_book.h"

namespace voran {

// Letters count in base 26 without a zero, hence the c - 1: column 27 starts as 28, gives B, then
// A, so "AB".
QString CellReference(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

bool WriteXlsxCells(const QString& path, const QString& sheetName, const QList<XlsxCellValue>& cells, QString* error)
{
    XlsxBook book;
    if (!book.Open(path, error))
        return false;
    const int sheet = book.FindSheet(sheetName);
    if (sheet < 0) {
        if (error)
            *error = QStringLiteral("The workbook '%1' has no sheet %2.").arg(path, sheetName);
        return false;
    }
    for (const XlsxCellValue& c : cells)
        if (c.row >= 0 && c.column >= 0)
            book.WriteCell(sheet, c.row, c.column, c.value);
    return book.Save(QString(), error);
}

}  // namespace voran

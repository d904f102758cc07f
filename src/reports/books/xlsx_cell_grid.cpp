#include "reports/books/xlsx_cell_grid.h"

#include "core/xlsx/xlsx.h"

namespace voran {

int XlsxCellGrid::SheetCount() const
{
    return book_.SheetCount();
}

int XlsxCellGrid::LastRow(int sheet) const
{
    return book_.RowCount(sheet);
}

int XlsxCellGrid::LastColumn(int sheet) const
{
    return book_.ColumnCount(sheet);
}

QString XlsxCellGrid::CellFormulaText(const CellAddress& cell) const
{
    const XlsxBookCell c = book_.ReadCell(cell.sheet, cell.row - 1, cell.column - 1);
    if (!c.formula.isEmpty())
        return QLatin1Char('=') + c.formula;
    if (c.value.typeId() == QMetaType::Double)
        return QString::number(c.value.toDouble(), 'g', 15);
    if (c.value.typeId() == QMetaType::Bool)
        return c.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return c.value.toString();
}

QVariant XlsxCellGrid::CellValue(const CellAddress& cell) const
{
    return book_.ReadCell(cell.sheet, cell.row - 1, cell.column - 1).value;
}

bool XlsxCellGrid::WriteCellValue(const CellAddress& cell, const QVariant& value)
{
    return book_.WriteCell(cell.sheet, cell.row - 1, cell.column - 1, value);
}

std::optional<std::vector<CellAddress>> XlsxCellGrid::FilledCells(int sheet) const
{
    std::vector<CellAddress> cells;
    for (const auto& [row, column] : book_.FilledCells(sheet))
        cells.push_back({sheet, row + 1, column + 1});
    return cells;
}

}  // namespace voran

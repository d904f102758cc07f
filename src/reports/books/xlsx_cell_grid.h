#pragma once
// The cell grid of the code cells on an xlsx book: a report book's working
// copy as the report run finds, reads and fills its cells.

#include "reports/cells/cell_grid.h"

namespace voran {

class XlsxBook;

class XlsxCellGrid final : public CellGrid {
public:
    explicit XlsxCellGrid(XlsxBook& book) : book_(book) {}

    XlsxBook& Book() const { return book_; }

    int SheetCount() const override;
    int LastRow(int sheet) const override;
    int LastColumn(int sheet) const override;
    QString CellFormulaText(const CellAddress& cell) const override;
    QVariant CellValue(const CellAddress& cell) const override;
    // Numbers, texts and dates; false when the sheet's protection refuses the cell.
    bool WriteCellValue(const CellAddress& cell, const QVariant& value) override;
    std::optional<std::vector<CellAddress>> FilledCells(int sheet) const override;

private:
    XlsxBook& book_;
};

}  // namespace voran

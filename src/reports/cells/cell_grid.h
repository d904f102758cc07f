#pragma once
// The view of a report book that the code cells need: its worksheets, the text
// and formula of a cell, and the writing of a value into a cell. The workbook
// layer implements it on xlsx files; MemoryCellGrid holds a book in memory.
// Rows and columns count from 1; sheets from 0.

#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace voran {

struct CellAddress {
    int sheet = 0;
    int row = 1;
    int column = 1;
    bool operator==(const CellAddress&) const = default;
    auto operator<=>(const CellAddress&) const = default;
};

class CellGrid {
public:
    virtual ~CellGrid() = default;
    virtual int SheetCount() const = 0;
    // The last row and column of the sheet that hold anything (0 when empty).
    virtual int LastRow(int sheet) const = 0;
    virtual int LastColumn(int sheet) const = 0;
    // The cell's formula with its "=" when it has one, else its value as text.
    virtual QString CellFormulaText(const CellAddress& cell) const = 0;
    // The cell's value: a number, a text, or an invalid QVariant when empty.
    virtual QVariant CellValue(const CellAddress& cell) const = 0;
    // Writes a number or text (an invalid QVariant empties the cell); false
    // when the cell cannot be written.
    virtual bool WriteCellValue(const CellAddress& cell, const QVariant& value) = 0;
    // The cells of the sheet that hold anything, row by row and left to
    // right; nothing when the grid cannot list them, and the walks of
    // FindCodeCell then visit every cell of the used range.
    virtual std::optional<std::vector<CellAddress>> FilledCells(int sheet) const
    {
        (void)sheet;
        return std::nullopt;
    }
};

// A book held in memory: cells with a value and optionally a formula.
class MemoryCellGrid final : public CellGrid {
public:
    explicit MemoryCellGrid(int sheets = 1) : sheets_(size_t(sheets > 0 ? sheets : 1)) {}

    void SetValue(const CellAddress& cell, const QVariant& value);
    void SetFormula(const CellAddress& cell, const QString& formula, const QVariant& value = QVariant());
    // Cells that refuse every write (a protected area), for tests of write failures.
    void SetReadOnly(const CellAddress& cell) { readOnly_.push_back(cell); }

    int SheetCount() const override { return int(sheets_.size()); }
    int LastRow(int sheet) const override;
    int LastColumn(int sheet) const override;
    QString CellFormulaText(const CellAddress& cell) const override;
    QVariant CellValue(const CellAddress& cell) const override;
    bool WriteCellValue(const CellAddress& cell, const QVariant& value) override;

private:
    struct Entry {
        QVariant value;
        QString formula;
    };
    using Sheet = std::map<std::pair<int, int>, Entry>;  // (row, column)
    const Entry* Find(const CellAddress& cell) const;
    std::vector<Sheet> sheets_;
    std::vector<CellAddress> readOnly_;
};

// The pattern with which the report run and the template check find code
// cells: "#", any one character, ":", anything.
inline const QString kCodeCellPattern = QStringLiteral("#?:*");

// True when the formula text of a cell contains a part matching the pattern
// ("?" one character, "*" any characters), without regard to letter case.
bool CellTextMatchesPattern(const QString& text, const QString& pattern);

// The first cell of the sheet after `after` whose formula text matches the
// pattern. The walk goes row by row, left to right, and wraps from the last
// cell to A1; without `after` it begins at A1 itself. Nothing when no cell
// matches or the sheet does not exist.
std::optional<CellAddress> FindCodeCell(const CellGrid& grid, int sheet, const QString& pattern,
                                        std::optional<CellAddress> after = std::nullopt);

// Every matching cell of the sheet in the order of the walk above: FindCodeCell
// again after each found cell, until nothing is found or the first found cell
// comes back.
std::vector<CellAddress> FindCodeCells(const CellGrid& grid, int sheet, const QString& pattern = kCodeCellPattern);

}  // namespace voran

/*
 * Lays out one sheet per macronode and hands the finished sheets to the workbook writer.
 * BuildYieldSheet writes the tables first, then sets the column widths from them, then adds the
 * heading block and the outlines. Its SheetBuilder writes cell values straight into the sheet but
 * gathers the looks in a map of its own, which is copied to the layout at the end. Positions
 * follow from the shown columns and the stream counts, so the tables must come from a run with the
 * same switches as the head.
 */
#include "reports/yields/yield_workbook.h"

#include "core/messages/messages.h"
#include "core/units/units.h"
#include "reports/yields/yield_values.h"

#include <QLocale>
#include <QMap>

#include <algorithm>
#include <utility>

namespace voran {

namespace {

// These formats also tell shownWidth what a cell holds, so a changed format must be changed
// through the constant and not at a single cell.
const QString kAmount = QStringLiteral("##,##0.000");
const QString kShare = QStringLiteral("0.0");
const QString kText = QStringLiteral("@");

QString dmy(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// The cells and their looks, one look per cell, put together as they are
// written; rows and columns from 0.
class SheetBuilder {
public:
    explicit SheetBuilder(XlsxSheet& sheet)
        : sheet_(sheet)
    {
    }

    XlsxSheetLayout::CellStyle& style(int row, int column)
    {
        // The first access creates a default look and later ones refine it, so values, borders and
        // alignment can be set in separate calls. Row and column are filled in each time because a
        // new entry does not know its place.
        XlsxSheetLayout::CellStyle& s = styles_[{ row, column }];
        s.row = row;
        s.column = column;
        return s;
    }
    void put(int row, int column, const QVariant& value)
    {
        // Rows and cells are padded with empty entries up to the target, so cells can be written
        // in any order. Rows may end up with different lengths.
        while (sheet_.rows.size() <= row)
            sheet_.rows.append(QVariantList());
        QVariantList& cells = sheet_.rows[row];
        while (cells.size() <= column)
            cells.append(QVariant());
        cells[column] = value;
    }
    void text(int row, int column, const QString& value, bool bold, double size = 0, const QString& format = {})
    {
        put(row, column, value);
        XlsxSheetLayout::CellStyle& s = style(row, column);
        // Weight, size and format are replaced, but borders and alignment set earlier on the cell
        // stay.
        s.bold = bold;
        s.size = size;
        s.numberFormat = format;
    }
    // A value of the tables: a number in the column's format; the markers
    // as texts aligned to the right.
    void value(int row, int column, double v, const QString& format, bool bold)
    {
        XlsxSheetLayout::CellStyle& s = style(row, column);
        s.bold = bold;
        // The markers must not reach the sheet as numbers, where 8E+29 would read as an amount.
        // Missing becomes a blank and not computable becomes N.
        if (v == kNotAvailable || v == kNotComputable) {
            put(row, column, v == kNotAvailable ? QStringLiteral(" ") : QStringLiteral("N"));
            s.numberFormat = kText;
            s.right = true;
        } else {
            put(row, column, v);
            s.numberFormat = format;
        }
    }
    void bottom(int row, int first, int last, int weight)
    {
        for (int c = first; c <= last; ++c) {
            // The cell must exist before it gets a border, even where no value was written.
            ensure(row, c);
            style(row, c).bottomBorder = weight;
        }
    }
    // A thin outline around the block.
    void frame(int top, int left, int bottomRow, int right)
    {
        for (int c = left; c <= right; ++c) {
            ensure(top, c);
            ensure(bottomRow, c);
            style(top, c).topBorder = 1;
            XlsxSheetLayout::CellStyle& b = style(bottomRow, c);
            // A heavier line drawn earlier by bottom() is kept; a cell without one gets the thin
            // line.
            b.bottomBorder = std::max(b.bottomBorder, 1);
        }
        for (int r = top; r <= bottomRow; ++r) {
            ensure(r, left);
            ensure(r, right);
            style(r, left).leftBorder = 1;
            style(r, right).rightBorder = 1;
        }
    }
    QList<XlsxSheetLayout::CellStyle> styles() const { return styles_.values(); }

private:
    void ensure(int row, int column)
    {
        // Writes only where the cell does not exist yet, so an existing value is not wiped.
        if (sheet_.rows.size() <= row || sheet_.rows[row].size() <= column)
            put(row, column, QVariant());
    }

    XlsxSheet& sheet_;
    // Keyed by row and column, which gives one look per cell and makes styles() list them row by
    // row.
    QMap<std::pair<int, int>, XlsxSheetLayout::CellStyle> styles_;
};

QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The amount unit of the task's flow rate, upper case; per day and per
// period.
QString dayUnit(const YieldBookHead& head)
{
    const QString amount = SplitUnit(head.flowRateUnit);
    return amount + (head.language == 0 ? QStringLiteral("/DAY") : QStringLiteral("/D"));
}

QString periodUnit(const YieldBookHead& head)
{
    // A period of one day is a daily amount, so it takes the unit per day.
    return head.dayCount == 1 ? dayUnit(head) : SplitUnit(head.flowRateUnit);
}

// The width in characters a shown cell asks for.
int shownWidth(const QVariant& value, const QString& format)
{
    // The C locale writes no group separators, so one character per three whole digits is added
    // for them: 1234567.891 has 11 characters and asks for 11 + 7 / 3 = 13.
    if (value.typeId() == QMetaType::Double) {
        const QLocale c = QLocale::c();
        return int(c.toString(value.toDouble(), 'f', format == kShare ? 1 : 3).size()
            + (format == kAmount ? c.toString(value.toDouble(), 'f', 0).size() / 3 : 0));
    }
    return int(value.toString().size());
}

} // namespace

QString FormatNodeList(const QStringList& nodes)
{
    return QStringLiteral("[ ") + nodes.join(QStringLiteral(", ")) + QStringLiteral(" ]");
}

void BuildYieldSheet(const YieldSheetData& data, const YieldBookHead& head, XlsxSheet& sheet, XlsxSheetLayout& layout)
{
    // Whatever the caller's sheet and layout held is dropped.
    sheet = XlsxSheet();
    sheet.name = data.macronode;
    layout = XlsxSheetLayout();
    SheetBuilder b(sheet);
    const std::vector<int> shown = ShownYieldColumns(head.switches);
    // The sheet column of table column `c` (B holds column 0).
    auto at = [&shown](int c) { return 1 + int(std::find(shown.begin(), shown.end(), c) - shown.begin()); };
    const int first = 1;
    const int last = int(shown.size());
    // Row 0 holds the totals, so the stream count is one less than the rows. Each table must have
    // that row.
    const int n = int(data.inputs.rows.size()) - 1;
    const int m = int(data.outputs.rows.size()) - 1;
    // With 2 inputs and 3 outputs the 0-based rows are: inputs 12 to 13, their total 15, outputs
    // 17 to 19, their total 21 and the difference 23. One blank row separates the parts, and the
    // table calls below repeat these offsets.
    const int differenceRow = 18 + n + m; // 0-based of row 19 + n + m

    // The tables: heads, units, the streams, the totals and the difference.
    for (int c : shown) {
        const int x = at(c);
        const int head10 = c == 0 ? 132 : c == 1 || c == 5 ? 194 : c == 3 || c == 7 ? 195 : 2237;
        b.text(9, x, GetText(head10), true, 0, kText);
        QString unit;
        if (c == 1 || c == 3)
            unit = dayUnit(head);
        else if (c == 5 || c == 7)
            unit = periodUnit(head);
        else if (c != 0)
            unit = QStringLiteral("%");
        b.text(10, x, unit, true, 0, kText);
        b.style(10, x).centred = true;
    }
    b.bottom(10, first, last, 2);
    auto table = [&](const YieldTable& t, int firstRow, int totalRow) {
        for (size_t r = 0; r < t.rows.size(); ++r) {
            // Row 0 comes first in the table but is written below the streams. The difference
            // table has only that row, so its first-row argument has no effect.
            const int y = r == 0 ? totalRow : firstRow + int(r) - 1;
            const bool bold = r == 0;
            b.text(y, at(0), t.rows[r].name, bold, 0, kText);
            for (size_t k = 1; k < shown.size(); ++k) {
                const int c = shown[k];
                // Odd table columns are amounts and even ones their shares.
                b.value(y, at(c), t.rows[r].values[size_t(c)], c % 2 == 1 ? kAmount : kShare, bold);
            }
        }
    };
    table(data.inputs, 12, 13 + n);
    b.bottom(13 + n, first, last, 1);
    table(data.outputs, 15 + n, 16 + n + m);
    b.bottom(16 + n + m, first, last, 1);
    table(data.difference, differenceRow, differenceRow);
    b.frame(9, first, differenceRow, last);

    // The shown columns fit the tables; the heading block takes no part.
    layout.columnWidths.append(8.43 / 4);
    for (int x = first; x <= last; ++x) {
        int width = 0;
        // Starting at the table heads keeps long captions from widening the columns. Cells absent
        // from short rows read as empty and count 0.
        for (int r = 9; r <= differenceRow && r < sheet.rows.size(); ++r)
            width = std::max(width, shownWidth(sheet.rows[r].value(x), b.style(r, x).numberFormat));
        // Two characters are added as a margin: a longest text of 13 gives 15, while one of 4
        // gives 8.43.
        layout.columnWidths.append(std::max(8.43, width + 2.0));
    }

    // The heading block.
    b.text(0, 1, head.programCaption, true, 12);
    b.text(1, 1,
        GetText(1333) + QStringLiteral(":  ") + dmy(head.written.date()) + QLatin1Char(' ')
            + head.written.time().toString(QStringLiteral("HH:mm:ss")),
        false);
    b.text(1, 5, GetText(1334) + QStringLiteral(": ") + head.userId, false);
    b.text(2, 5, QString(), false);
    b.text(3, 1, head.taskCaption, true, 11);
    b.text(4, 1,
        withoutAmpersands(GetText(2232)) + QStringLiteral(": ") + GetText(51) + QLatin1Char(' ') + data.macronode
            + QLatin1Char(' ') + data.nodeList,
        true, 11);
    b.text(6, 1, GetText(992) + QLatin1Char(':'), true, 0, kText);
    b.text(7, 1, GetText(788) + QLatin1Char(':'), true, 0, kText);
    // The first shown column after the name opens the closing-day group, whether it is the
    // measured or the reconciled one. The value -1 marks a sheet without that group.
    const int dayGroup = head.switches.closingDay ? at(shown[1]) : -1;
    // The period group starts with its measured column when that is shown.
    const int periodColumn = head.switches.measured ? kPeriodMeasured : kPeriodReconciled;
    const int periodGroup = at(periodColumn);
    if (dayGroup >= 0) {
        b.text(6, dayGroup, dmy(head.closingDay), false, 0, kText);
        b.put(7, dayGroup, 1.0);
        b.style(7, dayGroup).numberFormat = QStringLiteral("0");
    }
    // A period of one day shows a single date instead of a range.
    b.text(6, periodGroup,
        head.dayCount == 1 ? dmy(head.closingDay) : dmy(head.openingDay) + QStringLiteral(" - ") + dmy(head.closingDay),
        false, 0, kText);
    b.put(7, periodGroup, double(head.dayCount));
    b.style(7, periodGroup).numberFormat = QStringLiteral("0");
    // The second outline: the value columns of the first group.
    if (dayGroup >= 0)
        b.frame(9, dayGroup, differenceRow, periodGroup - 1);
    else
        b.frame(9, periodGroup, differenceRow, last);

    // styles() returns a copy, so this has to follow the last change of a look; later ones would
    // not reach the layout.
    layout.cellStyles = b.styles();
    layout.selectFirstCell = true;
}

bool WriteYieldWorkbook(
    const QString& path, const QList<YieldSheetData>& sheets, const YieldBookHead& head, QString* error)
{
    QList<XlsxSheet> books;
    QList<XlsxSheetLayout> layouts;
    for (const YieldSheetData& data : sheets) {
        books.append(XlsxSheet());
        layouts.append(XlsxSheetLayout());
        // Both lists grow together, so a sheet and its layout share the same index when they are
        // written.
        BuildYieldSheet(data, head, books.last(), layouts.last());
    }
    return WriteXlsxWorkbook(path, books, layouts, error);
}

} // namespace voran

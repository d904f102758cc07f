#pragma once
// Writes new xlsx workbooks. The file is written beside its destination and
// renamed over it only when complete, so a failed write leaves an existing
// file as it was.

#include "core/xlsx/xlsx_sheet.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace voran {

// An XY chart of lines without markers on the sheet that holds its data. The
// series take their x and y values from columns of that sheet (zero-based
// rows and columns), and their names from a head cell.
struct XlsxChartSeries {
    int nameRow = 0, nameColumn = 0;
    int xColumn = 0, yColumn = 0;
    int firstRow = 0, lastRow = 0;
    unsigned colour = 0;  // 0xRRGGBB
};
struct XlsxChart {
    QString title;
    double titleSize = 12;
    QString xTitle, yTitle;
    double axisTitleSize = 10;
    double tickSize = 8;
    QList<XlsxChartSeries> series;
    int row = 0, column = 0;       // the cell of its top left corner
    double widthPx = 480, heightPx = 288;
    // The share of the chart's height its plot area (with the axes' labels)
    // takes, below the title; 0 leaves it to the reader.
    double plotAreaHeight = 0;
};

// A cell comment in a box sized to its text.
struct XlsxComment {
    int row = 0, column = 0;
    QString text;
};

// How a sheet is printed. Margins in inches.
struct XlsxPageSetup {
    bool landscape = false;
    int paper = 0;  // 9 is A4; 0 the printer's default
    int fitWide = 0, fitTall = 0;  // pages; 0 prints at full size
    double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
};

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
    // Optional: the rows from `formatFromRow` down take the column formats
    // (0, the default, formats whole columns); the frozen rows end above
    // `freezeRow` when it is set (else below the head row); column widths in
    // characters (0 or missing: the default width).
    int formatFromRow = 0;
    int freezeRow = -1;
    QList<double> columnWidths;
    // Cells in bold and font sizes, by zero-based row and column.
    struct CellStyle {
        int row = 0;
        int column = 0;
        bool bold = false;
        double size = 0;  // points; 0 keeps the default size
        // Optional beyond these: a font colour (0xRRGGBB), centred across,
        // text turned by `rotation` degrees and aligned to the bottom, and a
        // number format of the cell's own.
        std::optional<unsigned> colour = {};
        bool centred = false;
        int rotation = 0;
        QString numberFormat = {};
        // Right-aligned text, and the borders of the cell's four edges
        // (0 none, 1 thin, 2 medium).
        bool right = false;
        int topBorder = 0, bottomBorder = 0, leftBorder = 0, rightBorder = 0;
    };
    QList<CellStyle> cellStyles;
    // The first columns (0 .. centredColumns - 1) are centred vertically,
    // their cells as well as the rest of each column.
    int centredColumns = 0;
    // The frozen columns left of `freezeColumn` (with the frozen rows); the
    // frozen panes are set without a head row as well when freezeRow is set.
    int freezeColumn = 0;
    // Charts, comments, print setup, and no gridlines on screen or paper.
    QList<XlsxChart> charts;
    QList<XlsxComment> comments;
    std::optional<XlsxPageSetup> pageSetup;
    bool hideGridlines = false;
    // Heights in points of rows (zero-based) that differ from the default.
    QMap<int, double> rowHeights;
    // The cell selected when the sheet opens (zero-based); none keeps A1 or the frozen one.
    bool selectFirstCell = false;
};

// The same with a layout per sheet (by position; a sheet without one has none).
bool WriteXlsxWorkbook(const QString& path, const QList<XlsxSheet>& sheets, const QList<XlsxSheetLayout>& layouts,
                       QString* error = nullptr);

}  // namespace voran

/*
 * Turns a pinch result into four sheets and writes them as a workbook with charts and a drawn grid
 * diagram. BuildPinchWorkbook fills the tables and gives each sheet a finish function, which adds
 * the chart or, for NG, rebuilds the sheet from the head row down. WritePinchWorkbook saves the
 * sheets, adds the shapes to the saved file and then opens it. The finished NG sheet lacks two
 * grid rows, so styles, comments and shapes take their rows from sheetRowOf. Sheet and drawing use
 * the same width and height functions, which keeps the marks over their cells.
 */
#include "analysis/pinch/pinch_workbook.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"

#include <QMap>
#include <QPair>

#include <algorithm>

namespace voran {

namespace {

using pinch::GridLayout;
using pinch::GridShape;

// Row constants count from 0, so they are one less than the row number seen in the sheet.
constexpr int kHeadRow = 6;    // sheet row 7
constexpr int kFirstData = 7;  // sheet row 8
constexpr int kChartRow = 8;   // sheet row 9
constexpr int kChartRows = 30;
constexpr int kChartColumns = 9;
constexpr double kChartShare = 0.99;
constexpr int kDefaultColumnPixels = 64;
constexpr int kRowPixels = 20;
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlue = 0x0000FF;
constexpr unsigned kHeadGreen = 0x00B050;
constexpr unsigned kMarkOutline = 0x4F81BD;
constexpr double kLineWeight = 1.75;
constexpr double kLineTransparency = 0.5;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kMessageAllNamesInUse = 9770;
const QString kTemperatureFormat = QStringLiteral("#,##0.0");
const QString kLoadFormat = QStringLiteral("#,##0");

// The kernel marks a missing number with kMissing. Testing against half of it also catches a
// marker that is slightly off, and the cell is then left empty.
QVariant valueOf(double x)
{
    return x >= pinch::kMissing * 0.5 ? QVariant() : QVariant(x);
}

Table2D<QVariant> typedTable(const QList<QVariantList>& rows, int columns)
{
    // Table2D is built from its last indexes, not its sizes, so an empty list would ask for a last
    // row of -1; it gets a default table instead. A row shorter than the column count is filled up
    // with empty values by value(c).
    if (rows.isEmpty())
        return {};
    Table2D<QVariant> t(columns - 1, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            t(c, r) = rows[r].value(c);
    return t;
}

// The XY chart of a sheet: one series for every pair of columns (temperature,
// enthalpy) whose enthalpy head is there; red, blue, red ...
std::function<void(XlsxSheet&, XlsxSheetLayout&)> chartOf(const QString& title, int dataColumns, int dataRows,
                                                         const QString& energyUnit, const QString& temperatureUnit)
{
    // The captures are copies because the returned function is called after chartOf and its
    // arguments are gone.
    return [=](XlsxSheet& cells, XlsxSheetLayout& layout) {
        XlsxChart chart;
        chart.title = title;
        chart.xTitle = QStringLiteral("Enthalpy") + energyUnit;
        chart.yTitle = QStringLiteral("Temperature") + temperatureUnit;
        // Enthalpy (column k + 1) is the x axis and temperature (column k) the y axis. Four
        // columns give the pairs 0/1 and 2/3. Without data rows the chart is still added, but with
        // no series.
        for (int k = 0; k + 1 < dataColumns && dataRows > 0; k += 2) {
            if (cells.rows.value(kHeadRow).value(k + 1).toString().isEmpty())
                continue;
            XlsxChartSeries s;
            s.nameRow = kHeadRow;
            s.nameColumn = k + 1;
            s.xColumn = k + 1;
            s.yColumn = k;
            s.firstRow = kFirstData;
            s.lastRow = kFirstData + dataRows - 1;
            // The colour follows the number of series added so far, not k, so a skipped pair does
            // not use up a colour.
            s.colour = chart.series.size() % 2 == 0 ? kRed : kBlue;
            chart.series.append(s);
        }
        chart.row = kChartRow;
        // One column stays free between table and chart: a two-column table fills columns 0 and 1,
        // and the chart starts in column 3.
        chart.column = dataColumns + 1;
        chart.widthPx = kChartShare * kChartColumns * kDefaultColumnPixels;
        chart.heightPx = kChartShare * kChartRows * kRowPixels;
        chart.plotAreaHeight = 0.85;
        layout.charts.append(chart);
    };
}

// The finished sheet NG loses two empty rows of the grid: the one after the
// head and the one before the cold Q row.
int sheetRowOf(const GridLayout& l, int gridRow)
{
    const int dropA = 1;
    const int dropB = int(l.grid.size()) - 4;
    return kFirstData + gridRow - (gridRow > dropA ? 1 : 0) - (gridRow > dropB ? 1 : 0);
}

bool isDroppedRow(const GridLayout& l, int gridRow) { return gridRow == 1 || gridRow == int(l.grid.size()) - 4; }

// The grid as it is written: the marks taken out (the drawing shows them),
// numbers as numbers.
QList<QVariantList> writtenGrid(const GridLayout& l)
{
    const int sum = l.columns() - 1;
    const int footer = int(l.grid.size()) - 1;
    QList<QVariantList> rows;
    for (int r = 0; r < l.grid.size(); ++r) {
        QVariantList cells;
        for (int c = 0; c < l.columns(); ++c) {
            QString text = l.grid[r][c];
            // This is the body of the diagram, between the first five columns and the Q column.
            // Only the copy is cleared; the layout keeps its marks, which finishGridSheet still
            // needs for the cell comments.
            if (r >= 5 && r <= int(l.grid.size()) - 4 && c >= 5 && c < sum)
                text.clear();
            double x = 0;
            // Head, footer and the first two columns stay text even if a label there reads as a
            // number.
            if (r >= 2 && r < footer && c >= 2 && !text.trimmed().isEmpty() && TryParseNumber(text.trimmed(), x))
                cells.append(x);
            else if (r == 0 && (text.contains(QLatin1Char('\'')) || c == sum))
                cells.append(QVariant());
            else
                cells.append(text.isEmpty() ? QVariant() : QVariant(text));
        }
        rows.append(cells);
    }
    return rows;
}

QList<double> gridColumnWidths(const QList<QVariantList>& rows, int columns)
{
    QList<double> widths;
    for (int c = 0; c < columns; ++c) {
        double longest = 0;
        // Head and footer are left out because their labels are turned and get their room from the
        // row height. Numbers are measured as they will be shown: 1234.5 in column 2 becomes
        // "1,234.5", 7 characters, so the width is 9. An empty mark column falls back to 5.
        for (int r = 1; r < rows.size() - 1; ++r) {
            const QVariant& v = rows[r].value(c);
            if (v.isNull())
                continue;
            const QString text =
                IsNumberValue(v) ? FormatPattern(v.toDouble(), c < 4 ? kTemperatureFormat : kLoadFormat) : v.toString();
            longest = std::max(longest, double(text.size()));
        }
        widths.append(std::max(longest + 2.0, c >= 5 ? 5.0 : 4.0));
    }
    return widths;
}

// The head and the footer rows are as high as their longest label turned
// by 45 degrees needs (about seven pixels a character).
QMap<int, double> gridRowHeights(const GridLayout& l)
{
    const int sum = l.columns() - 1;
    const int footer = int(l.grid.size()) - 1;
    QMap<int, double> heights;
    for (int g : {0, footer}) {
        qsizetype longest = 0;
        for (int c = 5; c < sum; ++c)
            if (!l.grid[g][c].contains(QLatin1Char('\'')))
                longest = std::max(longest, l.grid[g][c].size());
        // A longest label of 10 characters gives 10 * 7 * 0.8 + 16 = 72 pixels, which at 0.75
        // points a pixel is 54 points. With no labels the result would be 12, so the minimum of 15
        // applies.
        const double pixels = double(longest) * 7 * 0.8 + 16;
        heights.insert(sheetRowOf(l, g), std::max(15.0, pixels * 0.75));
    }
    return heights;
}

// Keeps one style per cell, so that separate rules add up: a footer cell gets centred, bold and
// rotation from different loops but ends as one entry. The map key sorts the output by row, then
// column.
class CellStyles {
public:
    XlsxSheetLayout::CellStyle& at(int row, int column)
    {
        auto it = styles_.find({row, column});
        if (it == styles_.end())
            it = styles_.insert({row, column}, XlsxSheetLayout::CellStyle {row, column});
        return it.value();
    }
    void appendTo(QList<XlsxSheetLayout::CellStyle>& out) const
    {
        for (const auto& s : styles_)
            out.append(s);
    }

private:
    QMap<QPair<int, int>, XlsxSheetLayout::CellStyle> styles_;
};

struct GridSheetInput {
    GridLayout grid;
    double hotPinchT = 0, coldPinchT = 0;
    QString temperatureUnit, temperatureBracketed, energyBracketed;
    QList<double> widths;
};

// Sheet NG from row 7 on: the pinch temperatures, the grid table with its
// formats, comments on the units in the PINCH column, and its print setup.
void finishGridSheet(const GridSheetInput& in, XlsxSheet& cells, XlsxSheetLayout& layout)
{
    const GridLayout& l = in.grid;
    const int columns = l.columns();
    const int pinch = l.pinchColumn();
    const int sum = columns - 1;
    const int footer = int(l.grid.size()) - 1;
    const QList<QVariantList> written = writtenGrid(l);
    // Rows from here on are appended in order, so the heading block must hold kHeadRow rows.
    // Otherwise the appended rows would not stand where sheetRowOf says they do.
    cells.rows = cells.rows.mid(0, kHeadRow);
    QList<XlsxSheetLayout::CellStyle> kept;
    // Only styles above the head row survive; those for the old table would fall on the wrong
    // cells of the new one.
    for (const XlsxSheetLayout::CellStyle& s : layout.cellStyles)
        if (s.row < kHeadRow)
            kept.append(s);
    CellStyles styles;

    QVariantList head(columns);
    head[0] = QStringLiteral("Type");
    head[1] = QStringLiteral("Stream");
    head[2] = head[3] = QStringLiteral("T") + in.temperatureBracketed;
    head[pinch] = in.hotPinchT;
    head[pinch + 1] = in.temperatureUnit;
    head[sum] = QStringLiteral("Q") + in.energyBracketed;
    cells.rows.append(head);
    for (int c = 0; c < 4; ++c)
        styles.at(kHeadRow, c).bold = true;
    styles.at(kHeadRow, sum).bold = true;
    auto& hotT = styles.at(kHeadRow, pinch);
    // This replaces the whole style, including its position, so row and column have to be given
    // again.
    hotT = {kHeadRow, pinch, true, 0, kRed, true, 0, kTemperatureFormat};
    styles.at(kHeadRow, pinch + 1).colour = kRed;

    for (int g = 0; g < l.grid.size(); ++g) {
        if (isDroppedRow(l, g))
            continue;
        const int row = sheetRowOf(l, g);
        cells.rows.append(written[g]);
        const bool centred = g <= 3 || g >= footer - 3;
        for (int c = 0; c < columns && centred; ++c)
            styles.at(row, c).centred = true;
        if (g == 0 || g == footer) {
            for (int c = 0; c < columns; ++c)
                styles.at(row, c).bold = true;
            for (int c = 5; c < sum; ++c)
                styles.at(row, c).rotation = 45;
            styles.at(row, pinch).colour = g == 0 ? kHeadGreen : pinch::kPinchGreen;
        }
    }
    // The cold pinch temperature goes directly below the footer. For a 20-row grid the footer is
    // row 24, and 6 + 1 + 18 rows are already there, so the append lands on row 25 as coldRow
    // says.
    const int coldRow = sheetRowOf(l, footer) + 1;
    QVariantList coldLine(columns);
    coldLine[pinch] = in.coldPinchT;
    coldLine[pinch + 1] = in.temperatureUnit;
    cells.rows.append(coldLine);
    styles.at(coldRow, pinch) = {coldRow, pinch, true, 0, kBlue, true, 0, kTemperatureFormat};
    styles.at(coldRow, pinch + 1).colour = kBlue;

    // The text comes from the layout, not from the written grid, where these cells may have been
    // cleared.
    for (int r : l.hotRows() + l.coldRows())
        if (!l.grid[r][pinch].isEmpty())
            layout.comments.append(XlsxComment {sheetRowOf(l, r), pinch, l.grid[r][pinch]});

    // The kept heading styles replace the old list before the new ones are added; the other way
    // round the new styles would be lost.
    layout.cellStyles = kept;
    styles.appendTo(layout.cellStyles);
    layout.columnFormats.clear();
    for (int c = 0; c < columns; ++c)
        layout.columnFormats.append(c < 2 ? QString() : c < 4 ? kTemperatureFormat : kLoadFormat);
    layout.formatFromRow = sheetRowOf(l, 2);
    layout.columnWidths = in.widths;
    layout.rowHeights = gridRowHeights(l);
    layout.headRow = -1;
    layout.freezeRow = kFirstData + 1;
    layout.freezeColumn = 1;
    layout.hideGridlines = true;
    layout.selectFirstCell = true;
    XlsxPageSetup page;
    page.landscape = true;
    page.paper = 9;
    page.fitWide = page.fitTall = 1;
    // Margins are set in millimetres and stored in inches: 18 / 25.4 is about 0.71.
    page.left = page.right = 18 / kMillimetresPerInch;
    page.top = page.bottom = 20 / kMillimetresPerInch;
    page.header = page.footer = 8 / kMillimetresPerInch;
    layout.pageSetup = page;
}

// These heads serve the general export. When finishGridSheet runs, it cuts the rows off at the
// head row and writes its own head there.
QStringList gridHeads(const GridLayout& l, const QString& temperatureBracketed)
{
    QStringList heads {QStringLiteral("Type"), QStringLiteral("Stream"), QStringLiteral("T") + temperatureBracketed,
                       QStringLiteral("T") + temperatureBracketed};
    // A head left empty would leave its column out of the sheet.
    for (int c = 4; c < l.columns(); ++c)
        heads.append(l.grid[0][c].isEmpty() ? QStringLiteral("'      '") : l.grid[0][c]);
    return heads;
}

XlsxCellPoint cellCentre(const PinchWorkbookContent& content, const XlsxSheetGeometry& geometry, const QString& address,
                         double dy)
{
    int column = 0;
    int row = 0;
    ParseCellReference(address, column, row);
    XlsxCellPoint p;
    // The address counts the grid as if no row were dropped. Taking off kFirstData gives the grid
    // row, and sheetRowOf moves it to the finished sheet: row 9 is grid row 2, which stands in row
    // 8.
    p.row = sheetRowOf(content.grid, row - kFirstData);
    p.column = column;
    p.dx = geometry.columnPixels(column) / 2.0;
    p.dy = dy;
    return p;
}

XlsxShape line(unsigned colour, const XlsxCellPoint& from, const XlsxCellPoint& to, bool arrow)
{
    XlsxShape s;
    s.kind = XlsxShapeKind::Connector;
    s.from = from;
    s.to = to;
    s.lineColour = colour;
    s.lineWeight = kLineWeight;
    s.transparency = kLineTransparency;
    s.arrowAtEnd = arrow;
    return s;
}

// Makes a square as wide as it is high around the centre: with height 20 and a centre at 32 pixels
// it spans 22 to 42. The dy of the given centre is overwritten.
XlsxShape mark(XlsxShapeKind kind, const QString& letter, XlsxCellPoint centre, int height)
{
    XlsxShape s;
    s.kind = kind;
    s.from = s.to = centre;
    s.from.dx -= height / 2.0;
    s.from.dy = 0;
    s.to.dx += height / 2.0;
    s.to.dy = height;
    s.text = letter;
    s.lineColour = kMarkOutline;
    s.lineWeight = 1.25;
    return s;
}

// The cold side's copy of a unit joined to a hot mark: its ovals are drawn
// with the hot side's.
bool isColdCopy(const QList<GridShape>& shapes, const GridShape& s, const GridLayout& l)
{
    if (s.kind != QStringLiteral("E") || !l.coldRows().contains(s.row))
        return false;
    // The two shapes must name each other as partners. A cold mark without such a counterpart is
    // not a copy and is drawn in its own right.
    return std::any_of(shapes.begin(), shapes.end(), [&](const GridShape& h) {
        return h.kind == QStringLiteral("E") && h.row == s.partnerRow && h.column == s.partnerColumn &&
               h.partnerRow == s.row && h.partnerColumn == s.column;
    });
}

}  // namespace

QString PinchSheetTitle(const QString& title, pinch::PinchLabel label, double dTmin, const QString& temperatureUnit)
{
    return title.toUpper() + QStringLiteral("  (") + QString::fromLatin1(pinch::pinchLabelText(label)) +
           QStringLiteral(": min dT = ") + StrSingle(float(dTmin)) + QLatin1Char(' ') + temperatureUnit +
           QStringLiteral(" )");
}

PinchWorkbookContent BuildPinchWorkbook(const pinch::PinchResult& result)
{
    PinchWorkbookContent content;
    const QString tUnit = GetKindUnit(QuantityCode::T);
    const QString tBracketed = GetKindUnit(QuantityCode::T, true);
    const QString qBracketed = GetKindUnit(QuantityCode::HF, true);
    const double eps = ZeroTolerance();
    const auto titleOf = [&](const char* text) {
        return PinchSheetTitle(QString::fromLatin1(text), result.label, result.dTminReported, tUnit);
    };
    // The first pinch point supplies the temperatures; without one both stay 0.
    if (!result.pinchPoints.empty()) {
        content.hotPinchT = result.pinchPoints.front().hotT;
        content.coldPinchT = result.pinchPoints.front().coldT;
    }
    content.grid = pinch::BuildGridLayout(result.exchangers, result.groups, qBracketed, eps);
    content.shapes =
        pinch::ArrangeGridDiagram(content.grid, result.exchangers, content.hotPinchT, content.coldPinchT, eps);

    GridSheetInput grid {content.grid, content.hotPinchT, content.coldPinchT, tUnit, tBracketed, qBracketed, {}};
    const QList<QVariantList> written = writtenGrid(content.grid);
    grid.widths = gridColumnWidths(written, content.grid.columns());
    ExcelSheet ng;
    ng.name = QStringLiteral("NG");
    ng.title = titleOf("Grid diagram");
    ng.columnTitles = gridHeads(content.grid, tBracketed);
    ng.values = typedTable(written, content.grid.columns());
    // The function keeps its own copy of the input, since it is called after this local variable
    // has gone.
    ng.finish = [grid](XlsxSheet& cells, XlsxSheetLayout& layout) { finishGridSheet(grid, cells, layout); };

    // Heads and rows must alternate temperature and enthalpy, starting with temperature, because
    // chartOf pairs the columns in that order.
    const auto chartSheet = [&](const char* name, const char* title, const QStringList& heads,
                                const QList<QVariantList>& rows) {
        ExcelSheet sheet;
        sheet.name = QLatin1String(name);
        sheet.title = titleOf(title);
        sheet.columnTitles = heads;
        sheet.values = typedTable(rows, int(heads.size()));
        sheet.finish = chartOf(sheet.title, int(heads.size()), int(rows.size()), qBracketed, tBracketed);
        return sheet;
    };
    QList<QVariantList> gcc, df, cc;
    const pinch::IntervalCurves& curves = result.curves;
    // The loop runs over t and reads d at the same index, so d must be at least as long.
    for (size_t i = 0; i < curves.t.size(); ++i)
        gcc.append(QVariantList {curves.t[i], valueOf(curves.d[i])});
    for (const pinch::DrivingForce& f : result.drivingForces)
        df.append(QVariantList {valueOf(f.difference), valueOf(f.enthalpy)});
    // Only the enthalpies can turn into empty cells; the temperature beside them is still written.
    for (const pinch::CompositeRow& row : result.composite)
        cc.append(QVariantList {row.hotT, valueOf(row.h), row.coldT, valueOf(row.c)});
    content.sheets = {ng,
                      chartSheet("GCC", "Grand Composite Curve", {QStringLiteral("tTI"), QStringLiteral("eSURP")}, gcc),
                      chartSheet("DF", "Driving forces", {QStringLiteral("DelT"), QStringLiteral("Enth")}, df),
                      chartSheet("CC", "Composite Curves",
                                 {QStringLiteral("tHC"), QStringLiteral("HC"), QStringLiteral("tCC"), QStringLiteral("CC")},
                                 cc)};
    return content;
}

namespace {

XlsxSheetGeometry PinchGridGeometry(const PinchWorkbookContent& content)
{
    // Sizes are worked out from the same grid and with the same functions as in finishGridSheet. A
    // change to widths or heights on one side only would move the shapes off their cells.
    XlsxSheetGeometry g;
    g.columnWidths = gridColumnWidths(writtenGrid(content.grid), content.grid.columns());
    g.rowHeights = gridRowHeights(content.grid);
    return g;
}

}  // namespace

QList<XlsxShape> PinchGridDrawing(const PinchWorkbookContent& content)
{
    const XlsxSheetGeometry geometry = PinchGridGeometry(content);
    const int height = kRowPixels;
    const auto centre = [&](const QString& address, double dy) {
        return cellCentre(content, geometry, address, dy);
    };
    QList<XlsxShape> out;
    for (const GridShape& s : content.shapes) {
        if (s.kind == QStringLiteral("HS") || s.kind == QStringLiteral("CS")) {
            // Stream and pinch lines run through the middle of the row, 10 pixels down, and only
            // the stream lines carry an arrow.
            out.append(line(s.colour, centre(s.firstCell, height / 2.0), centre(s.secondCell, height / 2.0), true));
            continue;
        }
        if (s.kind == QStringLiteral("PINCH")) {
            out.append(line(s.colour, centre(s.firstCell, height / 2.0), centre(s.secondCell, height / 2.0), false));
            continue;
        }
        if (isColdCopy(content.shapes, s, content.grid))
            continue;
        // A unit with a second cell is drawn as two ovals, one with a single cell as a process
        // box.
        const bool twoEnded = !s.secondCell.isEmpty();
        out.append(mark(twoEnded ? XlsxShapeKind::Oval : XlsxShapeKind::ProcessBox, s.kind, centre(s.firstCell, 0),
                        height));
        if (!twoEnded)
            continue;
        out.append(mark(XlsxShapeKind::Oval, s.kind, centre(s.secondCell, 0), height));
        // The connector is drawn from the upper mark only, so a pair gets no second line from
        // below.
        if (s.partnerRow <= s.row)
            continue;
        // From the bottom of the upper mark (the top of the row below) to the top of the lower one.
        XlsxCellPoint bottom = centre(s.firstCell, 0);
        ++bottom.row;
        XlsxShape connector = line(s.colour, bottom, centre(s.secondCell, 0), true);
        connector.dash = s.dash == pinch::kDashLong ? QStringLiteral("lgDash") : QStringLiteral("solid");
        // A negative load turns the arrow round to point at the upper mark; a missing load counts
        // as 0 and leaves it pointing down.
        if (s.q.value_or(0) < 0)
            std::swap(connector.from, connector.to);
        out.append(connector);
    }
    return out;
}

SavedSheets WritePinchWorkbook(const pinch::PinchResult& result)
{
    const PinchWorkbookContent content = BuildPinchWorkbook(result);
    SetExportFileName(QStringLiteral("PRINT"));
    // The head row is passed counting from 1, hence the + 1.
    const SavedSheets saved = SavePinchSheets(content.sheets, kHeadRow + 1);
    if (saved.kind == SavedSheets::Kind::AllNamesInUse) {
        ShowError(GetText(kMessageAllNamesInUse));
        return saved;
    }
    // Anything but a workbook ends here, because the shapes need a saved workbook to go into.
    if (saved.kind != SavedSheets::Kind::Workbook)
        return saved;
    QString error;
    // The shapes go into the file on disk, so this must follow the save and come before the file
    // is opened. If it fails, the user gets a message and the workbook still opens, without the
    // complete drawing.
    if (!AddXlsxShapes(saved.path, QStringLiteral("NG"), PinchGridDrawing(content), PinchGridGeometry(content), true,
                       &error))
        ShowError(GetText(1440) + QStringLiteral(": ") + error);
    OpenExportedFile(saved.path);
    return saved;
}

}  // namespace voran

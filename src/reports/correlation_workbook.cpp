#include "reports/correlation_workbook.h"

#include "analysis/analysis.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"

namespace voran {

namespace {

// Rows and columns of the sheet, from 0: the column titles in row 6, the
// variables from row 7; number and name in columns 0 and 1, the coefficients
// from column 2.
constexpr int kTitleRow = 6;
constexpr int kFirstRow = 7;
constexpr int kFirstCoefficientColumn = 2;
constexpr double kRowHeight = 25;         // points, the rows of the variables and the legend
constexpr double kCoefficientWidth = 6;   // characters
constexpr double kLabelWidth = 16;

QString legendText(const CorrelationClass& c) { return QStringLiteral("|R2| >= ") + FormatPattern(c.bound, QStringLiteral("0.00")); }

int legendRow(int n) { return kFirstRow + n + 1; }

XlsxSheetGeometry geometryOf(int n)
{
    XlsxSheetGeometry g;
    g.columnWidths = {5, kLabelWidth};
    for (int j = 0; j < n; ++j)
        g.columnWidths.append(kCoefficientWidth);
    g.columnWidths << 10;
    for (int i = 0; i < n; ++i)
        g.rowHeights.insert(kFirstRow + i, kRowHeight);
    for (int k = 1; k <= CorrelationClasses().size(); ++k)
        g.rowHeights.insert(legendRow(n) + k, kRowHeight);
    return g;
}

XlsxShape circle(const XlsxSheetGeometry& g, int row, int column, const CorrelationClass& c)
{
    const double width = g.columnPixels(column);
    const double height = g.rowPixels(row);
    const double d = c.size * height;
    XlsxShape s;
    s.kind = XlsxShapeKind::Oval;
    s.from = {row, column, (width - d) / 2, (height - d) / 2};
    s.to = {row, column, (width + d) / 2, (height + d) / 2};
    s.fillColour = s.lineColour = c.rgb;
    s.fillTransparency = 0.6;
    s.transparency = 0.6;
    return s;
}

XlsxShape line(const XlsxCellPoint& from, const XlsxCellPoint& to)
{
    XlsxShape s;
    s.kind = XlsxShapeKind::Connector;
    s.from = from;
    s.to = to;
    s.lineColour = 0x808080;
    s.lineWeight = 0.75;
    return s;
}

ExcelSheet correlationSheet(const CorrelationTable& table)
{
    const int n = table.count();
    ExcelSheet sheet;
    sheet.name = QLatin1String(kCorrelationSheet);
    sheet.title = GetText(2204) + u' ' + GetText(2205);
    sheet.columnTitles << QStringLiteral("#") << GetText(1551);
    sheet.columnFormats << QStringLiteral("0") << QStringLiteral("@");
    for (int j = 0; j < n; ++j) {
        sheet.columnTitles << table.names.at(j);
        sheet.columnFormats << QStringLiteral("0.00");
    }
    // The value follows the coefficients at once: the generic sheet writer
    // keeps no column without a title.
    sheet.columnTitles << GetText(1130);
    sheet.columnFormats << QStringLiteral("0.000");
    const int legend = legendRow(n) - kFirstRow;
    sheet.values.Recreate(n + 2, legend + int(CorrelationClasses().size()));
    for (int i = 0; i < n; ++i) {
        sheet.values(0, i) = table.serials.at(i) + 1;
        sheet.values(1, i) = u'\'' + table.names.at(i);
        for (int j = 0; j < n; ++j)
            if (i != j)
                sheet.values(kFirstCoefficientColumn + j, i) = table.r(i, j);
        sheet.values(kFirstCoefficientColumn + n, i) = table.values.at(i);
    }
    sheet.values(1, legend) = u'\'' + GetText(1038);
    for (int k = 0; k < CorrelationClasses().size(); ++k)
        sheet.values(2, legend + 1 + k) = u'\'' + legendText(CorrelationClasses().at(k));
    sheet.finish = [n](XlsxSheet&, XlsxSheetLayout& layout) {
        const XlsxSheetGeometry g = geometryOf(n);
        layout.columnWidths = g.columnWidths;
        layout.rowHeights = g.rowHeights;
        for (int j = 0; j < n; ++j) {
            XlsxSheetLayout::CellStyle title;
            title.row = kTitleRow;
            title.column = kFirstCoefficientColumn + j;
            title.bold = true;
            title.rotation = 90;
            layout.cellStyles.append(title);
            XlsxSheetLayout::CellStyle name;
            name.row = kFirstRow + j;
            name.column = 1;
            name.bold = true;
            layout.cellStyles.append(name);
        }
        XlsxSheetLayout::CellStyle legend;
        legend.row = legendRow(n);
        legend.column = 1;
        legend.bold = legend.centred = true;
        layout.cellStyles.append(legend);
    };
    return sheet;
}

}  // namespace

QList<XlsxShape> CorrelationShapes(const CorrelationTable& table)
{
    const int n = table.count();
    const XlsxSheetGeometry g = geometryOf(n);
    QList<XlsxShape> shapes;
    for (int i = 0; i < n; ++i) {
        const int row = kFirstRow + i;
        for (int j = 0; j < n; ++j) {
            const int column = kFirstCoefficientColumn + j;
            if (i == j) {
                shapes.append(line({row, column}, {row + 1, column + 1}));
                shapes.append(line({row + 1, column}, {row, column + 1}));
            } else if (const CorrelationClass* c = FindCorrelationClass(table.r(i, j))) {
                shapes.append(circle(g, row, column, *c));
            }
        }
    }
    for (int k = 0; k < CorrelationClasses().size(); ++k)
        shapes.append(circle(g, legendRow(n) + 1 + k, 1, CorrelationClasses().at(k)));
    return shapes;
}

QString CorrelationsToExcel(const QList<int>& serials, const QStringList& names, const QList<double>& values)
{
    if (names.size() < 2)
        return QString();
    if (names.size() > kMaxCorrelationVariables) {
        ShowError(GetText(9451).arg(kMaxCorrelationVariables).arg(names.size()));
        return QString();
    }
    const RedundancyMatrices m = GetRedundancyMatrices();
    const int count = int(m.labels.size());
    Table2D<double> r(count - 1, count - 1);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            r(i, j) = m.adjustmentCorrelation(i, j);
    const CorrelationTable table = BuildCorrelationTable(m.labels, r, serials, names, values);
    for (const QString& name : table.unknown)
        AppendToLog(QString(), GetText(9452).arg(name));
    if (table.count() < 2) {
        ShowError(GetText(9453));
        return QString();
    }
    SetExportFileName(QStringLiteral("PRINT"));
    const SavedSheets saved = SavePinchSheets({correlationSheet(table)}, kTitleRow + 1);
    if (saved.kind != SavedSheets::Kind::Workbook)
        return saved.path;
    QString error;
    if (!AddXlsxShapes(saved.path, QLatin1String(kCorrelationSheet), CorrelationShapes(table), geometryOf(table.count()),
                       false, &error))
        ShowError(GetText(1440) + QStringLiteral(": ") + error);
    OpenExportedFile(saved.path);
    return saved.path;
}

}  // namespace voran

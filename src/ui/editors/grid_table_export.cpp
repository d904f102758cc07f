/*
 * Exports a grid's table as a one-sheet workbook, shares a grid's width among its columns, and
 * builds the caption ending for a balance period and the status text for a table row. The
 * functions are independent of each other and can be called in any order. Input that does not fit,
 * such as a missing row or too few columns, leads to an early return or an empty text.
 */
#include "ui/editors/grid_table_export.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "ui/editors/editor_grid.h"
#include "ui/main/window_helpers.h"

#include <cmath>

namespace voran {

void ExportShownGridTable(const EditorGrid* grid, const StringTable& table, const QString& sheetName,
                          const QString& title, StatusPanels* bar)
{
    ExcelSheet sheet;
    sheet.name = sheetName;
    sheet.title = title;
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        sheet.columnTitles.append(grid->gridModel()->column(c).caption);
    sheet.columnFormats = QStringList(sheet.columnTitles.size(), QStringLiteral("@"));
    const StringTable copy = table;
    sheet.table = TrimArray2D(copy);
    // The name is set ahead of the save, as SaveExcelSheets is not passed one.
    SetExportFileName(QStringLiteral("PRINT"));
    SaveExcelSheets({sheet}, 7, bar);
}

void SizeVariableGridColumns(EditorGrid* grid, int marginTwips)
{
    // The shares add up to 1: with 9000 twips left, the columns get 1620, 810, 3330, 900, 1350 and
    // 990.
    static const double shares[] = {0.18, 0.09, 0.37, 0.10, 0.15, 0.11};
    constexpr int kShown = 6;
    if (grid->gridModel()->columnCount() < kShown)
        return;
    const int widthTwips = int(std::lround(grid->width() * TwipsPerPixelX())) - marginTwips;
    if (widthTwips <= 0)
        return;
    for (int c = 0; c < kShown; ++c)
        grid->setColumnWidthTwips(c, int(std::lround(shares[c] * widthTwips)));
}

QString BalancePeriodSuffix()
{
    if (gTask.BalanceEnd.trimmed().isEmpty())
        return QString();
    return QStringLiteral(" ... ") + GetText(482) + QStringLiteral(": ") + FormatBalanceInterval(gTask.BalanceEnd);
}

QString VariableRowStatusText(const StringTable& table, int row)
{
    constexpr int kKindColumn = 6, kIndexColumn = 7, kComponentColumn = 8;
    // Column 8 is the highest one read, so a narrower table gives an empty text, just as a missing
    // row does.
    if (row < 0 || row > table.Upper1() || table.Upper2() < kComponentColumn)
        return QString();
    const QString kind = table(row, kKindColumn).trimmed();
    const int index = table(row, kIndexColumn).toInt();
    const int component = table(row, kComponentColumn).toInt();
    // A nonzero component overrides the index: index 4 with component 2 is looked up as item 0,
    // component 2. The unit lookup takes no component and gets only the item.
    const int item = component != 0 ? 0 : index;
    const QString name = GetVariableName(ParseKind(kind), item, component);
    const QString text = GetVariableText(ParseKind(kind), item, component);
    const QString unit = GetVariableUnit(ParseKind(kind), item);
    QString status = u' ' + name;
    if (!text.isEmpty())
        status += QStringLiteral(": ") + text;
    if (!unit.isEmpty())
        status += QStringLiteral(" [") + unit + u']';
    return status;
}

}  // namespace voran

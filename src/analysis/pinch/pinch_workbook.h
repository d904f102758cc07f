#pragma once
// The pinch workbook: the results of one pinch analysis as four sheets of a
// new workbook PRINT.xlsx .. PRINT9.xlsx in the print folder. NG holds the
// grid diagram of the network (its table, and the streams, units and pinch
// drawn as shapes over it), GCC the grand composite curve, DF the driving
// forces and CC the composite curves, each of the last three with its XY
// chart. Every sheet has the heading block of the generic export, its column
// heads in row 7 and its table from row 8. When no workbook can be written
// the tables go to an HTML page instead, without charts or drawing.

#include "analysis/kernel/pinch/pinch_analysis.h"
#include "analysis/pinch/pinch_grid.h"

#include "core/xlsx/xlsx.h"

namespace voran {

// "GRAND COMPOSITE CURVE  (pinch: min dT =  10 C )": the title in capitals,
// the result label and the reported approach temperature in single precision.
QString PinchSheetTitle(const QString& title, pinch::PinchLabel label, double dTmin, const QString& temperatureUnit);

// The sheets as they are handed to the workbook writer, with the grid
// diagram's final table and shapes.
struct PinchWorkbookContent {
    QList<ExcelSheet> sheets;
    pinch::GridLayout grid;
    QList<pinch::GridShape> shapes;
    double hotPinchT = 0, coldPinchT = 0;
};
PinchWorkbookContent BuildPinchWorkbook(const pinch::PinchResult& result);

// The drawing of sheet NG for its shape list: lines for the streams and the
// pinch, marks for the units, connectors between the two marks of a unit;
// cells as they stand on the finished sheet.
QList<XlsxShape> PinchGridDrawing(const PinchWorkbookContent& content);

// Writes the workbook (or the HTML page in its place) and opens it with the
// desktop's program unless the program runs unattended. The user is told
// when every file name is in use. Returns what was written.
SavedSheets WritePinchWorkbook(const pinch::PinchResult& result);

}  // namespace voran

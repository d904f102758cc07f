#pragma once
// The flowsheet on paper. Each page is drawn by the flowsheet's own drawing
// routines straight onto the printer, under a view of its own, so that lines
// and names come out sharp at the printer's resolution; the screen's view
// (gView) is only read. The whole flowsheet goes on one page when it fits
// into one normal screen or, fitted, keeps at least half its normal size;
// otherwise on four quarter pages drawn at twice the fitted scale, in reading
// order, each labelled with its place.

#include "ui/main/flowsheet/flowsheet_view.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

class QImage;
class QPainter;
class QPrinter;

namespace voran {

// Which part of the flowsheet a page carries: the screen as shown, the whole
// flowsheet on one page, or one quarter of four (row, column).
enum FlowsheetPagePart : int {
    PageCurrentScreen = 0,
    PageWhole = 1,
    PageTopLeft = 11,
    PageTopRight = 12,
    PageBottomLeft = 21,
    PageBottomRight = 22,
};

struct FlowsheetPrintPage {
    int Part = PageCurrentScreen;
    FlowsheetView View;    // the view the page is drawn under
    bool Header = false;   // the page carries the task's caption
    QString Label;         // a quarter's "Page 1 of 4: top left"; empty for one page
};

// The printed pages in print order and the drawing surface each of them
// stands for (pixels): the current screen with the screen's own view and
// surface, or the whole flowsheet: at normal size on one page while it stays
// below 800 x 600 layout units; fitted onto one page while that keeps at
// least half the normal scale; else as four quarters at twice the fitted
// scale in reading order (top-left, top-right, bottom-left, bottom-right),
// each with its label. Only the first page has the header.
struct FlowsheetPrintPlan {
    QSizeF Surface;
    QList<FlowsheetPrintPage> Pages;
};
FlowsheetPrintPlan PlanFlowsheetPrint(const FlowsheetView& screen, bool whole, QSizeF screenSurface,
                                      const AvailableArea& area, double statusBarHeight);

// Page margins in twips: left, top, right, bottom.
inline constexpr double kPrintMarginLeft = 500;
inline constexpr double kPrintMarginTop = 1000;
inline constexpr double kPrintMarginRight = 500;
inline constexpr double kPrintMarginBottom = 500;

// Prints the text in bold at 13 points with the top-left corner of its cell at
// (x + 150, y - 345) twips of the painter's device; nothing for an empty text.
void PrintHeaderText(QPainter& painter, const QString& text, double x, double y);

// Prints the text at 10 points, ending at `right` twips, on the line of the
// header (y - 345 twips); nothing for an empty text.
void PrintPageLabel(QPainter& painter, const QString& text, double right, double y);

// Prints the plan on the printer, which the caller has chosen and set up:
// landscape when the surface is wider than high, each page fitted into the
// margins with the frame of its part, the header on the first page and
// each page's label. The background picture may be null. False when the job
// could not be started or a page failed; the job is then abandoned.
bool PrintFlowsheetPages(QPrinter& printer, const FlowsheetPrintPlan& plan, const QString& header,
                         const QImage* backgroundPicture, bool variantView);

// The printer chosen for flowsheet printing: empty until the first print
// command, then the last choice while the program runs.
extern QString gPrinterName;

// Lets tests send the flowsheet's print jobs to a file: called on every job's
// printer after the chosen printer is set.
void SetFlowsheetPrinterSetup(std::function<void(QPrinter&)> setup);
void ApplyFlowsheetPrinterSetup(QPrinter& printer);

}  // namespace voran

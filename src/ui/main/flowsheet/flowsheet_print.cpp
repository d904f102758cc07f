/*
 * Turns the flowsheet into printed pages in two stages. PlanFlowsheetPrint decides, without
 * painting, which surface is reproduced and gives one or four pages their own view, part, header
 * flag and label. PrintFlowsheetPages then scales that surface into the sheet's margins and runs
 * the ordinary redraw once per page, so paper and screen share the same drawing code. Header and
 * page labels are written afterwards in device coordinates. A stored callback can adjust the
 * printer, but printing does not call it: that is left to the caller through
 * ApplyFlowsheetPrinterSetup.
 */
#include "ui/main/flowsheet/flowsheet_print.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace voran {

QString gPrinterName;

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kOneScreenWidth = 800;
constexpr double kOneScreenHeight = 600;

// Holds the one callback shared by the setter and ApplyFlowsheetPrinterSetup; it is empty until
// something is set.
std::function<void(QPrinter&)>& printerSetup()
{
    static std::function<void(QPrinter&)> setup;
    return setup;
}

// A canvas over the printer that stands for the screen's drawing surface:
// what the drawing clears and clips to is that surface, not the sheet.
class PageCanvas : public PainterCanvas {
public:
    PageCanvas(QPainter& painter, QSizeF surface)
        : PainterCanvas(painter), surface_(surface)
    {
    }
    QSizeF size() const override { return surface_; }

private:
    QSizeF surface_;
};

}  // namespace

// The result holds one page or four. Printing the current screen copies its view unchanged and
// ignores area and statusBarHeight.
FlowsheetPrintPlan PlanFlowsheetPrint(const FlowsheetView& screen, bool whole, QSizeF screenSurface,
                                      const AvailableArea& area, double statusBarHeight)
{
    FlowsheetPrintPlan plan;
    if (!whole) {
        plan.Surface = screenSurface;
        plan.Pages.append({PageCurrentScreen, screen, true, QString()});
        return plan;
    }
    // The whole flowsheet is printed as the maximised window would show it.
    plan.Surface = QSizeF(area.Width, area.Height);
    FlowsheetView v = screen;
    // Both extents must be below the limits: a drawing of 790 x 650 units already takes the
    // fitting path.
    if (v.MaxX < kOneScreenWidth && v.MaxY < kOneScreenHeight) {
        SetNormalScale(v, area);
        plan.Pages.append({PageWhole, v, true, QString()});
        return plan;
    }
    // With the minimum at 0 the halves taken further down split the drawing evenly: a MaxX of 1990
    // becomes 2000, and the right-hand pages start at 1000.
    v.MinX = 0;
    v.MinY = 0;
    v.MaxX += 10;
    v.MaxY += 10;
    SetFitScale(v, area, statusBarHeight);
    v.NormalScaleX = v.NormalScaleY = v.FitScale;
    // A drawing that fitted onto one page keeps at least half its normal
    // size goes on one page; only a larger one is spread over four.
    FlowsheetView normal = v;
    // Worked out on a copy, so that v keeps its fitted scale for the comparison and the pages.
    SetNormalScale(normal, area);
    // With a normal scale of 1, a fit of 0.5 still gives one page; a fit of 0.4 gives four pages
    // drawn at 0.8.
    if (v.FitScale >= normal.NormalScaleX / 2) {
        plan.Pages.append({PageWhole, v, true, QString()});
        return plan;
    }
    v.ScaleX = v.ScaleY = v.NormalScaleX = v.NormalScaleY = 2 * v.FitScale;
    const double halfX = v.MaxX / 2, halfY = v.MaxY / 2;
    // In reading order, each page saying which quarter it holds.
    const struct {
        int part;
        double x, y;
        int place;
    } quarters[] = {{PageTopLeft, 0, 0, 9316},
                    {PageTopRight, halfX, 0, 9317},
                    {PageBottomLeft, 0, halfY, 9318},
                    {PageBottomRight, halfX, halfY, 9319}};
    for (const auto& q : quarters) {
        FlowsheetView page = v;
        page.OriginX = q.x;
        page.OriginY = q.y;
        // The page number is read before the append, so the labels run from 1 to 4; only the first
        // page finds the list empty and gets the header.
        const QString label = GetText(9315).arg(plan.Pages.size() + 1).arg(4).arg(GetText(q.place));
        plan.Pages.append({q.part, page, plan.Pages.isEmpty(), label});
    }
    return plan;
}

namespace {

// A text in the page's top margin, outside the drawing's transform and clip:
// its top-left corner at (x, y) twips of the device, or its top-right
// corner there when `rightAligned`.
void printMarginText(QPainter& painter, const QString& text, double x, double y, bool bold, double points,
                     bool rightAligned)
{
    if (text.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    const double perTwipX = device->logicalDpiX() / kTwipsPerInch;
    const double perTwipY = device->logicalDpiY() / kTwipsPerInch;
    // Save and restore bracket the changes to transform, clip, font and pen, so the next page
    // starts from an unchanged painter.
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    QFont font = painter.font();
    font.setBold(bold);
    font.setPointSizeF(points);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    const double left = x * perTwipX - (rightAligned ? metrics.horizontalAdvance(text) : 0);
    // drawText places the baseline, so the ascent is added to make y the top of the text.
    painter.drawText(QPointF(left, y * perTwipY + metrics.ascent()), text);
    painter.restore();
}

}  // namespace

void PrintHeaderText(QPainter& painter, const QString& text, double x, double y)
{
    // Offsets are in twips: 345 is about 0.24 inch above y, which puts the text in the margin over
    // the drawing.
    printMarginText(painter, text, x + 150, y - 345, true, 13, false);
}

void PrintPageLabel(QPainter& painter, const QString& text, double right, double y)
{
    printMarginText(painter, text, right, y - 345, false, 10, true);
}

// Returns false for an empty plan, a surface without area, margins that leave no room, or a
// printer that fails to start, change page or finish.
bool PrintFlowsheetPages(QPrinter& printer, const FlowsheetPrintPlan& plan, const QString& header,
                         const QImage* backgroundPicture, bool variantView)
{
    const QSizeF surface = plan.Surface;
    if (plan.Pages.isEmpty() || surface.width() <= 0 || surface.height() <= 0)
        return false;
    // Set before the painter begins, because the page size read below depends on it; a square
    // surface prints upright.
    printer.setPageOrientation(surface.width() > surface.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double perTwipX = printer.logicalDpiX() / kTwipsPerInch;
    const double perTwipY = printer.logicalDpiY() / kTwipsPerInch;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double roomX = page.width() - (kPrintMarginLeft + kPrintMarginRight) * perTwipX;
    const double roomY = page.height() - (kPrintMarginTop + kPrintMarginBottom) * perTwipY;
    // The smaller ratio keeps the proportions: room of 6000 x 4000 pixels for a surface of 1200 x
    // 1000 gives min(5, 4) = 4.
    const double fit = std::min(roomX / surface.width(), roomY / surface.height());
    if (fit <= 0) {
        painter.end();
        return false;
    }
    bool first = true;
    for (const FlowsheetPrintPage& p : plan.Pages) {
        // Beginning the painter already opened the first sheet, so a new one is requested only
        // from the second page on.
        if (!first && !printer.newPage()) {
            printer.abort();
            return false;
        }
        first = false;
        painter.save();
        painter.translate(kPrintMarginLeft * perTwipX, kPrintMarginTop * perTwipY);
        painter.scale(fit, fit);
        painter.setClipRect(QRectF(QPointF(0, 0), surface));
        PageCanvas canvas(painter, surface);
        // The painter takes a view it may change, so each page draws with a copy and the plan
        // stays as it was.
        FlowsheetView view = p.View;
        FlowsheetPainter drawing(canvas, view, gLayout, FlowsheetTextMeasurer());
        drawing.setBackColour(gCfg.BColor);
        drawing.setBackgroundPicture(backgroundPicture);
        RedrawFlowsheet(drawing, true, variantView);
        // The frame runs along the edge of the surface, where the clip would cut off the outer
        // half of its lines.
        painter.setClipping(false);
        DrawPrintFrame(canvas, 0, 0, surface.width(), surface.height(), p.Part);
        painter.restore();
        if (p.Header)
            PrintHeaderText(painter, header, kPrintMarginLeft, kPrintMarginTop);
        // The right edge is converted back to twips, since the label's position is given in them.
        PrintPageLabel(painter, p.Label, page.width() / perTwipX - kPrintMarginRight, kPrintMarginTop);
    }
    if (!painter.end()) {
        printer.abort();
        return false;
    }
    return true;
}

void SetFlowsheetPrinterSetup(std::function<void(QPrinter&)> setup)
{
    printerSetup() = std::move(setup);
}

void ApplyFlowsheetPrinterSetup(QPrinter& printer)
{
    // Calling an empty std::function throws, so without a callback the printer is left as it is.
    if (printerSetup())
        printerSetup()(printer);
}

}  // namespace voran

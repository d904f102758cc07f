#include "ui/main/flowsheet/flowsheet_print.h"

#include "core/config/program_config.h"
#include "core/task/flowsheet_layout.h"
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

FlowsheetPrintPlan PlanFlowsheetPrint(const FlowsheetView& screen, bool whole, QSizeF screenSurface,
                                      const AvailableArea& area, double statusBarHeight)
{
    FlowsheetPrintPlan plan;
    if (!whole) {
        plan.Surface = screenSurface;
        plan.Pages.append({PageCurrentScreen, screen, true});
        return plan;
    }
    // The whole flowsheet is printed as the maximised window would show it.
    plan.Surface = QSizeF(area.Width, area.Height);
    FlowsheetView v = screen;
    if (v.MaxX < kOneScreenWidth && v.MaxY < kOneScreenHeight) {
        SetNormalScale(v, area);
        plan.Pages.append({PageWhole, v, true});
        return plan;
    }
    v.MinX = 0;
    v.MinY = 0;
    v.MaxX += 10;
    v.MaxY += 10;
    SetFitScale(v, area, statusBarHeight);
    v.ScaleX = v.ScaleY = v.NormalScaleX = v.NormalScaleY = 2 * v.FitScale;
    const double halfX = v.MaxX / 2, halfY = v.MaxY / 2;
    const struct {
        int part;
        double x, y;
    } quarters[] = {{PageTopLeft, 0, 0}, {PageTopRight, halfX, 0}, {PageBottomRight, halfX, halfY},
                    {PageBottomLeft, 0, halfY}};
    for (const auto& q : quarters) {
        FlowsheetView page = v;
        page.OriginX = q.x;
        page.OriginY = q.y;
        plan.Pages.append({q.part, page, plan.Pages.isEmpty()});
    }
    return plan;
}

void PrintHeaderText(QPainter& painter, const QString& text, double x, double y)
{
    if (text.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    const double perTwipX = device->logicalDpiX() / kTwipsPerInch;
    const double perTwipY = device->logicalDpiY() / kTwipsPerInch;
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(QPointF((x + 150) * perTwipX, (y - 345) * perTwipY + metrics.ascent()), text);
    painter.restore();
}

bool PrintFlowsheetPages(QPrinter& printer, const FlowsheetPrintPlan& plan, const QString& header,
                         const QImage* backgroundPicture, bool variantView)
{
    const QSizeF surface = plan.Surface;
    if (plan.Pages.isEmpty() || surface.width() <= 0 || surface.height() <= 0)
        return false;
    printer.setPageOrientation(surface.width() > surface.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double perTwipX = printer.logicalDpiX() / kTwipsPerInch;
    const double perTwipY = printer.logicalDpiY() / kTwipsPerInch;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double roomX = page.width() - (kPrintMarginLeft + kPrintMarginRight) * perTwipX;
    const double roomY = page.height() - (kPrintMarginTop + kPrintMarginBottom) * perTwipY;
    const double fit = std::min(roomX / surface.width(), roomY / surface.height());
    if (fit <= 0) {
        painter.end();
        return false;
    }
    bool first = true;
    for (const FlowsheetPrintPage& p : plan.Pages) {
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
        FlowsheetView view = p.View;
        FlowsheetPainter drawing(canvas, view, gLayout, FlowsheetTextMeasurer());
        drawing.setBackColour(gCfg.BColor);
        drawing.setBackgroundPicture(backgroundPicture);
        RedrawFlowsheet(drawing, true, variantView);
        painter.setClipping(false);
        DrawPrintFrame(canvas, 0, 0, surface.width(), surface.height(), p.Part);
        painter.restore();
        if (p.Header)
            PrintHeaderText(painter, header, kPrintMarginLeft, kPrintMarginTop);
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
    if (printerSetup())
        printerSetup()(printer);
}

}  // namespace voran

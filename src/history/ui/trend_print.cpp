// The prints and the workbook of the trend window: pictures of the window's
// strips, fitted to the page between the margins, with the window caption,
// a frame and the task's header line.
#include "history/ui/trend_window.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "history/trend_workbook.h"
#include "ui/main/flowsheet/flowsheet_print.h"
#include "ui/main/picture_print.h"
#include "ui/main/window_helpers.h"

#include <QChartView>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

namespace voran {

namespace {

// The caption strip below the top margin: 23 pixels of the screen.
double CaptionStripTwips()
{
    // At 15 twips to the pixel, for example, this is 345 twips.
    return 23 * TwipsPerPixelY();
}

}  // namespace

// Gives the part of the window from the upper edge of top to the lower edge of bottom, in window
// coordinates; mapTo makes it work for widgets nested at different depths.
QRect frmTrend::CaptureRect(const QWidget* top, const QWidget* bottom, int width) const
{
    const int y = top->mapTo(this, QPoint(0, 0)).y();
    const int end = bottom->mapTo(this, QPoint(0, bottom->height())).y();
    // The extra 1 takes in the row at end itself: y = 10 and end = 500 give a height of 491.
    return QRect(0, y, width, end - y + 1);
}

bool frmTrend::StartPrint(QPrinter& printer, QPainter& painter, int orientation)
{
    if (!gPrinterName.isEmpty())
        printer.setPrinterName(gPrinterName);
    ApplyFlowsheetPrinterSetup(printer);
    // Set after the flowsheet's printer setup so that the orientation the caller chose wins; 2
    // means landscape, any other value portrait.
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(windowTitle());
    return painter.begin(&printer);
}

// Draws the caption, the frame and the header line around the pictures already painted, then ends
// the painter, so it must be the last step of a print. The printed size and the strip are in
// twips.
void frmTrend::FinishPrint(QPainter& painter, const QSizeF& printed, double stripTwips, int captionSize)
{
    const QPaintDevice* device = painter.device();
    // Factors from twips (1440 to the inch) to device dots: 600 dpi gives about 0.417, so 1440
    // twips become 600 dots.
    const double x = device->logicalDpiX() / 1440.0;
    const double y = device->logicalDpiY() / 1440.0;
    // Fresh margins, without the strip that the callers add to their own copy: the frame starts
    // above the caption strip and spans both strip and pictures.
    const PrintMargins m;
    if (!windowTitle().isEmpty()) {
        QFont font = painter.font();
        font.setBold(false);
        font.setPointSize(captionSize);
        painter.setFont(font);
        const QFontMetricsF metrics(font, device);
        // drawText takes the baseline, so the ascent is added to put the top of the text at 1030
        // twips.
        painter.drawText(QPointF(650 * x, 1030 * y + metrics.ascent()), windowTitle());
    }
    painter.setPen(QPen(Qt::black, 4));
    const QRectF frame(m.Left * x, m.Top * y, printed.width() * x, (stripTwips + printed.height()) * y);
    painter.drawRect(frame);
    PrintHeaderText(painter, GetFormCaption(true, true), m.Left, m.Top);
    painter.end();
}

frmTrend::PrintedPage frmTrend::PrintChartsAll()
{
    PrintedPage page;
    const BusyPointer busy;
    const QWidget* footer = findChild<QWidget*>(QStringLiteral("pctFooter"));
    // The width ends at the left edge of the scroll bar, which keeps the buttons out of the print.
    // The picture is taken first because its size decides the orientation.
    const QImage picture = grab(CaptureRect(pctHeader_, footer, vsbTrend_->x() + 1)).toImage();
    page.orientation = ChoosePrintOrientation(0, QSizeF(picture.size()));
    QPrinter printer(QPrinter::HighResolution);
    QPainter painter;
    if (!StartPrint(printer, painter, page.orientation)) {
        ReportError(QStringLiteral("Trend_PrintCharts_All"), QString(), ErrorInfo {0, GetText(9444)});
        return page;
    }
    PrintMargins margins;
    const double strip = CaptionStripTwips();
    margins.Top += strip;
    page.rightMargin = margins.Right;
    page.size = PrintPictureFitPage(painter, picture, margins);
    FinishPrint(painter, page.size, strip, 14);
    page.printed = true;
    return page;
}

frmTrend::PrintedPage frmTrend::PrintChartsOne(int pane)
{
    PrintedPage page;
    if (pane < 0 || pane >= panes_.size())
        return page;
    const BusyPointer busy;
    const QWidget* footer = findChild<QWidget*>(QStringLiteral("pctFooter"));
    const int width = vsbTrend_->x() + 1;
    PrintMargins margins;
    // A window narrower than twice its chart area's height: the chart is
    // printed narrower, so that it keeps a readable height.
    const int height = footer->mapTo(this, QPoint(0, footer->height())).y() - 3;
    // A width of 1000 with a height of 600, for example, is below 1200 and gets the right margin
    // of 2000.
    if (width < 2 * height)
        margins.Right = 2000;
    const QList<QImage> strips = {grab(CaptureRect(pctHeader_, pctHeader_, width)).toImage(),
                                  grab(CaptureRect(panes_[pane].pctTrend, panes_[pane].pctTrend, width)).toImage(),
                                  grab(CaptureRect(footer, footer, width)).toImage()};
    page.orientation = 2;
    page.rightMargin = margins.Right;
    QPrinter printer(QPrinter::HighResolution);
    QPainter painter;
    if (!StartPrint(printer, painter, page.orientation)) {
        ReportError(QStringLiteral("Trend_PrintCharts_One"), QString(), ErrorInfo {0, GetText(9444)});
        return page;
    }
    const double strip = CaptionStripTwips();
    margins.Top += strip;
    // Each strip goes under the one before, as the top margin moves down by the printed height.
    // page.size adds up the heights for the frame and keeps the width of the first strip.
    for (const QImage& picture : strips) {
        const QSizeF printed = PrintPictureFitPage(painter, picture, margins);
        if (page.size.width() == 0)
            page.size.setWidth(printed.width());
        page.size.setHeight(page.size.height() + printed.height());
        margins.Top += printed.height();
    }
    FinishPrint(painter, page.size, strip, 13);
    page.printed = true;
    return page;
}

QString frmTrend::ExcelClick()
{
    return TrendToExcel(gTrendSeries, windowTitle());
}

}  // namespace voran

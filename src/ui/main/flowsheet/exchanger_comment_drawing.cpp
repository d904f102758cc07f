// Heat exchangers (a filled circle with an inner ring and the name inside,
// always horizontal) and comments (a line of text centred on its point,
// without a frame), with their frames and selection marks.
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"

#include <cmath>
#include <cstdlib>

namespace voran {

namespace {

constexpr WinColor kMarkGreen = WinRgb(0, 255, 0);

double Round(double x)
{
    return std::nearbyint(x);
}

}  // namespace

void FlowsheetPainter::SetExchangerColor(int exchanger)
{
    exchangerColour_ = ValueAt(model().Exchangers.Balancing, std::abs(exchanger)) == 1 ? gCfg.EColor : gCfg.NColorN;
}

void FlowsheetPainter::DrawExchanger(int exchanger)
{
    const int e = std::abs(exchanger);
    SetExchangerColor(e);
    DrawExchangerCircle(e);
    const ExchangerNameLayout name = GetExchangerNameLayout(e);
    DrawRotatedText(canvas_, name.X, name.Y, 0, ValueAt(model().Exchangers.Id, e), measurer_.font(name.Size),
                    gOutlineColour);
    const int x = ValueAt(layout_.ExchangerX, e), y = ValueAt(layout_.ExchangerY, e);
    const int r = ValueAt(layout_.ExchangerRadius, e);
    ExtendExtents(view_, x - r, y - r, x + r, y + r);
}

ExchangerNameLayout FlowsheetPainter::GetExchangerNameLayout(int exchanger)
{
    const int e = std::abs(exchanger);
    const QString name = ValueAt(model().Exchangers.Id, e);
    const double cx = ScreenX(view_, ValueAt(layout_.ExchangerX, e));
    const double cy = ScreenY(view_, ValueAt(layout_.ExchangerY, e));
    const double m = (ValueAt(layout_.ExchangerRadius, e) - gExchangerMargin) * MeanScale(view_);
    ExchangerNameLayout out;
    out.Size = FitFontSize(name, int(Round(gTaskSizes.FNode * 3 * view_.ScaleX)), cx - m, cy - m, cx + m, cy + m, 0);
    const QSizeF label = measurer_.measure(name, out.Size);
    out.Height = label.height();
    const QPointF anchor = GetTextAnchor(cx - m, cy - m, cx + m, cy + m, 0, label.width(), label.height());
    out.X = anchor.x();
    out.Y = anchor.y();
    return out;
}

void FlowsheetPainter::DrawThickCircle(double width, WinColor colour, double x, double y, double radius)
{
    const int pen = int(Round(width * (view_.ScaleX + view_.ScaleY)));
    canvas_.ellipse(PixelRect{x - radius, y - radius, x + radius, y + radius}, Stroke{colour, pen, LineStyle::Solid},
                    Fill{});
}

void FlowsheetPainter::DrawExchangerFrame(int exchanger, bool alarm)
{
    const int e = std::abs(exchanger);
    double w = Round(gHitMargin / 2.0);
    if (w * view_.ScaleX < 2)
        w = Round(2 / view_.ScaleX);
    DrawThickCircle(w, alarm ? AlarmColour(gCfg.BColor) : SelectionColour(gCfg.BColor),
                    ScreenX(view_, ValueAt(layout_.ExchangerX, e)), ScreenY(view_, ValueAt(layout_.ExchangerY, e)),
                    (ValueAt(layout_.ExchangerRadius, e) + w) * MeanScale(view_));
}

void FlowsheetPainter::DrawExchangerMarks(int exchanger)
{
    const int e = std::abs(exchanger);
    const double cx = ScreenX(view_, ValueAt(layout_.ExchangerX, e));
    const double cy = ScreenY(view_, ValueAt(layout_.ExchangerY, e));
    const double r = ValueAt(layout_.ExchangerRadius, e) * MeanScale(view_);
    const double h = gHitMargin;
    const QPointF points[4] = {{cx - r, cy}, {cx + r, cy}, {cx, cy - r}, {cx, cy + r}};
    for (const QPointF& p : points)
        DrawBox(p.x() - h, p.y() - h, p.x() + h, p.y() + h, FillStyle::Solid, kMarkGreen, true, true);
    for (const QPointF& p : points)
        DrawBox(p.x() - h, p.y() - h, p.x() + h, p.y() + h, FillStyle::Transparent, gOutlineColour, false, true);
}

void FlowsheetPainter::DrawComment(int comment)
{
    commentColour_ = gCfg.CColor;
    DrawCommentText(comment);
}

void FlowsheetPainter::DrawCommentText(int comment)
{
    const int c = std::abs(comment);
    const PixelRect box = GetCommentRect(view_, layout_, measurer_, c, 0);
    const double size = ScaleLabelFontSize(view_, 2.0 * gTaskSizes.FCom);
    const QPointF anchor = GetTextAnchor(box.Left, box.Top, box.Right, box.Bottom, 0, box.width(), box.height());
    DrawRotatedText(canvas_, anchor.x(), anchor.y(), 0, ValueAt(gTask.Comments.Text, c), measurer_.font(size),
                    comment <= 0 ? gCfg.BColor : commentColour_);
    const LayoutBox extent = CentredLayoutBox(view_, ValueAt(layout_.CommentX, c), ValueAt(layout_.CommentY, c), box);
    ExtendExtents(view_, extent.X1, extent.Y1, extent.X2, extent.Y2);
}

void FlowsheetPainter::DrawCommentMark(int comment)
{
    const PixelRect box = GetCommentRect(view_, layout_, measurer_, std::abs(comment), 0);
    const double h = gHitMargin;
    DrawBox(box.Left - h, box.Bottom - h, box.Left + h, box.Bottom + h, FillStyle::Solid, kMarkGreen, true, true);
    DrawBox(box.Left - h, box.Bottom - h, box.Left + h, box.Bottom + h, FillStyle::Transparent, gOutlineColour, false,
            true);
}

}  // namespace voran

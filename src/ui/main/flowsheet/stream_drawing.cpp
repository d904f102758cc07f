// Streams: the route in the colour of its sort and the style of its
// measuring, the arrow at the downstream end, the dots at open ends and the
// label box with the name (or the box of its values).
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/node_extras.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/task/task.h"

#include <cmath>
#include <cstdlib>

namespace voran {

namespace {

constexpr double kPi = 3.14159265358979;

double Round(double x)
{
    return std::nearbyint(x);
}

}  // namespace

// The direction from point 1 to point 2 in radians, from 0 to below 2 pi. Since atan cannot tell
// opposite directions apart, a segment running towards smaller x gets pi added: (0,0) to (-1,1)
// gives -pi/4 + pi = 3 pi/4. A segment of no length takes the vertical case and gives 3 pi/2.
double GetSegmentAngle(double x1, double y1, double x2, double y2)
{
    if (x2 == x1)
        return y1 < y2 ? 1.570796326794895 : 4.712388980384685;
    const double a = std::atan((y2 - y1) / (x2 - x1));
    if (x2 < x1)
        return a + kPi;
    return a < 0 ? a + 2 * kPi : a;
}

// Each wing ends 6 layout units behind the tip and 2 to one side, so the arrow scales with the
// zoom. A tip at (100,50) with angle 0 gives (94,52) and (94,48).
ArrowWings GetArrowWings(double tx, double ty, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {QPointF(tx - 6 * c - 2 * s, ty - 6 * s + 2 * c), QPointF(tx - 6 * c + 2 * s, ty - 6 * s - 2 * c)};
}

// Segments count from 1. The angle is measured towards the tip, so in the second case the first
// segment is read from its end to its start. The segment count is not checked here; the caller
// must know that the route has a segment.
ArrowTip GetStreamArrowTip(const FlowsheetLayout& l, int stream)
{
    const int n = std::abs(stream);
    ArrowTip a;
    if (ValueAt(l.StreamDirection, n) == 1) {
        const int k = ValueAt(l.SegmentCount, n);
        a.Tip = QPointF(l.SegmentX2.At(n, k), l.SegmentY2.At(n, k));
        a.Angle = GetSegmentAngle(l.SegmentX1.At(n, k), l.SegmentY1.At(n, k), a.Tip.x(), a.Tip.y());
    } else {
        a.Tip = QPointF(l.SegmentX1.At(n, 1), l.SegmentY1.At(n, 1));
        a.Angle = GetSegmentAngle(l.SegmentX2.At(n, 1), l.SegmentY2.At(n, 1), a.Tip.x(), a.Tip.y());
    }
    return a;
}

// A negative number erases the stream by drawing it in the background colour, so the sign has to
// reach the drawing calls while n indexes the tables. The colour is set first because the arrow
// reads the stored one. When given, step holds the name of the stage last begun; the label sets
// none of its own.
void FlowsheetPainter::DrawStrm(int stream, QString* step)
{
    const auto at = [step](const char* name) {
        if (step)
            *step = QString::fromLatin1(name);
    };
    at("");
    if (model().Streams.Count == 0)
        return;
    const int n = std::abs(stream);
    at("SetColor_Strm");
    SetStreamDrawStyle(stream);
    at("GetLStyle");
    const LineStyle style = static_cast<LineStyle>(int(GetLStyle(model(), n)));
    at("DrawStrmParts");
    DrawStrmParts(stream, style);
    at("DrawStrmArrow");
    DrawStrmArrow(stream);
    DrawStreamLabel(stream);
}

void FlowsheetPainter::HighlightStream(int stream)
{
    const int n = std::abs(stream);
    if (n < 1 || n > model().Streams.Count)
        return;
    const int thickness = gTaskSizes.SThick;
    const WinColor colour = streamColour(n);
    const WinColor labelColour = gCfg.SColorL;
    // Erasing runs SetStreamDrawStyle, which replaces the stored stream colour; that is why the
    // colour is saved before this call.
    DrawStrm(-n);
    const WinColor highlight = HighlightColour(gCfg.BColor, n);
    setStreamColour(n, highlight);
    gCfg.SColorL = highlight;
    // The reciprocal of the mean scale offsets the zoom: with both scales at 0.25 the thickness is
    // 2 / 0.5 = 4.
    gTaskSizes.SThick = int(Round(2.0 / (view_.ScaleX + view_.ScaleY)));
    // The parts are drawn one by one because DrawStrm would set the stream colour anew and lose
    // the highlight.
    DrawStrmParts(n, static_cast<LineStyle>(int(GetLStyle(model(), n))));
    DrawStrmArrow(n);
    DrawStreamLabel(n);
    // Thickness and label colour are global, so leaving before this point would carry the
    // highlight over to other streams.
    gTaskSizes.SThick = thickness;
    setStreamColour(n, colour);
    gCfg.SColorL = labelColour;
}

void FlowsheetPainter::SetStreamDrawStyle(int stream)
{
    const int n = std::abs(stream);
    setStreamColour(n, StreamDrawColour(model(), stream, gStreamMarked != 0));
}

void FlowsheetPainter::DrawStrmArrow(int stream)
{
    const int n = std::abs(stream);
    WinColor colour = streamColour(n);
    // Erasing goes before the variant view, which inverts the colour: (200,0,0) becomes
    // (55,255,255).
    if (stream < 0)
        colour = gCfg.BColor;
    else if (variantView_)
        colour = WinRgb(255, 255, 255) - colour;
    if (ValueAt(layout_.SegmentCount, n) < 1)
        return;
    const ArrowTip tip = GetStreamArrowTip(layout_, n);
    DrawOpenStreamEnds(stream);
    const ArrowWings w = GetArrowWings(tip.Tip.x(), tip.Tip.y(), tip.Angle);
    const double tx = ScreenX(view_, tip.Tip.x()), ty = ScreenY(view_, tip.Tip.y());
    for (const QPointF& wing : {w.W1, w.W2})
        DrawStreamLine(ScreenX(view_, wing.x()), ScreenY(view_, wing.y()), tx, ty, colour, LineStyle::Solid);
    ExtendExtents(view_, w.W1.x(), w.W1.y(), w.W2.x(), w.W2.y());
    ExtendExtents(view_, w.W2.x(), w.W2.y(), w.W1.x(), w.W1.y());
}

void FlowsheetPainter::DrawStreamLabel(int stream)
{
    const int n = std::abs(stream);
    // An unset callback counts as no gross error.
    const bool gross = streamGrossError_ && streamGrossError_(n);
    PixelRect r;
    const ValueTable lines = BuildStreamValueLines(view_, model(), stream, gross);
    if (!lines.isEmpty()) {
        // The values are drawn whichever window is in front: the box is a
        // figure of its own, not a copy of the screen.
        r = DrawStreamValueBox(*this, stream, lines);
        for (int e = 1; e <= model().Exchangers.Count; ++e)
            if (ValueAt(model().Exchangers.ColdStream, e) == n || ValueAt(model().Exchangers.HotStream, e) == n)
                DrawExchanger(e);
    } else {
        r = GetStreamLabelRect(view_, layout_, measurer_, n, 0);
        DrawLabelBox(stream, 1.03 * r.width(), 1.03 * r.height());
        DrawStreamName(stream, r, 0);
        if (gross) {
            // A gHitMargin of 4 gives e = 4: the rectangle grows by 2 layout units on each side
            // and the box gets thickness 2. Storing the grown rectangle in r lets the extents
            // below take in the alarm box.
            const double e = Round(gHitMargin / 2.0 + 2);
            const double dx = e / 2 * view_.ScaleX, dy = e / 2 * view_.ScaleY;
            r = PixelRect{r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
            DrawThickBox(e - 2, AlarmColour(gCfg.BColor), r.Left, r.Top, r.Right, r.Bottom);
        }
    }
    const LayoutBox box = CentredLayoutBox(view_, ValueAt(layout_.StreamLabelX, n), ValueAt(layout_.StreamLabelY, n), r);
    ExtendExtents(view_, box.X1, box.Y1, box.X2, box.Y2);
}

void FlowsheetPainter::DrawStreamName(int stream, const PixelRect& r, double angle)
{
    const int n = std::abs(stream);
    const QString name = ValueAt(gTask.Streams.Name, n);
    const double size = ScaleLabelFontSize(view_, gTaskSizes.FStrm);
    const QSizeF label = measurer_.measure(name, size);
    const QPointF anchor = GetTextAnchor(r.Left, r.Top, r.Right, r.Bottom, angle, label.width(), label.height());
    DrawRotatedText(canvas_, anchor.x(), anchor.y(), angle, name, measurer_.font(size),
                    stream > 0 ? gOutlineColour : gCfg.BColor);
}

void FlowsheetPainter::DrawLabelFrame(int stream, bool alarm)
{
    double w = Round(gHitMargin / 2.0);
    // Keeps the frame at about 2 pixels or more when zoomed out: a width of 2 at ScaleX 0.5 would
    // show as 1 pixel, so it becomes 4. ScaleX must be above zero.
    if (w * view_.ScaleX < 2)
        w = Round(2 / view_.ScaleX);
    const PixelRect r = GetStreamLabelRect(view_, layout_, measurer_, std::abs(stream), -int(w));
    DrawThickBox(w, alarm ? AlarmColour(gCfg.BColor) : SelectionColour(gCfg.BColor), r.Left - 2, r.Top - 2,
                 r.Right + 3, r.Bottom + 3);
}

}  // namespace voran

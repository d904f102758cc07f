// The small figures of the flowsheet, the grids, the stream segments and the
// page frame of a print.
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/node_extras.h"
#include "ui/main/symbols/equipment_symbols.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/task/task.h"
#include "ui/main/window_helpers.h"

#include <cmath>
#include <cstdlib>

namespace voran {

// While this is not zero, DrawLabelBox fills label boxes with the background colour instead of the
// colour it was given.
int gStreamMarked = 0;

namespace {

constexpr WinColor kWhite = WinRgb(255, 255, 255);
constexpr WinColor kYellow = WinRgb(255, 255, 0);
// The three colour bytes are equal, so their order does not matter here.
constexpr WinColor kLightGrey = 0xC0C0C0;

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
double Round(double x)
{
    return std::nearbyint(x);
}

}  // namespace

FlowsheetPainter::FlowsheetPainter(FlowsheetCanvas& canvas, FlowsheetView& view, const FlowsheetLayout& layout,
                                   TextMeasurer& measurer)
    : canvas_(canvas)
    , view_(view)
    , layout_(layout)
    , measurer_(measurer)
{
}

// A colour entered in streamColours_ takes precedence over the one in the model.
WinColor FlowsheetPainter::streamColour(int stream) const
{
    const auto it = streamColours_.constFind(stream);
    return it != streamColours_.constEnd() ? *it : ValueAt(model().StreamColor, stream);
}

// Without an overlay no rubber figure is drawn, and DrawBox draws only its persistent boxes.
void FlowsheetPainter::setOverlay(FlowsheetCanvas* overlay, std::function<void()> refresh)
{
    overlay_ = overlay;
    refresh_ = std::move(refresh);
}

void FlowsheetPainter::DrawLine(double x1, double y1, double x2, double y2, LineStyle style, int width,
                                WinColor colour)
{
    canvas_.line(QPointF(x1, y1), QPointF(x2, y2), Stroke{colour, width, style});
}

// A rubber figure shows on every background without inverting pixels: a white
// line under a black dashed or dotted one.
void FlowsheetPainter::rubber(const std::function<void(FlowsheetCanvas&, const Stroke&)>& figure,
                              LineStyle style, bool refresh)
{
    // The callback may be empty, and calling an empty std::function throws. It runs before the
    // test for the overlay, so a requested refresh happens even when there is nothing to draw on.
    if (refresh && refresh_)
        refresh_();
    if (!overlay_)
        return;
    figure(*overlay_, Stroke{kWhite, 1, LineStyle::Solid});
    figure(*overlay_, Stroke{0, 1, style});
}

void FlowsheetPainter::DrawRubberLine(double x1, double y1, double x2, double y2, bool refresh)
{
    rubber([&](FlowsheetCanvas& c, const Stroke& s) { c.line(QPointF(x1, y1), QPointF(x2, y2), s); },
           LineStyle::Dash, refresh);
}

void FlowsheetPainter::DrawRubberBox(double x1, double y1, double x2, double y2, bool refresh)
{
    rubber([&](FlowsheetCanvas& c, const Stroke& s) { c.box(PixelRect{x1, y1, x2, y2}, s, Fill{}); },
           LineStyle::Dot, refresh);
}

// Makes a circle from the dragged rectangle: the centre is its middle and the radius the mean of
// half its width and half its height. From (10, 10) to (50, 30) the halves are 20 and 10, so the
// centre is (30, 20) and the radius 15. A drag up and to the left gives negative halves, hence the
// absolute value.
void FlowsheetPainter::DrawRubberCircle(double x1, double y1, double x2, double y2, bool refresh)
{
    const double f = Round((x2 - x1) / 2);
    const double g = Round((y2 - y1) / 2);
    const double cx = x1 + f;
    const double cy = y1 + g;
    const double r = std::abs((f + g) / 2);
    rubber([&](FlowsheetCanvas& c, const Stroke& s) { c.ellipse(PixelRect{cx - r, cy - r, cx + r, cy + r}, s, Fill{}); },
           LineStyle::Dot, refresh);
}

void FlowsheetPainter::DrawNodeRubberBox(int node, bool refresh)
{
    const PixelRect r = GetNodeRect(view_, layout_, std::abs(node), 0);
    DrawRubberBox(r.Left, r.Top, r.Right, r.Bottom, refresh);
}

void FlowsheetPainter::DrawBox(double x1, double y1, double x2, double y2, FillStyle fillStyle, WinColor colour,
                               bool filled, bool persistent)
{
    // Persistent boxes go into the drawing itself, others onto the overlay, where there may be
    // none.
    FlowsheetCanvas* target = persistent ? &canvas_ : overlay_;
    if (!target)
        return;
    const PixelRect r{x1, y1, x2, y2};
    // A filled box is painted solid in its own colour and ignores fillStyle; the pattern counts
    // only for the second kind below.
    if (filled) {
        target->box(r, Stroke{colour}, Fill{FillStyle::Solid, colour});
        return;
    }
    // A patterned box is hatched in the window's fill colour (black); an
    // item drawn away in the background colour is hatched in that colour,
    // so that erasing leaves nothing behind.
    const WinColor hatch = colour == gCfg.BColor ? colour : 0;
    target->box(r, Stroke{colour}, Fill{fillStyle, hatch});
}

// The canvas takes the enclosing rectangle: centre (50, 40) with radius 10 becomes 40 to 60 across
// and 30 to 50 down. Without setFill the fill colour is black, which shows only if the style is
// not transparent.
void FlowsheetPainter::DrawCircle(double x, double y, double r, FillStyle fillStyle, WinColor colour, bool setFill)
{
    canvas_.ellipse(PixelRect{x - r, y - r, x + r, y + r}, Stroke{colour}, Fill{fillStyle, setFill ? colour : 0});
}

int FlowsheetPainter::streamWidth() const
{
    // The width follows the zoom but never drops below one pixel: a thickness of 3 is 6 pixels at
    // a mean scale of 2, while at 0.1 it would round to 0 and is raised to 1.
    return std::max(1, int(Round(gTaskSizes.SThick * MeanScale(view_))));
}

void FlowsheetPainter::DrawStreamLine(double x1, double y1, double x2, double y2, WinColor colour, LineStyle style)
{
    DrawLine(x1, y1, x2, y2, style, streamWidth(), colour);
}

void FlowsheetPainter::DrawCommentBox(int comment, double width, double height)
{
    const int c = std::abs(comment);
    const double cx = ScreenX(view_, ValueAt(layout_.CommentX, c));
    const double cy = ScreenY(view_, ValueAt(layout_.CommentY, c));
    const double l = cx - width / 2, t = cy - height / 2, r = cx + width / 2, b = cy + height / 2;
    // The sign chooses between drawing and erasing: a negative number paints the same rectangle in
    // the background colour.
    const bool own = comment > 0;
    const WinColor fill = own ? gCfg.SColorL : gCfg.BColor;
    const WinColor outline = own ? gOutlineColour : gCfg.BColor;
    const FillStyle style = own ? fillStyle_ : FillStyle::UpwardDiagonal;
    // The solid box comes first, since it would cover the outline and the pattern of the second
    // one.
    DrawBox(l, t, r, b, style, fill, true, true);
    DrawBox(l, t, r, b, style, outline, false, true);
}

void FlowsheetPainter::DrawLabelBox(int stream, double width, double height)
{
    DrawLabelBox(stream, width, height, gCfg.SColorL);
}

void FlowsheetPainter::DrawLabelBox(int stream, double width, double height, WinColor fill)
{
    const int s = std::abs(stream);
    const double cx = ScreenX(view_, ValueAt(layout_.StreamLabelX, s));
    const double cy = ScreenY(view_, ValueAt(layout_.StreamLabelY, s));
    const double l = cx - std::abs(width) / 2;
    const double t = cy - std::abs(height) / 2;
    const double r = l + width;
    const double b = t + height;
    const bool own = stream >= 1;
    const WinColor outline = own ? gOutlineColour : gCfg.BColor;
    // Replaces the caller's fill when the box is erased or a stream is marked; the outline depends
    // on the sign alone.
    if (!own || gStreamMarked)
        fill = gCfg.BColor;
    DrawBox(l, t, r, b, fillStyle_, fill, true, true);
    DrawBox(l, t, r, b, fillStyle_, outline, false, true);
}

void FlowsheetPainter::DrawExchangerCircle(int exchanger)
{
    const int e = std::abs(exchanger);
    const double cx = ScreenX(view_, ValueAt(layout_.ExchangerX, e));
    const double cy = ScreenY(view_, ValueAt(layout_.ExchangerY, e));
    const double k = MeanScale(view_);
    const double r = ValueAt(layout_.ExchangerRadius, e) * k;
    // The inner ring lies one margin inside the outer one, and both scale together: radius 20 and
    // margin 4 at a mean scale of 1.5 give 30 and 24 pixels.
    const double t = r - gExchangerMargin * k;
    if (exchanger > 0) {
        // The disc is filled first so that it does not cover the two rings.
        DrawCircle(cx, cy, r, FillStyle::Solid, exchangerColour_, true);
        DrawCircle(cx, cy, r, FillStyle::Transparent, gOutlineColour, false);
        DrawCircle(cx, cy, t, FillStyle::Transparent, gOutlineColour, false);
    } else {
        DrawCircle(cx, cy, r, FillStyle::Transparent, 0, true);
        DrawCircle(cx, cy, r, FillStyle::Transparent, gCfg.BColor, false);
        DrawCircle(cx, cy, t, FillStyle::Transparent, gCfg.BColor, false);
    }
}

void FlowsheetPainter::DrawOpenStreamEnds(int stream)
{
    const int s = std::abs(stream);
    const WinColor colour = stream < 0 ? gCfg.BColor : OpenEndColour(gCfg.BColor, stream);
    const double radius = 2 * MeanScale(view_);
    const int from = ValueAt(model().FromNode, s);
    const int to = ValueAt(model().ToNode, s);
    // Direction 1 means that the segments run from the source node to the target node, -1 the
    // other way round. A stream without a source and with direction -1 therefore gets its mark at
    // the end of the last segment, not at the start of the first.
    const int direction = ValueAt(layout_.StreamDirection, s);
    const int last = ValueAt(layout_.SegmentCount, s);
    if ((from == 0 && direction == 1) || (to == 0 && direction == -1))
        DrawCircle(ScreenX(view_, layout_.SegmentX1.At(s, 1)), ScreenY(view_, layout_.SegmentY1.At(s, 1)), radius,
                   FillStyle::Solid, colour, true);
    if ((from == 0 && direction == -1) || (to == 0 && direction == 1))
        DrawCircle(ScreenX(view_, layout_.SegmentX2.At(s, last)), ScreenY(view_, layout_.SegmentY2.At(s, last)),
                   radius, FillStyle::Solid, colour, true);
}

void FlowsheetPainter::DrawNodeBox(int node)
{
    // Here a negative number does not erase: it draws the node with a highlighted outline.
    const int n = std::abs(node);
    WinColor fill = nodeColour_;
    // The second look outlines the box in the highlight colour (the hovered
    // node showing its symbol).
    const WinColor outline = node > 0 ? gOutlineColour : HighlightColour(gCfg.BColor, n);
    const PixelRect box = GetNodeRect(view_, layout_, n, 0);
    DrawBox(box.Left, box.Top, box.Right, box.Bottom, FillStyle::Solid, fill, true, true);
    DrawBox(box.Left, box.Top, box.Right, box.Bottom, FillStyle::Transparent, outline, false, true);

    int m = gHitMargin;
    // When zoomed out, a margin of two pixels or less would let the inner frame run into the
    // outline, so it is widened by half. A margin of 4 at scale 0.5 is 2 pixels and becomes 6
    // units, which is 3 pixels.
    if (m * view_.ScaleX <= 2)
        m = int(Round(1.5 * m));
    const PixelRect inner = GetNodeRect(view_, layout_, n, m);
    const bool balancing = ValueAt(gTask.Nodes.Balancing, n) == 1;
    const QString id = ValueAt(gTask.Nodes.Id, n);
    // A balancing node with a reactor has its inside repainted in the reactor colour, unless it
    // has that colour already. The variable is changed too, because the inner frame and the next
    // test use it.
    if (balancing && fill != gCfg.NColorR && FindReactorByNode(id) > 0) {
        fill = gCfg.NColorR;
        DrawBox(inner.Left, inner.Top, inner.Right, inner.Bottom, FillStyle::Solid, fill, true, true);
    }
    DrawBox(inner.Left, inner.Top, inner.Right, inner.Bottom, FillStyle::Transparent, fill, false, true);
    if (balancing && fill != gCfg.NColorHY && ValueAt(gTask.Nodes.Hydraulic, n) != 0) {
        // The core is inset by twice the plain margin, not the widened one. On a small node
        // nothing may be left inside, and then no core is drawn.
        const PixelRect core = GetNodeRect(view_, layout_, n, 2 * gHitMargin);
        if (core.width() > 0 && core.height() > 0)
            DrawBox(core.Left, core.Top, core.Right, core.Bottom, FillStyle::Solid, gCfg.NColorHY, true, true);
    }
}

void FlowsheetPainter::DrawNodeTitleBox(int node, int rows)
{
    const int n = std::abs(node);
    const WinColor outline = node >= 1 ? gOutlineColour : gCfg.BColor;
    const PixelRect box = GetNodeRect(view_, layout_, n, 0);
    DrawBox(box.Left, box.Top, box.Right, box.Bottom, FillStyle::Solid, nodeColour_, true, true);
    DrawBox(box.Left, box.Top, box.Right, box.Bottom, FillStyle::Transparent, outline, false, true);
    // The line closes the first of the equal rows: a box 60 pixels high with 3 rows has it 20
    // pixels below the top. A row count of 0 is treated as 1 to avoid a division by zero.
    const double y = box.Top + box.height() / std::max(1, rows);
    DrawLine(box.Left, y, box.Right, y, LineStyle::Solid, 1, outline);
}

void FlowsheetPainter::DrawNodeSymbol(int node, const QList<QStringList>& valueTexts)
{
    // The symbol gives way to the values: it is left out as soon as the first cell of the table
    // holds text.
    if (!valueTexts.isEmpty() && !valueTexts.first().isEmpty() && !valueTexts.first().first().isEmpty())
        return;
    const int n = std::abs(node);
    // The node colour is replaced by the background for the symbol only; SetNodeColor at the end
    // sets it again for whatever is drawn next.
    nodeColour_ = backColour_;
    const PixelRect r = GetNodeRect(view_, layout_, n, 2 * gHitMargin);
    SymbolSurface surface(canvas_, backColour_);
    surface.pen.Colour = gOutlineColour;
    DrawEquipmentSymbol(&surface, ValueAt(gTask.Nodes.Symbol, n), float(r.Left), float(r.Top), float(r.Right),
                        float(r.Bottom), nodeColour_);
    SetNodeColor(node);
}

void FlowsheetPainter::DrawGridLines()
{
    // The loops below end only when a line passes the edge of the screen. With a scale of zero or
    // less that would never happen.
    if (view_.ScaleX <= 0 || view_.ScaleY <= 0)
        return;
    // The lines are yellow, or white where yellow would vanish into the background.
    const WinColor colour = gCfg.BColor == kYellow ? kWhite : kYellow;
    const double width = ScreenWidth();
    const double height = ScreenHeight();
    for (int k = 1;; ++k) {
        // One line stands at every 800 layout units across, and below at every 600 down. With an
        // origin of 200 and a scale of 0.5 the first lines fall at 300 and 700 pixels.
        const double x = (800.0 * k - view_.OriginX) * view_.ScaleX;
        if (x > width)
            break;
        DrawLine(x, 0, x, height, LineStyle::Solid, 1, colour);
    }
    for (int k = 1;; ++k) {
        const double y = (600.0 * k - view_.OriginY) * view_.ScaleY;
        if (y > height)
            break;
        DrawLine(0, y, width, y, LineStyle::Solid, 1, colour);
    }
}

void FlowsheetPainter::DrawGrid()
{
    if (view_.Gridlines != -1)
        return;
    const FlowsheetView& v = view_;
    if (v.ScaleX <= 0 || v.ScaleY <= 0 || v.NormalScaleX <= 0)
        return;
    const WinColor colour = gCfg.BColor == kLightGrey ? kWhite : kLightGrey;
    // The spacing is in layout units and comes to 20 pixels at the normal scale; zooming in
    // spreads the lines with the drawing.
    const double sx = 20 / v.NormalScaleX;
    // Chosen so that the cells are square on the screen even if the scales differ. With a normal
    // scale of 0.5 and scales of 1 and 2, the steps are 40 and 20 units, both 40 pixels.
    const double sy = sx * v.ScaleX / v.ScaleY;
    // The number of steps covers the area and one screen more. With one area screen, a normal
    // scale of 1 and equal scales it is 1600 / 20 = 80 across and 1200 / 20 = 60 down.
    const int n = int(Round((v.AreaScreens * 800.0 + 800) / 20 * v.NormalScaleX / v.ScaleY * v.ScaleX));
    const int m = int(Round((v.AreaScreens * 600.0 + 600) / 20 * v.NormalScaleX / v.ScaleX * v.ScaleY));
    // Lines stop where the last line of the other direction stands, so the grid ends in a clean
    // edge and not at the border of the window.
    const double bottom = (m * sy - v.OriginY) * v.ScaleY;
    const double right = (n * sx - v.OriginX) * v.ScaleX;
    for (int i = 0; i <= n; ++i) {
        const double x = (i * sx - v.OriginX) * v.ScaleX;
        DrawLine(x, 0, x, bottom, LineStyle::Solid, 1, colour);
    }
    for (int i = 0; i <= m; ++i) {
        const double y = (i * sy - v.OriginY) * v.ScaleY;
        DrawLine(0, y, right, y, LineStyle::Solid, 1, colour);
    }
    // The coarse lines come last so that they lie over the fine grid.
    DrawGridLines();
}

void FlowsheetPainter::DrawStrmParts(int stream, LineStyle style)
{
    const int s = std::abs(stream);
    // A negative number selects the highlight colour. In the variant view the colour is turned
    // into its complement, so red (255, 0, 0) becomes (0, 255, 255); no byte borrows from the next
    // because each is subtracted from 255.
    WinColor colour = streamColour(s);
    if (stream < 0)
        colour = HighlightColour(gCfg.BColor, stream);
    else if (variantView_)
        colour = WinRgb(255, 255, 255) - colour;
    const int w = streamWidth();
    const int segments = ValueAt(layout_.SegmentCount, s);
    // A longer route raises the limit for this session only: drawing never
    // writes the program configuration.
    if (segments > gCfg.FractMax) {
        gCfg.FractMax = segments;
        GrowLayoutArrays(gCfg.IncidMax, gCfg.FractMax);
    }
    for (int j = 1; j <= segments; ++j) {
        const double lx1 = layout_.SegmentX1.At(s, j), ly1 = layout_.SegmentY1.At(s, j);
        const double lx2 = layout_.SegmentX2.At(s, j), ly2 = layout_.SegmentY2.At(s, j);
        const double x1 = ScreenX(view_, lx1), y1 = ScreenY(view_, ly1);
        const double x2 = ScreenX(view_, lx2), y2 = ScreenY(view_, ly2);
        if (style == LineStyle::Solid) {
            DrawLine(x1, y1, x2, y2, LineStyle::Solid, w, colour);
        } else {
            // Dashed and dotted lines are one pixel wide: a wide one is drawn
            // as parallel copies one pixel apart.
            for (int k = 1; k <= w; ++k) {
                // The copies are centred on the true line: a width of 3 gives offsets of -1, 0 and
                // 1, a width of 2 gives -0.5 and 0.5.
                const double d = (k - 1) - (w - 1) / 2.0;
                DrawLine(x1 + d, y1 + d, x2 + d, y2 + d, style, 1, colour);
            }
        }
        // The extents are collected in layout units, so the unscaled ends are passed. Drawing a
        // stream thus also updates the view.
        ExtendExtents(view_, lx1, ly1, lx2, ly2);
    }
}

// In a two-digit position the first digit is the row of the sheet and the second its column: 12 is
// the upper right sheet, with solid edges at the top and right. Positions 0 and 1 are a single
// sheet framed all round, and any other number draws nothing.
void DrawPrintFrame(FlowsheetCanvas& printer, double left, double top, double width, double height, int position)
{
    // Per position the edges top, right, bottom, left: 'S' where the print
    // ends (thick, solid), 'd' where it continues on another sheet (dashed).
    const char* edges = nullptr;
    switch (position) {
    case 0:
    case 1: edges = "SSSS"; break;
    case 11: edges = "SddS"; break;
    case 12: edges = "SSdd"; break;
    case 21: edges = "ddSS"; break;
    case 22: edges = "dSSd"; break;
    default: return;
    }
    const double r = left + width, b = top + height;
    // The order of the edges has to match the letters above, as both are read with the same index.
    const QPointF ends[4][2] = {{{left, top}, {r, top}},
                                {{r, top}, {r, b}},
                                {{left, b}, {r, b}},
                                {{left, top}, {left, b}}};
    for (int i = 0; i < 4; ++i) {
        const Stroke stroke = edges[i] == 'S' ? Stroke{0, 5, LineStyle::Solid} : Stroke{0, 1, LineStyle::Dash};
        printer.line(ends[i][0], ends[i][1], stroke);
    }
}

}  // namespace voran

// Nodes: the colour rule, the box with its name fitted as large as it goes
// (upright when that is larger), frames and corner marks.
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
    // In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4.
    return std::nearbyint(x);
}

double Radians(double degrees)
{
    return degrees * kPi / 180;
}

}  // namespace

QPointF GetTextAnchor(double l, double t, double r, double b, double angle, double w, double h)
{
    // The text runs along (cos a, -sin a) on the screen and its cell grows
    // along (sin a, cos a); the anchor lies half the text back from the
    // centre of the rectangle. One formula serves every angle, so a text
    // turned past 90 degrees is centred like any other.
    const double cx = (l + r) / 2;
    const double cy = (t + b) / 2;
    // Whole degrees folded into 0 to 359, so -90 becomes 270.
    const int f = ((int(Round(angle)) % 360) + 360) % 360;
    const double s = std::sin(Radians(f));
    const double c = std::cos(Radians(f));
    // In a rectangle 40 wide and 100 high, a text of 60 x 20 at 90 degrees gets the anchor (10,
    // 80) and runs upwards to 20, leaving 20 free at both ends.
    const double x = cx - w / 2 * c - h / 2 * s;
    const double y = cy + w / 2 * s - h / 2 * c;
    // An anchor that would fall left of or above the rectangle is pulled to its edge. The right
    // and bottom edges are not checked.
    return QPointF(std::max(x, l), std::max(y, t));
}

void DrawRotatedText(FlowsheetCanvas& canvas, double x, double y, double angle, const QString& text,
                     const QFont& font, WinColor colour)
{
    // The inner fmod keeps the sign of a negative angle; adding 360 and folding again brings it
    // into 0 up to 360. The angle keeps its fraction while the position is rounded to whole
    // pixels.
    const double a = std::fmod(std::fmod(angle, 360) + 360, 360);
    canvas.text(QPointF(Round(x), Round(y)), a, text, font, colour);
}

void FillEllipse(FlowsheetCanvas& canvas, double l, double t, double r, double b, WinColor colour,
                 const Stroke& outline)
{
    canvas.ellipse(PixelRect{l, t, r, b}, outline, Fill{FillStyle::Solid, colour});
}

// Draws the node in one of four ways and returns true when it had value lines to show. A negative
// number means the same node in the background colour.
bool FlowsheetPainter::DrawNode(int node)
{
    if (gTask.Nodes.Count == 0)
        return false;
    const int n = std::abs(node);
    // Comes before any drawing because the boxes take their fill from nodeColour_. It needs the
    // signed number, since the sign selects the background colour.
    SetNodeColor(node);
    bool valuesShown = false;
    const ValueTable lines = BuildNodeValueLines(view_, n);
    if (!lines.isEmpty()) {
        valuesShown = true;
        // At -1 the values are written into the node's own box; otherwise they go into a bubble
        // laid over it.
        if (gPermanentBubbles == -1) {
            const double ratio = GetValueColumnRatio(*this, lines);
            DrawNodeTitleBox(node, lines.rowCount());
            DrawNodeValueTexts(*this, n, gOutlineColour, lines, ratio);
        } else {
            DrawNodeValueTable(*this, n, lines);
        }
    } else if (view_.NodeHover == -1) {
        // The hit margin is a global that the drawing code reads, so it is lowered to 1 for the
        // symbol only and put back afterwards. Any return added in between would have to restore
        // it too. Clearing NodeHover makes this branch run once for each time it is set.
        const int margin = gHitMargin;
        gHitMargin = 1;
        DrawNodeBox(-n);
        DrawNodeSymbol(n, lines.Rows);
        gHitMargin = margin;
        view_.NodeHover = 0;
    } else {
        DrawNodeBox(n);
        DrawNodeName(n, gOutlineColour);
    }
    // The extents grow by the node's stored layout coordinates, not by pixels, whichever branch
    // drew it.
    ExtendExtents(view_, ValueAt(layout_.NodeX1, n), ValueAt(layout_.NodeY1, n), ValueAt(layout_.NodeX2, n),
                  ValueAt(layout_.NodeY2, n));
    return valuesShown;
}

void FlowsheetPainter::SetNodeColor(int node)
{
    nodeColour_ = gCfg.BColor;
    if (node < 0)
        return;
    nodeColour_ = gCfg.NColor;
    if (node == 0)
        return;
    // The tests run from weakest to strongest and each later match overwrites the colour. A
    // reactor node with a nonzero Hydraulic value ends in NColorHY, and if its Balancing is not 1
    // it ends in NColorN.
    const QString id = ValueAt(gTask.Nodes.Id, node);
    if (FindReactorByNode(id) > 0)
        nodeColour_ = gCfg.NColorR;
    if (FindHeatNodeByNode(id) > 0)
        nodeColour_ = gCfg.NColorH;
    if (ValueAt(gTask.Nodes.Hydraulic, node) != 0)
        nodeColour_ = gCfg.NColorHY;
    if (ValueAt(gTask.Nodes.Balancing, node) != 1)
        nodeColour_ = gCfg.NColorN;
}

void FlowsheetPainter::DrawNodeName(int node, WinColor colour)
{
    const NameLayout name = GetNodeNameLayout(node);
    DrawRotatedText(canvas_, name.X, name.Y, name.Angle, ValueAt(gTask.Nodes.Id, std::abs(node)),
                    measurer_.font(name.Size), colour);
}

// Fits the name level and, in a box higher than wide, also upright, then keeps the angle that
// allows the larger size. The result depends on gHitMargin and the view's scale at the time of the
// call.
NameLayout FlowsheetPainter::GetNodeNameLayout(int node)
{
    const int n = std::abs(node);
    const QString name = ValueAt(gTask.Nodes.Id, n);
    const PixelRect r = GetNodeRect(view_, layout_, n, gHitMargin);
    const double size0 =
        FitFontSize(name, int(Round(gTaskSizes.FNode * 3 * view_.ScaleX)), r.Left, r.Top, r.Right, r.Bottom, 0);
    // Starting from the level size means a box that is not higher than wide ends in a tie, and a
    // tie keeps the name level.
    double size90 = size0;
    if (std::abs(r.height()) > std::abs(r.width()))
        size90 = FitFontSize(name, int(Round(gTaskSizes.FNode * 3 * view_.ScaleY)), r.Left, r.Top, r.Right,
                             r.Bottom, 90);
    NameLayout out;
    out.Angle = size0 >= size90 ? 0 : 90;
    out.Size = out.Angle == 0 ? size0 : size90;
    const QSizeF label = measurer_.measure(name, out.Size);
    // A negative height marks an upright name for the caller.
    out.Height = out.Angle == 0 ? label.height() : -label.height();
    const QPointF anchor = GetTextAnchor(r.Left, r.Top, r.Right, r.Bottom, out.Angle, label.width(), label.height());
    out.X = anchor.x();
    out.Y = anchor.y();
    return out;
}

// Tries sizes downwards from the largest until the turned text fits inside the rectangle, and
// returns 1 when none does.
float FlowsheetPainter::FitFontSize(const QString& text, int largest, double l, double t, double r, double b,
                                    double angle)
{
    const double a = std::fmod(std::fmod(angle, 360) + 360, 360);
    const int quadrant = a < 90 ? 1 : a < 180 ? 2 : a < 270 ? 3 : 4;
    // The angle is reduced to its place within the quadrant, so sine and cosine are not negative
    // and the sums below give the turned text's full extent. Height and width change roles in the
    // even quadrants: at 90 degrees g is 0, the needed height is the text's width and the needed
    // width its height.
    const double g = Radians(a - 90 * (quadrant - 1));
    const double s = std::sin(g);
    const double c = std::cos(g);
    // A limit of zero or less, as a very small scale can round to, starts the search at 12.
    int size = largest > 0 ? largest : 12;
    while (size > 0) {
        const QSizeF label = measurer_.measure(text, size);
        const double m = label.width() * s + label.height() * c;
        const double o = label.width() * c + label.height() * s;
        const bool odd = quadrant == 1 || quadrant == 3;
        const double neededHeight = odd ? m : o;
        const double neededWidth = odd ? o : m;
        // Read before size is lowered, because the result must belong to the size just measured.
        const double granted = measurer_.grantedSize(size);
        --size;
        // The fit must be strict; a text exactly as wide as the box goes on to the next size. The
        // granted size is then reduced a little and cut to a whole number, so 12 gives 11 and 21
        // gives 20.
        if (std::abs(r - l) > neededWidth && std::abs(b - t) > neededHeight)
            return float(std::trunc(granted / 1.05));
    }
    return 1;
}

void FlowsheetPainter::DrawNodeFrame(int node, bool alarm)
{
    double w = Round(gHitMargin / 2.0);
    // Keeps the frame visible when zoomed out. A hit margin of 3 gives w = 2, which at scale 0.5
    // is only 1 pixel, so w becomes 4.
    if (w * view_.ScaleX < 2)
        w = Round(2 / view_.ScaleX);
    // The margin is negative here, opposite in sign to the one used for placing the name.
    const PixelRect r = GetNodeRect(view_, layout_, std::abs(node), -int(w + 1));
    DrawThickBox(w, alarm ? AlarmColour(gCfg.BColor) : SelectionColour(gCfg.BColor), r.Left, r.Top, r.Right + 1,
                 r.Bottom + 1);
}

void FlowsheetPainter::DrawThickBox(double width, WinColor colour, double l, double t, double r, double b)
{
    // The two scales are added, not averaged, so the pen is twice the width at the mean scale:
    // width 4 at 0.5 and 0.5 gives 4 pixels.
    const int pen = int(Round(width * (view_.ScaleX + view_.ScaleY)));
    canvas_.box(PixelRect{l, t, r, b}, Stroke{colour, pen, LineStyle::Solid}, Fill{});
}

void FlowsheetPainter::DrawNodeMarks(int node)
{
    // The side is in pixels and does not follow the zoom: a hit margin of 3 gives squares of 6,
    // reaching 3 to each side of the corner.
    const double s = 2 * gHitMargin;
    const PixelRect r = GetNodeRect(view_, layout_, std::abs(node), 0);
    const QPointF corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}};
    for (const QPointF& p : corners) {
        const double l = p.x() - s / 2, t = p.y() - s / 2;
        // The fill goes first so that the outline drawn next stays on top of it.
        DrawBox(l, t, l + s, t + s, FillStyle::Solid, WinRgb(0, 255, 0), true, true);
        DrawBox(l, t, l + s, t + s, FillStyle::Transparent, gOutlineColour, false, true);
    }
}

}  // namespace voran

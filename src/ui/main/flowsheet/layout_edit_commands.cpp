// Creating nodes and exchangers from what was dragged on the flowsheet, and
// abandoning a route being drawn.
#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/gui_state.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

// The task and its drawing as they were before an item was added, put back
// when the item's name or editor is cancelled.
struct TaskSnapshot {
    // The copies are taken when the object is created, so it must be created before the item count
    // is raised.
    TaskModel task = gTask;
    FlowsheetLayout layout = gLayout;
    void restore() const
    {
        gTask = task;
        gLayout = layout;
    }
};

}  // namespace

// The new node takes the next index. Its name is asked first, then the arrays grow and the editor
// runs; a refusal at either question leaves the task and layout as they were.
void CreateNode(FlowsheetWidget& widget, double left, double top, double right, double bottom)
{
    if (!CheckNewItemName(NameList::N, -1, QString())) {
        widget.refresh();
        return;
    }
    const TaskSnapshot before;
    NodeList& nodes = gTask.Nodes;
    const int node = nodes.Count + 1;
    nodes.Count = node;
    // The raised count has to be in place before the resize, and the resize before the first write
    // at the new index.
    ResizeModelArrays();
    const QString name = gNameDialog.Name;
    nodes.Id[node] = name;
    nodes.Balancing[node] = 1;
    if (!EditNode(name, node, GuiModeNodes)) {
        before.restore();
        widget.refresh();
        return;
    }
    // Pixels are divided by the scale and added to the origin: origin 100, left 50 and scale 2
    // give 125.
    gLayout.NodeX1[node] = ToLayoutUnit(gView.OriginX + left / gView.ScaleX);
    gLayout.NodeY1[node] = ToLayoutUnit(gView.OriginY + top / gView.ScaleY);
    gLayout.NodeX2[node] = ToLayoutUnit(gView.OriginX + right / gView.ScaleX);
    gLayout.NodeY2[node] = ToLayoutUnit(gView.OriginY + bottom / gView.ScaleY);
    // The refresh takes the rubber figure away before the finished node is drawn.
    widget.refresh();
    widget.draw([node](FlowsheetPainter& p) { p.DrawNode(node); });
    gAppState.TaskModified = true;
}

// The centre is the point kept in gRubberBox.Left and Top; x and y give a point on the circle and
// set only the radius.
void StartNewExch(FlowsheetWidget& widget, double x, double y)
{
    QString step = QStringLiteral("Exchanger ID");
    if (!CheckNewItemName(NameList::E, -1, QString())) {
        widget.refresh();
        return;
    }
    const TaskSnapshot before;
    step = QStringLiteral("Update arrays");
    ExchangerList& e = gTask.Exchangers;
    const int exchanger = e.Count + 1;
    e.Count = exchanger;
    ResizeModelArrays();
    // The writes below index the new row directly, so the resize is checked first and undone with
    // an error report if the row is not there.
    if (exchanger >= e.Id.size() || !e.HotIn.Contains(exchanger, kEndWetness)) {
        before.restore();
        ReportError(QStringLiteral("StartNewExch"), step, ErrorInfo{9, QStringLiteral("Subscript out of range")});
        widget.refresh();
        return;
    }
    e.Id[exchanger] = gNameDialog.Name;
    e.Description[exchanger].clear();
    e.Area[exchanger] = 0;
    e.TubePasses[exchanger] = 1;
    e.ColdStream[exchanger] = 0;
    e.HotStream[exchanger] = 0;
    // Each of the four ends starts with 0 in every column from kEndFunction to kEndWetness, the
    // value the trend code treats as no variable.
    for (Table2D<int>* side : {&e.HotIn, &e.HotOut, &e.ColdIn, &e.ColdOut})
        for (int c = kEndFunction; c <= kEndWetness; ++c)
            (*side)(exchanger, c) = 0;
    step = QStringLiteral("Exchanger parameters");
    if (!EditExchanger(e.Id[exchanger], exchanger, GuiModeExchangers)) {
        before.restore();
        widget.refresh();
        return;
    }
    step = QStringLiteral("Draw exchanger");
    // The distance in pixels is taken as layout units, as the rubber circle
    // was drawn with it.
    const double d = std::hypot(x - gRubberBox.Left, y - gRubberBox.Top);
    // With the centre at (30, 40) and the pointer at (60, 80), d is 50 at any zoom. The centre, in
    // contrast, is converted through the view.
    gLayout.ExchangerRadius[exchanger] = NewExchangerRadius(d, gExchangerMargin);
    gLayout.ExchangerX[exchanger] = ToLayoutUnit(gView.OriginX + gRubberBox.Left / gView.ScaleX);
    gLayout.ExchangerY[exchanger] = ToLayoutUnit(gView.OriginY + gRubberBox.Top / gView.ScaleY);
    widget.refresh();
    widget.draw([exchanger](FlowsheetPainter& p) { p.DrawExchanger(exchanger); });
    gAppState.TaskModified = true;
}

void EraseTemporarySegments(FlowsheetWidget& widget)
{
    widget.draw([](FlowsheetPainter& p) {
        // Segments count from 1, so entry 0 is passed over.
        for (int k = 1; k < gStreamSegments.size(); ++k) {
            StreamSegmentRecord& s = gStreamSegments[k];
            if (!s.Used)
                continue;
            p.DrawLine(ScreenX(gView, s.X1), ScreenY(gView, s.Y1), ScreenX(gView, s.X2), ScreenY(gView, s.Y2),
                       LineStyle::Solid, 1, gCfg.BColor);
            // Clearing the flag keeps a second call from painting over the same place again.
            s.Used = false;
        }
    });
}

StreamDrawingHooks& streamDrawingHooks()
{
    static StreamDrawingHooks hooks;
    return hooks;
}

void InterruptStream(FlowsheetWidget& widget)
{
    WriteDebugLog({QStringLiteral("InterruptStream - in")});
    widget.refresh();
    // The redraw makes the image from the task, which removes the segments drawn so far.
    widget.redraw();
    // The records are emptied but the array keeps its size.
    std::fill(gStreamSegments.begin(), gStreamSegments.end(), StreamSegmentRecord{});
    if (streamDrawingHooks().lockMenus)
        streamDrawingHooks().lockMenus(false);
    WriteDebugLog({QStringLiteral("InterruptStream - out")});
    widget.setCursor(Qt::ArrowCursor);
}

// Calls the installed handler instead of InterruptStream() directly, so a replaced handler is
// respected. A new route falls back to ActNew in the same mode, ready for another one, while a
// changed route leaves stream editing for GuiModeFull. The prompt comes last because it reads the
// mode and action set here.
void CancelStreamDrawing(FlowsheetMouse& mouse)
{
    mouse.handlers().InterruptStream(mouse);
    mouse.HitStream = 0;
    if (IsNewRouteAction(gGuiAction)) {
        gGuiAction = ActNew;
    } else if (IsChangedRouteAction(gGuiAction)) {
        gGuiAction = ActNone;
        gGuiMode = GuiModeFull;
    }
    ShowCommandPrompt();
}

void DrawStreamEndHandle(FlowsheetPainter& painter, double x, double y, int node, bool persistent, int hitMargin)
{
    const FlowsheetView& v = painter.view();
    // The size follows the zoom: margin 4 at ScaleX 2 gives e 8 and f 4.
    double e = ToLayoutUnit(hitMargin * v.ScaleX);
    const double f = e / 2;
    const PixelRect r = GetNodeRect(v, painter.layout(), node, 0);
    // Both sides are computed pixel values, so they are compared after ToLayoutUnit() and not as
    // exact doubles.
    const auto same = [](double a, double b) { return ToLayoutUnit(a) == ToLayoutUnit(b); };
    if (same(x, r.Left))
        x = r.Left + f;
    else if (same(x, r.Right))
        x = r.Right - f;
    if (same(y, r.Top))
        y = r.Top + f;
    else if (same(y, r.Bottom))
        y = r.Bottom - f;
    double left = x - f;
    double right = x + f;
    // The span is shifted, not cut, so it keeps its width. In a node narrower than the span the
    // right edge wins.
    if (left < r.Left) {
        right += r.Left - left;
        left = r.Left;
    }
    if (right > r.Right) {
        left -= right - r.Right;
        right = r.Right;
    }
    // Here e becomes the size of the padding, kept between 6 and 12 pixels so that the handle
    // stays visible at small scales. For a node edge at 100 and e 8 the span is 100 to 108 and the
    // box 96 to 112.
    e = std::clamp(e, 6.0, 12.0);
    const double n = e / 2;
    const PixelRect box{left - n, y - f - n, right + n, y + f + n};
    painter.DrawBox(box.Left, box.Top, box.Right, box.Bottom, FillStyle::Solid, WinRgb(0, 255, 0), true, persistent);
    // The outline follows the filled box so that it stays on top, and its transparent fill leaves
    // the green visible.
    painter.DrawBox(box.Left, box.Top, box.Right, box.Bottom, FillStyle::Transparent, gOutlineColour, false,
                    persistent);
}

}  // namespace voran

/*
 * Brings a flowsheet item into view and marks it, or opens its editor. MarkItem() finds the item's
 * reference point in pixels, converts it to layout units, lets OriginShowing() choose the origin
 * for each axis, and then redraws before it draws the mark. OpenItemEditor() checks the index and
 * hands over to the editor of that kind. Both work on the globals gTask, gView and gLayout, so a
 * task must be open.
 */
#include "ui/main/flowsheet/item_marking.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/node_parameters.h"
#include "ui/main/flowsheet/screen_geometry.h"
#include "ui/main/flowsheet/stream_parameters.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"

#include <algorithm>

namespace voran {

namespace {

// The item's reference point in pixels from the surface's top-left corner;
// false when the kind or index names no item.
bool ReferencePoint(Kind kind, int index, double& x, double& y)
{
    if (kind == Kind::N && index >= 1 && index <= gTask.Nodes.Count) {
        const PixelRect r = GetNodeRect(gView, gLayout, index, 0);
        x = r.Left;
        y = r.Top;
        return true;
    }
    if (kind == Kind::E && index >= 1 && index <= gTask.Exchangers.Count) {
        x = ScreenX(gView, gLayout.ExchangerX.value(index));
        y = ScreenY(gView, gLayout.ExchangerY.value(index));
        return true;
    }
    if (kind == Kind::S && index >= 1 && index <= gTask.Streams.Count) {
        const PixelRect r = GetStreamLabelRect(gView, gLayout, FlowsheetTextMeasurer(), index, 0);
        x = r.Left;
        y = r.Top;
        return true;
    }
    return false;
}

}  // namespace

double OriginShowing(double origin, double offset, double visible, int min, int max)
{
    if (offset >= 0 && offset <= visible)
        return origin;
    // With origin 100, offset 500 and a visible length of 200 the point lies at 600, so the origin
    // becomes 500; a max of 450 holds it at 450. The inner max keeps the upper bound from falling
    // below the lower one, for which std::clamp is undefined.
    return std::clamp(origin + offset - visible / 2, double(min), double(std::max(min, max)));
}

void MarkItem(FlowsheetWidget& widget, Kind kind, int index)
{
    double x = 0;
    double y = 0;
    // The scales are divisors below, so a view without positive scales is left untouched.
    if (!ReferencePoint(kind, index, x, y) || gView.ScaleX <= 0 || gView.ScaleY <= 0)
        return;
    // The scroll range is the one the bars get: the working area, or the
    // drawing where it reaches further.
    const ScrollBarSetting across = HorizontalScrollSetting(gView);
    const ScrollBarSetting down = VerticalScrollSetting(gView);
    const ScrollSpan acrossSpan = HorizontalScrollSpan(gView, widget.width());
    const ScrollSpan downSpan = VerticalScrollSpan(gView, widget.height());
    gView.OriginX = OriginShowing(gView.OriginX, x / gView.ScaleX, widget.width() / gView.ScaleX, across.Min,
                                  std::max(across.Max, acrossSpan.Max));
    gView.OriginY = OriginShowing(gView.OriginY, y / gView.ScaleY, widget.height() / gView.ScaleY, down.Min,
                                  std::max(down.Max, downSpan.Max));
    // The redraw sets the scroll bars to the new origin.
    widget.redraw();
    // The mark comes after the redraw, which makes the drawing anew. ReferencePoint() has refused
    // other kinds, so the last branch can only be a stream.
    widget.draw([kind, index](FlowsheetPainter& p) {
        if (kind == Kind::N) {
            p.DrawNodeFrame(index, false);
        } else if (kind == Kind::E) {
            p.DrawExchangerFrame(index, false);
        } else {
            p.HighlightStream(index);
            p.DrawLabelFrame(index, false);
        }
    });
}

bool OpenItemEditor(FlowsheetWidget& widget, Kind kind, int index)
{
    if (kind == Kind::N && index >= 1 && index <= gTask.Nodes.Count) {
        // OpenNodeParameters() gets no index; the node is handed over through the mouse state.
        widget.mouse().HitNode = index;
        OpenNodeParameters(widget.mouse());
        return true;
    }
    if (kind == Kind::S && index >= 1 && index <= gTask.Streams.Count) {
        OpenStreamEditor(widget, index);
        return true;
    }
    if (kind == Kind::E && index >= 1 && index <= gTask.Exchangers.Count) {
        // The editor opens only in exchanger mode.
        if (EditExchanger(gTask.Exchangers.Id.at(index), index, gGuiMode) && MayEditTask()) {
            // Reached only when the editor was accepted and MayEditTask() agrees; the editor
            // itself runs before that permission is asked.
            gAppState.TaskModified = true;
            widget.draw([index](FlowsheetPainter& p) { p.DrawExchanger(index); });
        }
        // True means that the item exists, even when its editor was cancelled.
        return true;
    }
    return false;
}

}  // namespace voran

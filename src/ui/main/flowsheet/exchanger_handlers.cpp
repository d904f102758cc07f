// Exchangers with the mouse: a new circle dragged out from its centre, a
// circle moved or resized, and the click commands on an exchanger.
#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

// The smallest radius of a new exchanger's rubber circle, in pixels.
double LeastNewRadius()
{
    return 3.0 * gExchangerMargin * (gView.ScaleX + gView.ScaleY) / 2;
}

void DrawRubberCircleAround(FlowsheetWidget& widget, double cx, double cy, double r)
{
    widget.draw([=](FlowsheetPainter& p) { p.DrawRubberCircle(cx - r, cy - r, cx + r, cy + r, true); });
}

// The square around the exchanger's circle, in pixels.
PixelRect CircleSquare(int e)
{
    const double r = ValueAt(gLayout.ExchangerRadius, e);
    const double left = (ValueAt(gLayout.ExchangerX, e) - gView.OriginX - r) * gView.ScaleX;
    const double top = (ValueAt(gLayout.ExchangerY, e) - gView.OriginY - r) * gView.ScaleY;
    return {left, top, left + 2 * r * gView.ScaleX, top + 2 * r * gView.ScaleY};
}

void SetRubberBox(double left, double top, double width, double height)
{
    gRubberBox.Left = left;
    gRubberBox.Top = top;
    gRubberBox.Width = width;
    gRubberBox.Height = height;
    gRubberBox.Right = left + width;
    gRubberBox.Bottom = top + height;
}

// Distance (layout units) of a pointer position from the exchanger's centre.
double LayoutDistance(int e, const PointerPoint& p)
{
    const double x = gView.OriginX + p.X / gView.ScaleX - ValueAt(gLayout.ExchangerX, e);
    const double y = gView.OriginY + p.Y / gView.ScaleY - ValueAt(gLayout.ExchangerY, e);
    return std::hypot(x, y);
}

void DrawExchangerAgain(FlowsheetWidget& widget, int e)
{
    widget.draw([e](FlowsheetPainter& p) { p.DrawExchanger(e); });
}

}  // namespace

void DelExchanger(FlowsheetWidget& widget, int exchanger)
{
    WriteDebugLog({QStringLiteral("DelExchanger - in")});
    EraseItemArea(widget, CircleSquare(exchanger), 3);
    DeleteExchanger(exchanger);
    widget.refresh();
    widget.redraw();
    Beep();
    WriteDebugLog({QStringLiteral("DelExchanger - out")});
}

void FlowsheetEditHandlers::ExchDown(FlowsheetMouse& mouse, const MouseInput& in)
{
    FlowsheetWidget& widget = mouse.widget();
    switch (gGuiAction) {
    case ActNew: {
        if (!Permitted(MayEditTask()))
            return;
        if (gTask.Exchangers.Count >= gLimits.MaxExchangers) {
            ShowError(TaskText(324), TaskCaption());
            return;
        }
        mouse.StoreCoordinates(in);
        DrawRubberCircleAround(widget, in.X, in.Y, LeastNewRadius());
        gGuiAction = ActNewDraw;
        ShowCommandPrompt();
        return;
    }
    case ActMove: {
        const int e = mouse.HitExchanger;
        if (e < 1 || e > gTask.Exchangers.Count || !Permitted(MayEditTask()))
            return;
        const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
        gGuiAction = IsOnExchangerBorder(scene, e, in.X, in.Y) ? ActResize : ActMoveDrag;
        ShowCommandPrompt();
        const PixelRect square = CircleSquare(e);
        EraseItemArea(widget, square, 3);
        SetRubberBox(square.Left, square.Top, square.width(), square.height());
        widget.draw([&square](FlowsheetPainter& p) {
            p.DrawRubberCircle(square.Left, square.Top, square.Right, square.Bottom, true);
        });
        gDragStart = {in.X, in.Y};
        gDragPoint = gDragStart;
        gDragLast = gDragStart;
        return;
    }
    default:
        return;
    }
}

void FlowsheetEditHandlers::ExchNewMove(FlowsheetMouse& mouse, const MouseInput& in)
{
    const double d = std::hypot(in.X - gRouteLine.X1, in.Y - gRouteLine.Y1);
    const double r = std::max(d * (gView.ScaleX + gView.ScaleY) / 2, LeastNewRadius());
    DrawRubberCircleAround(mouse.widget(), gRouteLine.X1, gRouteLine.Y1, r);
}

void FlowsheetEditHandlers::ExchMove(FlowsheetMouse& mouse, int e, const MouseInput&)
{
    const int action = gGuiAction;
    if ((action != ActMoveDrag && action != ActResize) || e < 1 || e > gTask.Exchangers.Count) {
        Beep();
        return;
    }
    mouse.MovedItem = e;
    const PixelRect square = CircleSquare(e);
    if (action == ActMoveDrag) {
        const double dx = gDragPoint.X - gDragStart.X;
        const double dy = gDragPoint.Y - gDragStart.Y;
        SetRubberBox(square.Left + dx, square.Top + dy, square.width(), square.height());
    } else {
        // Never smaller than the name and its margins: a step below that is
        // taken back while the pointer goes on.
        const double least =
            SizeExchangerForName(gView, FlowsheetTextMeasurer(), ValueAt(gTask.Exchangers.Id, e), 1,
                                 gExchangerMargin) / 2.0;
        double r = ValueAt(gLayout.ExchangerRadius, e) + LayoutDistance(e, gDragPoint) - LayoutDistance(e, gDragStart);
        if (r < least) {
            gDragPoint = gDragLast;
            r = least;
        }
        const double cx = (square.Left + square.Right) / 2;
        const double cy = (square.Top + square.Bottom) / 2;
        SetRubberBox(cx - r * gView.ScaleX, cy - r * gView.ScaleY, 2 * r * gView.ScaleX, 2 * r * gView.ScaleY);
    }
    const RubberBoxRecord box = gRubberBox;
    mouse.widget().draw(
        [&box](FlowsheetPainter& p) { p.DrawRubberCircle(box.Left, box.Top, box.Right, box.Bottom, true); });
    gDragLast = gDragPoint;
}

void FlowsheetEditHandlers::ExchMoveUp(FlowsheetMouse& mouse, int action)
{
    const int e = mouse.HitExchanger;
    if (mouse.MovedItem > 0 && e >= 1 && e <= gTask.Exchangers.Count) {
        if (action == ActMoveDrag) {
            gLayout.ExchangerX[e] = ToLayoutUnit((gRubberBox.Left + gRubberBox.Width / 2) / gView.ScaleX + gView.OriginX);
            gLayout.ExchangerY[e] = ToLayoutUnit((gRubberBox.Top + gRubberBox.Height / 2) / gView.ScaleY + gView.OriginY);
        } else {
            gLayout.ExchangerRadius[e] =
                ToLayoutUnit((gRubberBox.Width / gView.ScaleX + gRubberBox.Height / gView.ScaleY) / 4);
        }
        gAppState.TaskModified = true;
    }
    mouse.MovedItem = 0;
    gGuiAction = ActMove;
    mouse.widget().refresh();
    mouse.widget().redraw();
    ShowCommandPrompt();
}

void FlowsheetEditHandlers::ExchUp(FlowsheetMouse& mouse, const MouseInput& at)
{
    switch (gGuiAction) {
    case ActNewDraw:
        StartNewExch(mouse.widget(), at.X, at.Y);
        gGuiAction = ActNew;
        ShowCommandPrompt();
        return;
    case ActMoveDrag:
    case ActResize:
        ExchMoveUp(mouse, gGuiAction);
        return;
    case ActRename:
    case ActDelete:
    case ActParameters:
    case ActBalance:
    case ActImports:
    case ActExports:
    case ActViewParameters:
    case ActVariantParameters:
        ExchClickCommand(mouse, at);
        return;
    default:
        FlowsheetItemHandlers::ExchUp(mouse, at);
        return;
    }
}

void FlowsheetEditHandlers::ExchClickCommand(FlowsheetMouse& mouse, const MouseInput& at)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const int e = FindExchangerAt(scene, at.X, at.Y);
    mouse.PointedItem = e;
    if (e < 1 || e > gTask.Exchangers.Count)
        return;
    FlowsheetWidget& widget = mouse.widget();
    switch (gGuiAction) {
    case ActRename:
        if (!Permitted(MayEditTask()) || !RenameModelItem(NameList::E, e))
            return;
        gTask.Exchangers.Id[e] = gNameDialog.Name;
        gAppState.TaskModified = true;
        widget.refresh();
        widget.redraw();
        return;
    case ActDelete:
        if (!Permitted(MayEditTask()) || !ConfirmExchangerDelete(e))
            return;
        DelExchanger(widget, e);
        return;
    case ActParameters:
    case ActViewParameters:
    case ActVariantParameters:
        // The editor opens only in exchanger mode; elsewhere nothing opens.
        if (EditExchanger(gTask.Exchangers.Id[e], e, gGuiMode) && MayEditTask()) {
            gAppState.TaskModified = true;
            DrawExchangerAgain(widget, e);
        }
        return;
    case ActBalance:
    case ActImports:
    case ActExports:
        OpenItemWindow(widget, gGuiAction, 3, e);
        return;
    default:
        return;
    }
}

}  // namespace voran

/*
 * Turns mouse work on nodes into changes of the layout and the task. A press picks the kind of
 * work from gGuiAction and switches it to the matching drag action, each move redraws a rubber
 * frame with the routes of the attached streams, and the release stores the result and sets the
 * action back for the next press. During a drag gLayout keeps the old positions, and the corrected
 * routes live in gMovedRoutes. On release the routes have to be stored before the corners of the
 * node change, because they are worked out from the old rectangle.
 */
#include "ui/main/flowsheet/node_handlers.h"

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

#include <cmath>
#include <utility>

namespace voran {

// Both lists are sized together, with one slot more than the node has streams, and are emptied
// when a drag begins and when it ends.
QList<StreamRoute> gMovedRoutes;
QList<bool> gMovedRouteUsed;

namespace {

// Streams whose drawing was taken away while the node is dragged, and the
// drawing they were taken away from.
QList<bool> gErasedRoutes;
// The redraw count of the widget when the node and its streams were last erased. A different count
// means that the drawing was made anew and shows them again.
int gErasedInRedraw = -1;

// The slot k counts from 1. The table holds signed numbers, and the sign is dropped here because
// the number is used as an index into the stream arrays.
int StreamOfNode(int node, int k)
{
    return std::abs(gTask.Nodes.Streams.At(node, k));
}

StreamEnds EndsOf(int stream)
{
    return {ValueAt(gTask.FromNode, stream), ValueAt(gTask.ToNode, stream)};
}

// The node's drawing taken away for the drag: its rectangle with its frame
// filled with the background.
void EraseNode(FlowsheetWidget& widget, int node)
{
    EraseItemArea(widget, GetNodeRect(gView, gLayout, node, 0), 3);
}

void DrawRouteLines(FlowsheetPainter& p, const StreamRoute& r)
{
    for (int k = 1; k <= r.SegCount; ++k)
        p.DrawRubberLine(ScreenX(gView, r.X1[k]), ScreenY(gView, r.Y1[k]), ScreenX(gView, r.X2[k]),
                         ScreenY(gView, r.Y2[k]), false);
}

// The route as the layout holds it, for a stream that was erased but does
// not follow the node at this step.
StreamRoute StoredRoute(int stream)
{
    StreamRoute r;
    const int n = ValueAt(gLayout.SegmentCount, stream);
    ResizeRoute(r, n);
    for (int k = 1; k <= n; ++k) {
        r.X1[k] = gLayout.SegmentX1.At(stream, k);
        r.Y1[k] = gLayout.SegmentY1.At(stream, k);
        r.X2[k] = gLayout.SegmentX2.At(stream, k);
        r.Y2[k] = gLayout.SegmentY2.At(stream, k);
    }
    return r;
}

// The streams that follow the node now and were still drawn are erased.
void EraseFollowingStreams(FlowsheetWidget& widget, int node)
{
    QList<int> erase;
    for (int k = 1; k < gMovedRouteUsed.size(); ++k) {
        // The mark is set together with the erase, so a stream is painted away once and not at
        // every step of the drag.
        if (gMovedRouteUsed[k] && !gErasedRoutes.value(k)) {
            gErasedRoutes[k] = true;
            erase << StreamOfNode(node, k);
        }
    }
    if (!erase.isEmpty())
        widget.draw([&erase](FlowsheetPainter& p) {
            // The minus sign asks for the erasing look: painter methods such as DrawLabelBox and
            // DrawOpenStreamEnds use the background colour for a negative number.
            for (int s : erase)
                p.DrawStrm(-s);
        });
}

// The dotted frame of the node and the routes of its streams where the drag
// has taken them, over the drawing.
void DrawDragFigures(FlowsheetWidget& widget, int node, const PixelRect& frame)
{
    widget.draw([&](FlowsheetPainter& p) {
        // The box comes first because it asks for the refresh; the route lines pass false, so no
        // further refresh comes between the figures of one step.
        p.DrawRubberBox(frame.Left, frame.Top, frame.Right, frame.Bottom, true);
        for (int k = 1; k < gMovedRoutes.size(); ++k) {
            if (gMovedRouteUsed.value(k))
                DrawRouteLines(p, gMovedRoutes[k]);
            else if (gErasedRoutes.value(k))
                DrawRouteLines(p, StoredRoute(StreamOfNode(node, k)));
        }
    });
}

void ShowNodeError(int text, const QString& extra = QString())
{
    ShowError(TaskText(text) + extra, TaskCaption());
}

}  // namespace

// Each call starts again from the route stored in gLayout, so dx and dy are the whole distance
// since the drag began and not the last step. Two moves of 10 pixels at a scale of 2 are passed as
// 5 and then 10 units.
void FollowNodeStreams(int action, int node, double dx, double dy)
{
    const int n = ValueAt(gTask.Nodes.StreamCount, node);
    if (gMovedRoutes.size() != n + 1) {
        gMovedRoutes = QList<StreamRoute>(n + 1);
        gMovedRouteUsed = QList<bool>(n + 1, false);
    }
    for (int k = 1; k <= n; ++k) {
        const int s = StreamOfNode(node, k);
        const StreamEnds ends = EndsOf(s);
        StreamRoute r;
        // A stream whose route cannot be loaded does not follow the node, and its slot is marked
        // so that no later step draws or stores it.
        if (!LoadRoute(r, gLayout, ends, node, s, gHitMargin)) {
            gMovedRouteUsed[k] = false;
            continue;
        }
        RouteEndPoints p;
        bool follows = true;
        if (action == ActMoveDrag)
            p = GetDragEndPoints(gLayout, ends, node, s, dx, dy);
        else
            follows = GetResizeEndPoints(gLayout, ends, node, s, dx, dy, gHitMargin, p);
        gMovedRouteUsed[k] = follows;
        if (!follows)
            continue;
        // A route that cannot take the step keeps the shape it has.
        if (!UpdateMovedRoute(r, p.X1, p.Y1, p.X2, p.Y2, gHitMargin))
            Beep();
        gMovedRoutes[k] = std::move(r);
    }
}

// Asks neither for permission nor for confirmation; ClickCommand does both before it calls.
// EraseNode finds the rectangle by the node's number, so it has to run before DeleteNode.
void DelNode(FlowsheetWidget& widget, int node)
{
    WriteDebugLog({QStringLiteral("DelNode - in")});
    Beep();
    EraseNode(widget, node);
    DeleteNode(node);
    widget.redraw();
    WriteDebugLog({QStringLiteral("DelNode - out")});
}

// A refused press leaves gGuiAction as it was, so the release that follows does not end a drag
// that never began.
void NodeEditHandlers::NodeDown(FlowsheetMouse& mouse, const MouseInput& in)
{
    FlowsheetWidget& widget = mouse.widget();
    switch (gGuiAction) {
    case ActNew: {
        if (!Permitted(MayEditTask()))
            return;
        // With a limit of 50 the fiftieth node can still be placed; the next press is refused and
        // the message ends in " (50)".
        if (gTask.Nodes.Count >= gLimits.MaxNodes) {
            ShowNodeError(319, QStringLiteral(" (%1)").arg(gLimits.MaxNodes));
            return;
        }
        if (mouse.HitNode > 0) {
            ShowNodeError(361);
            return;
        }
        mouse.StoreCoordinates(in);
        // A first frame of three hit margins, in pixels, shows before the pointer has moved. It is
        // a figure only: NewNodeUp works out the least size of the node itself.
        const double least = 3.0 * gHitMargin;
        widget.draw([&in, least](FlowsheetPainter& p) { p.DrawRubberBox(in.X, in.Y, in.X + least, in.Y + least, true); });
        gGuiAction = ActNewDraw;
        ShowCommandPrompt();
        return;
    }
    case ActMove: {
        const int node = mouse.HitNode;
        if (node <= 0 || !Permitted(MayEditTask()))
            return;
        const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
        // The place of the press decides: the resize corner starts a resize, the rest of the node
        // a move. NodeMoveBeg copies gDragStart, so that is set before the call.
        gGuiAction = IsOnResizeCorner(scene, node, in.X, in.Y) ? ActResize : ActMoveDrag;
        gDragStart = {in.X, in.Y};
        ShowCommandPrompt();
        EraseNode(widget, node);
        NodeMoveBeg(mouse, gGuiAction, node);
        return;
    }
    default:
        FlowsheetItemHandlers::NodeDown(mouse, in);
        return;
    }
}

void NodeEditHandlers::NodeMoveBeg(FlowsheetMouse& mouse, int action, int node)
{
    gDragPoint = gDragStart;
    gDragLast = gDragStart;
    gMovedRoutes.clear();
    gMovedRouteUsed.clear();
    // A step of zero finds out which streams follow before the pointer moves. It also sizes
    // gMovedRoutes, from which gErasedRoutes takes its size on the next line.
    FollowNodeStreams(action, node, 0, 0);
    gErasedRoutes = QList<bool>(gMovedRoutes.size(), false);
    gErasedInRedraw = mouse.widget().redrawCount();
    EraseFollowingStreams(mouse.widget(), node);
    DrawDragFigures(mouse.widget(), node, GetNodeRect(gView, gLayout, node, 0));
}

// The pointer is read from gDragPoint and not from the event, so gDragPoint has to be up to date
// before the call.
void NodeEditHandlers::NodeMove(FlowsheetMouse& mouse, int node, const MouseInput&)
{
    const int action = gGuiAction;
    if ((action != ActMoveDrag && action != ActResize) || node <= 0 || node > gTask.Nodes.Count) {
        Beep();
        return;
    }
    // The drawing was made anew meanwhile (the hover of an item passed
    // over): the node and its following streams are taken away again.
    FlowsheetWidget& widget = mouse.widget();
    if (widget.redrawCount() != gErasedInRedraw) {
        EraseNode(widget, node);
        // With the marks cleared, the streams that still follow are erased again below, while the
        // others stay as the new drawing shows them.
        gErasedRoutes.fill(false);
        gErasedInRedraw = widget.redrawCount();
    }
    const PixelRect r = GetNodeRect(gView, gLayout, node, 0);
    if (action == ActResize) {
        // The frame never gets smaller than the name and its margins: a step
        // below that is taken back on its axis while the pointer goes on.
        const NodeNameSize least =
            SizeNodeForName(gView, FlowsheetTextMeasurer(), ValueAt(gTask.Nodes.Id, node), 1, gHitMargin);
        // The least size is in layout units and is scaled to pixels. A node 100 pixels wide with a
        // least width of 40 units at scale 2 may shrink to 80: a pointer 30 pixels to the left
        // would give 70, so X goes back to the last accepted place while Y may still change.
        if (r.width() + gDragPoint.X - gDragStart.X < least.Width * gView.ScaleX)
            gDragPoint.X = gDragLast.X;
        if (r.height() + gDragPoint.Y - gDragStart.Y < least.Height * gView.ScaleY)
            gDragPoint.Y = gDragLast.Y;
    }
    const double dx = gDragPoint.X - gDragStart.X;
    const double dy = gDragPoint.Y - gDragStart.Y;
    gRubberBox.Left = r.Left;
    gRubberBox.Top = r.Top;
    gRubberBox.Width = r.width() + dx;
    gRubberBox.Height = r.height() + dy;
    // Tells MoveUp that at least one step was made; without it the release counts as a plain
    // click.
    mouse.MovedItem = node;
    // The frame is kept in pixels but routes are in layout units, hence the division: 30 pixels at
    // scale 2 move the routes by 15 units.
    FollowNodeStreams(action, node, dx / gView.ScaleX, dy / gView.ScaleY);
    EraseFollowingStreams(widget, node);
    const PixelRect frame = action == ActMoveDrag
                                ? PixelRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}
                                : PixelRect{r.Left, r.Top, r.Left + gRubberBox.Width, r.Top + gRubberBox.Height};
    DrawDragFigures(widget, node, frame);
    gDragLast = gDragPoint;
}

// Has to run while gGuiAction still names the drag and the node still has its old corners, since
// FollowNodeStreams uses both. Without store the layout keeps its routes and the moved ones are
// dropped.
void NodeEditHandlers::NodeMoveEnd(FlowsheetMouse&, int node, double dx, double dy, bool store)
{
    // The routes follow the node by the distance it really moves, in whole
    // layout units, so that their ends sit on its edges.
    if (store)
        FollowNodeStreams(gGuiAction, node, dx, dy);
    for (int k = 1; k < gMovedRoutes.size(); ++k) {
        if (k < gStreamSegments.size())
            gStreamSegments[k].Used = false;
        if (!store || !gMovedRouteUsed.value(k))
            continue;
        const int s = StreamOfNode(node, k);
        TakeSFrac(gMovedRoutes[k], gLayout, s);
        int middle = 0;
        // The label is placed from the route in the layout, so this follows the storing of the
        // route.
        LabelPos_Strm(gLayout, s, middle);
    }
    gMovedRoutes.clear();
    gMovedRouteUsed.clear();
    gErasedRoutes.clear();
}

void NodeEditHandlers::NodeUp(FlowsheetMouse& mouse, const MouseInput& in)
{
    switch (gGuiAction) {
    case ActNewDraw:
        NewNodeUp(mouse);
        return;
    case ActMoveDrag:
    case ActResize:
        MoveUp(mouse, gGuiAction);
        return;
    case ActRename:
    case ActDelete:
    case ActParameters:
    case ActBalance:
    case ActImports:
    case ActExports:
    case ActViewParameters:
    case ActVariantParameters:
        ClickCommand(mouse, in);
        return;
    default:
        FlowsheetItemHandlers::NodeUp(mouse, in);
        return;
    }
}

void NodeEditHandlers::NewNodeUp(FlowsheetMouse& mouse)
{
    FlowsheetWidget& widget = mouse.widget();
    double w = gRubberBox.Width;
    double h = gRubberBox.Height;
    if (w == 0 || h == 0) {
        Beep();
        widget.refresh();
    } else {
        // The rubber box is in pixels, so the least size of three hit margins is scaled;
        // ToLayoutUnit only rounds here. A margin of 4 at scale 2 gives 24 pixels.
        const double leastW = ToLayoutUnit(3.0 * gHitMargin * gView.ScaleX);
        const double leastH = ToLayoutUnit(3.0 * gHitMargin * gView.ScaleY);
        // The width is negative when the drag went to the left, and the sign is kept: -5 becomes
        // -24, so the box grows away from the corner that was pressed. A box from 100 then ends at
        // 76, and the swap below makes it 76 to 100.
        if (std::abs(w) < leastW)
            w = std::copysign(leastW, w);
        if (std::abs(h) < leastH)
            h = std::copysign(leastH, h);
        double left = gRubberBox.Left, top = gRubberBox.Top;
        double right = left + w, bottom = top + h;
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
        const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
        if (FindNodeAt(scene, right, bottom).Node > 0) {
            ShowNodeError(362);
            widget.refresh();
        } else {
            CreateNode(widget, left, top, right, bottom);
        }
        // Earlier results do not cover a new node. With Solved at 0 the hover, for one, shows no
        // values.
        if (gAppState.TaskModified)
            gTask.Solved = 0;
        DropShownValues(widget);
    }
    // The tool stays active whether or not a node was made, so the next press starts another one.
    gGuiAction = ActNew;
    ShowCommandPrompt();
}

void NodeEditHandlers::MoveUp(FlowsheetMouse& mouse, int action)
{
    const int node = mouse.HitNode;
    if (mouse.MovedItem > 0 && node > 0 && node <= gTask.Nodes.Count) {
        mouse.MovedItem = 0;
        // Positions are whole layout units: a drag of a few pixels at a
        // large zoom may move nothing.
        const int dx = ToLayoutUnit((gDragPoint.X - gDragStart.X) / gView.ScaleX);
        const int dy = ToLayoutUnit((gDragPoint.Y - gDragStart.Y) / gView.ScaleY);
        // At a scale of 8 a drag of 2 pixels is 0.25 units and rounds to 0: the layout and the
        // modified flag then stay as they are.
        const bool moved = dx != 0 || dy != 0;
        NodeMoveEnd(mouse, node, dx, dy, moved);
        if (moved) {
            // A move shifts both corners by the same distance; a resize leaves the first corner
            // and shifts the second one below.
            if (action == ActMoveDrag) {
                gLayout.NodeX1[node] = ToLayoutUnit(gLayout.NodeX1[node] + dx);
                gLayout.NodeY1[node] = ToLayoutUnit(gLayout.NodeY1[node] + dy);
            }
            gLayout.NodeX2[node] = ToLayoutUnit(gLayout.NodeX2[node] + dx);
            gLayout.NodeY2[node] = ToLayoutUnit(gLayout.NodeY2[node] + dy);
            gAppState.TaskModified = true;
        }
    } else {
        NodeMoveEnd(mouse, node, 0, 0, false);
    }
    mouse.widget().refresh();
    // Needed even when nothing moved, because the node and its streams were erased from the
    // drawing when the drag began.
    mouse.widget().redraw();
    gGuiAction = ActMove;
    ShowCommandPrompt();
}

// Looks up the node under the point of release and does not rely on the node that was pressed.
// Over empty ground PointedItem is still set, but no command runs.
void NodeEditHandlers::ClickCommand(FlowsheetMouse& mouse, const MouseInput& at)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const int node = FindNodeAt(scene, at.X, at.Y).Node;
    mouse.PointedItem = node;
    if (node <= 0)
        return;
    FlowsheetWidget& widget = mouse.widget();
    switch (gGuiAction) {
    case ActRename:
        if (!Permitted(MayEditTask()) || !RenameModelItem(NameList::N, node))
            return;
        gTask.Nodes.Id[node] = gNameDialog.Name;
        gAppState.TaskModified = true;
        widget.redraw();
        DropShownValues(widget);
        return;
    case ActDelete:
        if (!Permitted(MayEditTask()) || !ConfirmNodeDelete(node))
            return;
        DelNode(widget, node);
        DropShownValues(widget);
        return;
    case ActParameters:
        // A read-only editor changes nothing, whatever its answer.
        if (EditNode(gTask.Nodes.Id[node], node, gGuiMode) && MayEditTask()) {
            gAppState.TaskModified = true;
            widget.redraw();
        }
        return;
    case ActViewParameters:
    case ActVariantParameters:
        // The answer is ignored because these commands only show the parameters, so the task is
        // not marked as modified.
        EditNode(gTask.Nodes.Id[node], node, gGuiMode);
        return;
    case ActBalance:
    case ActImports:
    case ActExports:
        OpenItemWindow(widget, gGuiAction, 2, node);
        return;
    default:
        return;
    }
}

}  // namespace voran

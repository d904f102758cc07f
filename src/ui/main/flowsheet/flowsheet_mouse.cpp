#include "ui/main/flowsheet/flowsheet_mouse.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/item_trend.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/flowsheet/node_parameters.h"
#include "ui/main/flowsheet/stream_parameters.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace voran {

PointerPoint gDragStart;
PointerPoint gDragPoint;
PointerPoint gDragLast;
RubberBoxRecord gRubberBox;
RouteLineRecord gRouteLine;
QList<StreamSegmentRecord> gStreamSegments;

namespace {

bool OneOf(int action, std::initializer_list<int> actions)
{
    for (int a : actions)
        if (a == action)
            return true;
    return false;
}

// -1, 0 or 1 as the sign of the value.
double Sign(double value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

bool IsNewRouteDrawn(int action)
{
    return action > ActNew && action <= 99 + gCfg.FractMax;
}

bool IsNewRouteAction(int action)
{
    return action >= ActNew && action <= 99 + gCfg.FractMax;
}

bool IsChangedRouteDrawn(int action)
{
    return action > ActRouteStart && action <= 399 + gCfg.FractMax;
}

bool IsChangedRouteAction(int action)
{
    return action >= ActRouteStart && action <= 399 + gCfg.FractMax;
}

bool IsScreenAction(int action)
{
    return OneOf(action, {ActZoom, ActZoomDraw, ActArea, ActAreaDraw, ActAreaMove});
}

// ---------------------------------------------------------------------------
// The handlers' common answer: the Trends command on an item.

void FlowsheetItemHandlers::NodeUp(FlowsheetMouse& mouse, const MouseInput&)
{
    if (gGuiAction == ActTrends)
        ShowItemTrend(Kind::N, mouse.HitNode);
    else if (gGuiAction == ActParameters)
        OpenNodeParameters(mouse);
}

void FlowsheetItemHandlers::ExchUp(FlowsheetMouse& mouse, const MouseInput&)
{
    if (gGuiAction == ActTrends)
        ShowItemTrend(Kind::E, mouse.HitExchanger);
}

void FlowsheetItemHandlers::InterruptStream(FlowsheetMouse& mouse)
{
    voran::InterruptStream(mouse.widget());
}

void FlowsheetItemHandlers::StrmUp(FlowsheetMouse& mouse, const MouseInput& at)
{
    if (gGuiAction == ActTrends)
        ShowItemTrend(Kind::S, mouse.HitStream);
    else if (IsStreamParametersAction(gGuiAction))
        OpenStreamParameters(mouse, at);
}

// Pointer shapes: the default arrow, the cross-hair where a click places
// something, the four-way and diagonal size pointers for moves and resizes,
// the arrow with a question mark for the parameters.

namespace {

// The shape over an item (or over nothing) for a pending action; nothing
// leaves the pointer as it is.
std::optional<Qt::CursorShape> ItemPointer(int action, bool overItem, bool onResizeBand, bool crossForNew)
{
    switch (action) {
    case ActNew:
        return overItem && !crossForNew ? Qt::ArrowCursor : Qt::CrossCursor;
    case ActMove:
        return !overItem ? Qt::ArrowCursor : onResizeBand ? Qt::SizeFDiagCursor : Qt::SizeAllCursor;
    case ActRename:
    case ActDelete:
        return Qt::ArrowCursor;
    case ActParameters:
        return overItem ? Qt::WhatsThisCursor : Qt::ArrowCursor;
    default:
        return std::nullopt;
    }
}

// The stream pointer. Over a label it tells what the command does with that
// stream; elsewhere, where a route may start or end, the cross-hair shows
// that a click there fixes a point, which inside a node it can only do on the
// node's attach band.
Qt::CursorShape StreamPointer(int action, bool overLabel, bool streamPicked, bool insideNode, bool onAttachBand)
{
    const bool routeDrawn = IsNewRouteAction(action) || IsChangedRouteAction(action);
    if (overLabel) {
        if (routeDrawn)
            return Qt::ArrowCursor;
        switch (action) {
        case ActRouteSelect:
            return streamPicked ? Qt::ArrowCursor : Qt::CrossCursor;
        case ActMove:
            return Qt::SizeAllCursor;
        case ActDelete:
            return Qt::CrossCursor;
        case ActParameters:
            return Qt::WhatsThisCursor;
        default:
            return Qt::ArrowCursor;
        }
    }
    if (routeDrawn || (action == ActRouteSelect && streamPicked))
        return insideNode && !onAttachBand ? Qt::ArrowCursor : Qt::CrossCursor;
    return Qt::ArrowCursor;
}

void SetPointer(FlowsheetMouse& mouse, std::optional<Qt::CursorShape> shape)
{
    if (shape)
        mouse.widget().setCursor(*shape);
}

}  // namespace

void FlowsheetItemHandlers::PointerNode(FlowsheetMouse& mouse, double x, double y)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    mouse.PointedItem = FindNodeAt(scene, x, y).Node;
    // New: a stream label counts as an item too.
    const bool overItem = mouse.PointedItem > 0 ||
                          (gGuiAction == ActNew && FindStreamLabelAt(scene, x, y) > 0);
    SetPointer(mouse, ItemPointer(gGuiAction, overItem,
                                  mouse.PointedItem > 0 && IsOnResizeCorner(scene, mouse.PointedItem, x, y), false));
}

void FlowsheetItemHandlers::PointerStrm(FlowsheetMouse& mouse, double x, double y)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const NodeHit node = FindNodeAt(scene, x, y);
    const NodeEdge edge = node.Node > 0 ? SnapToNodeEdge(scene, node.Node, x, y) : NodeEdge{};
    mouse.PointedItem = node.Node;
    const bool overLabel = FindStreamLabelAt(scene, x, y) > 0;
    const Qt::CursorShape shape =
        StreamPointer(gGuiAction, overLabel, mouse.HitStream > 0, node.Node > 0, edge.OnBorder);
    SetPointer(mouse, shape);
    // Before the first point of a route is fixed, the green marker shows
    // where a click on a node's attach band would start it; once segments
    // are drawn the rubber segment carries the marker.
    const bool firstPoint = gGuiAction == ActNew || gGuiAction == ActRouteStart ||
                            (gGuiAction == ActRouteSelect && mouse.HitStream > 0);
    if (!firstPoint)
        return;
    mouse.widget().refresh();
    if (!overLabel && edge.OnBorder && shape == Qt::CrossCursor)
        mouse.widget().draw(
            [&](FlowsheetPainter& p) { DrawStreamEndHandle(p, edge.X, edge.Y, node.Node, false, gHitMargin); });
}

void FlowsheetItemHandlers::PointerExch(FlowsheetMouse& mouse, double x, double y)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    mouse.PointedItem = FindExchangerAt(scene, x, y);
    const bool overItem = mouse.PointedItem > 0 ||
                          (gGuiAction == ActNew && FindStreamLabelAt(scene, x, y) > 0);
    SetPointer(mouse, ItemPointer(gGuiAction, overItem,
                                  mouse.PointedItem > 0 && IsOnExchangerBorder(scene, mouse.PointedItem, x, y), false));
}

void FlowsheetItemHandlers::PointerDesc(FlowsheetMouse& mouse, double x, double y)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const bool overItem = FindCommentAt(scene, x, y) > 0;
    // An action without a shape of its own leaves the pointer over a comment
    // and shows the arrow beside one.
    std::optional<Qt::CursorShape> shape;
    if (gGuiAction != ActRename)
        shape = ItemPointer(gGuiAction, overItem, false, true);
    if (!shape && !overItem)
        shape = Qt::ArrowCursor;
    SetPointer(mouse, shape);
}

// ---------------------------------------------------------------------------

FlowsheetMouse::FlowsheetMouse(FlowsheetWidget& widget)
    : widget_(widget), handlers_(std::make_shared<FlowsheetItemHandlers>())
{
    // Room for the longest route and for every stream of a node.
    gStreamSegments.resize(1 + std::max(gCfg.FractMax, gCfg.IncidMax));
}

void FlowsheetMouse::setHandlers(std::shared_ptr<FlowsheetItemHandlers> handlers)
{
    handlers_ = handlers ? std::move(handlers) : std::make_shared<FlowsheetItemHandlers>();
}

QPoint FlowsheetMouse::globalPoint(const MouseInput& in) const
{
    return widget_.mapToGlobal(QPointF(in.X, in.Y)).toPoint();
}

void FlowsheetMouse::StoreCoordinates(const MouseInput& in)
{
    gRouteLine.X1 = in.X;
    gRouteLine.Y1 = in.Y;
    if (!in.Ctrl) {
        gRouteLine.X2 = in.X;
        gRouteLine.Y2 = in.Y;
    }
    gRubberBox.Left = in.X;
    gRubberBox.Top = in.Y;
    gRubberBox.Width = 0;
    gRubberBox.Height = 0;
}

void FlowsheetMouse::SetMousePointer(double x, double y)
{
    switch (gGuiMode) {
    case GuiModeNone:
        widget_.setCursor(Qt::ArrowCursor);
        break;
    case GuiModeNodes:
        handlers_->PointerNode(*this, x, y);
        break;
    case GuiModeStreams:
        handlers_->PointerStrm(*this, x, y);
        break;
    case GuiModeExchangers:
        handlers_->PointerExch(*this, x, y);
        break;
    case GuiModeComments:
        handlers_->PointerDesc(*this, x, y);
        break;
    default:
        break;
    }
}

bool FlowsheetMouse::ToDragSchema(const MouseInput& in)
{
    if (in.Button != kLeftButton || !in.Ctrl)
        return false;
    // While a route is drawn Ctrl belongs to the stream commands.
    if (gGuiMode == GuiModeStreams && !OneOf(gGuiAction, {ActNone, ActNew, ActRouteStart}))
        return false;
    widget_.startPan();
    return true;
}

void FlowsheetMouse::Interrupt()
{
    CancelStreamDrawing(*this);
}

// ---------------------------------------------------------------------------
// Press.

void FlowsheetMouse::Press(const MouseInput& in)
{
    if (ToDragSchema(in))
        return;
    widget_.endPan();
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    HitNode = FindNodeAt(scene, in.X, in.Y).Node;
    HitExchanger = FindExchangerAt(scene, in.X, in.Y);
    HitComment = 0;
    if (gGuiAction == ActRouteSelect) {
        const int stream = FindStreamLabelAt(scene, in.X, in.Y);
        HitStream = stream;
        // A right click on a stream while a route change waits for its
        // stream opens the stream's menu at the release.
        if (in.Button == kRightButton && stream > 0) {
            gGuiAction = ActNone;
            return;
        }
        if ((in.Button == kLeftButton || RouteAgain != 0) && stream == 0) {
            gGuiAction = ActNone;
            gGuiMode = GuiModeFull;
            RouteAgain = 0;
            Interrupt();
            return;
        }
    } else if (!IsChangedRouteAction(gGuiAction)) {
        HitStream = FindStreamLabelAt(scene, in.X, in.Y);
    }
    HitComment = FindCommentAt(scene, in.X, in.Y);

    if (in.Button == kRightButton) {
        const bool itemHit = HitNode > 0 || HitExchanger > 0 || HitStream > 0 || HitComment > 0;
        if (itemHit || gGuiMode != GuiModeStreams)
            return;
        // On empty space a route being drawn ends in the environment.
        if (!IsNewRouteDrawn(gGuiAction) && gGuiAction != ActRouteStart)
            return;
    }
    if (gGuiAction == ActNone)
        return;
    if (gGuiMode == GuiModeNodes && IsScreenAction(gGuiAction)) {
        if (screen_)
            screen_->Down(*this, in);
        return;
    }
    switch (gGuiMode) {
    case GuiModeNodes:
        handlers_->NodeDown(*this, in);
        break;
    case GuiModeExchangers:
        handlers_->ExchDown(*this, in);
        break;
    case GuiModeStreams:
        handlers_->StrmDown(*this, in);
        break;
    case GuiModeComments:
        handlers_->DescDown(*this, in);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Move.

void FlowsheetMouse::Move(const MouseInput& in)
{
    if (widget_.isPanning()) {
        widget_.panTo(in.X, in.Y);
        return;
    }
    gDragPoint = {in.X, in.Y};
    ShowHoverText(CurrentHitScene(FlowsheetTextMeasurer()), in);
    DispatchMove(in);
    if (gGuiAction == ActNone)
        widget_.setCursor(Qt::ArrowCursor);
}

void FlowsheetMouse::ShowHoverText(const HitScene& scene, const MouseInput& in)
{
    // The node under the pointer shows its hover look (and its values).
    widget_.followNodeHover(in.X, in.Y);
    QString text = QStringLiteral(" ");
    if (const int comment = FindCommentAt(scene, in.X, in.Y))
        text = DescribeComment(comment);
    else if (const int node = FindNodeAt(scene, in.X, in.Y).Node)
        text = DescribeNode(node);
    else if (const int exchanger = FindExchangerAt(scene, in.X, in.Y))
        text = DescribeExchanger(exchanger);
    else if (const int stream = FindStreamLabelAt(scene, in.X, in.Y))
        text = DescribeStream(stream);
    ShowStatusText(MainStatusWindow(), text, 2);
}

void FlowsheetMouse::DrawRubberRect(double right, double bottom)
{
    gRubberBox.Right = right;
    gRubberBox.Bottom = bottom;
    gRubberBox.Width = right - gRubberBox.Left;
    gRubberBox.Height = bottom - gRubberBox.Top;
    const RubberBoxRecord box = gRubberBox;
    widget_.draw([&box](FlowsheetPainter& p) { p.DrawRubberBox(box.Left, box.Top, box.Right, box.Bottom, true); });
}

void FlowsheetMouse::DispatchMove(const MouseInput& in)
{
    const int action = gGuiAction;
    switch (gGuiMode) {
    case GuiModeNodes:
        if (OneOf(action, {ActNew, ActMove, ActRename, ActDelete, ActParameters})) {
            SetMousePointer(in.X, in.Y);
        } else if (action == ActNewDraw) {
            // A new node is never smaller than three hit margins each way.
            const double least = 3.0 * gHitMargin;
            double w = in.X - gRubberBox.Left;
            double h = in.Y - gRubberBox.Top;
            if (std::abs(w) < least)
                w = w < 0 ? -least : least;
            if (std::abs(h) < least)
                h = h < 0 ? -least : least;
            DrawRubberRect(gRubberBox.Left + w, gRubberBox.Top + h);
        } else if (action == ActMoveDrag || action == ActResize) {
            handlers_->NodeMove(*this, HitNode, in);
        } else if (action == ActZoomDraw || action == ActAreaDraw) {
            // The zoom and area rectangles keep the view's aspect ratio.
            const double w = in.X - gRubberBox.Left;
            const double h = std::abs(w) * gView.AspectRatio * Sign(in.Y - gRubberBox.Top);
            DrawRubberRect(gRubberBox.Left + w, gRubberBox.Top + h);
            if (action == ActAreaDraw)
                SetMousePointer(in.X, in.Y);
        } else if (action == ActAreaMove) {
            if (screen_)
                screen_->Drag(*this, in);
        }
        break;
    case GuiModeExchangers:
        if (action == ActNewDraw)
            handlers_->ExchNewMove(*this, in);
        else if (OneOf(action, {ActMove, ActRename, ActDelete, ActParameters}))
            SetMousePointer(in.X, in.Y);
        else if (action == ActMoveDrag || action == ActResize)
            handlers_->ExchMove(*this, HitExchanger, in);
        break;
    case GuiModeStreams:
        if (IsNewRouteAction(action) || IsChangedRouteAction(action)) {
            SetMousePointer(in.X, in.Y);
            handlers_->StrmRouteMove(*this, in);
        } else if (OneOf(action, {ActRouteSelect, ActReverse, ActMove, ActRename, ActDelete, ActParameters})) {
            // The pointer tells what a click on a label would do.
            SetMousePointer(in.X, in.Y);
        } else if (action == ActMoveDrag) {
            SetMousePointer(in.X, in.Y);
            handlers_->StrmMove(*this, HitStream, in);
        }
        break;
    case GuiModeComments:
        if (OneOf(action, {ActNew, ActMove, ActDelete, ActParameters})) {
            SetMousePointer(in.X, in.Y);
        } else if (action == ActMoveDrag) {
            SetMousePointer(in.X, in.Y);
            handlers_->DescMove(*this, HitComment, in);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Release.

void FlowsheetMouse::Release(const MouseInput& in)
{
    if (widget_.isPanning()) {
        widget_.endPan();
        MovedItem = 0;
        return;
    }
    const int action = gGuiAction;
    if (in.Button == kRightButton) {
        if (HitStream == 0) {
            if (HitComment > 0)
                return Popup(FlowsheetPopup::Comment, in);
            if (HitNode > 0)
                return Popup(FlowsheetPopup::Node, in);
            if (HitExchanger > 0)
                return Popup(FlowsheetPopup::Exchanger, in);
            // A route being drawn goes on to the stream handler, which ends
            // it in the environment.
            const bool routeDrawn = IsNewRouteDrawn(action) || IsChangedRouteDrawn(action);
            if (gGuiMode != GuiModeStreams || !routeDrawn)
                return Popup(FlowsheetPopup::Flowsheet, in);
        } else if (action != ActRouteSelect && !IsChangedRouteAction(action)) {
            return Popup(FlowsheetPopup::Stream, in);
        }
    }
    switch (gGuiMode) {
    case GuiModeNone:
    case GuiModeFull:
        return;
    case GuiModeViewOnly:
    case GuiModeVariant:
        if (action != ActNone)
            ReleaseOnItemUnderPointer(in);
        return;
    default:
        break;
    }
    if (action == ActNone)
        return;
    switch (gGuiMode) {
    case GuiModeNodes:
        if (IsScreenAction(action)) {
            if (screen_)
                screen_->Up(*this, in);
            break;
        }
        if (action == ActNewDraw)
            HitNode = gTask.Nodes.Count + 1;
        // A click command on an exchanger in node mode treats the exchanger.
        if (action == ActNewDraw || HitNode > 0)
            handlers_->NodeUp(*this, in);
        else
            handlers_->ExchUp(*this, in);
        break;
    case GuiModeStreams:
        handlers_->StrmUp(*this, in);
        break;
    case GuiModeExchangers:
        handlers_->ExchUp(*this, in);
        break;
    case GuiModeComments:
        handlers_->DescUp(*this, in);
        break;
    default:
        break;
    }
}

void FlowsheetMouse::ReleaseOnItemUnderPointer(const MouseInput& in)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    if ((HitComment = FindCommentAt(scene, in.X, in.Y)) > 0)
        handlers_->DescUp(*this, in);
    else if ((HitNode = FindNodeAt(scene, in.X, in.Y).Node) > 0)
        handlers_->NodeUp(*this, in);
    else if ((HitExchanger = FindExchangerAt(scene, in.X, in.Y)) > 0)
        handlers_->ExchUp(*this, in);
    else if ((HitStream = FindStreamLabelAt(scene, in.X, in.Y)) > 0)
        handlers_->StrmUp(*this, in);
}

// ---------------------------------------------------------------------------
// Pop-up menus.

void FlowsheetMouse::Popup(FlowsheetPopup kind, const MouseInput& at)
{
    if (!popups_.enabled || !popups_.show || !popups_.enabled(kind))
        return;
    if (kind == FlowsheetPopup::Flowsheet) {
        popups_.show(kind, globalPoint(at));
        return;
    }
    // The chosen item's command sets mode and action as from the menu bar;
    // a command that does not act on the clicked item leaves them as they
    // were before the menu opened.
    GuiPair kept = CurrentGuiPair();
    gGuiAction = ActNone;
    popups_.show(kind, globalPoint(at));
    const int action = gGuiAction;
    // The chosen command prompted for its own pair: the prompt follows the
    // pair put back.
    const auto restore = [&] {
        RestoreGuiPair(kept);
        ShowCommandPrompt();
    };
    const std::initializer_list<int> kItemClicks = {ActNew,     ActMove,    ActRename,  ActDelete, ActParameters,
                                                        ActBalance, ActImports, ActExports, ActTrends};
    switch (kind) {
    case FlowsheetPopup::Node:
        if (OneOf(action, kItemClicks))
            handlers_->NodeUp(*this, at);
        else
            restore();
        break;
    case FlowsheetPopup::Exchanger:
        if (OneOf(action, kItemClicks))
            handlers_->ExchUp(*this, at);
        else
            restore();
        break;
    case FlowsheetPopup::Comment:
        if (OneOf(action, {ActNew, ActMove, ActDelete, ActParameters}))
            handlers_->DescUp(*this, at);
        else
            restore();
        break;
    case FlowsheetPopup::Stream:
        if (action == ActRouteSelect)
            RouteAgain = -1;
        if (OneOf(action, {ActRouteSelect, ActReverse, ActMove, ActRename, ActDelete, ActParameters, ActImports,
                           ActExports, ActTrends})) {
            handlers_->StrmUp(*this, at);
        } else {
            if (RouteAgain != 0)
                kept.Action = ActRouteSelect;
            restore();
        }
        break;
    case FlowsheetPopup::Flowsheet:
        break;
    }
}

}  // namespace voran

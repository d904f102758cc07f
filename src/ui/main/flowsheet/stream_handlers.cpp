// Streams with the mouse in stream mode: drawing a new stream or a new route
// of a stream click by click, swapping its direction, moving its label and
// the click commands on its label.
#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/item_trend.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/flowsheet/stream_parameters.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"

#include <algorithm>
#include <cmath>

namespace voran {

int gRouteFromNode = 0;
int gRouteToNode = 0;

namespace {

constexpr int kRefused = -1000;

// The longest list of sub-stream names a refused deletion shows.
constexpr int kSubStreamListLength = 60;

void LockMenus(bool on)
{
    if (streamDrawingHooks().lockMenus)
        streamDrawingHooks().lockMenus(on);
}

StreamSegmentRecord& Segment(int k)
{
    if (k >= gStreamSegments.size())
        gStreamSegments.resize(k + 1);
    return gStreamSegments[k];
}

// Segment k of the route being drawn takes the rubber segment, in layout
// units.
void StoreRubberSegment(int k)
{
    StreamSegmentRecord& s = Segment(k);
    s.X1 = LayoutX(gView, gRouteLine.X1);
    s.Y1 = LayoutY(gView, gRouteLine.Y1);
    s.X2 = LayoutX(gView, gRouteLine.X2);
    s.Y2 = LayoutY(gView, gRouteLine.Y2);
    s.Used = true;
}

// The rubber end at a point: unless Ctrl is held the segment stays
// horizontal or vertical, whichever is nearer the point.
void SetRubberEnd(double x, double y, bool ctrl)
{
    if (!ctrl) {
        if (std::abs(y - gRouteLine.Y1) > std::abs(x - gRouteLine.X1))
            x = gRouteLine.X1;
        else
            y = gRouteLine.Y1;
    }
    gRouteLine.X2 = x;
    gRouteLine.Y2 = y;
}

void FollowPointer(const MouseInput& in)
{
    SetRubberEnd(in.X, in.Y, in.Ctrl);
}

// The route drawn so far: the fixed segments before segment k solid, the
// rubber segment over them and, where the route may end on a node, the
// green marker. The fixed segments are drawn again on every step, as a
// redraw of the flowsheet meanwhile (scrolling) takes them away.
void DrawRoute(FlowsheetWidget& widget, int k, int markerNode, double mx, double my)
{
    widget.draw([&](FlowsheetPainter& p) {
        for (int j = 1; j < k && j < gStreamSegments.size(); ++j) {
            const StreamSegmentRecord& s = gStreamSegments.at(j);
            if (s.Used)
                p.DrawLine(ScreenX(gView, s.X1), ScreenY(gView, s.Y1), ScreenX(gView, s.X2), ScreenY(gView, s.Y2),
                           LineStyle::Solid, 1, gOutlineColour);
        }
        p.DrawRubberLine(gRouteLine.X1, gRouteLine.Y1, gRouteLine.X2, gRouteLine.Y2, true);
        if (markerNode > 0)
            DrawStreamEndHandle(p, mx, my, markerNode, false, gHitMargin);
    });
}

int StreamsAtNode(int node)
{
    return ValueAt(gTask.Nodes.StreamCount, node);
}

// Refusal of a node that has as many streams as a node may have.
void ShowNodeFull(int node)
{
    ShowError(TaskText(50) + QLatin1Char(' ') + ValueAt(gTask.Nodes.Id, node) + QStringLiteral(":\n") +
                  TaskText(320) + QStringLiteral(" (%1)").arg(gCfg.IncidMax),
              TaskCaption());
}

// The route is given up: what was drawn goes, the menus are unlocked, and
// the action tells the release handler that it ended without a stream.
void AbandonRoute(FlowsheetMouse& mouse, int startAction)
{
    EraseTemporarySegments(mouse.widget());
    mouse.handlers().InterruptStream(mouse);
    gGuiAction = -startAction;
}

bool IsHeatNode(int node)
{
    int heatNode = 0;
    return node > 0 && FindHeatNodeOfNode(node, heatNode);
}

// A material stream between two heat nodes whose ends trade places keeps its
// enthalpy method and variables with the state they describe.
void SwapEndVariables(int stream, int a, int b)
{
    if (ValueAt(gTask.Energy, stream) != 1 && IsHeatNode(a) && IsHeatNode(b))
        SwapHeatNodeStreamVars(stream, a, b);
}

// The stream's ends move to new nodes: each heat node re-aligns its
// per-stream data with its new stream list, and the variables the stream had
// at the node an end left go with the end to its new node.
void ConnectStream(int stream, int from, int to)
{
    struct EndChange {
        int OldNode;
        int NewNode;
        HeatNodeStreamVars Vars;
    };
    QList<EndChange> changes;
    const int oldFrom = ValueAt(gTask.FromNode, stream);
    const int oldTo = ValueAt(gTask.ToNode, stream);
    if (oldFrom != from)
        changes.append(EndChange{oldFrom, from, GetHeatNodeStreamVars(stream, oldFrom)});
    if (oldTo != to)
        changes.append(EndChange{oldTo, to, GetHeatNodeStreamVars(stream, oldTo)});
    const NodeTable oldStreams = gTask.Nodes.Streams;
    gTask.FromNode[stream] = from;
    gTask.ToNode[stream] = to;
    BuildNodeIncidence();
    // Each node once: a second pass would read the data it has just moved.
    QList<int> nodes;
    for (const EndChange& c : changes)
        for (int n : {c.OldNode, c.NewNode})
            if (n > 0 && !nodes.contains(n))
                nodes.append(n);
    for (int n : nodes)
        SetHeatNodeStreamData(n, stream, oldStreams);
    for (const EndChange& c : changes)
        if (c.NewNode > 0)
            SetHeatNodeStreamVars(stream, c.NewNode, c.Vars);
}

// The route just drawn becomes the stream's route, with its label on the
// middle segment.
void StoreRoute(int stream, int segments)
{
    // A task made in this session may not have room for the route yet.
    const Table2D<int>& table = gLayout.SegmentX1;
    if (!table.Contains(stream, segments))
        ResizeLayoutSegmentTables(std::max({stream, gLimits.MaxStreams, table.Upper1()}),
                                  std::max({segments, gCfg.FractMax, table.Upper2()}));
    gLayout.SegmentCount[stream] = segments;
    gLayout.StreamDirection[stream] = 1;
    StoreStreamSegments(gLayout, stream);
    int middle = 0;
    LabelPos_Strm(gLayout, stream, middle);
}

// The sub-streams of a stream for the refusal of its deletion: all of them,
// or as many as fit into about 60 characters.
QString SubStreamList(int stream)
{
    QString list = GetSubStreamNames(stream, 0);
    const int count = ValueAt(gTask.DependantCount, stream);
    if (list.size() > kSubStreamListLength && count > 0) {
        const double perName = double(list.size()) / count;
        list = GetSubStreamNames(stream, int(std::lround(kSubStreamListLength / perName)));
    }
    return list;
}

void RedrawAll(FlowsheetWidget& widget)
{
    widget.refresh();
    widget.redraw();
}

}  // namespace

// ---------------------------------------------------------------------------
// Route drawing.

int FlowsheetEditHandlers::GetBegNode(FlowsheetMouse& mouse, int startAction, const MouseInput& at)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const NodeHit hit = FindNodeAt(scene, at.X, at.Y);
    if (hit.Node > 0 && StreamsAtNode(hit.Node) >= gCfg.IncidMax) {
        ShowNodeFull(hit.Node);
        AbandonRoute(mouse, startAction);
        return kRefused;
    }
    if (gTask.Streams.Count >= gLimits.MaxStreams) {
        ShowError(TaskText(318) + QStringLiteral(" (%1)").arg(gLimits.MaxStreams), TaskCaption());
        AbandonRoute(mouse, startAction);
        return kRefused;
    }
    if (at.Button != kLeftButton || (hit.Node > 0 && !hit.Edge.OnBorder))
        return kRefused;
    gRouteFromNode = hit.Node;
    gRouteToNode = 0;
    mouse.PointedItem = hit.Node;
    const double x = hit.Node > 0 ? hit.Edge.X : at.X;
    const double y = hit.Node > 0 ? hit.Edge.Y : at.Y;
    gRouteLine.X1 = x;
    gRouteLine.Y1 = y;
    gRouteLine.X2 = at.Ctrl ? at.X : x;
    gRouteLine.Y2 = at.Ctrl ? at.Y : y;
    std::fill(gStreamSegments.begin(), gStreamSegments.end(), StreamSegmentRecord{});
    StoreRubberSegment(1);
    DrawRoute(mouse.widget(), 1, 0, 0, 0);
    gGuiAction = startAction + 1;
    ShowCommandPrompt();
    LockMenus(true);
    return hit.Node;
}

void FlowsheetEditHandlers::StrmRouteMove(FlowsheetMouse& mouse, const MouseInput& in)
{
    const int action = gGuiAction;
    const int base = IsNewRouteDrawn(action) ? ActNew : IsChangedRouteDrawn(action) ? ActRouteStart : 0;
    if (base == 0)
        return;
    const int k = action - base;
    FollowPointer(in);
    // The marker shows where a click would end the route: the end of the
    // rubber segment (the pointer itself with Ctrl) on a node's border band.
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const NodeHit hit = FindNodeAt(scene, gRouteLine.X2, gRouteLine.Y2);
    int marker = 0;
    double mx = gRouteLine.X2, my = gRouteLine.Y2;
    if (hit.Node > 0 && hit.Edge.OnBorder) {
        marker = hit.Node;
        if (in.Ctrl) {
            mx = hit.Edge.X;
            my = hit.Edge.Y;
        }
    }
    DrawRoute(mouse.widget(), k, marker, mx, my);
    StoreRubberSegment(k);
}

int FlowsheetEditHandlers::GetNextNode2(FlowsheetMouse& mouse, int startAction, int button)
{
    const int k = gGuiAction - startAction;
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const int node = FindNodeAt(scene, gRouteLine.X2, gRouteLine.Y2).Node;
    if (node == 0 && button == kLeftButton && k >= gCfg.FractMax - 1) {
        ShowError(TaskText(809) + QStringLiteral(" (%1)\n").arg(gCfg.FractMax) + TaskText(422), TaskCaption());
        AbandonRoute(mouse, startAction);
        return kRefused;
    }
    if (node == 0 && button == kRightButton && gRouteFromNode == 0) {
        if (!AskTaskQuestion(TaskText(321) + QLatin1Char('\n') + TaskText(326), TaskCaption())) {
            mouse.EndNode = kRefused;
            AbandonRoute(mouse, startAction);
            return kRefused;
        }
    }
    if (node > 0 && button == kLeftButton && node == gRouteFromNode) {
        ShowError(TaskText(312) + QLatin1Char('\n') + TaskText(422), TaskCaption());
        mouse.EndNode = kRefused;
        AbandonRoute(mouse, startAction);
        return kRefused;
    }
    // The configured maxima follow the task; the program configuration is
    // only written for a user who may change the task.
    if (MayEditTask())
        UpdateConfigMaxima();
    if (node > 0 && StreamsAtNode(node) >= gCfg.IncidMax) {
        ShowNodeFull(node);
        AbandonRoute(mouse, startAction);
        return kRefused;
    }
    return node;
}

bool FlowsheetEditHandlers::GetNextNode(FlowsheetMouse& mouse, int startAction, const MouseInput& at)
{
    const int k = gGuiAction - startAction;
    // The release point is the rubber end, also when no move came before it.
    FollowPointer(at);
    StoreRubberSegment(k);
    const int node = GetNextNode2(mouse, startAction, at.Button);
    if (node == kRefused)
        return false;
    FlowsheetWidget& widget = mouse.widget();
    if (node > 0) {
        if (at.Button != kLeftButton) {
            Beep();
            return false;
        }
        const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
        const NodeEdge edge = SnapToNodeEdge(scene, node, gRouteLine.X2, gRouteLine.Y2);
        if (!edge.OnBorder) {
            Beep();
            return false;
        }
        SetRubberEnd(edge.X, edge.Y, at.Ctrl);
        StoreRubberSegment(k);
        DrawRoute(widget, k + 1, 0, 0, 0);
        gRouteToNode = node;
        mouse.EndNode = node;
        return true;
    }
    if (at.Button == kRightButton) {
        // Ends in the environment where the rubber segment ends.
        DrawRoute(widget, k + 1, 0, 0, 0);
        gRouteToNode = 0;
        mouse.EndNode = 0;
        return true;
    }
    // A corner: the next segment starts where this one ends.
    gRouteLine.X1 = gRouteLine.X2;
    gRouteLine.Y1 = gRouteLine.Y2;
    StoreRubberSegment(k + 1);
    DrawRoute(widget, k + 1, 0, 0, 0);
    gGuiAction = startAction + k + 1;
    ShowCommandPrompt();
    return false;
}

// ---------------------------------------------------------------------------
// A new stream and a new route.

void FlowsheetEditHandlers::NewStreamUp(FlowsheetMouse& mouse, int segments)
{
    FlowsheetWidget& widget = mouse.widget();
    mouse.PointedItem = gRouteFromNode;
    mouse.EndNode = gRouteToNode;
    const TaskModel taskBefore = gTask;
    const FlowsheetLayout layoutBefore = gLayout;
    const auto giveUp = [&] {
        gTask = taskBefore;
        gLayout = layoutBefore;
        mouse.HitStream = std::min(mouse.HitStream, gTask.Streams.Count);
        mouse.handlers().InterruptStream(mouse);
        gGuiAction = -ActNew;
    };
    TaskModel& t = gTask;
    const int s = t.Streams.Count + 1;
    t.Streams.Count = s;
    ResizeModelArrays();
    t.Master[s] = s;
    t.DependantCount[s] = 0;
    if (!CheckNewItemName(NameList::S, -1, QString())) {
        giveUp();
        return;
    }
    t.Streams.Name[s] = gNameDialog.Name;
    t.FromNode[s] = gRouteFromNode;
    t.ToNode[s] = gRouteToNode;
    t.FlowBasis[s] = t.BalanceBasis;
    // A volume balance gives the new stream mole fractions.
    t.ConcBasis[s] = t.BalanceBasis == 2 ? 1 : t.BalanceBasis;
    gLayout.SegmentCount[s] = segments;
    gLayout.StreamDirection[s] = 1;
    if (!EditStream(t.Streams.Name[s], QString(), QStringLiteral("0"), s, GuiModeStreams,
                    ValueAt(t.Streams.MaxError, s))) {
        giveUp();
        return;
    }
    StoreRoute(s, segments);
    BuildNodeIncidence();
    SetStreamDrawStyle(gTask, s);
    if (gView.ShowValues != 0)
        gTask.Solved = 0;
    RedrawAll(widget);
    LockMenus(false);
    gGuiAction = -ActNew;
    gAppState.TaskModified = true;
}

void FlowsheetEditHandlers::NewRouteUp(FlowsheetMouse& mouse, int segments)
{
    const int s = mouse.HitStream;
    if (s < 1 || s > gTask.Streams.Count) {
        gRouteFromNode = gRouteToNode = 0;
        Beep();
        mouse.handlers().InterruptStream(mouse);
        gGuiAction = -ActRouteStart;
        return;
    }
    const int oldFrom = ValueAt(gTask.FromNode, s);
    const int oldTo = ValueAt(gTask.ToNode, s);
    const int from = gRouteFromNode;
    const int to = gRouteToNode;
    if (from == oldTo && to == oldFrom && from != to) {
        gTask.FromNode[s] = from;
        gTask.ToNode[s] = to;
        BuildNodeIncidence();
        SwapEndVariables(s, from, to);
    } else if (from != oldFrom || to != oldTo) {
        ConnectStream(s, from, to);
    }
    StoreRoute(s, segments);
    gTask.Solved = 0;
    RedrawAll(mouse.widget());
    gGuiAction = mouse.RouteAgain != 0 ? ActRouteSelect : ActNone;
    gAppState.TaskModified = true;
    gRouteFromNode = gRouteToNode = 0;
    mouse.HitStream = 0;
    LockMenus(false);
}

void FlowsheetEditHandlers::RouteSelectUp(FlowsheetMouse& mouse)
{
    const int s = mouse.HitStream;
    if (s < 1 || s > gTask.Streams.Count || !Permitted(MayEditTask()))
        return;
    mouse.widget().draw([s](FlowsheetPainter& p) { p.HighlightStream(s); });
    gGuiAction = ActRouteStart;
    ShowCommandPrompt();
    LockMenus(true);
}

// ---------------------------------------------------------------------------
// Press, label drag and release.

void FlowsheetEditHandlers::StrmDown(FlowsheetMouse& mouse, const MouseInput& in)
{
    const int s = mouse.HitStream;
    if (gGuiAction != ActMove || s < 1 || s > gTask.Streams.Count || !Permitted(MayEditTask()))
        return;
    gGuiAction = ActMoveDrag;
    ShowCommandPrompt();
    FlowsheetWidget& widget = mouse.widget();
    const PixelRect box = GetStreamLabelRect(gView, gLayout, FlowsheetTextMeasurer(), s, 0);
    EraseItemArea(widget, box, 1);
    widget.draw([&box](FlowsheetPainter& p) { p.DrawRubberBox(box.Left, box.Top, box.Right, box.Bottom, true); });
    mouse.OldX = std::round(in.X);
    mouse.OldY = std::round(in.Y);
}

void FlowsheetEditHandlers::StrmMove(FlowsheetMouse& mouse, int stream, const MouseInput& in)
{
    if (gGuiAction != ActMoveDrag || stream < 1 || stream > gTask.Streams.Count) {
        Beep();
        return;
    }
    mouse.MovedItem = stream;
    gLayout.StreamLabelX[stream] += ToLayoutUnit((in.X - mouse.OldX) / gView.ScaleX);
    gLayout.StreamLabelY[stream] += ToLayoutUnit((in.Y - mouse.OldY) / gView.ScaleY);
    const PixelRect box = GetStreamLabelRect(gView, gLayout, FlowsheetTextMeasurer(), stream, 0);
    mouse.widget().draw(
        [&box](FlowsheetPainter& p) { p.DrawRubberBox(box.Left, box.Top, box.Right, box.Bottom, true); });
    // The pointer is held to the box, so that the label never lags behind it.
    mouse.OldX = std::clamp(in.X, box.Left, std::max(box.Left, box.Right));
    mouse.OldY = std::clamp(in.Y, box.Top, std::max(box.Top, box.Bottom));
}

void FlowsheetEditHandlers::StrmUp(FlowsheetMouse& mouse, const MouseInput& at)
{
    const int action = gGuiAction;
    if (action == ActNew || action == ActRouteStart) {
        if (Permitted(MayEditTask()))
            GetBegNode(mouse, action, at);
    } else if (IsNewRouteDrawn(action) || IsChangedRouteDrawn(action)) {
        const int base = IsNewRouteDrawn(action) ? ActNew : ActRouteStart;
        const int segments = action - base;
        if (GetNextNode(mouse, base, at)) {
            if (base == ActNew)
                NewStreamUp(mouse, segments);
            else
                NewRouteUp(mouse, segments);
            gRouteFromNode = gRouteToNode = 0;
        }
    } else if (action == ActRouteSelect) {
        RouteSelectUp(mouse);
    } else if (action == ActMoveDrag || action == ActResize) {
        RedrawAll(mouse.widget());
        gGuiAction = ActMove;
        ShowCommandPrompt();
        if (mouse.MovedItem > 0)
            gAppState.TaskModified = true;
        mouse.MovedItem = 0;
    } else {
        StreamClickCommand(mouse, at);
    }
    // A new stream refused or cancelled waits for the next start; a route
    // change refused or cancelled never turns into a new stream: it waits for
    // the next stream when it came from the menu, else it ends.
    if (gGuiAction == -ActNew) {
        gGuiAction = ActNew;
        ShowCommandPrompt();
    } else if (gGuiAction == -ActRouteStart) {
        mouse.HitStream = 0;
        gRouteFromNode = gRouteToNode = 0;
        if (mouse.RouteAgain != 0) {
            gGuiAction = ActRouteSelect;
        } else {
            gGuiAction = ActNone;
            gGuiMode = GuiModeFull;
        }
        ShowCommandPrompt();
    }
}

// ---------------------------------------------------------------------------
// Click commands on a stream label.

void FlowsheetEditHandlers::ReverseUp(FlowsheetMouse& mouse, int s)
{
    if (!Permitted(MayEditTask()))
        return;
    if (ValueAt(gTask.Stock, s) == 1) {
        Beep();
        return;
    }
    const int from = gTask.FromNode[s];
    const int to = gTask.ToNode[s];
    gTask.FromNode[s] = to;
    gTask.ToNode[s] = from;
    gLayout.StreamDirection[s] = -gLayout.StreamDirection[s];
    NormaliseStreamDirection(gLayout, s);
    BuildNodeIncidence();
    SwapEndVariables(s, from, to);
    RedrawAll(mouse.widget());
    gAppState.TaskModified = true;
}

void FlowsheetEditHandlers::DeleteStreamCommand(FlowsheetMouse& mouse, int s)
{
    FlowsheetWidget& widget = mouse.widget();
    widget.draw([s](FlowsheetPainter& p) { p.HighlightStream(s); });
    CountSubStreams();
    const QString name = ValueAt(gTask.Streams.Name, s);
    if (ValueAt(gTask.DependantCount, s) > 0) {
        ShowError(TaskText(907) + QStringLiteral(" \"") + name + QStringLiteral("\"\n(") + SubStreamList(s) +
                      QStringLiteral(")\n\n") + TaskText(346),
                  TaskCaption());
        RedrawAll(widget);
        return;
    }
    if (!ConfirmStreamDelete(s) ||
        !AskTaskQuestion(TaskText(345) + name + QStringLiteral("' ?"), TaskCaption())) {
        RedrawAll(widget);
        return;
    }
    DeleteStream(s);
    gTask.Solved = 0;
    RedrawAll(widget);
}

void FlowsheetEditHandlers::StreamClickCommand(FlowsheetMouse& mouse, const MouseInput& at)
{
    FlowsheetWidget& widget = mouse.widget();
    const int action = gGuiAction;
    // Imports, exports and trends act on the stream pressed.
    switch (action) {
    case ActImports:
    case ActExports:
        if (mouse.HitStream > 0)
            OpenItemWindow(widget, action, 1, mouse.HitStream);
        widget.setCursor(Qt::ArrowCursor);
        return;
    case ActTrends:
        FlowsheetItemHandlers::StrmUp(mouse, at);
        widget.setCursor(Qt::ArrowCursor);
        return;
    default:
        break;
    }
    if (IsStreamParametersAction(action)) {
        FlowsheetItemHandlers::StrmUp(mouse, at);
        return;
    }
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const int s = FindStreamLabelAt(scene, at.X, at.Y);
    mouse.PointedItem = s;
    if (s < 1 || s > gTask.Streams.Count)
        return;
    switch (action) {
    case ActReverse:
        ReverseUp(mouse, s);
        return;
    case ActRename:
        if (!Permitted(MayEditTask()) || !RenameModelItem(NameList::S, s))
            return;
        gTask.Streams.Name[s] = gNameDialog.Name;
        gAppState.TaskModified = true;
        RedrawAll(widget);
        DropShownValues(widget);
        return;
    case ActDelete:
        if (Permitted(MayEditTask()))
            DeleteStreamCommand(mouse, s);
        return;
    default:
        return;
    }
}

}  // namespace voran

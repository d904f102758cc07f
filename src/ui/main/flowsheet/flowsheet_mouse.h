#pragma once
// The mouse on the flowsheet. The interaction mode (gGuiMode) and the pending
// action (gGuiAction) decide what a press, a move and a release do: the
// dispatch finds the items under the pointer, starts and follows the pan
// drag (Ctrl and the left button), writes what lies under the pointer into
// panel 2 of the status bar, opens the item menus as pop-ups on a right
// click and hands everything else to the handlers of the item kinds.

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace voran {

class FlowsheetMouse;
class FlowsheetWidget;
struct HitScene;

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// One mouse event as the handlers see it: the button (1 left, 2 right; for a
// move the buttons held), Ctrl, and the position in pixels of the surface.
struct MouseInput {
    int Button = 0;
    bool Ctrl = false;
    double X = 0;
    double Y = 0;
};

// Pointer records of the drags, in pixels.
struct PointerPoint {
    double X = 0;
    double Y = 0;
};
struct RubberBoxRecord {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double Right = 0;
    double Bottom = 0;
};
struct RouteLineRecord {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
};
// Where a node, exchanger or block drag began, the pointer now (every move
// sets it) and at the previous drag step.
extern PointerPoint gDragStart;
extern PointerPoint gDragPoint;
extern PointerPoint gDragLast;
// The rubber rectangle of new items, moves, zoom and area selection.
extern RubberBoxRecord gRubberBox;
// The segment being drawn; its first point is also the press point of a new
// exchanger.
extern RouteLineRecord gRouteLine;
// Segments in layout units: those of the route being drawn, or during a node
// move the new end segments of the node's streams (one per stream). Slots
// 1 .. the larger of FRACTMAX and INCIDMAX, sized when the flowsheet is made.
struct StreamSegmentRecord {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    bool Used = false;
};
extern QList<StreamSegmentRecord> gStreamSegments;

// What the item kinds do with a press, a move and a release, and the pointer
// shape over the flowsheet in their mode. The handlers of placing, moving,
// renaming, deleting and opening items override these; the base class
// answers the Trends command on a node, exchanger or stream and the
// Parameters command on a node, sets the
// pointer shapes of nodes, exchangers and comments, and does nothing else.
class FlowsheetItemHandlers {
public:
    virtual ~FlowsheetItemHandlers() = default;

    virtual void NodeDown(FlowsheetMouse&, const MouseInput&) {}
    virtual void NodeMove(FlowsheetMouse&, int /*node*/, const MouseInput&) {}
    virtual void NodeUp(FlowsheetMouse& mouse, const MouseInput& at);
    virtual void ExchDown(FlowsheetMouse&, const MouseInput&) {}
    // The rubber circle of a new exchanger around the press point.
    virtual void ExchNewMove(FlowsheetMouse&, const MouseInput&) {}
    virtual void ExchMove(FlowsheetMouse&, int /*exchanger*/, const MouseInput&) {}
    virtual void ExchUp(FlowsheetMouse& mouse, const MouseInput& at);
    virtual void StrmDown(FlowsheetMouse&, const MouseInput&) {}
    // The rubber segment of a route being drawn.
    virtual void StrmRouteMove(FlowsheetMouse&, const MouseInput&) {}
    // The drag of a stream's label.
    virtual void StrmMove(FlowsheetMouse&, int /*stream*/, const MouseInput&) {}
    virtual void StrmUp(FlowsheetMouse& mouse, const MouseInput& at);
    virtual void DescDown(FlowsheetMouse&, const MouseInput&) {}
    virtual void DescMove(FlowsheetMouse&, int /*comment*/, const MouseInput&) {}
    virtual void DescUp(FlowsheetMouse&, const MouseInput&) {}
    // Abandons the route being drawn and erases what was drawn of it.
    virtual void InterruptStream(FlowsheetMouse& mouse);
    // The pointer shapes of the item modes: the shape tells what the pending
    // command does with the item under the pointer (for streams, with the
    // label under it, or where a route may be fixed).
    virtual void PointerNode(FlowsheetMouse& mouse, double x, double y);
    virtual void PointerStrm(FlowsheetMouse& mouse, double x, double y);
    virtual void PointerExch(FlowsheetMouse& mouse, double x, double y);
    virtual void PointerDesc(FlowsheetMouse& mouse, double x, double y);
};

// What the zoom and block commands do with the mouse in node mode (actions
// 1600 and 1601, 2000 to 2002): the press, the drag of a selected block and
// the release. The rubber rectangles of zoom and selection follow the
// pointer without them.
class FlowsheetScreenHandlers {
public:
    virtual ~FlowsheetScreenHandlers() = default;
    virtual void Down(FlowsheetMouse&, const MouseInput&) {}
    virtual void Drag(FlowsheetMouse&, const MouseInput&) {}
    virtual void Up(FlowsheetMouse&, const MouseInput&) {}
};
// The actions of the zoom and block commands.
bool IsScreenAction(int action);

// The menus a right click opens.
enum class FlowsheetPopup { Node, Stream, Exchanger, Comment, Flowsheet };

// The window's menus as pop-ups: whether a kind's top menu is enabled, and
// showing it at a point of the screen, which runs the chosen item's command
// before it returns.
struct FlowsheetPopupMenus {
    std::function<bool(FlowsheetPopup)> enabled;
    std::function<void(FlowsheetPopup, QPoint globalPos)> show;
};

class FlowsheetMouse {
public:
    explicit FlowsheetMouse(FlowsheetWidget& widget);

    void Press(const MouseInput& in);
    void Move(const MouseInput& in);
    void Release(const MouseInput& in);

    // The Interrupt command: the route being drawn is abandoned; a new route
    // waits for its next start, a changed one ends the route change.
    void Interrupt();
    // The press point as the rubber figures start from it; with Ctrl the end
    // of the segment being drawn stays where it was.
    void StoreCoordinates(const MouseInput& in);
    // Sets the pointer shape for the position in the current mode.
    void SetMousePointer(double x, double y);

    void setHandlers(std::shared_ptr<FlowsheetItemHandlers> handlers);
    // The zoom and block commands' handlers (nothing happens without them).
    void setScreenHandlers(FlowsheetScreenHandlers* handlers) { screen_ = handlers; }
    FlowsheetItemHandlers& handlers() { return *handlers_; }
    void setPopupMenus(FlowsheetPopupMenus menus) { popups_ = std::move(menus); }
    FlowsheetWidget& widget() { return widget_; }

    // Items hit at the last press (0: none). While a route is changed the
    // stream being re-routed stays in HitStream.
    int HitStream = 0;
    int HitNode = 0;
    int HitExchanger = 0;
    int HitComment = 0;
    // The item under the pointer for pointer shapes and for commands acting
    // on release; the start node of a route.
    int PointedItem = 0;
    // The end node picked for a route; -1000 when refused.
    int EndNode = 0;
    // The item being moved; above 0 once a drag step has moved it.
    int MovedItem = 0;
    // Last pointer position of a label or comment drag.
    double OldX = 0;
    double OldY = 0;
    // -1 while route changes follow one another (started from a menu).
    int RouteAgain = 0;

private:
    bool ToDragSchema(const MouseInput& in);
    void ShowHoverText(const HitScene& scene, const MouseInput& in);
    void DispatchMove(const MouseInput& in);
    void DrawRubberRect(double right, double bottom);
    // The pop-up of an item kind; false when its menu is disabled.
    void Popup(FlowsheetPopup kind, const MouseInput& at);
    void ReleaseOnItemUnderPointer(const MouseInput& in);
    QPoint globalPoint(const MouseInput& in) const;

    FlowsheetWidget& widget_;
    std::shared_ptr<FlowsheetItemHandlers> handlers_;
    FlowsheetScreenHandlers* screen_ = nullptr;
    FlowsheetPopupMenus popups_;
};

// The action ranges of routes: a new route with segments drawn (101 up to
// 99 + FRACTMAX) and a changed route with segments drawn (401 up to 399 +
// FRACTMAX); the "Any" forms include the pending start (100, 400).
bool IsNewRouteDrawn(int action);
bool IsNewRouteAction(int action);
bool IsChangedRouteDrawn(int action);
bool IsChangedRouteAction(int action);

}  // namespace voran

#pragma once
// Every item of the flowsheet with the mouse: the nodes as NodeEditHandlers
// treats them, and
// - streams in stream mode: a new stream is drawn click by click from its
//   start node (or the environment) to its end node, segments horizontal or
//   vertical unless Ctrl is held; an existing stream's route is drawn anew,
//   its direction swapped and its label moved, and a click on its label
//   renames, deletes, edits or inspects it;
// - exchangers in exchanger mode: a new one is placed by pressing at its
//   centre and dragging out its radius, moved by dragging it and resized by
//   dragging its border, and a click renames, deletes, edits or inspects it;
// - comments in comment mode: placed, moved, given a new text or removed.
// Changes of the task need the permission to edit it; a refusal beeps and
// changes nothing.

#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/node_handlers.h"

#include <QString>

namespace voran {

class FlowsheetWidget;

// Start and end node of the route being drawn (0: the environment).
extern int gRouteFromNode;
extern int gRouteToNode;

class FlowsheetEditHandlers : public NodeEditHandlers {
public:
    void StrmDown(FlowsheetMouse& mouse, const MouseInput& in) override;
    void StrmRouteMove(FlowsheetMouse& mouse, const MouseInput& in) override;
    void StrmMove(FlowsheetMouse& mouse, int stream, const MouseInput& in) override;
    void StrmUp(FlowsheetMouse& mouse, const MouseInput& at) override;

    void ExchDown(FlowsheetMouse& mouse, const MouseInput& in) override;
    void ExchNewMove(FlowsheetMouse& mouse, const MouseInput& in) override;
    void ExchMove(FlowsheetMouse& mouse, int exchanger, const MouseInput& in) override;
    void ExchUp(FlowsheetMouse& mouse, const MouseInput& at) override;

    void DescDown(FlowsheetMouse& mouse, const MouseInput& in) override;
    void DescMove(FlowsheetMouse& mouse, int comment, const MouseInput& in) override;
    void DescUp(FlowsheetMouse& mouse, const MouseInput& at) override;

private:
    // The start of a route on the release (action 100 or 400): the start
    // node, 0 for the environment, -1000 when refused.
    int GetBegNode(FlowsheetMouse& mouse, int startAction, const MouseInput& at);
    // One release while a route is drawn: true when the route is finished
    // (on a node, or with the right button in the environment).
    bool GetNextNode(FlowsheetMouse& mouse, int startAction, const MouseInput& at);
    // The node under the rubber end and the checks of a route step: the
    // node, 0 for none, -1000 when the route was abandoned.
    int GetNextNode2(FlowsheetMouse& mouse, int startAction, int button);
    void NewStreamUp(FlowsheetMouse& mouse, int segments);
    void NewRouteUp(FlowsheetMouse& mouse, int segments);
    void RouteSelectUp(FlowsheetMouse& mouse);
    void ReverseUp(FlowsheetMouse& mouse, int stream);
    void StreamClickCommand(FlowsheetMouse& mouse, const MouseInput& at);
    void DeleteStreamCommand(FlowsheetMouse& mouse, int stream);

    void ExchMoveUp(FlowsheetMouse& mouse, int action);
    void ExchClickCommand(FlowsheetMouse& mouse, const MouseInput& at);

    // A new comment goes where its press was; one chosen from a pop-up menu
    // had no press of its own and goes where the menu was opened.
    bool commentPressed_ = false;
};

// Removes an exchanger that ConfirmExchangerDelete agreed to give up, with
// every reference to it, and shows the flowsheet without it.
void DelExchanger(FlowsheetWidget& widget, int exchanger);

// Shared by the item handlers.
// After a change of the drawing made while values are shown, the values no
// longer belong to the task: the task becomes unsolved and is drawn anew.
void DropShownValues(FlowsheetWidget& widget);
// Shows a modal window of another part of the program by name, or says that
// it is not there yet.
void ShowItemWindow(const QString& form, const QString& what);
// The Balance, Imports and Exports commands on an item: the request block
// names the item (kind 1 stream, 2 node, 3 exchanger) and the window of
// that command opens; the default pointer follows. Other actions do nothing.
void OpenItemWindow(FlowsheetWidget& widget, int action, int kind, int index);
// Paints the rectangle (pixels, widened by `frame` each way) in the
// background colour: an item taken away while it is dragged.
void EraseItemArea(FlowsheetWidget& widget, const PixelRect& r, double frame);

}  // namespace voran

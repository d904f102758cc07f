#pragma once
// The Parameters command on a node of the flowsheet: the node editor for the
// node clicked, in the window's current mode.

namespace voran {

class FlowsheetMouse;

// Opens the editor of mouse.HitNode; an accepted editor redraws the
// flowsheet and marks the task modified.
void OpenNodeParameters(FlowsheetMouse& mouse);

}  // namespace voran

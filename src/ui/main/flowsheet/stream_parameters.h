#pragma once
// The Parameters command on a stream of the flowsheet: the stream editor on
// the stream whose label was clicked, in the window's current mode (editing,
// view only or variant view); an accepted editor redraws the flowsheet with
// the stream's new look.

namespace voran {

class FlowsheetMouse;
class FlowsheetWidget;
struct MouseInput;

// True when the pending action is one of the Parameters commands (edit,
// view, variant view).
bool IsStreamParametersAction(int action);
// Opens the editor on the stream hit at the press when its label is under
// the release point; nothing otherwise.
void OpenStreamParameters(FlowsheetMouse& mouse, const MouseInput& at);
// Opens the editor on the stream; accepted, the flowsheet is redrawn.
void OpenStreamEditor(FlowsheetWidget& widget, int stream);

}  // namespace voran

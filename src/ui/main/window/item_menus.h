#pragma once
// The Streams, Exchangers and Comments menus: each command chooses what the
// next click on the flowsheet does to a stream, an exchanger or a comment
// (the interaction mode and the pending action, and the pointer), after the
// checks that the task has room for a new item or items to work on. In the
// view-only and variant modes the items that change the task do nothing.

#include <QString>

namespace voran {

class FlowsheetMouse;

// Runs item `index` of menu `array` when it is an item of these menus handled
// here; false for every other item. The mouse of the flowsheet (none while
// the window has no flowsheet) takes the pointer shape and the route-change
// flag.
bool RunStreamMenuItem(const QString& array, int index, FlowsheetMouse* mouse = nullptr);
bool RunExchangerMenuItem(const QString& array, int index, FlowsheetMouse* mouse = nullptr);
bool RunCommentMenuItem(const QString& array, int index, FlowsheetMouse* mouse = nullptr);

}  // namespace voran

#pragma once
// Long work in the window (an import, pumping a period range) hands control
// to the event loop now and then, so that the menu command or button that
// stops it can be chosen; the work tests its stop flag right after each such
// point. A calculation itself never yields.

#include <functional>

namespace voran {

// Lets the event loop run pending events (nothing without an application
// object), then calls the installed hook, which tests use to raise a stop
// flag at a chosen point.
void YieldToEvents();

// Installs the hook called after every yield and returns the one it
// replaces; an empty function removes it.
std::function<void()> setYieldHook(std::function<void()> hook);

}  // namespace voran

#pragma once
// The windows the entry procedure opens. The window library installs them when
// the program starts; a window that is not installed is not available in this
// build, and the entry procedure says so instead of opening it.

#include <functional>

namespace voran {

struct ProgramWindows {
    // The main window, shown modeless; its load starts the application
    // (InitApplication with an empty task path) and registers the user.
    std::function<bool()> showMainWindow;
    // The what-if application's window, shown modeless.
    std::function<bool()> showWhatIfWindow;
    // The report manager, shown modeless in its view mode (portal start).
    std::function<bool()> showReportManager;
};

ProgramWindows& programWindows();

// True when the forms handle the help key themselves (HTML help); set by the
// main window's load, reset by the entry procedure.
extern bool gKeyPreview;

}  // namespace voran

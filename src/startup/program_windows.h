#pragma once
// The windows the entry procedure opens. The window library installs them when
// the program starts; a window that is not installed is not available in this
// build, and the entry procedure says so instead of opening it.

#include <functional>
#include <memory>

class QCoreApplication;

namespace voran {

struct ProgramWindows {
    // The main window, shown modeless; its load starts the application
    // (InitApplication with an empty task path) and registers the user set
    // before. The interactive start then logs the process owner in; a start
    // that names its user (VM) keeps that user, or nobody.
    std::function<bool(bool loginProcessOwner)> showMainWindow;
    // The what-if application's window, shown modeless.
    std::function<bool()> showWhatIfWindow;
    // The report manager, shown modeless in its view mode (portal start).
    std::function<bool()> showReportManager;
    // Makes the modal forms reachable by name (and the message boxes
    // windows) for a start without the main window: the error management.
    std::function<void()> prepareModalForms;
    // Makes the application object of a start that shows a window (a
    // QApplication); the window library installs it with the main window.
    std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)> makeWindowApplication;
};

ProgramWindows& programWindows();

// True when a window can be shown: DISPLAY or WAYLAND_DISPLAY is set, or
// QT_QPA_PLATFORM names a platform other than offscreen.
bool WindowDisplayAvailable();
// True when QT_QPA_PLATFORM names the offscreen platform.
bool OffscreenPlatformChosen();

// True when the application object can show windows (a QApplication): a
// start that opens a window made one because a display was there.
bool WindowApplicationRunning();

// True when the forms handle the help key themselves (HTML help); set by the
// main window's load, reset by the entry procedure.
extern bool gKeyPreview;

}  // namespace voran

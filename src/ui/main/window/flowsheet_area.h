#pragma once
// The central area of the task view. The main window reaches the flowsheet's
// view state, scales, extents and background picture only through this
// interface; the flowsheet widget implements it. Until one is installed a
// plain area stands in, which keeps the view fields the window reads.

#include <QString>

#include <memory>
#include <utility>

class QPrinter;
class QScrollBar;
class QWidget;

namespace voran {

class FlowsheetMouse;
class FlowsheetScreen;

class FlowsheetArea {
public:
    virtual ~FlowsheetArea() = default;
    // The widget that fills the task view between the scroll bars.
    virtual QWidget* widget() = 0;

    // View fields the window reads and sets.
    virtual int areaScreens() const = 0;
    virtual bool scrollBars() const = 0;
    virtual int screenMode() const = 0;
    // The first maximisation: screen mode 1, scroll bars on, no grid lines,
    // a working area of 5 x 5 normal screens, aspect ratio 0.75.
    virtual void setUpWorkingArea() = 0;
    // Back to an all-zero view, as after closing the task.
    virtual void resetView() = 0;

    // Scales of the view.
    virtual void setNormalScale() = 0;
    virtual void setFitScale() = 0;
    virtual void setWorkingAreaScale() = 0;
    // Flowsheet > Screen > Match 1 screen.
    virtual void matchOneScreen() = 0;
    // The extents of the drawing.
    virtual void computeExtents() = 0;
    // Places the task's background picture; false when it cannot be placed.
    virtual bool placePicture(const QString& pictureName) = 0;
    // Draws the flowsheet anew.
    virtual void redraw() = 0;
    // The window's scroll bars, which then move the view over the drawing.
    virtual void attachScrollBars(QScrollBar*, QScrollBar*) {}
    // Range, page and value of the scroll bars set anew from the view.
    virtual void updateScrollBars() {}
    // What the mouse does on the flowsheet; none on the stand-in.
    virtual FlowsheetMouse* mouse() { return nullptr; }
    // The screen modes, zoom and block moves; none on the stand-in.
    virtual FlowsheetScreen* screen() { return nullptr; }
    // The drawing area of the maximised window in pixels (width, height).
    virtual std::pair<double, double> availableArea() const { return {0, 0}; }
    // Prints the current screen, or the whole flowsheet, on the printer the
    // caller chose; the view stays as it is. False when nothing was printed.
    virtual bool print(QPrinter&, bool /*whole*/, const QString& /*header*/) { return false; }
};

// The stand-in area: a blank surface in the configuration's background colour.
std::unique_ptr<FlowsheetArea> MakePlainFlowsheetArea(QWidget* parent);
// The flowsheet widget behind the interface: the task view's drawing surface.
std::unique_ptr<FlowsheetArea> MakeFlowsheetViewArea(QWidget* parent);

}  // namespace voran

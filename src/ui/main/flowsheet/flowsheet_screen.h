#pragma once
// The screen modes of the flowsheet window and the commands that switch them:
// match one screen, normal size, the zoom rectangle, the working area and a
// selected block that the mouse moves as one piece with the routes of its
// streams. The mouse reaches the zoom and block commands through the screen
// handlers of the flowsheet's dispatch; the window's Screen menu calls the
// commands and tells the window through its hooks what to lock and refresh.

#include "ui/main/flowsheet/area_geometry.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/gui_state.h"

#include <functional>

namespace voran {

class FlowsheetPainter;
class FlowsheetWidget;

// What the screen commands ask of the main window.
struct ScreenWindowHooks {
    // Menus Task to Calculation disabled and Stop moving shown (or back).
    std::function<void(bool on)> lockMenusForMoving;
    // The Screen menu's check marks follow the screen mode.
    std::function<void()> updateScreenMenuChecks;
};

class FlowsheetScreen : public FlowsheetScreenHandlers {
public:
    // Installs what the widget's redraws add for a selected block; the owner
    // removes it (setRedrawExtras(nullptr)) when the widget outlives this.
    explicit FlowsheetScreen(FlowsheetWidget& widget);
    FlowsheetScreen(const FlowsheetScreen&) = delete;
    FlowsheetScreen& operator=(const FlowsheetScreen&) = delete;

    void setWindowHooks(ScreenWindowHooks hooks) { hooks_ = std::move(hooks); }

    // The commands of the Screen menu; true when the mode was set up, false
    // when nothing was done (the mode was already set, or Match 1 screen went
    // back to normal size first).
    bool OneScreen();
    bool NormalScreen(double originX, double originY);
    bool ZoomedScreen();
    bool WorkScreen();
    // 0 OneScreen, 1 NormalScreen at 0, 0, 4 WorkScreen; others nothing.
    void SetScreen(int mode);
    // Move area: the next drag draws the selection rectangle. False when a
    // block is already selected, and (with a beep) where the task may not be
    // changed or a variant is shown.
    bool MoveArea();
    // Stop moving: the selected block is given up; nothing moves.
    void StopMoving();
    // Escape before a zoom or selection rectangle was drawn: the zoom gives
    // back the pair from before it, a selection ends as Stop moving does.
    // False when neither is pending.
    bool CancelPending();

    // The pair the Zoom and Move area commands keep while they run; Normal
    // size and Working area give it back to a zoom or selection still pending.
    GuiPair SavedPair;

    // What the block holds once it was taken up by a press.
    const AreaSelection& selection() const { return selection_; }
    const AreaRoutes& routes() const { return routes_; }
    // The selection rectangle in pixels, ordered.
    PixelRect selectionRect() const;

    // The screen handlers of the mouse.
    void Down(FlowsheetMouse& mouse, const MouseInput& in) override;
    void Drag(FlowsheetMouse& mouse, const MouseInput& in) override;
    void Up(FlowsheetMouse& mouse, const MouseInput& in) override;

private:
    void ZoomUp();
    void SelectionUp();
    void IsAreaDown(FlowsheetMouse& mouse, const MouseInput& in);
    void AreaMove();
    void AreaUp();
    // Back to the pair and the screen mode from before Move area.
    void EndBlock();
    void GiveBackPendingPair();
    void ShowScreenStatus(int text);
    void KeepAspectRatio();
    // The selection marks of the items the rectangle caught.
    void DrawMarks(FlowsheetPainter& p) const;
    void screenChanged();
    AvailableArea availableArea() const;

    FlowsheetWidget& widget_;
    ScreenWindowHooks hooks_;
    AreaSelection marked_;
    AreaSelection selection_;
    AreaRoutes routes_;
    bool takenUp_ = false;
};

}  // namespace voran

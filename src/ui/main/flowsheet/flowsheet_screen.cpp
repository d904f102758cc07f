/*
 * Switches the flowsheet window between its fitted, normal, working-area and zoomed views, and
 * runs the two commands that begin with a dragged rectangle: zooming in and moving a block of
 * items. gView.ScreenMode holds the view, while gGuiMode and gGuiAction record how far a command
 * has come. A zoom goes from ActZoom through ActZoomDraw and ends on release. A block goes from
 * ActArea through ActAreaDraw to ActAreaMove, then needs a second press, drag and release, with
 * takenUp_ telling whether that press has come. The layout changes only on that last release.
 */
#include "ui/main/flowsheet/flowsheet_screen.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/screen_geometry.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/permissions.h"

namespace voran {

namespace {

// The narrowest selection rectangle in layout units.
constexpr double kLeastAreaUnits = 80;
// Height to width of the zoom and selection rectangles.
constexpr double kAspectRatio = 0.75;

}  // namespace

// The callback holds this object's address, so the widget must not run it once the object is gone.
FlowsheetScreen::FlowsheetScreen(FlowsheetWidget& widget) : widget_(widget)
{
    // A selected block keeps its marks over every redraw until it is taken up.
    widget_.setRedrawExtras([this](FlowsheetPainter& p) {
        if (gGuiAction == ActAreaMove && gView.ScreenMode == 3 && !takenUp_)
            DrawMarks(p);
    });
}

// Draws from marked_, filled when the rectangle is released, and not from selection_, which stays
// empty until the block is taken up.
void FlowsheetScreen::DrawMarks(FlowsheetPainter& p) const
{
    for (int n : marked_.Nodes)
        p.DrawNodeMarks(n);
    for (int e : marked_.Exchangers)
        p.DrawExchangerMarks(e);
    for (int c : marked_.Comments)
        p.DrawCommentMark(c);
}

AvailableArea FlowsheetScreen::availableArea() const
{
    return GetAvailableArea(widget_.metrics(), gFrameExtra);
}

// A text number of 0 or less clears the status field.
void FlowsheetScreen::ShowScreenStatus(int text)
{
    ShowStatusText(MainStatusWindow(), text > 0 ? GetText(text) : QString(), 1);
}

void FlowsheetScreen::screenChanged()
{
    widget_.updateScrollBars();
    if (hooks_.updateScreenMenuChecks)
        hooks_.updateScreenMenuChecks();
}

void FlowsheetScreen::GiveBackPendingPair()
{
    // Only a zoom or selection still waiting for its rectangle hands its
    // pair back: any other pending command, and the access mode, stay.
    if (gGuiMode == GuiModeNodes && IsScreenAction(gGuiAction) && gGuiAction != ActAreaMove)
        RestoreGuiPair(SavedPair);
}

// ---------------------------------------------------------------------------
// Screen modes.

bool FlowsheetScreen::OneScreen()
{
    // The whole drawing is already fitted; a pending command is left alone as well.
    if (gView.ScreenMode == 0)
        return false;
    GiveBackPendingPair();
    // Becomes true only when the drawing was really fitted. From a zoom beyond normal size it
    // takes two calls: the first returns false and ends in mode 1, the second fits the drawing and
    // ends in mode 0.
    bool fitted = false;
    if (IsZoomedBeyondNormal(gView)) {
        // A zoom goes back to normal size first, centred on the drawing.
        gView.ScaleX = gView.NormalScaleX;
        gView.ScaleY = gView.NormalScaleY;
        const LayoutPoint origin = CentredNormalOrigin(gView, availableArea());
        NormalScreen(origin.X, origin.Y);
        gView.ScreenMode = 1;
        // Has to follow NormalScreen, which shows its own text 349 in the same field.
        ShowScreenStatus(378);
        screenChanged();
    } else {
        gView.ScreenMode = 0;
        ShowScreenStatus(370);
        SetFitScale(gView, availableArea(), widget_.metrics().StatusBarHeight);
        gView.ScrollBars = 0;
        widget_.redraw();
        fitted = true;
    }
    WriteDebugLog({QStringLiteral("OneScreen - out, LimX1 =") + QString::number(gView.MinX) +
                   QStringLiteral(" Hsb value =") + QString::number(HorizontalScrollSetting(gView).Value)});
    return fitted;
}

// In mode 1 the call changes nothing, so an origin passed then is ignored; scrolling within the
// normal view has to be done another way.
bool FlowsheetScreen::NormalScreen(double originX, double originY)
{
    if (gView.ScreenMode == 1)
        return false;
    SetNormalScale(gView, availableArea());
    // Set after the scale, so that the caller's origin is the one in force at the redraw.
    gView.OriginX = originX;
    gView.OriginY = originY;
    GiveBackPendingPair();
    gView.ScreenMode = 1;
    ShowScreenStatus(349);
    gView.ScrollBars = -1;
    widget_.redraw();
    widget_.setCursor(Qt::ArrowCursor);
    return true;
}

bool FlowsheetScreen::WorkScreen()
{
    if (gView.ScreenMode == 4)
        return false;
    SetWorkingAreaScale(gView, availableArea());
    GiveBackPendingPair();
    gView.ScreenMode = 4;
    ShowScreenStatus(1722);
    gView.ScrollBars = 0;
    widget_.redraw();
    widget_.setCursor(Qt::ArrowCursor);
    return true;
}

void FlowsheetScreen::KeepAspectRatio()
{
    // A window that was never maximised has not set up its working area yet;
    // its rectangles still keep the usual proportion.
    if (gView.AspectRatio <= 0)
        gView.AspectRatio = kAspectRatio;
}

// Only arms the command: the view and its ScreenMode stay as they are until ZoomUp has a
// rectangle. No edit permission is asked, as a zoom leaves the layout alone.
bool FlowsheetScreen::ZoomedScreen()
{
    // A zoomed view is not zoomed again.
    if (gView.ScreenMode == 2) {
        Beep();
        return false;
    }
    ShowScreenStatus(337);
    KeepAspectRatio();
    // Must be saved before the two assignments below, since ZoomUp and CancelPending read from it
    // where to return.
    SavedPair = CurrentGuiPair();
    gGuiMode = GuiModeNodes;
    gGuiAction = ActZoom;
    widget_.setCursor(Qt::CrossCursor);
    return true;
}

// Modes 2 and 3 are ignored here because they need a rectangle from the user; they start in
// ZoomedScreen and MoveArea.
void FlowsheetScreen::SetScreen(int mode)
{
    switch (mode) {
    case 0:
        OneScreen();
        break;
    case 1:
        NormalScreen(0, 0);
        break;
    case 4:
        WorkScreen();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Block selection and moves.

bool FlowsheetScreen::MoveArea()
{
    if (gView.ScreenMode == 3)
        return false;
    // A block changes the layout: not while a variant is shown, nor for a
    // task the user may only look at.
    if (gGuiMode == GuiModeVariant || gGuiMode == GuiModeViewOnly || !MayEditTask()) {
        Beep();
        return false;
    }
    ShowScreenStatus(2350);
    KeepAspectRatio();
    // Comes before the pair is saved again below; otherwise a zoom still waiting for its rectangle
    // would be saved as the state to return to.
    GiveBackPendingPair();
    gView.ScreenMode = 3;
    SavedPair = CurrentGuiPair();
    gGuiMode = GuiModeNodes;
    gGuiAction = ActArea;
    selection_ = AreaSelection{};
    routes_.clear();
    takenUp_ = false;
    widget_.setCursor(Qt::CrossCursor);
    return true;
}

// The release that marks the block and the later press that takes it up both compute the rectangle
// from gRubberBox, so the box has to stay unchanged between them for both to find the same items.
PixelRect FlowsheetScreen::selectionRect() const
{
    return GetAreaRectangle(gRubberBox.Left, gRubberBox.Top, gRubberBox.Width, gRubberBox.Height);
}

void FlowsheetScreen::Down(FlowsheetMouse& mouse, const MouseInput& in)
{
    switch (gGuiAction) {
    case ActZoom:
    case ActArea:
        mouse.StoreCoordinates(in);
        widget_.draw([&in](FlowsheetPainter& p) { p.DrawRubberBox(in.X, in.Y, in.X + 1, in.Y + 1, true); });
        // The Draw action makes the coming release count as the end of the rectangle; a release
        // without it is ignored by Up.
        gGuiAction = gGuiAction == ActZoom ? ActZoomDraw : ActAreaDraw;
        break;
    case ActAreaMove:
        IsAreaDown(mouse, in);
        break;
    default:
        break;
    }
}

void FlowsheetScreen::Drag(FlowsheetMouse&, const MouseInput&)
{
    // While a zoom or selection rectangle is being drawn, nothing is done here; only a block
    // already taken up follows the pointer.
    if (gGuiAction == ActAreaMove && takenUp_)
        AreaMove();
}

void FlowsheetScreen::Up(FlowsheetMouse&, const MouseInput&)
{
    switch (gGuiAction) {
    case ActZoomDraw:
        ZoomUp();
        break;
    case ActAreaDraw:
        SelectionUp();
        break;
    case ActAreaMove:
        // After a press that IsAreaDown refused, the block is still waiting, and the release of
        // that press must not drop it.
        if (takenUp_)
            AreaUp();
        break;
    default:
        break;
    }
}

// A rectangle that is refused ends the command too: after the error the steps below run just as
// after a zoom, unlike SelectionUp, which lets the user draw again.
void FlowsheetScreen::ZoomUp()
{
    PixelRect r = OrderedRect(gRubberBox.Left, gRubberBox.Top, gRubberBox.Width, gRubberBox.Height);
    if (ZoomToRectangle(gView, r, availableArea())) {
        widget_.redraw();
        ShowScreenStatus(375);
    } else {
        ShowError(GetText(339), GetFormCaption(false, true));
    }
    // A zoom started while a variant or a task to look at only was shown
    // goes back to that mode; any other leaves node mode without a command.
    if (SavedPair.Mode == GuiModeVariant) {
        gGuiMode = GuiModeVariant;
        gGuiAction = ActVariantParameters;
    } else if (SavedPair.Mode == GuiModeViewOnly) {
        RestoreGuiPair(SavedPair);
    } else {
        gGuiAction = ActNone;
    }
    widget_.refresh();
    screenChanged();
    widget_.setCursor(Qt::ArrowCursor);
}

void FlowsheetScreen::SelectionUp()
{
    const PixelRect r = selectionRect();
    // The limit is in layout units and the rectangle in pixels: at a scale of 0.5 it must be at
    // least 80 * 0.5 = 40 pixels wide.
    if (r.width() < kLeastAreaUnits * gView.ScaleX) {
        ShowError(GetText(339), GetFormCaption(false, true));
        // The next drag draws a new rectangle.
        gGuiAction = ActArea;
    } else {
        const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
        marked_ = {ListNodesInArea(scene, r), ListExchangersInArea(scene, r), ListCommentsInArea(scene, r)};
        widget_.draw([this](FlowsheetPainter& p) { DrawMarks(p); });
        gView.ScrollBars = -1;
        gView.ScreenMode = 3;
        gGuiAction = ActAreaMove;
        if (hooks_.lockMenusForMoving)
            hooks_.lockMenusForMoving(true);
    }
    widget_.refresh();
    screenChanged();
    widget_.setCursor(Qt::ArrowCursor);
}

// Lists the items afresh instead of using marked_, then decides: an empty block ends the command,
// a press on a foreign item is refused, and a press on a member or on empty ground takes the block
// up.
void FlowsheetScreen::IsAreaDown(FlowsheetMouse& mouse, const MouseInput& in)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const PixelRect r = selectionRect();
    AreaSelection selection;
    selection.Nodes = ListNodesInArea(scene, r);
    selection.Exchangers = ListExchangersInArea(scene, r);
    selection.Comments = ListCommentsInArea(scene, r);
    if (selection.isEmpty()) {
        Beep();
        EndBlock();
        return;
    }
    // A press on an item outside the block moves nothing: the block stays
    // selected for the next press.
    if ((mouse.HitNode > 0 && !selection.Nodes.contains(mouse.HitNode)) ||
        (mouse.HitExchanger > 0 && !selection.Exchangers.contains(mouse.HitExchanger)) ||
        (mouse.HitComment > 0 && !selection.Comments.contains(mouse.HitComment))) {
        Beep();
        return;
    }
    selection_ = selection;
    routes_ = ListBlockRoutes(gTask, gLayout, selection_.Nodes, gHitMargin);
    // Set before the redraw, because the redraw extras paint the marks as long as this is false.
    takenUp_ = true;
    // The marks go: the block now follows the pointer as rubber figures.
    widget_.redraw();
    if (hooks_.lockMenusForMoving)
        hooks_.lockMenusForMoving(false);
    // All three points start equal, so a release without any motion gives a shift of zero.
    gDragStart = {in.X, in.Y};
    gDragPoint = gDragStart;
    gDragLast = gDragStart;
}

// Each pass shifts the untouched layout by the whole distance from the press, not by the last
// step, so no rounding adds up and gLayout stays as it was until AreaUp.
void FlowsheetScreen::AreaMove()
{
    const double dx = gDragPoint.X - gDragStart.X;
    const double dy = gDragPoint.Y - gDragStart.Y;
    if (gView.ScaleX <= 0 || gView.ScaleY <= 0)
        return;
    // Routes are shifted in layout units, boxes and circles in pixels: 30 pixels at a scale of 0.5
    // are 60 units.
    const double ux = dx / gView.ScaleX;
    const double uy = dy / gView.ScaleY;
    widget_.draw([&](FlowsheetPainter& p) {
        // True for the first figure of a pass only. A route that is not loaded leaves it alone, so
        // the first figure really drawn receives it.
        bool first = true;
        const auto route = [&](const BlockRoute& block) {
            if (!block.Loaded)
                return;
            // A copy, because ShiftBlockRoute changes its argument and the stored route must serve
            // the next pass unshifted.
            StreamRoute r = block.Route;
            ShiftBlockRoute(r, ux, uy, gHitMargin);
            for (int k = 1; k <= r.SegCount; ++k) {
                p.DrawRubberLine(ScreenX(gView, r.X1[k]), ScreenY(gView, r.Y1[k]), ScreenX(gView, r.X2[k]),
                                 ScreenY(gView, r.Y2[k]), first);
                first = false;
            }
        };
        const auto box = [&](const PixelRect& r) {
            p.DrawRubberBox(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy, first);
            first = false;
        };
        for (qsizetype i = 0; i < selection_.Nodes.size(); ++i) {
            // Entry i of routes_ belongs to the node at position i of the selection, so the two
            // lists must keep the same order.
            for (const BlockRoute& block : routes_.value(i))
                route(block);
            box(GetNodeRect(gView, gLayout, selection_.Nodes[i], 0));
        }
        for (int e : selection_.Exchangers) {
            const double cx = ScreenX(gView, ValueAt(gLayout.ExchangerX, e)) + dx;
            const double cy = ScreenY(gView, ValueAt(gLayout.ExchangerY, e)) + dy;
            // The two scales may differ; their mean keeps the figure a circle.
            const double radius = ValueAt(gLayout.ExchangerRadius, e) * MeanScale(gView);
            p.DrawRubberCircle(cx - radius, cy - radius, cx + radius, cy + radius, first);
            first = false;
        }
        for (int c : selection_.Comments)
            box(GetCommentRect(gView, gLayout, p.measurer(), c, 0));
    });
    gDragLast = gDragPoint;
}

// The permission is asked again here, just before the layout changes; when it is refused, the
// block ends with nothing moved.
void FlowsheetScreen::AreaUp()
{
    takenUp_ = false;
    if (!Permitted(MayEditTask())) {
        EndBlock();
        return;
    }
    // Kept for comparison, so that putting the block back where it was does not mark the task as
    // modified.
    const FlowsheetLayout before = gLayout;
    // A move that would take a coordinate out of the layout's range is refused.
    if (!MoveBlock(gLayout, selection_, routes_, (gDragPoint.X - gDragStart.X) / gView.ScaleX,
                   (gDragPoint.Y - gDragStart.Y) / gView.ScaleY, gHitMargin))
        Beep();
    else if (!(gLayout == before))
        gAppState.TaskModified = true;
    gDragLast = gDragPoint;
    ShowScreenStatus(0);
    EndBlock();
}

// The common end of a block, whether dropped, refused, found empty or cancelled. It does not touch
// the layout, so a cancelled drag needs no undoing.
void FlowsheetScreen::EndBlock()
{
    RestoreGuiPair(gSavedGuiState);
    gView.ScreenMode = gView.PreviousScreenMode;
    // Emptied before the redraw below, which thus has no marks left to paint.
    marked_ = AreaSelection{};
    selection_ = AreaSelection{};
    routes_.clear();
    takenUp_ = false;
    if (hooks_.lockMenusForMoving)
        hooks_.lockMenusForMoving(false);
    widget_.refresh();
    widget_.redraw();
    screenChanged();
    widget_.setCursor(Qt::ArrowCursor);
}

void FlowsheetScreen::StopMoving()
{
    EndBlock();
}

// Returns false when no zoom or block is pending, so the caller can tell that nothing was
// cancelled. A pending zoom only needs its pair back, as ScreenMode has not changed yet; a block
// has already set mode 3 and goes through EndBlock.
bool FlowsheetScreen::CancelPending()
{
    if (gGuiMode != GuiModeNodes || !IsScreenAction(gGuiAction))
        return false;
    if (gGuiAction == ActZoom || gGuiAction == ActZoomDraw) {
        RestoreGuiPair(SavedPair);
        widget_.refresh();
        widget_.setCursor(Qt::ArrowCursor);
    } else {
        StopMoving();
    }
    return true;
}

}  // namespace voran

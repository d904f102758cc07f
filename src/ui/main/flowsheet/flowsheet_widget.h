#pragma once
// The drawing surface of the task view. What is drawn lasts in a retained
// image that a repaint only copies; rubber figures and hover boxes are
// overlays painted over it and removed by refresh(), so they never change the
// image. The widget draws the open task (gTask, gLayout) through gView.

#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/node_hover.h"
#include "ui/main/pictures/image_library.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollBar;

namespace voran {

class FlowsheetWidget : public QWidget {
    Q_OBJECT
public:
    explicit FlowsheetWidget(QWidget* parent = nullptr);

    // The retained image (the persistent drawing).
    const QImage& image() const { return image_; }
    // The overlay figures painted over the image until the next refresh.
    const RecordingCanvas& overlay() const { return overlay_; }

    // Draws into the retained image (and rubber figures into the overlay)
    // and schedules a repaint.
    void draw(const std::function<void(FlowsheetPainter&)>& work);
    // Removes the overlays.
    void refresh();

    // Loads the named picture of the images database as the picture under
    // the flowsheet; a name the database does not hold keeps the picture
    // held before. True when the picture was placed.
    bool placePicture(const QString& name);
    const PlacedPicture& placedPicture() const { return picture_; }

    // The temporary box of a hovered item's values: work draws it over the
    // image (the image itself stays as it is) and tells whether it drew one;
    // the box is kept until hideBubble() or the next redraw. BubbleRect is
    // its rectangle in pixels, all 0 while none is shown.
    bool showBubble(const std::function<bool(FlowsheetPainter&)>& work);
    void hideBubble();
    const PixelRect& BubbleRect() const { return bubbleRect_; }
    const RecordingCanvas& bubble() const { return bubble_; }
    // What the pointer rests on and shows.
    const NodeHoverState& hoverState() const { return hover_; }

    // Draws the open task's flowsheet anew (nothing while no task is open);
    // the extents of gView are recomputed and the scroll bars follow.
    void redraw();
    // How many times the drawing was made anew (a drag whose figures took
    // items away from it takes them away again after one).
    int redrawCount() const { return redrawCount_; }
    // The extents of gView from the layout, without drawing.
    void computeExtents();
    // What every redraw adds over the flowsheet (the marks of a selected
    // block); none when empty.
    void setRedrawExtras(std::function<void(FlowsheetPainter&)> extras) { redrawExtras_ = std::move(extras); }
    const std::function<void(FlowsheetPainter&)>& redrawExtras() const { return redrawExtras_; }

    // The scroll bars that move the view: their values are the origin in
    // layout units; the mouse wheel turns them.
    void setScrollBars(QScrollBar* horizontal, QScrollBar* vertical);
    // Sets range, page and value of the scroll bars from the view; each bar
    // keeps the value it was set to (its "Tag" property).
    void updateScrollBars();

    // The metrics the scales are computed for: the screen of this window, the
    // client area of the main window with its scroll bars and status bar (or
    // the widget's own size when it stands alone).
    WindowMetrics metrics() const;
    // The first maximise of the task view: extents, working area, fit and
    // normal scales; the drawing is redrawn at normal size.
    void setFirstMaximiseView(const AvailableArea& area, double statusBarHeight);

    // What the mouse does on the surface.
    FlowsheetMouse& mouse() { return mouse_; }
    // The pan drag (Ctrl and the left button): each step moves the view with
    // the pointer; the scroll bars come on when the view moves beyond the
    // drawing.
    void startPan();
    void panTo(double x, double y);
    void endPan();
    bool isPanning() const { return panning_; }
    // The hover look of the node under the pointer.
    void followNodeHover(double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The user moved a scroll bar to the value.
    void scrolled(QScrollBar* bar, int value);

    QImage image_;
    PlacedPicture picture_;
    RecordingCanvas overlay_;
    RecordingCanvas bubble_;
    PixelRect bubbleRect_;
    PanState pan_;
    bool panning_ = false;
    QPointer<QScrollBar> hsb_;
    QPointer<QScrollBar> vsb_;
    bool settingScrolls_ = false;
    int redrawCount_ = 0;
    NodeHoverState hover_;
    std::function<void(FlowsheetPainter&)> redrawExtras_;
    FlowsheetMouse mouse_{*this};
};

}  // namespace voran

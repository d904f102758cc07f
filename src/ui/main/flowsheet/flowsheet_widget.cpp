#include "ui/main/flowsheet/flowsheet_widget.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/screen_geometry.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace voran {

FlowsheetWidget::FlowsheetWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picFlowsheet"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pointer is followed without a button, for the hover look of nodes.
    setMouseTracking(true);
    // The right button belongs to the item pop-ups that the release opens;
    // no context menu event goes to the window around it.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void FlowsheetWidget::draw(const std::function<void(FlowsheetPainter&)>& work)
{
    if (image_.isNull())
        return;
    QPainter p(&image_);
    PainterCanvas canvas(p);
    FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
    painter.setOverlay(&overlay_, [this] { refresh(); });
    painter.setBackColour(gCfg.BColor);
    painter.setBackgroundPicture(&picture_.Image);
    work(painter);
    p.end();
    update();
}

bool FlowsheetWidget::placePicture(const QString& name)
{
    return PlacePicture(picture_, name);
}

void FlowsheetWidget::refresh()
{
    overlay_.reset();
    update();
}

bool FlowsheetWidget::showBubble(const std::function<bool(FlowsheetPainter&)>& work)
{
    hideBubble();
    if (image_.isNull())
        return false;
    bubble_ = RecordingCanvas(QSizeF(image_.size()));
    // A copy of the view: the box is drawn as if values were shown, without
    // touching the window's view or its extents.
    FlowsheetView view = gView;
    FlowsheetPainter painter(bubble_, view, gLayout, FlowsheetTextMeasurer());
    painter.setBackColour(gCfg.BColor);
    painter.setModel(DrawnTaskModel());
    painter.setVariantView(gGuiMode == GuiModeVariant);
    painter.setStreamGrossError(gFlowsheetQueries.StreamGrossError);
    if (!work(painter)) {
        bubble_.reset();
        return false;
    }
    bubbleRect_ = painter.valueBox();
    update();
    return true;
}

void FlowsheetWidget::hideBubble()
{
    if (bubble_.isEmpty() && bubbleRect_ == PixelRect{})
        return;
    bubble_.reset();
    bubbleRect_ = PixelRect{};
    update();
}

void FlowsheetWidget::redraw()
{
    // A box of values belongs to the drawing it was shown over.
    hideBubble();
    hover_ = NodeHoverState{};
    ++redrawCount_;
    draw([this](FlowsheetPainter& p) {
        RedrawFlowsheet(p, true, gGuiMode == GuiModeVariant);
        if (redrawExtras_)
            redrawExtras_(p);
    });
    updateScrollBars();
}

void FlowsheetWidget::computeExtents()
{
    ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
}

void FlowsheetWidget::setScrollBars(QScrollBar* horizontal, QScrollBar* vertical)
{
    hsb_ = horizontal;
    vsb_ = vertical;
    for (QScrollBar* bar : {horizontal, vertical})
        if (bar)
            connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { scrolled(bar, value); });
    updateScrollBars();
}

void FlowsheetWidget::scrolled(QScrollBar* bar, int value)
{
    if (settingScrolls_)
        return;
    const bool across = bar == hsb_;
    // The bar keeps its last value: the origin moves by the difference, so
    // that a fraction of a unit in the origin survives the step.
    double& origin = across ? gView.OriginX : gView.OriginY;
    origin = ScrolledOrigin(origin, value, bar->property("Tag").toInt());
    redraw();
    // A route being drawn keeps its rubber segment on its last fixed point.
    const int action = gGuiAction;
    const int segment = IsNewRouteDrawn(action) ? action - ActNew : IsChangedRouteDrawn(action) ? action - ActRouteStart : 0;
    if (segment > 0 && segment < gStreamSegments.size()) {
        if (across)
            gRouteLine.X1 = ScreenX(gView, gStreamSegments[segment].X1);
        else
            gRouteLine.Y1 = ScreenY(gView, gStreamSegments[segment].Y1);
    }
    bar->setProperty("Tag", bar->value());
    if (QWidget* focus = window()->findChild<QWidget*>(QStringLiteral("cmdFocus")))
        focus->setFocus();
}

void FlowsheetWidget::updateScrollBars()
{
    settingScrolls_ = true;
    // While a task is shown a bar is there when the option asks for it or
    // when the drawing reaches beyond the surface on its axis.
    const bool shown = isVisible() && !gTaskFile.Name.isEmpty();
    const auto set = [shown](QScrollBar* bar, ScrollBarSetting setting, const ScrollSpan& span) {
        if (!bar)
            return;
        if (shown)
            bar->setVisible(gView.ScrollBars != 0 || span.Needed);
        // A window smaller than the screen the scales were made for still
        // reaches the end of the drawing.
        setting.Max = std::max(setting.Max, span.Max);
        bar->setRange(setting.Min, setting.Max);
        bar->setPageStep(setting.LargeChange);
        bar->setSingleStep(setting.SmallChange);
        bar->setValue(std::max(setting.Value, std::min(span.Value, setting.Max)));
        bar->setProperty("Tag", bar->value());
    };
    set(hsb_, HorizontalScrollSetting(gView), HorizontalScrollSpan(gView, width()));
    set(vsb_, VerticalScrollSetting(gView), VerticalScrollSpan(gView, height()));
    settingScrolls_ = false;
}

namespace {

// A control of the main window by name; a hidden one counts with the size it
// takes when shown: its size hint, or its least size where it has no hint
// (the status bar, whose height is fixed, is still hidden when the window
// first reaches its maximised size).
QSize ControlSize(const QWidget* window, const char* name)
{
    const QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
    if (!w)
        return QSize(0, 0);
    return w->isHidden() ? w->sizeHint().expandedTo(w->minimumSize()) : w->size();
}

}  // namespace

WindowMetrics FlowsheetWidget::metrics() const
{
    WindowMetrics m;
    const QScreen* s = screen();
    const QSize screenSize = s ? s->geometry().size() : QSize(800, 600);
    m.ScreenWidth = screenSize.width();
    m.ScreenHeight = screenSize.height();
    const QWidget* top = window();
    m.Maximised = top->isMaximized();
    // The client area of the main window holds the flowsheet, its scroll
    // bars and the status bar; standing alone, the widget is all of it.
    const QWidget* client = top->findChild<QWidget*>(QLatin1String("frmGUIClient"));
    const QSize clientSize = client ? client->size() : size();
    m.ClientWidth = clientSize.width();
    m.ClientHeight = clientSize.height();
    m.VScrollWidth = ControlSize(top, "vsbGui").width();
    m.HScrollHeight = ControlSize(top, "hsbGui").height();
    m.StatusBarHeight = ControlSize(top, "sbrHelp").height();
    // The vertical bar runs from the top down to the status bar.
    m.VScrollHeight = m.ClientHeight - m.StatusBarHeight;
    return m;
}

void FlowsheetWidget::setFirstMaximiseView(const AvailableArea& area, double statusBarHeight)
{
    // Label sizes in layout units need a scale; the normal one serves.
    if (gView.ScaleX <= 0 || gView.ScaleY <= 0)
        SetNormalScale(gView, area);
    computeExtents();
    SetFirstMaximiseView(gView, area, statusBarHeight);
    redraw();
}

void FlowsheetWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image_);
    if (!overlay_.isEmpty()) {
        PainterCanvas canvas(p);
        overlay_.replayOn(canvas);
    }
    if (!bubble_.isEmpty()) {
        PainterCanvas canvas(p);
        bubble_.replayOn(canvas);
    }
}

void FlowsheetWidget::resizeEvent(QResizeEvent*)
{
    const QSize s = size();
    if (image_.size() == s)
        return;
    image_ = QImage(s.isEmpty() ? QSize(1, 1) : s, QImage::Format_RGB32);
    image_.fill(WinToQColor(gCfg.BColor));
    redraw();
}

namespace {

int ButtonOf(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? kLeftButton : 0) | (buttons & Qt::RightButton ? kRightButton : 0);
}

MouseInput InputOf(const QMouseEvent* event, Qt::MouseButtons buttons)
{
    return MouseInput{ButtonOf(buttons), (event->modifiers() & Qt::ControlModifier) != 0, event->position().x(),
                      event->position().y()};
}

}  // namespace

void FlowsheetWidget::mousePressEvent(QMouseEvent* event)
{
    mouse_.Press(InputOf(event, event->button()));
    event->accept();
}

void FlowsheetWidget::mouseMoveEvent(QMouseEvent* event)
{
    mouse_.Move(InputOf(event, event->buttons()));
    event->accept();
}

void FlowsheetWidget::leaveEvent(QEvent* event)
{
    // A pointer that leaves the flowsheet rests on nothing of it.
    FollowNodeHover(hover_, *this, -1, -1);
    QWidget::leaveEvent(event);
}

void FlowsheetWidget::mouseReleaseEvent(QMouseEvent* event)
{
    mouse_.Release(InputOf(event, event->button()));
    event->accept();
}

void FlowsheetWidget::startPan()
{
    pan_ = PanState{};
    panning_ = true;
    setCursor(Qt::SizeAllCursor);
}

void FlowsheetWidget::endPan()
{
    if (panning_)
        setCursor(Qt::ArrowCursor);
    pan_ = PanState{};
    panning_ = false;
}

void FlowsheetWidget::panTo(double x, double y)
{
    if (gView.ScaleX <= 0 || gView.ScaleY <= 0)
        return;
    // The origin stays within the ranges of the scroll bars.
    const double maxX = hsb_ ? hsb_->maximum() : HorizontalScrollSetting(gView).Max;
    const double maxY = vsb_ ? vsb_->maximum() : VerticalScrollSetting(gView).Max;
    GUI_MoveScreen(gView, pan_, float(x), float(y), maxX, maxY);
    // Moved beyond the drawing, the view gets its scroll bars back.
    const double barWidth = vsb_ ? vsb_->sizeHint().width() : 0;
    const double barHeight = hsb_ ? hsb_->sizeHint().height() : 0;
    if (gView.OriginX + gView.MinX + barWidth > gView.MaxX || gView.OriginY + gView.MinY + barHeight > gView.MaxY)
        gView.ScrollBars = -1;
    redraw();
}

void FlowsheetWidget::followNodeHover(double x, double y)
{
    FollowNodeHover(hover_, *this, x, y);
}

void FlowsheetWidget::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls down and up, with Shift across.
    const bool across = (event->modifiers() & Qt::ShiftModifier) || event->angleDelta().y() == 0;
    QScrollBar* bar = across ? hsb_ : vsb_;
    if (!bar || !bar->isVisible()) {
        QWidget::wheelEvent(event);
        return;
    }
    const int notches = (across && event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y()) / 120;
    bar->setValue(bar->value() - notches * 3 * bar->singleStep());
    event->accept();
}

}  // namespace voran

// The flowsheet widget as the central area of the task view.
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/window/flowsheet_area.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_print.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_screen.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

#include <QPointer>
#include <QSizeF>

namespace voran {

namespace {

class FlowsheetViewArea : public FlowsheetArea {
public:
    explicit FlowsheetViewArea(QWidget* parent)
        : widget_(new FlowsheetWidget(parent)), screen_(*widget_)
    {
        widget_->mouse().setScreenHandlers(&screen_);
    }
    ~FlowsheetViewArea() override
    {
        // The widget may outlive the area until Qt deletes it.
        if (guard_) {
            widget_->mouse().setScreenHandlers(nullptr);
            widget_->setRedrawExtras(nullptr);
        }
    }
    QWidget* widget() override { return widget_; }
    int areaScreens() const override { return gView.AreaScreens; }
    bool scrollBars() const override { return gView.ScrollBars != 0; }
    int screenMode() const override { return gView.ScreenMode; }
    void setUpWorkingArea() override { SetUpWorkingArea(gView); }
    void resetView() override { gView = FlowsheetView{}; }
    void setNormalScale() override { SetNormalScale(gView, area()); }
    void setFitScale() override { SetFitScale(gView, area(), widget_->metrics().StatusBarHeight); }
    void setWorkingAreaScale() override { SetWorkingAreaScale(gView, area()); }
    void matchOneScreen() override
    {
        SetFitScale(gView, area(), widget_->metrics().StatusBarHeight);
        gView.ScreenMode = 0;
        // The whole drawing is in view: scroll bars only where the window is
        // smaller than the screen the drawing was fitted to.
        gView.ScrollBars = 0;
        widget_->redraw();
    }
    void computeExtents() override { widget_->computeExtents(); }
    bool placePicture(const QString& pictureName) override { return widget_->placePicture(pictureName); }
    void redraw() override { widget_->redraw(); }
    void attachScrollBars(QScrollBar* horizontal, QScrollBar* vertical) override
    {
        widget_->setScrollBars(horizontal, vertical);
    }
    void updateScrollBars() override { widget_->updateScrollBars(); }
    FlowsheetMouse* mouse() override { return &widget_->mouse(); }
    FlowsheetScreen* screen() override { return &screen_; }
    std::pair<double, double> availableArea() const override
    {
        const AvailableArea a = area();
        return {a.Width, a.Height};
    }
    bool print(QPrinter& printer, bool whole, const QString& header) override
    {
        // The pages are planned on a copy whose extents are those of the
        // layout now, so that the screen's view is never touched.
        FlowsheetView screen = gView;
        if (whole)
            ComputeFlowsheetExtents(screen, gLayout, FlowsheetTextMeasurer());
        const FlowsheetPrintPlan plan = PlanFlowsheetPrint(screen, whole, QSizeF(widget_->image().size()), area(),
                                                           widget_->metrics().StatusBarHeight);
        return PrintFlowsheetPages(printer, plan, header, &widget_->placedPicture().Image,
                                   gGuiMode == GuiModeVariant);
    }

private:
    AvailableArea area() const { return GetAvailableArea(widget_->metrics(), gFrameExtra); }

    FlowsheetWidget* widget_;
    QPointer<FlowsheetWidget> guard_{widget_};
    FlowsheetScreen screen_;
};

}  // namespace

std::unique_ptr<FlowsheetArea> MakeFlowsheetViewArea(QWidget* parent)
{
    return std::make_unique<FlowsheetViewArea>(parent);
}

}  // namespace voran

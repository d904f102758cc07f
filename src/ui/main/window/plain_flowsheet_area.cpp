#include "ui/main/window/flowsheet_area.h"

#include <QWidget>

namespace voran {

namespace {

class PlainFlowsheetArea : public FlowsheetArea {
public:
    explicit PlainFlowsheetArea(QWidget* parent) : widget_(new QWidget(parent))
    {
        widget_->setObjectName(QStringLiteral("picFlowsheet"));
        widget_->setAutoFillBackground(true);
    }
    QWidget* widget() override { return widget_; }
    int areaScreens() const override { return areaScreens_; }
    bool scrollBars() const override { return scrollBars_; }
    int screenMode() const override { return screenMode_; }
    void setUpWorkingArea() override
    {
        screenMode_ = 1;
        scrollBars_ = true;
        areaScreens_ = 5;
    }
    void resetView() override
    {
        screenMode_ = 0;
        scrollBars_ = false;
        areaScreens_ = 0;
    }
    void setNormalScale() override {}
    void setFitScale() override {}
    void setWorkingAreaScale() override {}
    void matchOneScreen() override { screenMode_ = 1; }
    void computeExtents() override {}
    bool placePicture(const QString&) override { return true; }
    void redraw() override { widget_->update(); }

private:
    QWidget* widget_;
    int areaScreens_ = 0;
    bool scrollBars_ = false;
    int screenMode_ = 0;
};

}  // namespace

std::unique_ptr<FlowsheetArea> MakePlainFlowsheetArea(QWidget* parent)
{
    return std::make_unique<PlainFlowsheetArea>(parent);
}

}  // namespace voran

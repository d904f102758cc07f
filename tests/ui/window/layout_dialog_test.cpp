// The layout dialog over the example task: the options offered, a refused
// margin move, Cancel after moves and zooms, and OK folding the scale in.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/main_status.h"
#include "core/task/flowsheet_layout.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/form_base.h"
#include "ui/main/window/flowsheet_area.h"
#include "ui/main/window/layout_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

using namespace voran;
using voran::test::MainWindowTest;

namespace {

class LayoutDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        QApplication::processEvents();
        test::recorder().clear();
        const auto [w, h] = window->flowsheet().availableArea();
        area = AvailableArea{w, h};
    }
    std::unique_ptr<frmMove> open(bool imageOnly = false)
    {
        auto dialog = std::make_unique<frmMove>(window.get(), [this] { ++redraws; }, area, imageOnly);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    // The dialog over the window's own flowsheet, which redraws.
    std::unique_ptr<frmMove> openDrawn(bool imageOnly = false)
    {
        auto dialog = std::make_unique<frmMove>(window.get(), [this] { window->flowsheet().redraw(); }, area, imageOnly);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    QScrollBar* bar(frmMove& d, const char* name) { return d.findChild<QScrollBar*>(QString::fromLatin1(name)); }
    QRadioButton* option(frmMove& d, int i) { return d.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i)); }

    AvailableArea area;
    int redraws = 0;
};

}  // namespace

TEST_F(LayoutDialogTest, WithoutPictureOnlySchemaIsOffered)
{
    gLayout.PictureName.clear();
    auto d = open();
    EXPECT_TRUE(option(*d, 0)->isEnabled());
    EXPECT_TRUE(option(*d, 0)->isChecked());
    EXPECT_FALSE(option(*d, 1)->isEnabled());
    EXPECT_FALSE(option(*d, 2)->isEnabled());
}

TEST_F(LayoutDialogTest, WithAPictureJustChosenOnlyImageIsOffered)
{
    gLayout.PictureName = QStringLiteral("Plant");
    gLayout.PictureX2 = 400;
    gLayout.PictureY2 = 300;
    auto d = open(true);
    EXPECT_FALSE(option(*d, 0)->isEnabled());
    EXPECT_TRUE(option(*d, 1)->isChecked());
    EXPECT_FALSE(option(*d, 2)->isEnabled());
    // Moving the image leaves the drawn extents.
    const FlowsheetView before = gView;
    bar(*d, "hsbLeft")->setValue(bar(*d, "hsbLeft")->value() + 50);
    EXPECT_GT(gLayout.PictureX1, 0);
    EXPECT_DOUBLE_EQ(gView.MinX, before.MinX);
    EXPECT_DOUBLE_EQ(gView.MaxX, before.MaxX);
    d->reject();
}

TEST_F(LayoutDialogTest, RefusedMarginMoveBeepsAndCancelRestoresEverything)
{
    gLayout.PictureName.clear();
    const FlowsheetLayout layout = gLayout;
    const FlowsheetView view = gView;
    auto d = open();
    QScrollBar* left = bar(*d, "hsbLeft");
    QScrollBar* top = bar(*d, "vsbTop");
    QScrollBar* zoom = bar(*d, "hsbZoom");
    EXPECT_EQ(zoom->minimum(), qRound(1000 * view.WorkScale / 1.5));
    // The right edge would reach the end of the working area.
    const FlowsheetLayout atOpening = gLayout;
    left->setValue(left->maximum());
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(gLayout, atOpening);

    left->setValue(left->minimum());
    top->setValue(top->value() + 20);
    // The zoom stops at the old scale over 1.5, however far the bar is pushed.
    zoom->setValue(zoom->minimum() - 100);
    EXPECT_EQ(zoom->value(), zoom->minimum());
    EXPECT_DOUBLE_EQ(gView.WorkScale, zoom->minimum() / 1000.0);
    EXPECT_DOUBLE_EQ(gView.ScaleX, gView.WorkScale);
    EXPECT_NE(gLayout, layout);
    EXPECT_GT(redraws, 0);
    d->reject();
    EXPECT_EQ(gLayout, layout);
    EXPECT_EQ(gView, view);
    EXPECT_TRUE(gCancelled);
}

TEST_F(LayoutDialogTest, OkWithoutZoomScalesByTheWorkingAreaScaleOverTheOldOne)
{
    gLayout.PictureName.clear();
    const FlowsheetLayout layout = gLayout;
    // The user had zoomed the working area out before opening the dialog.
    gView.WorkScale *= 0.8;
    const double oldFact = gView.WorkScale;
    auto d = open();
    const double work = gView.WorkScale;
    ASSERT_GT(work, oldFact);
    d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gLayout.NodeX2[1], ToLayoutUnit(layout.NodeX2[1] * work / oldFact));
}

TEST_F(LayoutDialogTest, WhileOpenTheStatusSaysWorkingAreaOverTheCoarseGridAndCancelGivesThePromptBack)
{
    gLayout.PictureName.clear();
    ShowMainStatus(QStringLiteral("Click a node"));
    const QString prompt = window->panelCaption(1);
    ASSERT_EQ(prompt, QStringLiteral("Click a node"));
    auto d = openDrawn();
    EXPECT_EQ(window->panelCaption(1), GetText(1722));
    EXPECT_EQ(HelpContextId(d.get()), 103);
    for (const char* name : {"hsbZoom", "hsbLeft", "vsbTop"}) {
        EXPECT_EQ(d->findChild<QLabel*>(QLatin1String(name) + QStringLiteral("Minus"))->text(), QStringLiteral("-"));
        EXPECT_EQ(d->findChild<QLabel*>(QLatin1String(name) + QStringLiteral("Plus"))->text(), QStringLiteral("+"));
    }
    // The first line of the coarse grid: the right edge of the first normal
    // screen, in the view of the working area.
    const auto gridAt = [this](double layoutX) {
        const QImage& image = window->findChild<FlowsheetWidget*>()->image();
        const int x = int(std::lround((layoutX - gView.OriginX) * gView.ScaleX));
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(x + dx, 2) == QColor(255, 255, 0))
                return true;
        return false;
    };
    EXPECT_TRUE(gridAt(800));
    // A zoom leaves the grid where the screens lay when the option was chosen.
    const FlowsheetView opened = gView;
    QScrollBar* zoom = bar(*d, "hsbZoom");
    zoom->setValue(zoom->minimum());
    ASSERT_NE(gView.ScaleX, opened.ScaleX);
    const double x = (800 - opened.OriginX) * opened.ScaleX / gView.ScaleX + gView.OriginX;
    EXPECT_TRUE(gridAt(x));
    EXPECT_FALSE(gridAt(800));
    d->reject();
    EXPECT_EQ(window->panelCaption(1), prompt);
}

TEST_F(LayoutDialogTest, WithTheImageOptionTheSchemaStaysWhereItLayWhileThePictureIsZoomed)
{
    gLayout.PictureName = QStringLiteral("Plant");
    gLayout.PictureX2 = 400;
    gLayout.PictureY2 = 300;
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    auto opened = openDrawn(true);
    frmMove& d = *opened;
    const QImage atOpening = flowsheet->image();
    const int redrawsAtOpening = flowsheet->redrawCount();
    const double scale = gView.ScaleX;
    QScrollBar* zoom = bar(d, "hsbZoom");
    zoom->setValue(zoom->value() == zoom->minimum() ? zoom->maximum() : zoom->minimum());
    ASSERT_NE(gView.ScaleX, scale);
    // The picture (none in the images database here) moved; the nodes,
    // streams and the grid are drawn as they were.
    EXPECT_GT(flowsheet->redrawCount(), redrawsAtOpening);
    EXPECT_EQ(flowsheet->image(), atOpening);
    d.reject();
    // Closed, the flowsheet draws without the dialog's additions again.
    window->flowsheet().redraw();
    EXPECT_NE(flowsheet->image(), atOpening);
}

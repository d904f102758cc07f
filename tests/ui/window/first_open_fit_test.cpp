// The fit of the first task opened after the start. Under a window manager
// the window reaches its maximised size only after the open has asked for
// it; tests/CMakeLists.txt runs this test once more on a 1600 x 1000 screen
// whose window geometry arrives that late.
#include "main_window_fixture.h"

#include "core/task/flowsheet_layout.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace voran;
using voran::test::MainWindowTest;

namespace {

// The bottom of the lowest node in pixels of the flowsheet's view.
double LowestNodeBottom()
{
    double bottom = 0;
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        bottom = std::max(bottom, GetNodeRect(gView, gLayout, n, 0).Bottom);
    return bottom;
}

}  // namespace

TEST_F(MainWindowTest, TheFirstOpenAfterTheStartFitsTheDrawingAsTheSecond)
{
    // The view and the window frame's margins as a start has them (earlier
    // tests of this program leave theirs).
    gView = FlowsheetView{};
    gFrameExtra = FrameExtra{};
    logIn("KELPO", "7");
    window->show();
    window->Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* flowsheet = window->findChild<FlowsheetWidget*>(QStringLiteral("picFlowsheet"));
    auto* status = window->findChild<QWidget*>(QStringLiteral("sbrHelp"));
    ASSERT_TRUE(flowsheet && status);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The open is over once the window covers the screen and its layout has
    // run at that size.
    const auto openSettled = [&] {
        const bool maximised = QTest::qWaitFor(
            [&] { return window->isMaximized() && window->frameGeometry().size() == screen.size(); });
        QApplication::processEvents();
        return maximised;
    };

    openExample(QStringLiteral("HEATER"));
    ASSERT_TRUE(openSettled());
    const FlowsheetView first = gView;
    const double firstBottom = LowestNodeBottom();
    EXPECT_EQ(first.ScreenMode, 0);
    EXPECT_LE(firstBottom, flowsheet->height()) << "the lowest node reaches under the status bar";
    EXPECT_LE(flowsheet->mapTo(window.get(), QPoint(0, flowsheet->height())).y(),
              status->mapTo(window.get(), QPoint()).y());
    test::SaveScreenShot("first-open-fit", window.get());

    openExample(QStringLiteral("HEATER"));
    ASSERT_TRUE(openSettled());
    // The labels' extents are measured at the scale the view had before, so
    // the two fits may differ by a little of a layout unit, never by a pixel.
    EXPECT_NEAR(gView.ScaleX, first.ScaleX, first.ScaleX * 1e-3);
    EXPECT_NEAR(gView.ScaleY, first.ScaleY, first.ScaleY * 1e-3);
    EXPECT_NEAR(gView.OriginX, first.OriginX, 0.5);
    EXPECT_NEAR(gView.OriginY, first.OriginY, 0.5);
    EXPECT_NEAR(LowestNodeBottom(), firstBottom, 1);
}

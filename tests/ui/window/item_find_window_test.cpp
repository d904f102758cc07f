// Find and List of on the flowsheet of the main window: the picker names the
// item, Find scrolls it into view and frames it, List of opens one editor
// after the other until the picker is cancelled.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_sizing.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/item_marking.h"
#include "ui/main/window/item_find.h"
#include "ui/main/window/main_menu_tree.h"

#include <QApplication>
#include <QScrollBar>

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

namespace {

// The picker answers each request with the next name; an empty name cancels.
// The requests it was given are kept.
struct ScriptedPicker {
    QStringList answers;
    QList<SelectionRequest> requests;

    void install()
    {
        recorder().onModal(QStringLiteral("frmSelec"), [this] {
            requests.append(gSelection);
            const QString next = answers.isEmpty() ? QString() : answers.takeFirst();
            gCancelled = next.isEmpty();
            if (!gCancelled)
                gSelection.Id = next;
        });
    }
};

}  // namespace

TEST(ItemFind, AnOffscreenPointComesToTheMiddleWithinTheRange)
{
    struct Case {
        double origin, offset, visible;
        int min, max;
        double expected;
    };
    const Case cases[] = {
        {100, 50, 400, 0, 5000, 100},      // in view: the view stays
        {100, 900, 400, 0, 5000, 800},     // right of the view: to the middle
        {100, 4900, 400, 0, 2000, 2000},   // never beyond the range
        {1000, -300, 400, 0, 5000, 500},   // left of the view
        {100, -300, 400, 0, 5000, 0},      // never before the range
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(OriginShowing(c.origin, c.offset, c.visible, c.min, c.max), c.expected)
            << c.origin << " " << c.offset;
}

TEST_F(MainWindowTest, FindScrollsAFarNodeToTheMiddleAndFramesIt)
{
    logIn("KELPO", "7");
    openExample();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    auto* bar = window->findChild<QScrollBar*>(QStringLiteral("hsbGui"));
    ASSERT_NE(flowsheet, nullptr);
    ASSERT_NE(bar, nullptr);
    QApplication::processEvents();
    ASSERT_GE(gTask.Nodes.Count, 3);
    // Nodes 2 and 3 move two and four widths of the view to the right; the
    // drawing then reaches there.
    const int width = int(flowsheet->width() / gView.ScaleX);
    for (const auto& [node, shift] : {std::pair{2, 2 * width}, {3, 4 * width}}) {
        gLayout.NodeX1[node] += shift;
        gLayout.NodeX2[node] += shift;
    }
    gView.OriginX = 0;
    flowsheet->redraw();

    ScriptedPicker picker{{gTask.Nodes.Id[2].toLower(), gTask.Nodes.Id[3]}};
    picker.install();
    gSelection.Code = PickCode::SIM;
    window->mnuSubmenu_Click(QStringLiteral("mnuNodes"), 15);
    ASSERT_EQ(picker.requests.size(), 1);
    EXPECT_EQ(picker.requests[0].Code, PickCode::N);
    EXPECT_TRUE(picker.requests[0].Id.isEmpty());
    EXPECT_EQ(gSelection.Code, PickCode::SIM);

    // The left edge in the middle of the window, the bar at the new origin.
    const PixelRect r = GetNodeRect(gView, gLayout, 2, 0);
    EXPECT_NEAR(r.Left, flowsheet->width() / 2.0, 1 / gView.ScaleX + 1);
    EXPECT_EQ(bar->value(), qRound(gView.OriginX));
    // The frame in the selection colour just outside the node's left side.
    const QColor frame = WinToQColor(SelectionColour(gCfg.BColor));
    const int y = int((std::max(r.Top, 0.0) + r.Bottom) / 2);
    bool framed = false;
    for (int x = int(r.Left) - 8; x < int(r.Left); ++x)
        framed = framed || flowsheet->image().pixelColor(x, y) == frame;
    EXPECT_TRUE(framed);

    // The last node cannot come to the middle: the view ends with the drawing.
    window->mnuSubmenu_Click(QStringLiteral("mnuNodes"), 15);
    EXPECT_EQ(gView.OriginX, bar->maximum());
    const PixelRect last = GetNodeRect(gView, gLayout, 3, 0);
    EXPECT_GT(last.Left, flowsheet->width() / 2.0);
    EXPECT_LT(last.Right, flowsheet->width());
}

TEST_F(MainWindowTest, CancelledFindLeavesTheView)
{
    logIn("KELPO", "7");
    openExample();
    QApplication::processEvents();
    const double origin = gView.OriginX;
    ScriptedPicker picker;
    picker.install();
    window->mnuSubmenu_Click(QStringLiteral("mnuStreams"), 13);
    window->mnuSubmenu_Click(QStringLiteral("mnuExchangers"), 12);
    EXPECT_EQ(gView.OriginX, origin);
    EXPECT_GE(picker.requests.size(), 1);
}

TEST_F(MainWindowTest, ListOfOpensEachPickedStreamUntilCancelled)
{
    logIn("KELPO", "7");
    openExample();
    QApplication::processEvents();
    ASSERT_GE(gTask.Streams.Count, 2);
    const QString first = gTask.Streams.Name[1];
    const QString second = gTask.Streams.Name[2];
    QList<int> edited;
    recorder().onModal(QStringLiteral("frmStrm"), [&edited] {
        edited.append(gEdit.Index);
        gCancelled = true;
    });
    ScriptedPicker picker{{first.toUpper(), second}};
    picker.install();
    window->mnuSubmenu_Click(QStringLiteral("mnuStreams"), 12);
    EXPECT_EQ(edited, (QList<int>{1, 2}));
    // Each round shows the item edited last; the cancelled round ends it.
    ASSERT_EQ(picker.requests.size(), 3);
    EXPECT_TRUE(picker.requests[0].Id.isEmpty());
    EXPECT_EQ(picker.requests[1].Id, first);
    EXPECT_EQ(picker.requests[2].Id, second);
    EXPECT_EQ(picker.requests[2].Code, PickCode::S);
    EXPECT_EQ(gGuiAction, ActNone);
}

TEST_F(MainWindowTest, FindAndListOfNeedStreams)
{
    logIn("KELPO", "7");
    openExample();
    gTask.Streams.Count = 0;
    ScriptedPicker picker;
    picker.install();
    for (const int index : {12, 13}) {
        recorder().shown.clear();
        window->mnuSubmenu_Click(QStringLiteral("mnuStreams"), index);
        ASSERT_EQ(recorder().shown.size(), 1u);
        EXPECT_EQ(recorder().shown[0].text, GetText(453));
    }
    EXPECT_TRUE(picker.requests.isEmpty());
}

TEST(ItemFind, NamesAreFoundIgnoringCaseWithinTheList)
{
    test::StartEmptyTask();
    gTask.Nodes.Count = 2;
    ResizeModelArrays();
    gTask.Nodes.Id[1] = QStringLiteral("Mill");
    gTask.Nodes.Id[2] = QStringLiteral("MILL");
    EXPECT_EQ(ItemIndexByName(Kind::N, QStringLiteral("mill")), 1);
    EXPECT_EQ(ItemIndexByName(Kind::N, QStringLiteral("kiln")), 0);
    EXPECT_EQ(ItemIndexByName(Kind::C, QStringLiteral("Mill")), 0);
}

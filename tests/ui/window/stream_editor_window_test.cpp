// The way to the stream editor in the main window: Streams > Parameters,
// then a click on a stream's label opens the editor on that stream in the
// window's mode; the view-only mode opens it read-only.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/window/item_menus.h"

#include <QApplication>
#include <QTest>

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

namespace {

QPoint LabelCentre(int stream)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const PixelRect r = scene.StreamLabelRect(stream);
    return QPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2).toPoint();
}

}  // namespace

TEST_F(MainWindowTest, StreamsParametersThenAClickOnALabelOpensTheStreamEditor)
{
    logIn("KELPO", "7");
    openExample();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    QApplication::processEvents();
    ASSERT_GE(gTask.Streams.Count, 2);
    item("mnuStreams", 6)->trigger();
    EXPECT_EQ(gGuiMode, GuiModeStreams);
    EXPECT_EQ(gGuiAction, ActParameters);
    EditContext opened;
    int openings = 0;
    recorder().onModal(QStringLiteral("frmStrm"), [&] {
        opened = gEdit;
        ++openings;
        gCancelled = true;
    });
    QTest::mouseClick(flowsheet, Qt::LeftButton, Qt::NoModifier, LabelCentre(2));
    ASSERT_EQ(openings, 1);
    EXPECT_EQ(opened.Index, 2);
    EXPECT_EQ(opened.Mode, GuiModeStreams);
    EXPECT_EQ(opened.CaptionPrefix, gTask.Streams.Name[2]);
    EXPECT_EQ(opened.Status, gTask.Streams.Type[2].toUpper());
    // The command stays set for the next stream.
    EXPECT_EQ(gGuiAction, ActParameters);
    recorder().modalHandlers.clear();
    gGuiAction = ActNone;
}

TEST_F(MainWindowTest, TheStreamsParametersItemKeepsTheViewAndVariantModes)
{
    for (int mode : {int(GuiModeViewOnly), int(GuiModeVariant)}) {
        gGuiMode = mode;
        EXPECT_TRUE(RunStreamMenuItem(QStringLiteral("mnuStreams"), 6));
        EXPECT_EQ(gGuiMode, mode);
        EXPECT_EQ(gGuiAction, ActParameters);
    }
    EXPECT_FALSE(RunStreamMenuItem(QStringLiteral("mnuStreams"), 14));
    EXPECT_FALSE(RunStreamMenuItem(QStringLiteral("mnuNodes"), 6));
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
}

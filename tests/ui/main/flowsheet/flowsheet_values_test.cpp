// Values on the flowsheet after a calculation: the lines of stream boxes for
// each choice of View values, node tables from imbalance records, the node
// bubble's layout, and the temporary boxes under the pointer, which never
// change the drawing under them.
#include "core/appinfo/fixed_words.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "solver/equation_system.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/node_extras.h"
#include "ui/main/flowsheet/node_hover.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

constexpr WinColor kBlue = WinRgb(0, 0, 255);
constexpr WinColor kRed = WinRgb(255, 0, 0);

using Rows = QList<QStringList>;

// Three nodes; S1 measured, S2 fixed, S3 not computable, S4 with no measured
// value, S5 through the heat node of N3 with its temperature, pressure and
// enthalpy method. Flow unit T/H, temperature C, pressure BAR, specific
// energy KJ/KG. The task is solved and its solved copy equals it.
class FlowsheetValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(3, 5, 1);
        gTaskFile.Name = QStringLiteral("VALUES");
        test::SetNodeRect(1, 20, 20, 120, 60);
        test::SetNodeRect(2, 300, 20, 400, 60);
        test::SetNodeRect(3, 300, 200, 340, 300);
        gTask.Units.FlowRate = QStringLiteral("T/H");
        gTask.Units.Mass = QStringLiteral("T");
        gTask.Units.Temperature = QStringLiteral("C");
        gTask.Units.Pressure = QStringLiteral("BAR");
        gTask.Units.SpecificEnergy = QStringLiteral("KJ/KG");
        VariableList& s = gTask.Streams;
        const struct {
            const char* type;
            double measured, calculated;
        } streams[] = {{"MC", 10, 10.5}, {"F", 4, 4}, {"NN", 3, 7}, {"MN", kMissingValue, 2.5}, {"MC", 20, 20}};
        for (int i = 1; i <= 5; ++i) {
            s.Type[i] = QString::fromLatin1(streams[i - 1].type);
            s.MeasuredValue[i] = streams[i - 1].measured;
            s.CalculatedValue[i] = streams[i - 1].calculated;
            gTask.Master[i] = i;
            test::SetRoute(i, {{20 + 60 * i, 100}, {20 + 60 * i, 180}});
            gLayout.StreamLabelX[i] = 20 + 60 * i;
            gLayout.StreamLabelY[i] = 140;
        }
        gTask.FromNode[5] = 1;
        gTask.ToNode[5] = 3;
        // The heat node of N3 lists S5 first: T1, P1 and the water method.
        gTask.Temperatures.Count = 1;
        ResizeTemperatureArrays(1);
        gTask.Temperatures.Type[1] = QStringLiteral("MC");
        gTask.Temperatures.MeasuredValue[1] = 150;
        gTask.Temperatures.CalculatedValue[1] = 151;
        gTask.Pressures.Count = 1;
        ResizePressureArrays(1);
        gTask.Pressures.Type[1] = QStringLiteral("F");
        gTask.Pressures.MeasuredValue[1] = 10;
        gTask.Pressures.CalculatedValue[1] = 10;
        gTask.Nodes.StreamCount[3] = 1;
        ResizeNodeStreamTable(5, 3);
        gTask.Nodes.Streams(3, 1) = 5;
        gTask.HeatNodes.Count = 1;
        ResizeHeatNodeArrays(1);
        ResizeHeatNodeStreamTable(1, 5);
        gTask.HeatNodes.Node[1] = 3;
        gTask.HeatNodes.StreamVars(1, 1, kEndFunction) = -3;  // water by T and P
        gTask.HeatNodes.StreamVars(1, 1, kEndTemperature) = 1;
        gTask.HeatNodes.StreamVars(1, 1, kEndPressure) = 1;
        gSolver.HeatBalance = 1;
        gTask.Solved = -1;
        gTaskSolved = gTask;
        gView.ShowValues = -1;
        gPermanentBubbles = -1;
    }
    void TearDown() override
    {
        gTaskFile.Name.clear();
        gTaskSolved = gTaskEmpty;
        gSolver.HeatBalance = 0;
        gFlowsheetQueries = FlowsheetQueries{};
        gPermanentBubbles = 0;
        gGuiMode = 0;
        gGuiAction = 0;
        gStreamComponentFlow = Table2D<double>();
    }

    static Rows Lines(int stream, bool gross = false)
    {
        return BuildStreamValueLines(gView, gTaskSolved, stream, gross).Rows;
    }
};

TEST_F(FlowsheetValues, FlowratesShowMeasuredReconciledAndDifference)
{
    gView.ShowFlows = -1;
    const struct {
        int stream;
        Rows expected;
    } cases[] = {
        {1, {{"MF", " S1"}, {" MC:", " 10.00  T/H"}, {" R:", " 10.50  T/H"}, {" D:", " 0.5000  T/H"}}},
        // A fixed stream: its value only.
        {2, {{"MF", " S2"}, {" F:", " 4.000  T/H"}}},
        // Not computable: "NN" and no difference.
        {3, {{"MF", " S3"}, {" NN:", " 3.000  T/H"}, {" R:", " NN  T/H"}, {" D:", "   T/H"}}},
        // Never measured: an empty value, not the marker as a number.
        {4, {{"MF", " S4"}, {" MN:", "   T/H"}, {" R:", " 2.500  T/H"}, {" D:", "   T/H"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.stream), c.expected) << "S" << c.stream;
    // Temperatures of a stream at no heat node: nothing but the title, so no box.
    gView.ShowFlows = 0;
    gView.ShowTemperatures = -1;
    EXPECT_TRUE(Lines(1).isEmpty());
    EXPECT_EQ(Lines(5), (Rows{{"MF", " S5"}, {" MC:", " 150.0  C"}, {" R:", " 151.0  C"}, {" D:", " 1.000  C"}}));
}

TEST_F(FlowsheetValues, BriefBoxShowsEveryCalculatedValueOfTheStream)
{
    gView.ShowFlows = -1;
    gView.ShowTemperatures = -1;
    // The calculated enthalpy reads the composition in the balance basis for
    // the moment; the task keeps its own basis.
    gTask.ConcBasis[5] = 1;
    const TaskModel before = gTask;
    const ValueTable atHeatNode = BuildStreamValueLines(gView, gTaskSolved, 5, false);
    EXPECT_TRUE(gTask == before);
    ASSERT_EQ(atHeatNode.rowCount(), 5);
    EXPECT_EQ(atHeatNode.Rows.mid(0, 4), (Rows{{"MF", " S5"}, {"", " 20.00  T/H"}, {"", " 151.0  C"}, {"", " 10.00  BAR"}}));
    // Water at 151 C and 10 bar: about 637 kJ/kg.
    const QString enthalpy = atHeatNode.Rows[4][1];
    ASSERT_TRUE(enthalpy.endsWith(QStringLiteral("  KJ/KG"))) << enthalpy.toStdString();
    EXPECT_NEAR(enthalpy.section(QLatin1Char(' '), 1, 1).toDouble(), 637, 2) << enthalpy.toStdString();
    EXPECT_EQ(atHeatNode.Colours, (QList<WinColor>{kBlue, gOutlineColour, gOutlineColour, gOutlineColour,
                                                   gOutlineColour}));
    // All (brief) gives the same; a stream at no heat node has its flow only,
    // and its title turns red with a suspected gross error.
    gView.ShowFlows = gView.ShowTemperatures = 0;
    gView.ShowAllBrief = -1;
    EXPECT_EQ(BuildStreamValueLines(gView, gTaskSolved, 5, false).Rows, atHeatNode.Rows);
    const ValueTable plain = BuildStreamValueLines(gView, gTaskSolved, 1, true);
    EXPECT_EQ(plain.Rows, (Rows{{"MF", " S1"}, {"", " 10.50  T/H"}}));
    EXPECT_EQ(plain.Colours.first(), kRed);
    // At a heat node the temperature rows tell more than the red title.
    EXPECT_EQ(BuildStreamValueLines(gView, gTaskSolved, 5, true).Colours.first(), kBlue);
    // Without results, or with values off, nothing.
    gView.ShowValues = 0;
    EXPECT_TRUE(Lines(1).isEmpty());
}

TEST_F(FlowsheetValues, TemporaryBoxShowsStatusMeasuredAndCalculated)
{
    gPermanentBubbles = 0;
    EXPECT_EQ(Lines(1), (Rows{{"MF", " S1"}, {" MC", " 10.00  >>10.50  T/H "}}));
    EXPECT_EQ(Lines(5).mid(0, 3), (Rows{{"MF", " S5"}, {" MC", " 20.00  >>20.00  T/H "}, {" MC", " 150.0  >>151.0  C "}}));
    // Permanently shown without a kind checked: nothing.
    gPermanentBubbles = -1;
    EXPECT_TRUE(Lines(1).isEmpty());
}

TEST_F(FlowsheetValues, TrackedComponentBoxesOnlyTheStreamsThatCarryIt)
{
    gTask.Components.Count = 1;
    ResizeComponentArrays(5, 1);
    gTask.Components.Name[1] = QStringLiteral("H2O");
    gTaskSolved = gTask;
    gView.TrackedComponent = 1;
    gStreamComponentFlow.Resize(5, 1);
    gStreamComponentFlow(2, 0) = 2.5;
    gStreamComponentFlow(2, 1) = 62.5;
    EXPECT_TRUE(Lines(1).isEmpty());
    EXPECT_EQ(Lines(2), (Rows{{"C", "S2<H2O>"}, {"", "2.500 T/H = 62.50 %"}}));
}

TEST_F(FlowsheetValues, NodeTablesFollowTheKindOfTheImbalanceRecord)
{
    QStringList record;
    for (int i = 0; i < 15; ++i)
        record << QStringLiteral("v%1").arg(i);
    const struct {
        int kind;
        Rows expected;
    } cases[] = {
        {0,
         {{"N1", "Entrance block"},
          {"Expected volume", "v1"},
          {"Calculated volume", "v2"},
          {"Product name", "v10"},
          {"Supplier", "v11"},
          {"Origin", "v12"}}},
        // Seven labels, six rows at most.
        {1,
         {{"N1", "Production block"},
          {"Name plate capacity", "v1"},
          {"Operational capacity", "v2"},
          {"OEE", "v3"},
          {"Operational rate", "v4"},
          {"Non-used capacity", "v5"},
          {"Product name", "v10"}}},
        {2, {{"N1", "Intermediary block"}, {"Volume", "v1"}, {"Product name", "v10"}}},
        {3,
         {{"N1", "Output block"},
          {"Expected volume", "v1"},
          {"Calculated volume", "v2"},
          {"Product name", "v10"},
          {"Customer", "v11"},
          {"Destination", "v12"}}},
        {4, {}},
    };
    for (const auto& c : cases) {
        record[0] = QString::number(c.kind);
        EXPECT_EQ(BuildNodeValueTable(QStringLiteral("N1"), record).Rows, c.expected) << "kind " << c.kind;
    }
    // Empty texts are left out; an empty kind or no labelled text shows nothing.
    record[0] = QStringLiteral("2");
    record[10].clear();
    EXPECT_EQ(BuildNodeValueTable(QStringLiteral("N1"), record).Rows.size(), 2);
    record[1].clear();
    EXPECT_TRUE(BuildNodeValueTable(QStringLiteral("N1"), record).isEmpty());
    record[0].clear();
    record[1] = QStringLiteral("5");
    EXPECT_TRUE(BuildNodeValueTable(QStringLiteral("N1"), record).isEmpty());
}

TEST_F(FlowsheetValues, NodeWithoutImbalanceRecordStaysAPlainNode)
{
    gFlowsheetQueries.NodeImbalance = [](int node, QStringList& record) {
        if (node != 2)
            return false;
        record = QStringList{"2", "12.5"};
        return true;
    };
    RecordingCanvas canvas(QSizeF(500, 400));
    FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
    const TaskModel before = gTask;
    EXPECT_FALSE(painter.DrawNode(1));
    const QList<Figure> plain = canvas.figures(Figure::Kind::Text);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].text, QStringLiteral("N1"));

    canvas.reset();
    EXPECT_TRUE(painter.DrawNode(2));
    QStringList texts;
    const QList<Figure> cells = canvas.figures(Figure::Kind::Text);
    ASSERT_FALSE(cells.isEmpty());
    for (const Figure& t : cells) {
        texts << t.text;
        // One size for the whole table, written across.
        EXPECT_EQ(t.font, cells[0].font);
        EXPECT_EQ(t.angle, 0);
        // Every cell inside the node's box.
        EXPECT_GE(t.points[0].x(), 300);
        EXPECT_LE(t.points[0].x(), 400);
        EXPECT_GE(t.points[0].y(), 20);
        EXPECT_LE(t.points[0].y() + QFontMetricsF(t.font).height(), 61);
    }
    EXPECT_EQ(texts, (QStringList{"N2", "Volume", "Intermediary block", "12.5"}));
    EXPECT_TRUE(gTask == before);
}

TEST_F(FlowsheetValues, BubbleLayoutFollowsTheShapeOfTheNode)
{
    TextMeasurer& m = FlowsheetTextMeasurer();
    ValueTable table;
    table.add(QStringLiteral("N1"), QStringLiteral("Intermediary block"), 0);
    table.add(QStringLiteral("Volume"), QStringLiteral("12.5"), 0);
    // Wide enough for the table at 16 points: two columns, 2 pixels beyond
    // the node, names without ":".
    const PixelRect wide{100, 100, 600, 200};
    const NodeBubbleLayout two = LayoutNodeBubble(m, wide, table);
    EXPECT_TRUE(two.TwoColumns);
    EXPECT_EQ(two.SearchSize, 16);
    EXPECT_EQ(two.Size, 16);
    EXPECT_EQ(two.Frame, (PixelRect{98, 98, 602, 202}));
    EXPECT_EQ(two.Cells, (Rows{{"  N1", "  Intermediary block"}, {"  Volume", "  12.5"}}));
    // Taller than wide: one column, each value under its name.
    const PixelRect tall{100, 100, 400, 600};
    const NodeBubbleLayout one = LayoutNodeBubble(m, tall, table);
    EXPECT_FALSE(one.TwoColumns);
    EXPECT_EQ(one.Cells, (Rows{{"  N1:"}, {"  Intermediary block"}, {"  Volume:"}, {"  12.5"}}));
    EXPECT_EQ(one.Size, 16);
    // The bubble hugs the table, centred on the node.
    EXPECT_DOUBLE_EQ((one.Frame.Left + one.Frame.Right) / 2, 250);
    EXPECT_LT(one.Frame.Right - one.Frame.Left, 300);
    // A node too small even at 2 points: the bubble grows around its centre
    // and still holds the table.
    const PixelRect tiny{200, 200, 230, 210};
    const NodeBubbleLayout small = LayoutNodeBubble(m, tiny, table);
    EXPECT_TRUE(small.TwoColumns);
    EXPECT_EQ(small.SearchSize, 2);
    EXPECT_EQ(small.Size, 2);
    EXPECT_DOUBLE_EQ((small.Frame.Left + small.Frame.Right) / 2, 215);
    EXPECT_DOUBLE_EQ((small.Frame.Top + small.Frame.Bottom) / 2, 205);
    EXPECT_GT(small.Frame.Right - small.Frame.Left, 30);
    // In between, the search stops at the first size that overflows and the
    // texts are written at the last one that fits.
    const PixelRect middle{100, 100, 260, 130};
    const NodeBubbleLayout mid = LayoutNodeBubble(m, middle, table);
    EXPECT_GT(mid.SearchSize, 2);
    EXPECT_LT(mid.SearchSize, 16);
    EXPECT_LE(mid.Size, mid.SearchSize);
    EXPECT_LE(mid.ColumnOffset + m.measure(QStringLiteral("  Intermediary block"), mid.Size).width(),
              mid.Frame.Right - mid.Frame.Left + 1e-9);
}

void MovePointer(QWidget& widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// Saves what the widget shows (the image with its overlays) when pictures
// are asked for.
void SaveShot(FlowsheetWidget& widget, const QString& name)
{
    ::voran::test::SaveScreenshot(widget, name + QStringLiteral(".png"));
}

TEST_F(FlowsheetValues, HoverBoxesLeaveTheDrawingUntouched)
{
    gView.ShowValues = 0;
    gPermanentBubbles = 0;
    gView.ScaleX = gView.ScaleY = 2;
    gFlowsheetQueries.NodeImbalance = [](int node, QStringList& record) {
        record = QStringList{"2", "12.5", "", "", "", "", "", "", "", "", "NAPHTHA"};
        return node == 2;
    };
    FlowsheetWidget widget;
    widget.resize(900, 700);
    widget.show();
    widget.redraw();
    MovePointer(widget, QPointF(880, 680));
    const QImage before = widget.image();
    ASSERT_EQ(before.size(), QSize(900, 700));
    const TaskModel task = gTask;
    const FlowsheetView view = gView;

    // Over node 2 (600..800 x 40..120): its bubble.
    MovePointer(widget, QPointF(700, 80));
    EXPECT_TRUE(widget.hoverState().Bubble);
    const PixelRect r = widget.BubbleRect();
    EXPECT_LT(r.Left, 600);
    EXPECT_GT(r.Right, 800);
    QStringList texts;
    for (const Figure& t : widget.bubble().figures(Figure::Kind::Text))
        texts << t.text;
    EXPECT_EQ(texts, (QStringList{"  N2", "  Intermediary block", "  Volume", "  12.5", "  Product name",
                                  "  NAPHTHA"}));
    SaveShot(widget, QStringLiteral("hover-node-bubble"));
    EXPECT_EQ(widget.image(), before);
    EXPECT_NE(widget.grab().toImage().convertToFormat(before.format()), before);

    // Leaving it takes the box away; the drawing is as it was, byte for byte.
    MovePointer(widget, QPointF(880, 680));
    EXPECT_FALSE(widget.hoverState().Bubble);
    EXPECT_EQ(widget.BubbleRect(), PixelRect{});
    EXPECT_TRUE(widget.bubble().isEmpty());
    EXPECT_EQ(widget.image(), before);
    EXPECT_EQ(widget.grab().toImage().convertToFormat(before.format()), before);

    // A stream's label: its box of measured and calculated values.
    MovePointer(widget, QPointF(160, 280));
    EXPECT_EQ(widget.hoverState().Stream, 1);
    ASSERT_TRUE(widget.hoverState().Bubble);
    texts.clear();
    for (const Figure& t : widget.bubble().figures(Figure::Kind::Text))
        texts << t.text;
    EXPECT_EQ(texts, (QStringList{" S1", " MC", " 10.00  >>10.50  T/H "}));
    SaveShot(widget, QStringLiteral("hover-stream-box"));
    // Leaving the flowsheet takes it away as well.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_TRUE(widget.bubble().isEmpty());
    EXPECT_EQ(widget.hoverState().Stream, 0);
    EXPECT_EQ(widget.image(), before);

    // While a new route is drawn the pointer belongs to the route.
    gGuiMode = GuiModeStreams;
    gGuiAction = ActNewDraw;
    MovePointer(widget, QPointF(160, 280));
    EXPECT_FALSE(widget.hoverState().Bubble);
    EXPECT_TRUE(widget.bubble().isEmpty());
    MovePointer(widget, QPointF(700, 80));
    EXPECT_FALSE(widget.hoverState().Bubble);
    // A node's bubble is refused only while nodes are moved or resized.
    gGuiAction = ActMove;
    MovePointer(widget, QPointF(880, 680));
    MovePointer(widget, QPointF(700, 80));
    EXPECT_TRUE(widget.hoverState().Bubble);
    gGuiMode = GuiModeNodes;
    gGuiAction = ActResize;
    MovePointer(widget, QPointF(880, 680));
    MovePointer(widget, QPointF(700, 80));
    EXPECT_FALSE(widget.hoverState().Bubble);

    // Values shown permanently: no boxes under the pointer.
    gGuiMode = 0;
    gGuiAction = 0;
    gView.ShowValues = -1;
    MovePointer(widget, QPointF(880, 680));
    MovePointer(widget, QPointF(700, 80));
    EXPECT_FALSE(widget.hoverState().Bubble);
    EXPECT_TRUE(gTask == task);
    gView.ShowValues = 0;
    EXPECT_TRUE(gView == view);
}

TEST_F(FlowsheetValues, FlowratesOnTheWholeFlowsheet)
{
    gView.ShowFlows = -1;
    // N2's table of its imbalance record, written inside its box.
    gFlowsheetQueries.NodeImbalance = [](int node, QStringList& record) {
        record = QStringList{"0", "120.5", "118.3", "", "", "", "", "", "", "", "Naphtha"};
        return node == 2;
    };
    gView.ScaleX = gView.ScaleY = 2;
    FlowsheetWidget widget;
    widget.resize(900, 700);
    widget.show();
    widget.redraw();
    SaveShot(widget, QStringLiteral("values-flowrates"));
    RecordingCanvas canvas(QSizeF(900, 700));
    FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
    painter.setModel(gTaskSolved);
    painter.DrawStreamLabel(1);
    // S1's box, centred on its label point (160, 280), is filled with the
    // colour of unbalanced nodes.
    const QList<Figure> boxes = canvas.figures(Figure::Kind::Box);
    ASSERT_FALSE(boxes.isEmpty());
    const QRectF box = QRectF(boxes[0].points[0], boxes[0].points[1]).normalized();
    EXPECT_NEAR(box.center().x(), 160, 1);
    EXPECT_NEAR(box.center().y(), 280, 1);
    EXPECT_EQ(boxes[0].fill.Colour, gCfg.NColorN);
    EXPECT_EQ(widget.image().pixelColor(int(box.left()) + 3, int(box.top()) + 3), WinToQColor(gCfg.NColorN));
    QStringList texts;
    for (const Figure& t : canvas.figures(Figure::Kind::Text))
        texts << t.text;
    EXPECT_EQ(texts, (QStringList{" S1", " MC:", " 10.00  T/H", " R:", " 10.50  T/H", " D:", " 0.5000  T/H"}));
    // The title row's marker is not written.
    EXPECT_FALSE(texts.contains(QStringLiteral("MF")));
}

}  // namespace

namespace {

// Every text of a stream's value box stays clear of the box's border.
TEST_F(FlowsheetValues, NoTextOfAValueBoxTouchesItsBorder)
{
    gView.ScaleX = gView.ScaleY = 2;
    int boxesSeen = 0;
    for (qint16 FlowsheetView::*shown : {&FlowsheetView::ShowFlows, &FlowsheetView::ShowAllBrief}) {
        gView.ShowFlows = gView.ShowAllBrief = 0;
        gView.*shown = -1;
        for (int stream : {1, 5}) {
            RecordingCanvas canvas(QSizeF(900, 700));
            FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
            painter.setModel(gTaskSolved);
            painter.DrawStreamLabel(stream);
            const QList<Figure> boxes = canvas.figures(Figure::Kind::Box);
            if (boxes.isEmpty())
                continue;
            ++boxesSeen;
            const QRectF box = QRectF(boxes[0].points[0], boxes[0].points[1]).normalized();
            for (const Figure& t : canvas.figures(Figure::Kind::Text)) {
                const double right = t.points[0].x() + QFontMetricsF(t.font).horizontalAdvance(t.text);
                EXPECT_LE(right, box.right() - 1.5) << t.text.toStdString() << " in the box of S" << stream;
                // Texts are placed on whole pixels.
                EXPECT_GE(t.points[0].x(), box.left() - 0.5) << t.text.toStdString();
            }
        }
    }
    EXPECT_GE(boxesSeen, 3);
}

TEST_F(FlowsheetValues, BoxesOutsideTheSurfaceCountInTheExtents)
{
    gView.ShowFlows = -1;
    // S5's box reaches beyond the nodes on the right; its plain label does not.
    gLayout.StreamLabelX[5] = 390;
    const auto redraw = [](QSizeF surface) {
        RecordingCanvas canvas(surface);
        FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
        RedrawFlowsheet(painter, true);
        QStringList texts;
        for (const Figure& t : canvas.figures(Figure::Kind::Text))
            texts << t.text;
        return texts;
    };
    const QStringList all = redraw(QSizeF(1000, 1000));
    EXPECT_TRUE(all.contains(QStringLiteral(" 10.50  T/H")));
    const FlowsheetView whole = gView;
    // Only N1 in sight: the streams' boxes are not written, yet they count.
    const QStringList part = redraw(QSizeF(60, 40));
    EXPECT_FALSE(part.contains(QStringLiteral(" 10.50  T/H")));
    EXPECT_EQ(gView, whole);
    // The boxes reach further than the plain labels would.
    gView.ShowValues = 0;
    redraw(QSizeF(1000, 1000));
    EXPECT_LT(gView.MaxX, whole.MaxX);
}

}  // namespace

// The flowsheet redraw on generated flowsheets, on a 1920 x 1080 image:
// M (200 nodes, 250 streams of 5 segments, 50 exchangers, 20 comments) and L
// (1000 nodes, 1000 streams of 6 segments, 500 exchangers, 100 comments), a
// full redraw at normal scale (the part one screen shows) and at the scale
// that fits the whole drawing, and the extents computed from the layout. The
// same redraws of a solved task with View values - All (brief) on (every
// stream's box of calculated values; with tables, every third node also
// shows its imbalance record), and one hover step that draws the temporary
// box of a node's or a stream's values; on L also the hit tests of 10 000
// presses, a hover step over a node and over a stream label, and one drag
// step of a node with 50 streams (their routes corrected and drawn).
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/stream_draw_style.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/node_handlers.h"
#include "ui/main/flowsheet/node_hover.h"
#include "ui/main/flowsheet/screen_geometry.h"
#include "ui/main/gui_state.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <functional>
#include <random>

using namespace voran;

namespace {

struct Size {
    int nodes, streams, segments, exchangers, comments;
};
constexpr Size kM{200, 250, 5, 50, 20};
constexpr Size kL{1000, 1000, 6, 500, 100};

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_flowsheet";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// Nodes of 60 x 40 units in rows, 150 units apart across and 120 down; each
// stream leaves a node to the right and zigzags down to a node further on,
// an exchanger on every fifth stream, comments above the rows.
void MakeFlowsheet(const Size& size)
{
    EnsureApplication();
    SetConfigDefaults();
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    gLayout = gLayoutEmpty;
    gTaskSizes = TaskSizes{gCfg.SThick, gCfg.FNode, gCfg.FStrm, gCfg.FCom};
    gHitMargin = gExchangerMargin = 4;
    gTaskFile.Name = QStringLiteral("BENCH");
    TaskModel& t = gTask;
    t.Nodes.Count = size.nodes;
    t.Streams.Count = size.streams;
    t.Exchangers.Count = size.exchangers;
    t.Comments.Count = size.comments;
    if (size.segments > gCfg.FractMax)
        gCfg.FractMax = size.segments;
    ResizeModelArrays();
    ResizeLayoutSegmentTables(size.streams, gCfg.FractMax);
    const int perRow = size.nodes >= 1000 ? 40 : 20;
    const auto nodeX = [perRow](int n) { return 100 + ((n - 1) % perRow) * 150; };
    const auto nodeY = [perRow](int n) { return 100 + ((n - 1) / perRow) * 120; };
    for (int n = 1; n <= size.nodes; ++n) {
        t.Nodes.Id[n] = QStringLiteral("N%1").arg(n);
        t.Nodes.Balancing[n] = n % 7 == 0 ? 0 : 1;
        gLayout.NodeX1[n] = nodeX(n);
        gLayout.NodeY1[n] = nodeY(n);
        gLayout.NodeX2[n] = nodeX(n) + 60;
        gLayout.NodeY2[n] = nodeY(n) + 40;
    }
    for (int s = 1; s <= size.streams; ++s) {
        const int from = (s - 1) % size.nodes + 1;
        const int to = (from + perRow) % size.nodes + 1;
        t.Streams.Name[s] = QStringLiteral("S%1").arg(s);
        t.Streams.Type[s] = s % 4 == 0 ? QStringLiteral("N") : s % 9 == 0 ? QStringLiteral("F") : QStringLiteral("M");
        t.Master[s] = s;
        t.Energy[s] = s % 11 == 0 ? 1 : 0;
        t.FromNode[s] = from;
        t.ToNode[s] = to;
        gLayout.StreamDirection[s] = 1;
        gLayout.SegmentCount[s] = size.segments;
        // From the right side of the start node in steps towards the end node.
        int x = nodeX(from) + 60, y = nodeY(from) + 20;
        const int ex = nodeX(to), ey = nodeY(to) + 20;
        for (int j = 1; j <= size.segments; ++j) {
            gLayout.SegmentX1(s, j) = x;
            gLayout.SegmentY1(s, j) = y;
            if (j == size.segments) {
                x = ex;
                y = ey;
            } else if (j % 2 == 1) {
                x += 20 + (j % 3) * 5;
            } else {
                y += (ey - y) / 2;
            }
            gLayout.SegmentX2(s, j) = x;
            gLayout.SegmentY2(s, j) = y;
        }
        gLayout.StreamLabelX[s] = gLayout.SegmentX1(s, 2) + 10;
        gLayout.StreamLabelY[s] = gLayout.SegmentY1(s, 2);
    }
    for (int e = 1; e <= size.exchangers; ++e) {
        const int s = (e - 1) * (size.streams / size.exchangers) + 1;
        t.Exchangers.Id[e] = QStringLiteral("E%1").arg(e);
        t.Exchangers.Balancing[e] = e % 2;
        t.Exchangers.HotStream[e] = s;
        gLayout.ExchangerX[e] = gLayout.SegmentX2(s, 1);
        gLayout.ExchangerY[e] = gLayout.SegmentY2(s, 1) + 30;
        gLayout.ExchangerRadius[e] = 15;
    }
    for (int c = 1; c <= size.comments; ++c) {
        t.Comments.Text[c] = QStringLiteral("Comment %1 on the plant section").arg(c);
        gLayout.CommentX[c] = 200 + (c % 10) * 600;
        gLayout.CommentY[c] = 60 + (c / 10) * 240;
    }
    SetStreamDrawStyles(gTask);
}

// The view of a 1920 x 1080 screen less bars and status bar at normal size or
// fitted to the drawing.
void SetView(bool fit)
{
    const AvailableArea area{1900, 1000};
    gView = FlowsheetView{};
    SetUpWorkingArea(gView);
    SetNormalScale(gView, area);
    if (fit) {
        ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
        SetFitScale(gView, area, 20);
        gView.ScreenMode = 0;
    }
}

// One full redraw of the open task onto the image.
void RedrawOnto(QImage& image)
{
    QPainter p(&image);
    PainterCanvas canvas(p);
    FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
    RedrawFlowsheet(painter, true);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
}

// Full redraws of the open task onto a 1920 x 1080 image.
void RedrawLoop(benchmark::State& state)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state)
        RedrawOnto(image);
    state.counters["scale"] = gView.ScaleX;
}

void Redraw(benchmark::State& state, const Size& size, bool fit)
{
    MakeFlowsheet(size);
    SetView(fit);
    RedrawLoop(state);
}

// The task after a run: statuses, measured and calculated flows, a solved
// copy, and All (brief) shown permanently.
void Solve(bool nodeTables)
{
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Mass = QStringLiteral("T");
    t.Units.Energy = QStringLiteral("GJ");
    for (int s = 1; s <= t.Streams.Count; ++s) {
        const bool measured = t.Streams.Type[s] == QLatin1String("M");
        t.Streams.Type[s] = measured ? QStringLiteral("MC") : t.Streams.Type[s] == QLatin1String("N") ? QStringLiteral("NO")
                                                                                                : t.Streams.Type[s];
        t.Streams.MeasuredValue[s] = 10 + s % 37;
        t.Streams.CalculatedValue[s] = 10.25 + s % 37;
    }
    t.Solved = -1;
    gTaskSolved = t;
    gPermanentBubbles = -1;
    gFlowsheetQueries = FlowsheetQueries{};
    if (nodeTables)
        gFlowsheetQueries.NodeImbalance = [](int node, QStringList& record) {
            if (node % 3 != 0)
                return false;
            record = QStringList{QStringLiteral("0"), QStringLiteral("120.5"), QStringLiteral("118.25"), {}, {}, {},
                                 {}, {}, {}, {}, QStringLiteral("Naphtha")};
            return true;
        };
}

void ShowBrief()
{
    gView.ShowValues = -1;
    gView.ShowAllBrief = -1;
}

void RedrawSolved(benchmark::State& state, const Size& size, bool fit, bool nodeTables)
{
    MakeFlowsheet(size);
    Solve(nodeTables);
    SetView(fit);
    ShowBrief();
    RedrawLoop(state);
    gTask.Solved = 0;
    gTaskSolved = gTaskEmpty;
    gFlowsheetQueries = FlowsheetQueries{};
}

// One hover step: the temporary box of the item drawn onto an overlay.
void Hover(benchmark::State& state, char kind)
{
    MakeFlowsheet(kL);
    Solve(true);
    SetView(false);
    gPermanentBubbles = 0;
    for (auto _ : state) {
        RecordingCanvas overlay(QSizeF(1920, 1080));
        FlowsheetView view = gView;
        FlowsheetPainter painter(overlay, view, gLayout, FlowsheetTextMeasurer());
        painter.setModel(gTaskSolved);
        benchmark::DoNotOptimize(ShowItemValuesOnHover(painter, kind, kind == 'N' ? 3 : 1));
    }
    gTask.Solved = 0;
    gTaskSolved = gTaskEmpty;
    gFlowsheetQueries = FlowsheetQueries{};
}

void Extents(benchmark::State& state, const Size& size)
{
    MakeFlowsheet(size);
    SetView(false);
    for (auto _ : state) {
        ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
        benchmark::DoNotOptimize(gView.MaxX);
    }
}

void BM_RedrawM_Normal(benchmark::State& state) { Redraw(state, kM, false); }
void BM_RedrawM_Fit(benchmark::State& state) { Redraw(state, kM, true); }
void BM_RedrawL_Normal(benchmark::State& state) { Redraw(state, kL, false); }
void BM_RedrawL_Fit(benchmark::State& state) { Redraw(state, kL, true); }
void BM_RedrawL_Normal_Brief(benchmark::State& state) { RedrawSolved(state, kL, false, false); }
void BM_RedrawL_Fit_Brief(benchmark::State& state) { RedrawSolved(state, kL, true, false); }
void BM_RedrawL_Normal_BriefTables(benchmark::State& state) { RedrawSolved(state, kL, false, true); }
void BM_RedrawL_Fit_BriefTables(benchmark::State& state) { RedrawSolved(state, kL, true, true); }
void BM_HoverNode(benchmark::State& state) { Hover(state, 'N'); }
void BM_HoverStream(benchmark::State& state) { Hover(state, 'S'); }
void BM_ExtentsM(benchmark::State& state) { Extents(state, kM); }
void BM_ExtentsL(benchmark::State& state) { Extents(state, kL); }

// What a press asks: node, exchanger, stream label and comment under each of
// 10 000 random points of the screen, at normal scale.
void BM_HitTestsL(benchmark::State& state)
{
    MakeFlowsheet(kL);
    SetView(false);
    std::mt19937 random(33);
    std::uniform_real_distribution<double> x(0, 1920), y(0, 1080);
    QList<QPointF> points;
    for (int i = 0; i < 10000; ++i)
        points << QPointF(x(random), y(random));
    int found = 0;
    for (auto _ : state) {
        const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
        for (const QPointF& p : points)
            found += FindNodeAt(scene, p.x(), p.y()).Node + FindExchangerAt(scene, p.x(), p.y()) +
                     FindStreamLabelAt(scene, p.x(), p.y()) + FindCommentAt(scene, p.x(), p.y());
        benchmark::DoNotOptimize(found);
    }
}

// One step of the pointer resting on an item of the L flowsheet in the task
// view: hit tests, the hover look and the description in the status bar.
void HoverStep(benchmark::State& state, bool overStream)
{
    MakeFlowsheet(kL);
    SetView(false);
    FlowsheetWidget widget;
    widget.resize(1920, 1080);
    const PixelRect r = overStream ? GetStreamLabelRect(gView, gLayout, FlowsheetTextMeasurer(), 1, 0)
                                   : GetNodeRect(gView, gLayout, 1, 0);
    const MouseInput at{0, false, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    for (auto _ : state)
        widget.mouse().Move(at);
}

void BM_HoverStepL_Node(benchmark::State& state) { HoverStep(state, false); }
void BM_HoverStepL_Stream(benchmark::State& state) { HoverStep(state, true); }

// One drag step of node 1 of the L flowsheet after 50 streams were made to
// leave it: every route is loaded, corrected and drawn over the image.
void BM_NodeDragStepL(benchmark::State& state)
{
    MakeFlowsheet(kL);
    SetView(false);
    for (int s = 1; s <= 50; ++s) {
        gTask.FromNode[s] = 1;
        gLayout.SegmentX1(s, 1) = gLayout.NodeX2[1];
        gLayout.SegmentY1(s, 1) = gLayout.SegmentY2(s, 1);
    }
    BuildNodeIncidence();
    gUser.Id = QStringLiteral("BENCH");
    gUser.Rights = QStringLiteral("7");
    gGuiMode = GuiModeNodes;
    gGuiAction = ActMove;
    FlowsheetWidget widget;
    widget.resize(1920, 1080);
    widget.show();
    widget.mouse().setHandlers(std::make_shared<NodeEditHandlers>());
    widget.redraw();
    const PixelRect r = GetNodeRect(gView, gLayout, 1, 0);
    const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    widget.mouse().Press(MouseInput{kLeftButton, false, cx, cy});
    int step = 0;
    for (auto _ : state) {
        ++step;
        widget.mouse().Move(MouseInput{kLeftButton, false, cx + 40 + step % 7, cy + 90 + step % 5});
    }
    state.counters["streams"] = ValueAt(gTask.Nodes.StreamCount, 1);
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
}

}  // namespace

BENCHMARK(BM_NodeDragStepL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestsL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverStepL_Node)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverStepL_Stream)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawM_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawM_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawL_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawL_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawL_Normal_Brief)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawL_Fit_Brief)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawL_Normal_BriefTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawL_Fit_BriefTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverNode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtentsM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtentsL)->Unit(benchmark::kMillisecond);

// The screen commands on L, each with its redraw: a zoom from normal size into
// a rectangle of 400 x 300 pixels, Match 1 screen from normal size, one step
// of a scroll bar and one pan step.
namespace {

void ScreenStep(benchmark::State& state, const std::function<void()>& step)
{
    MakeFlowsheet(kL);
    SetView(false);
    ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
    const FlowsheetView start = gView;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        gView = start;
        step();
        RedrawOnto(image);
    }
}

void BM_ZoomL(benchmark::State& state)
{
    ScreenStep(state, [] {
        PixelRect r{400, 300, 800, 600};
        ZoomToRectangle(gView, r, AvailableArea{1900, 1000});
    });
}
void BM_MatchOneScreenL(benchmark::State& state)
{
    ScreenStep(state, [] {
        SetFitScale(gView, AvailableArea{1900, 1000}, 20);
        gView.ScreenMode = 0;
    });
}
void BM_ScrollStepL(benchmark::State& state)
{
    ScreenStep(state, [] { gView.OriginX = ScrolledOrigin(gView.OriginX, HorizontalScrollSetting(gView).SmallChange, 0); });
}
void BM_PanStepL(benchmark::State& state)
{
    ScreenStep(state, [] {
        PanState pan{true, 500, 500};
        GUI_MoveScreen(gView, pan, 490, 495, HorizontalScrollSetting(gView).Max, VerticalScrollSetting(gView).Max);
    });
}

}  // namespace

BENCHMARK(BM_ZoomL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchOneScreenL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStepL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStepL)->Unit(benchmark::kMillisecond);

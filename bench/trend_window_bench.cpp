// The trend window redrawn with four panes of 24 months of hourly points
// (17,520 a line, a measured and a reconciled line a pane), offscreen: the
// target is at most 0.5 s a redraw.
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/hist_setup_request.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/ui/trend_window.h"
#include "offscreen_app.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace voran;

namespace {

constexpr int kPoints = 17520;

void FillSeries()
{
    gTask.BalancingPeriod = 60;
    ResetTrendRequest();
    gHistRequest = HistSetupRequest {};
    const double end = DateSerial(2026, 1, 1);
    gTrend.Title = QStringLiteral("Plant");
    gTrend.ChartLimit = 4;
    gTrend.Position = 1;
    gTrend.AxisEnd = end;
    gTrend.LastPeriodStart = end - 1.0 / 24;
    ChooseTrendPeriod(gTrendAxis, DateSerial(2024, 1, 1), end - 1);
    for (int i = 0; i < 4; ++i) {
        AddTrendSeries(Kind::T, i + 1, 0);
        TrendSeries& s = gTrendSeries.last();
        s.Name = QStringLiteral("T%1").arg(i + 1);
        s.Points.reserve(kPoints);
        for (int p = 0; p < kPoints; ++p) {
            const double value = 100 + 20 * std::sin(p / 50.0) + i;
            const double time = end + 27 - p / 24.0;
            s.Points.append(TrendPoint {time, value, value + std::cos(p / 7.0), time - 27 - 1.0 / 24});
        }
        s.PointCount = kPoints;
    }
}

void BM_TrendRedrawFourPanes(benchmark::State& state)
{
    bench::EnsureOffscreenApplication();
    FillSeries();
    frmTrend form;
    form.resize(1600, 1000);
    form.show();
    QTest::qWait(50);
    form.findChild<QScrollBar*>(QStringLiteral("vsbCharts"))->setValue(4);
    QApplication::processEvents();
    int item = 0;
    for (auto _ : state) {
        // The grid lines of the first chart off and on again: every pane in use is drawn anew.
        form.ToggleChartOption(0, item++ % 2);
        benchmark::DoNotOptimize(form.grab());
    }
    // VORAN_TREND_PICTURE=file.png keeps the last picture, so that a change
    // can be shown to draw the same window.
    if (const QString picture = qEnvironmentVariable("VORAN_TREND_PICTURE"); !picture.isEmpty())
        form.grab().save(picture);
    form.close();
}
BENCHMARK(BM_TrendRedrawFourPanes)->Unit(benchmark::kMillisecond);

}  // namespace

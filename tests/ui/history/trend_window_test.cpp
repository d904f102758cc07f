// The trend window on series whose points are already read: its panes and
// scroll bars, the All in one switch, the markers of a single point, the "no
// data" title and the labels of the time axis; and a picture of two panes of
// an hourly trend.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/hist_setup_request.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/trend_starts.h"
#include "history/trend_shapes.h"
#include "history/ui/trend_window.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace voran;
using test::Control;

namespace {

constexpr double kEnd = 46025;  // 3 January 2026 00:00

// `n` series named T1.. of `points` hourly points each (newest first), ending
// at the axis end, measured a wave and reconciled close to it.
void StartTrend(int n, int points, int position = 1, int quantityKind = 0)
{
    gTask.BalancingPeriod = 60;
    ResetTrendRequest();
    gTrend.Title = QStringLiteral("Furnace");
    gTrend.ChartLimit = 4;
    gTrend.Position = position;
    gTrend.AxisEnd = kEnd;
    gTrend.LastPeriodStart = kEnd - 1.0 / 24;
    gHistRequest = HistSetupRequest {};
    gHistRequest.QuantityKind = quantityKind;
    ChooseTrendPeriod(gTrendAxis, kEnd - 2, kEnd - 1);
    for (int i = 0; i < n; ++i) {
        AddTrendSeries(Kind::T, i + 1, 0);
        TrendSeries& s = gTrendSeries.last();
        s.Name = QStringLiteral("T%1").arg(i + 1);
        s.Description = QStringLiteral("Temperature %1").arg(i + 1);
        s.Unit = QStringLiteral("C");
        for (int p = 0; p < points; ++p) {
            const double value = 80 + 10 * std::sin(p / 6.0) + i;
            s.Points.append(TrendPoint {kEnd - p / 24.0, value, value + 0.8 * std::cos(p / 4.0), kEnd - (p + 1) / 24.0});
        }
        s.PointCount = points;
    }
}

QChart* ChartOf(const frmTrend& form, int pane)
{
    return form.chartView(pane)->chart();
}

QStringList AxisLabels(QChart* chart)
{
    QStringList labels;
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
        if (auto* x = qobject_cast<QCategoryAxis*>(axis))
            for (const QString& l : x->categoriesLabels())
                labels << QString(l).remove(QChar(0x200B));
    return labels;
}

// A history file of the task holding exactly these rows.
void StoreHistoryRows(const QStringList& rows)
{
    Db db;
    ASSERT_TRUE(CreateHistoryTables(HistoryDbFile(gTaskFile.Folder, gTaskFile.Name), db));
    for (const QString& row : rows)
        ASSERT_TRUE(ExecuteDML(db, row, true)) << row.toStdString();
    CloseObject(db);
}

// The time labels the chart really draws, left to right.
QStringList DrawnAxisLabels(QChart* chart)
{
    QList<QGraphicsTextItem*> items;
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            if (text->isVisible() && !text->toPlainText().trimmed().isEmpty() &&
                text->sceneBoundingRect().top() >= chart->plotArea().bottom())
                items << text;
    std::sort(items.begin(), items.end(), [](const QGraphicsTextItem* a, const QGraphicsTextItem* b) {
        return a->sceneBoundingRect().left() < b->sceneBoundingRect().left();
    });
    QStringList labels;
    for (const QGraphicsTextItem* item : items)
        labels << item->toPlainText().remove(QChar(0x200B));
    return labels;
}

}  // namespace

TEST(TrendWindow, ElevenSeriesScrollThroughFourPanes)
{
    StartTrend(11, 48, 1, 12);
    frmTrend form;
    form.show();
    QTest::qWait(20);
    EXPECT_EQ(form.paneCount(), 4);
    EXPECT_EQ(form.chartsShown(), 1);
    auto* vsbTrend = Control<QScrollBar>(form, "vsbTrend");
    auto* vsbCharts = Control<QScrollBar>(form, "vsbCharts");
    EXPECT_EQ(vsbTrend->minimum(), 0);
    EXPECT_EQ(vsbTrend->maximum(), 10);
    EXPECT_TRUE(Control<QCheckBox>(form, "chkAllInOne")->isEnabled());
    vsbCharts->setValue(4);
    EXPECT_EQ(form.chartsShown(), 4);
    EXPECT_EQ(vsbTrend->maximum(), 7);
    vsbTrend->setValue(7);
    EXPECT_EQ(form.headLabel(3, 0)->text(), QStringLiteral("T11"));

    // All in one: one chart with both lines of every series.
    Control<QCheckBox>(form, "chkAllInOne")->click();
    EXPECT_EQ(form.chartsShown(), 1);
    EXPECT_FALSE(vsbTrend->isEnabled());
    QStringList legends;
    for (QAbstractSeries* s : ChartOf(form, 0)->series())
        legends << s->name();
    legends.removeDuplicates();
    EXPECT_EQ(legends.size(), 22);
    EXPECT_EQ(legends.front(), QStringLiteral("T1 (") + GetText(559) + QLatin1Char(')'));
    form.close();
}

TEST(TrendWindow, OpensAtThePositionAndOffersAllInOneOnlyForGroups)
{
    struct Case {
        int series, position, kind;
        int first;  // series in the first pane
        bool allInOne;
    };
    const Case cases[] = {
        {11, 20, 12, 10, true},   // beyond the count: the last series
        {3, 2, 12, 1, true},
        {3, 1, 0, 0, false},      // an item's trend
        {1, 1, 12, 0, false},     // a group of one
    };
    for (const Case& c : cases) {
        StartTrend(c.series, 24, c.position, c.kind);
        frmTrend form;
        EXPECT_EQ(Control<QScrollBar>(form, "vsbTrend")->value(), c.first) << c.series << " " << c.position;
        EXPECT_EQ(Control<QCheckBox>(form, "chkAllInOne")->isEnabled(), c.allInOne) << c.series << " " << c.kind;
    }
}

TEST(TrendWindow, ASinglePointShowsAMarkerAndNoDataTheDarkRedTitle)
{
    StartTrend(2, 1);
    // The second series has nothing in the window.
    gTrendSeries[1].Points.front().Time = kEnd - 5;
    gTrendSeries[1].Points.front().Date = kEnd - 5 - 1.0 / 24;
    frmTrend form;
    form.show();
    QTest::qWait(20);
    Control<QScrollBar>(form, "vsbCharts")->setValue(2);
    QChart* single = ChartOf(form, 0);
    ASSERT_FALSE(single->series().isEmpty());
    for (QAbstractSeries* s : single->series())
        EXPECT_TRUE(static_cast<QLineSeries*>(s)->pointsVisible());
    EXPECT_EQ(static_cast<QLineSeries*>(single->series().front())->count(), 2);
    EXPECT_TRUE(gTrendOptions[0].Markers);
    QChart* empty = ChartOf(form, 1);
    EXPECT_EQ(empty->title(), GetText(1026));
    EXPECT_EQ(empty->titleBrush().color(), QColor(180, 0, 0));
    EXPECT_TRUE(single->title().isEmpty());
    form.close();
}

TEST(TrendWindow, TimeAxisLabelsFollowTheAxisLength)
{
    struct Case {
        double start;
        int points;
        QStringList labels;
    };
    const Case cases[] = {
        {kEnd - 2, 48, {"0:00", "8:00", "16:00", "0:00", "8:00", "16:00", "0:00"}},
        {kEnd - 1, 24, {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "0"}},
    };
    for (const Case& c : cases) {
        StartTrend(1, c.points);
        ChooseTrendPeriod(gTrendAxis, c.start, kEnd - 1);
        frmTrend form;
        EXPECT_EQ(gTrendAxis.PointCount, c.points);
        EXPECT_EQ(AxisLabels(ChartOf(form, 0)), c.labels) << c.points;
        // Every label is drawn, the one on the axis start too.
        form.resize(1280, 800);
        form.show();
        QTest::qWait(50);
        EXPECT_EQ(DrawnAxisLabels(ChartOf(form, 0)), c.labels) << c.points;
        form.close();
    }
}

TEST(TrendWindow, TwoPanesOfAnHourlyTrend)
{
    StartTrend(3, 48, 1, 12);
    gTaskFile.Name = QStringLiteral("FURNACE");
    frmTrend form;
    form.resize(1280, 800);
    form.show();
    QTest::qWait(20);
    Control<QScrollBar>(form, "vsbCharts")->setValue(2);
    QTest::qWait(100);
    EXPECT_EQ(form.chartsShown(), 2);
    EXPECT_EQ(form.headLabel(1, 0)->text(), QStringLiteral("T2"));
    // Markers on in the first chart through its pop-up menu.
    form.ToggleChartOption(0, 2);
    EXPECT_TRUE(gTrendOptions[0].Markers);
    QTest::qWait(100);
    test::SaveScreenshot(form, QStringLiteral("trend-two-panes-hourly.png"));
    form.close();
}

TEST(TrendWindow, ReadsTheStoredPeriodsOfItsSeriesFromTheHistory)
{
    // An auxiliary variable stored for three hours of 2 January; the middle
    // hour has no reconciled value.
    test::BuildMassBalanceExample();
    gTask.BalancingPeriod = 60;
    const int aux = test::AddVariable(gTask.Auxiliaries, QStringLiteral("AUX1"), QStringLiteral("M"), 1, 0.1,
                                      QString());
    gTaskFile.Folder = test::freshFolder(QStringLiteral("trend-window-history"));
    gTaskFile.Name = QStringLiteral("PLANT");
    ASSERT_NO_FATAL_FAILURE(StoreHistoryRows({
        QStringLiteral("INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(1,'V',%1,'AUX1',0,'')").arg(aux),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(1,'2026-01-02 10:00:00',60,'','M',5,5.5)"),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(1,'2026-01-02 11:00:00',60,'','M',6,NULL)"),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(1,'2026-01-02 12:00:00',60,'','M',7,7.5)"),
    }));
    ResetTrendRequest();
    gHistRequest = HistSetupRequest {};
    gHistRequest.ValueKind = 2;
    ChooseTrendPeriod(gTrendAxis, kEnd - 1, kEnd - 1);
    gTrend.ChartLimit = 4;
    gTrend.Position = 1;
    gTrend.LastPeriodStart = kEnd - 1 + 12.0 / 24;
    AddTrendSeries(Kind::V, aux, 0);
    frmTrend form;
    form.show();
    QTest::qWait(20);
    // The axis ends at the midnight after the last stored period.
    EXPECT_DOUBLE_EQ(gTrend.AxisEnd, kEnd);
    EXPECT_EQ(gTrendSeries[0].PointCount, 3);
    EXPECT_EQ(form.headLabel(0, 0)->text(), QStringLiteral("AUX1"));
    QStringList runs;
    for (QAbstractSeries* s : ChartOf(form, 0)->series())
        runs << QString::number(static_cast<QLineSeries*>(s)->count());
    // The measured line in one run of three points, the reconciled line in two single points.
    EXPECT_EQ(runs, (QStringList {"3", "1", "1"}));
    EXPECT_TRUE(ChartOf(form, 0)->title().isEmpty());
}

// A daily task whose periods start at 06:00, one period stored: the window
// a stored trend starts on shows it.
TEST(TrendWindow, TheOnlyStoredDailyPeriodIsShown)
{
    test::BuildMassBalanceExample();
    gTask.BalancingPeriod = 1440;
    gTask.StartingHour = QStringLiteral("6");
    const int aux = test::AddVariable(gTask.Auxiliaries, QStringLiteral("AUX1"), QStringLiteral("M"), 1, 0.1,
                                      QString());
    gTaskFile.Folder = test::freshFolder(QStringLiteral("trend-window-one-day"));
    gTaskFile.Name = QStringLiteral("PLANT");
    ASSERT_NO_FATAL_FAILURE(StoreHistoryRows({
        QStringLiteral("INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(1,'V',%1,'AUX1',0,'')").arg(aux),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(1,'2026-01-01 06:00:00',1440,'','M',5,5.5)"),
    }));
    gHistRequest = HistSetupRequest {};
    gHistRequest.ValueKind = 2;
    double last = 0;
    TrendRecords trend = TrendWindowRecords();
    ASSERT_TRUE(BeginStoredTrend(trend, last));
    gTrend.Position = 1;
    gTrend.LastPeriodStart = last;
    gTrend.AxisEnd = GetTrendDateRange(gTrendAxis.Period, last, 0).End;
    AddTrendSeries(Kind::V, aux, 0);
    frmTrend form;
    form.show();
    QTest::qWait(20);
    EXPECT_EQ(gTrendSeries[0].PointCount, 1);
    EXPECT_TRUE(ChartOf(form, 0)->title().isEmpty()) << ChartOf(form, 0)->title().toStdString();
    test::SaveScreenshot(form, QStringLiteral("trend-one-daily-period.png"));
    CloseHistoryDb(false);
}

TEST(TrendWindow, AMacronodeShowsTheSumsOfItsMembersPresentInEachPeriod)
{
    // Node imbalances of two members stored for three hours of 2 January:
    // both at 10:00, only LINEA's measured value at 11:00, only LINEB's
    // reconciled value at 12:00.
    test::BuildMassBalanceExample();
    gTask.BalancingPeriod = 60;
    const int a = FindVariableIndex(Kind::N, QStringLiteral("LINEA"));
    const int b = FindVariableIndex(Kind::N, QStringLiteral("LINEB"));
    gTaskFile.Folder = test::freshFolder(QStringLiteral("trend-window-macronode"));
    gTaskFile.Name = QStringLiteral("PLANT");
    const QString unit = gTask.Units.FlowRate;
    ASSERT_NO_FATAL_FAILURE(StoreHistoryRows({
        QStringLiteral("INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(1,'IMB',%1,'LINEA',1,'')").arg(a),
        QStringLiteral("INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(2,'IMB',%1,'LINEB',1,'')").arg(b),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(1,'2026-01-02 10:00:00',60,'%1','M',5,5.5)").arg(unit),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(2,'2026-01-02 10:00:00',60,'%1','M',1,1.5)").arg(unit),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(1,'2026-01-02 11:00:00',60,'%1','M',2,NULL)").arg(unit),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(2,'2026-01-02 12:00:00',60,'%1','M',NULL,3)").arg(unit),
    }));
    ResetTrendRequest();
    gHistRequest = HistSetupRequest {};
    gHistRequest.QuantityKind = 16;
    gHistRequest.ValueKind = 2;
    ChooseTrendPeriod(gTrendAxis, kEnd - 1, kEnd - 1);
    gTrend.ChartLimit = 4;
    gTrend.Position = 1;
    gTrend.LastPeriodStart = kEnd - 1 + 12.0 / 24;
    AddTrendSeries(Kind::IMB, 1, 0);
    const QString entry = QStringLiteral("[ LINEA, LINEB ]");
    gTrendSeries[0].Name = entry;
    frmTrend form;
    form.show();
    QTest::qWait(20);

    ASSERT_EQ(gTrendSeries.size(), 1);
    const TrendSeries& s = gTrendSeries.at(0);
    EXPECT_EQ(s.Name, entry);
    EXPECT_EQ(s.Kind, Kind::IMB);
    ASSERT_EQ(s.PointCount, 3);
    const auto text = [](const QVariant& v) { return v.isValid() ? QString::number(v.toDouble()) : QString(); };
    QStringList values;
    for (const TrendPoint& p : s.Points)
        values << FormatDateTime16(p.Date) + QLatin1Char(' ') + text(p.Measured) + QLatin1Char('/') + text(p.Reconciled);
    EXPECT_EQ(values, (QStringList {FormatDateTime16(kEnd - 1 + 12.0 / 24) + " /3",
                                    FormatDateTime16(kEnd - 1 + 11.0 / 24) + " 2/",
                                    FormatDateTime16(kEnd - 1 + 10.0 / 24) + " 6/7"}));
    EXPECT_TRUE(ChartOf(form, 0)->title().isEmpty());
}

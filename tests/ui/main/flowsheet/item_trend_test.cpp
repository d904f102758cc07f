// The trend of a flowsheet item: its series and the way to the trend window.
#include "flowsheet_fixture.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/messages/language_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/date_text.h"
#include "history/hist_setup_request.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/trend_axis.h"
#include "history/trend_plot.h"
#include "history/trend_request.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/item_trend.h"
#include "ui/main/gui_state.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Renders the current request as one text per series, in list order, so a single comparison checks
// the kinds, the indices, the order and the absence of duplicates.
QStringList SeriesTexts()
{
    QStringList texts;
    for (const TrendSeries& s : gTrendSeries)
        texts << QStringLiteral("%1 %2 %3").arg(KindCode(s.Kind)).arg(s.Index).arg(s.SubIndex);
    return texts;
}

// N1 with S1 entering and S2 leaving.
void StartTwoStreamNode()
{
    test::StartFlowsheetTask(2, 2, 1);
    ResizeNodeStreamTable(2, 2);
    gTask.Nodes.StreamCount[1] = 2;
    // The sign in the table carries the direction: 1 is stream 1 entering, -2 is stream 2 leaving.
    // The trend has to drop the sign, as its series is "S 2 0".
    gTask.Nodes.Streams(1, 1) = 1;
    gTask.Nodes.Streams(1, 2) = -2;
    // The request lives in globals shared by the tests, so each one starts from an emptied
    // request.
    ResetTrendRequest();
}

// A history file of the task in a fresh folder, holding the rows of the
// statements.
void MakeHistory(const QString& folder, std::initializer_list<const char*> statements)
{
    // The balancing period is in minutes. 1440 makes the task a daily one and matches the CD value
    // of the daily rows that the tests insert.
    gTask.BalancingPeriod = 1440;
    gTaskFile.Folder = test::freshFolder(folder);
    gTaskFile.Name = QStringLiteral("PLANT");
    Db db;
    // ASSERT_TRUE needs a function returning void, and a failure ends this helper while the
    // calling test runs on.
    ASSERT_TRUE(CreateHistoryTables(HistoryDbFile(gTaskFile.Folder, gTaskFile.Name), db));
    for (const char* s : statements)
        ASSERT_TRUE(ExecuteDML(db, QString::fromLatin1(s), true)) << s;
    CloseObject(db);
}

}  // namespace

// A node with neither a heat node nor components gets its streams in table order, then QMIN, then
// the imbalance with sub-index 1.
TEST(ItemTrend, PlainNodeHasItsStreamsThenQminAndImbalance)
{
    StartTwoStreamNode();
    FillNodeTrend(1);
    EXPECT_EQ(gTrend.Title, GetText(50) + QStringLiteral(" N1"));
    EXPECT_EQ(SeriesTexts(), (QStringList{"S 1 0", "S 2 0", "QMIN 1 0", "IMB 1 1"}));
    EXPECT_EQ(gTrend.SeriesCount, 4);
}

TEST(ItemTrend, HeatNodeAddsEachVariableOnce)
{
    StartTwoStreamNode();
    gTask.HeatNodes.Count = 1;
    ResizeHeatNodeArrays(1);
    ResizeHeatNodeStreamTable(1, 2);
    // Heat nodes have their own numbering. Entry 1 pointing at node 1 is what makes FillNodeTrend
    // look for temperature and pressure variables.
    gTask.HeatNodes.Node[1] = 1;
    ResizeTemperatureArrays(2);
    gTask.Temperatures.Count = 2;
    gTask.Temperatures.Name[1] = QStringLiteral("T1");
    gTask.Temperatures.Name[2] = QStringLiteral("T2");
    // Both streams name temperature 2, so it must appear once. Pressure 1 is set on the second
    // stream and follows the temperatures, giving T 2 and then P 1 between the streams and QMIN.
    gTask.HeatNodes.StreamVars(1, 1, kEndTemperature) = 2;
    gTask.HeatNodes.StreamVars(1, 2, kEndTemperature) = 2;  // the same variable again
    gTask.HeatNodes.StreamVars(1, 2, kEndPressure) = 1;
    FillNodeTrend(1);
    EXPECT_EQ(SeriesTexts(), (QStringList{"S 1 0", "S 2 0", "T 2 0", "P 1 0", "QMIN 1 0", "IMB 1 1"}));
}

TEST(ItemTrend, StreamComponentsTakeSlotsOneToThree)
{
    test::StartFlowsheetTask(2, 1, 1);
    gTask.Components.Count = 3;
    ResizeComponentArrays(1, 3);
    gTask.Master[1] = 1;
    // The stream's temperature series takes the index of this variable, hence "T 2 0" although the
    // stream is number 1.
    gTask.ModelTemperature[1].Variable = 2;
    ResetTrendRequest();
    FillStreamTrend(1);
    EXPECT_EQ(gTrend.Title, GetText(132) + QStringLiteral(" S1"));
    // The flow comes first with sub-index 0, and the three components follow as sub-indices 1 to
    // 3. A stream has no imbalance series, so the list ends with QMIN.
    EXPECT_EQ(SeriesTexts(), (QStringList{"S 1 0", "C 1 1", "C 1 2", "C 1 3", "T 2 0", "QMIN 1 0"}));
}

TEST(ItemTrend, ExchangerHasDutyCoefficientStreamsAndEndVariables)
{
    test::StartFlowsheetTask(2, 2, 1);
    gTask.Exchangers.Count = 1;
    ResizeExchangerArrays(1);
    gTask.Exchangers.Id[1] = QStringLiteral("E1");
    // The hot stream has the higher number on purpose: the expected S 2 before S 1 shows that hot
    // comes before cold, not that streams are sorted by number.
    gTask.Exchangers.HotStream[1] = 2;
    gTask.Exchangers.ColdStream[1] = 1;
    // The ends are numbered so that the expected order T 1, T 2, T 3 has one gap to close: the
    // cold inlet repeats temperature 1 and must not add a second series.
    gTask.Exchangers.HotIn(1, kEndTemperature) = 1;
    gTask.Exchangers.HotOut(1, kEndTemperature) = 2;
    gTask.Exchangers.ColdIn(1, kEndTemperature) = 1;  // shared with the hot inlet
    gTask.Exchangers.ColdOut(1, kEndTemperature) = 3;
    gTask.Exchangers.HotIn(1, kEndPressure) = 4;
    ResetTrendRequest();
    FillExchangerTrend(1);
    EXPECT_EQ(gTrend.Title, GetText(542) + QStringLiteral(" E1"));
    EXPECT_EQ(SeriesTexts(),
              (QStringList{"Q 1 0", "HTC 1 0", "S 2 0", "S 1 0", "T 1 0", "T 2 0", "T 3 0", "P 4 0", "QMIN 1 0"}));
}

TEST(ItemTrend, WithNothingStoredTheClickOnlyBeeps)
{
    StartTwoStreamNode();
    gTaskFile.Folder = test::freshFolder(QStringLiteral("trend-empty"));
    // No history is created in this fresh folder, so the request stops with a beep, without a
    // message or a window.
    gTaskFile.Name = QStringLiteral("NOHIST");
    gGuiAction = ActTrends;
    test::recorder().clear();
    ShowItemTrend(Kind::N, 1);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    EXPECT_TRUE(test::recorder().shown.empty());

    // Deleted variables that the user does not save stop it before the history.
    gTask.DeletedVariables.resize(2);
    int asked = 0;
    // The hook stands in for the question to the user, and false means that the changes were not
    // saved. The lambda refers to the local counter, so it has to be removed before the test
    // returns.
    itemTrendHooks().askSaveTaskChanges = [&] {
        ++asked;
        return false;
    };
    test::recorder().clear();
    ShowItemTrend(Kind::N, 1);
    EXPECT_EQ(asked, 1);
    // The same click beeped in the first half because nothing was stored. No beep now shows that
    // the refusal comes before the history is looked at.
    EXPECT_EQ(test::recorder().beeps, 0);
    itemTrendHooks().askSaveTaskChanges = nullptr;
    gGuiAction = ActNone;
}

TEST(ItemTrend, OpensTheTrendWindowOverTheStoredPeriods)
{
    StartTwoStreamNode();
    // The HIST2 rows belong to S1 through IDX 3, the COUNT of its HIST row. The newest row has CD
    // 60 instead of 1440: if the period length were ignored, the last period would move from 9
    // March to 1 April.
    MakeHistory(QStringLiteral("trend-stored"),
                {"INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(3,'MF',1,'S1',0,'')",
                 "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(3,'2026-03-02 06:00:00',1440,'T/H','M',9,8)",
                 "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(3,'2026-03-09 06:00:00',1440,'T/H','M',9,8)",
                 "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(3,'2026-04-01 00:00:00',60,'T/H','M',9,8)"});
    TrendSettings shown;
    QStringList series;
    int read = 0;
    test::recorder().clear();
    // The handler runs in place of the window, while the request is still filled. The settings and
    // series are copied out here because both are emptied when ShowItemTrend returns.
    test::recorder().onModal(QStringLiteral("frmTrend"), [&] {
        shown = gTrend;
        series = SeriesTexts();
        // The records refer to the global request, which is why the point count can be read from
        // gTrendSeries after ReadTrendSeries has worked on them.
        TrendRecords trend {gTrend, gTrendSeries, gTrendAxis, gHistRequest};
        ReadTrendSeries(trend, 0);
        read = gTrendSeries[0].PointCount;
    });
    gGuiAction = ActTrends;
    ShowItemTrend(Kind::N, 1);
    EXPECT_EQ(test::recorder().modalsShown, QStringList{QStringLiteral("frmTrend")});
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_EQ(shown.Title, GetText(50) + QStringLiteral(" N1"));
    EXPECT_EQ(shown.Position, 1);
    EXPECT_EQ(shown.ChartLimit, 4);
    // The daily periods only: the last stored date.
    EXPECT_DOUBLE_EQ(shown.LastPeriodStart, DateSerial(2026, 3, 9) + 0.25);
    // Nine days from the first stored day to the end of the last stored
    // period (10 March 06:00): a daily axis of 9 days ending at the midnight
    // after the last stored date; both daily periods are read into it.
    EXPECT_DOUBLE_EQ(shown.AxisEnd, DateSerial(2026, 3, 10));
    // Unlike the series and the title, the axis keeps its values after the window closes, so it
    // can be checked directly.
    EXPECT_EQ(gTrendAxis.Period, QStringLiteral("D"));
    EXPECT_EQ(gTrendAxis.PointCount, 9);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(series, (QStringList{"S 1 0", "S 2 0", "QMIN 1 0", "IMB 1 1"}));
    // The request is emptied when the window closes.
    EXPECT_TRUE(gTrendSeries.isEmpty());
    EXPECT_TRUE(gTrend.Title.isEmpty());
    // The history is closed before the next test points gTaskFile at another folder.
    CloseHistoryDb(false);
    test::recorder().clear();
    gGuiAction = ActNone;
}

// A daily task starting at 06:00 with one stored period: the window holds
// that period, whose point ends on the next day.
TEST(ItemTrend, TheOnlyStoredPeriodIsInTheWindow)
{
    StartTwoStreamNode();
    MakeHistory(QStringLiteral("trend-one-period"),
                {"INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(3,'MF',1,'S1',0,'')",
                 "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(3,'2026-01-01 06:00:00',1440,'T/H','M',9,8)"});
    // The starting hour agrees with the stored time of 06:00. The period runs 1440 minutes from 1
    // January 06:00, so its end falls on the following date.
    gTask.StartingHour = QStringLiteral("6");
    TrendChartPlot plot;
    int read = 0;
    test::recorder().clear();
    test::recorder().onModal(QStringLiteral("frmTrend"), [&] {
        TrendRecords trend {gTrend, gTrendSeries, gTrendAxis, gHistRequest};
        // The plot has to be made inside the handler, as the series are gone once the window
        // closes. The result is a local copy that can be checked afterwards.
        plot = PlotOneSeries(trend, 0);
        read = gTrendSeries[0].PointCount;
    });
    gGuiAction = ActTrends;
    ShowItemTrend(Kind::N, 1);
    // This check is fatal because without the window the handler would not have run, and the
    // values below would be the initial ones.
    ASSERT_EQ(test::recorder().modalsShown, QStringList{QStringLiteral("frmTrend")});
    EXPECT_EQ(read, 1);
    EXPECT_FALSE(plot.NoData);
    // The point at the period's end, 2 January 06:00, lies on the axis.
    EXPECT_LE(plot.AxisMin, DateSerial(2026, 1, 2) + 0.25);
    EXPECT_GE(plot.AxisMax, DateSerial(2026, 1, 2) + 0.25);
    CloseHistoryDb(false);
    test::recorder().clear();
    gGuiAction = ActNone;
}

TEST(ItemTrend, AnEmptyHistoryOpensOverTheLastCompletePeriod)
{
    StartTwoStreamNode();
    // The tables exist but hold no rows. That differs from having no history at all: the window
    // opens instead of a beep.
    MakeHistory(QStringLiteral("trend-none-stored"), {});
    // The start value of -1 cannot be mistaken for a period start, so a handler that was not
    // called makes the comparison fail.
    double lastPeriodStart = -1;
    test::recorder().clear();
    test::recorder().onModal(QStringLiteral("frmTrend"), [&] { lastPeriodStart = gTrend.LastPeriodStart; });
    gGuiAction = ActTrends;
    ShowItemTrend(Kind::S, 2);
    EXPECT_EQ(test::recorder().beeps, 0);
    // With no stored date to go by, the last period falls back to the one derived from the current
    // time.
    EXPECT_DOUBLE_EQ(lastPeriodStart, GetLastIntervalEnd(0, NowDateTime()));
    CloseHistoryDb(false);
    test::recorder().clear();
    gGuiAction = ActNone;
}

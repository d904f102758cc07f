// Reshaping trend series before they are drawn: cutting at the axis start,
// the step and drift displays, and the table of all series by period.
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/trend_shapes.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

double At(int day, int hour = 0)
{
    return DateSerial(2026, 1, day) + TimeSerial(hour, 0, 0);
}

TrendPoint Point(double time, QVariant measured, QVariant reconciled)
{
    return TrendPoint {time, std::move(measured), std::move(reconciled), time - 1.0 / 24};
}

// Hourly points newest first: the period ends at the given hours of 2 January.
TrendSeries Hourly(std::initializer_list<int> hours)
{
    TrendSeries s;
    s.LegendMeasured = QStringLiteral("M");
    s.LegendReconciled = QStringLiteral("R");
    int value = 10;
    for (int h : hours) {
        s.Points.append(Point(At(2, h), value, value + 100));
        ++value;
    }
    s.PointCount = int(s.Points.size());
    return s;
}

}  // namespace

TEST(TrendShapes, ClipsASeriesAtTheAxisStart)
{
    // The axis of 24 hours ends on 3 January 00:00 and starts on 2 January 00:00.
    const double axisEnd = At(3);

    // The oldest point before the start becomes a boundary point halfway.
    TrendSeries cut = Hourly({12, 6, -6});  // -6: 1 January 18:00
    ClipSeriesToAxis(cut, QStringLiteral("H"), axisEnd, 24);
    ASSERT_EQ(cut.PointCount, 3);
    EXPECT_DOUBLE_EQ(cut.Points[2].Time, At(2));
    // 11 at 06:00, 12 at 18:00 the day before: 11.5 at midnight.
    EXPECT_DOUBLE_EQ(cut.Points[2].Measured.toDouble(), 11.5);
    EXPECT_DOUBLE_EQ(cut.Points[2].Reconciled.toDouble(), 111.5);

    // A point exactly at the start is kept, the older ones go without a boundary point.
    TrendSeries exact = Hourly({12, 0, -6});
    ClipSeriesToAxis(exact, QStringLiteral("H"), axisEnd, 24);
    ASSERT_EQ(exact.PointCount, 2);
    EXPECT_EQ(exact.Points[1].Measured.toInt(), 11);

    // A series whose newest point lies before the start is empty.
    TrendSeries old = Hourly({-1, -6});
    ClipSeriesToAxis(old, QStringLiteral("H"), axisEnd, 24);
    EXPECT_EQ(old.PointCount, 0);
    EXPECT_TRUE(old.Points.isEmpty());

    // All inside: nothing changes.
    TrendSeries inside = Hourly({12, 6});
    const TrendSeries before = inside;
    ClipSeriesToAxis(inside, QStringLiteral("H"), axisEnd, 24);
    EXPECT_EQ(inside, before);
}

TEST(TrendShapes, StepDisplayHoldsEachValueOverItsPeriod)
{
    gTask.BalancingPeriod = 60;
    TrendSeries s = Hourly({3, 2, 1});
    MakeStepSeries(s);
    ASSERT_EQ(s.PointCount, 6);
    const double times[] = {At(2, 4), At(2, 3), At(2, 3), At(2, 2), At(2, 2), At(2, 1)};
    const int values[] = {10, 10, 11, 11, 12, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(s.Points[i].Time, times[i], 1e-9) << i;
        EXPECT_EQ(s.Points[i].Measured.toInt(), values[i]) << i;
    }
}

TEST(TrendShapes, DriftDisplayShowsReconciledMinusMeasured)
{
    TrendSeries s;
    s.LegendMeasured = QStringLiteral("Measured");
    s.LegendReconciled = QStringLiteral("Reconciled");
    s.Points = {Point(At(2, 3), 10.0, 12.5), Point(At(2, 2), QVariant(), 7.0), Point(At(2, 1), 4.0, QVariant()),
                Point(At(2, 0), QStringLiteral("n/a"), 3.0)};
    s.PointCount = 4;
    int beeps = 0;
    MakeDriftSeries(s, beeps);
    EXPECT_DOUBLE_EQ(s.Points[0].Reconciled.toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(s.Points[0].Measured.toDouble(), 0);
    // Only a reconciled value: 0 on the reconciled line, nothing on the measured one.
    EXPECT_DOUBLE_EQ(s.Points[1].Reconciled.toDouble(), 0);
    EXPECT_FALSE(s.Points[1].Measured.isValid());
    // Only a measured value: unchanged.
    EXPECT_EQ(s.Points[2].Measured.toDouble(), 4.0);
    EXPECT_FALSE(s.Points[2].Reconciled.isValid());
    // No number: both go, with a beep.
    EXPECT_FALSE(s.Points[3].Measured.isValid());
    EXPECT_FALSE(s.Points[3].Reconciled.isValid());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(s.LegendReconciled, QStringLiteral("( Reconciled - Measured )"));
    EXPECT_EQ(s.LegendMeasured, QStringLiteral("( Measured - Measured )"));
}

TEST(TrendShapes, TablesTheSeriesByBalancingPeriod)
{
    const auto stored = [](double date, QVariant measured) {
        return TrendPoint {date + 1, std::move(measured), QVariant(), date};
    };
    TrendSeries a, b;
    a.Points = {stored(At(5), 3.0), stored(At(3), 1.0)};
    b.Points = {stored(At(4), 2.0), stored(At(2), QVariant())};
    // Daily periods: dates without time, the empty row between kept.
    QList<QVariantList> daily = BuildSeriesTable({a, b}, QStringLiteral("M"), 1440);
    ASSERT_EQ(daily.size(), 3);
    EXPECT_EQ(daily[0], (QVariantList {QStringLiteral("2026-01-03"), 1.0, QVariant()}));
    EXPECT_EQ(daily[1], (QVariantList {QStringLiteral("2026-01-04"), QVariant(), 2.0}));
    EXPECT_EQ(daily[2], (QVariantList {QStringLiteral("2026-01-05"), 3.0, QVariant()}));
    EXPECT_TRUE(BuildSeriesTable({a, b}, QStringLiteral("R"), 1440).isEmpty());

    // Hourly periods: rows without values are dropped.
    TrendSeries h;
    h.Points = {stored(At(2, 5), 5.0), stored(At(2, 1), 1.0)};
    const QList<QVariantList> hourly = BuildSeriesTable({h}, QStringLiteral("M"), 60);
    ASSERT_EQ(hourly.size(), 2);
    EXPECT_EQ(hourly[0][0], QStringLiteral("2026-01-02 01:00"));
    EXPECT_EQ(hourly[1][0], QStringLiteral("2026-01-02 05:00"));
}

/*
 * Works on series already read, whose points stand newest first. ClipSeriesToAxis, MakeStepSeries
 * and MakeDriftSeries change a series in place, and where the number of points changes, PointCount
 * is set again to match Points. Clipping and steps go by Time, so the points must be timed by
 * then; the table and the earliest and latest dates go by Date, where 0 stands for no date.
 */
#include "history/trend_shapes.h"

#include "core/platform/platform.h"
#include "core/util/util.h"
#include "history/trend_axis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace voran {

QList<TrendDisplayOptions> gTrendOptions;

namespace {

// Rounds to whole seconds, so that two dates that differ only by floating-point noise compare
// equal.
long long secondsOf(double t)
{
    return std::llround(t * 86400.0);
}

long long minutesBetween(double a, double b)
{
    return std::llround((b - a) * 1440.0);
}

QVariant interpolated(const QVariant& older, const QVariant& newer, double olderMinutes, double atMinutes)
{
    double a = 0;
    double b = 0;
    if (!TryParseNumber(older, a) || !TryParseNumber(newer, b))
        return QVariant();
    // Time runs backwards from the newer point at minute 0: with 10 at 120 minutes and 20 at 0,
    // the value at 60 is 15.
    return InterpolateLinear(a, b, olderMinutes, 0, atMinutes);
}

}  // namespace

void ClearSeriesPoints(QList<TrendSeries>& series)
{
    for (TrendSeries& s : series) {
        if (s.PointCount > 0) {
            s.Points.clear();
            s.PointCount = 0;
        }
    }
}

long CountSeriesPoints(const QList<TrendSeries>& series, int threshold)
{
    long sum = 0;
    for (const TrendSeries& s : series)
        if (s.PointCount > threshold)
            sum += s.PointCount;
    return sum;
}

double EarliestSeriesDate(const QList<TrendSeries>& series, double now)
{
    double earliest = std::numeric_limits<double>::max();
    for (const TrendSeries& s : series)
        for (const TrendPoint& p : s.Points)
            if (p.Date != 0)
                earliest = std::min(earliest, p.Date);
    // Without any date the start value is still there and exceeds now, so this one test also
    // covers that case.
    return earliest <= now ? earliest : 0;
}

double LatestSeriesDate(const QList<TrendSeries>& series)
{
    double latest = 0;
    bool any = false;
    for (const TrendSeries& s : series)
        for (const TrendPoint& p : s.Points)
            if (p.Date != 0) {
                // The first date is taken as it is, since a date before day 0 is negative and
                // would lose against the initial 0.
                latest = any ? std::max(latest, p.Date) : p.Date;
                any = true;
            }
    return latest;
}

void ClipSeriesToAxis(TrendSeries& series, const QString& period, double axisEnd, int count)
{
    // A month counts as 30.5 days here: 12 months reach 366 days back from axisEnd.
    const double start = period == QLatin1String("M") ? axisEnd - 30.5 * count
                                                       : AddTrendPeriods(period, axisEnd, -count);
    QList<TrendPoint>& points = series.Points;
    // Looked at through a constant list, so that a series shared with the
    // series table is copied only when it changes.
    const QList<TrendPoint>& seen = points;
    qsizetype before = -1;
    for (qsizetype i = 0; i < seen.size(); ++i) {
        // Tested before the plain comparison: a point on the start but a rounding error below it
        // would otherwise count as older and be interpolated.
        if (secondsOf(seen[i].Time) == secondsOf(start)) {
            if (i + 1 < seen.size())
                points.resize(i + 1);
            series.PointCount = int(points.size());
            return;
        }
        if (seen[i].Time < start) {
            before = i;
            break;
        }
    }
    if (before < 0)
        return;
    // Even the newest point lies before the start, so there is no newer one to interpolate
    // towards.
    if (before == 0) {
        points.clear();
        series.PointCount = 0;
        return;
    }
    const TrendPoint& newer = points[before - 1];
    TrendPoint& older = points[before];
    // Both distances are measured back from the newer point and must be taken while older.Time
    // still holds its own time.
    const double olderMinutes = double(minutesBetween(older.Time, newer.Time));
    const double atMinutes = double(minutesBetween(start, newer.Time));
    older.Measured = interpolated(older.Measured, newer.Measured, olderMinutes, atMinutes);
    older.Reconciled = interpolated(older.Reconciled, newer.Reconciled, olderMinutes, atMinutes);
    older.Date = InterpolateLinear(older.Date, newer.Date, olderMinutes, 0, atMinutes);
    older.Time = start;
    points.resize(before + 1);
    series.PointCount = int(points.size());
}

void MakeStepSeries(TrendSeries& series)
{
    QList<TrendPoint> points;
    for (const TrendPoint& p : series.Points)
        if (p.Time != 0 || !points.isEmpty())
            points.append(p);
    if (points.isEmpty())
        return;
    QList<TrendPoint> steps;
    steps.reserve(points.size() * 2);
    TrendPoint first = points.front();
    // The newest value has no newer point to run up to, so its segment ends one balancing period
    // later. Daily points c, b, a at 3, 2, 1 become c at 4 and 3, b at 3 and 2, a at 2 and 1.
    first.Time = NextIntervalTime(first.Time);
    steps.append(first);
    for (qsizetype i = 1; i < points.size(); ++i) {
        steps.append(points[i - 1]);
        TrendPoint jump = points[i];
        jump.Time = points[i - 1].Time;
        steps.append(jump);
    }
    steps.append(points.back());
    series.Points = steps;
    series.PointCount = int(steps.size());
}

void MakeDriftSeries(TrendSeries& series, int& beeps)
{
    for (TrendPoint& p : series.Points) {
        const bool measured = p.Measured.isValid() && !p.Measured.toString().isEmpty();
        const bool reconciled = p.Reconciled.isValid() && !p.Reconciled.toString().isEmpty();
        if (!reconciled)
            continue;
        // A reconciled value without a measured one has nothing to be compared with: it becomes 0
        // and the measured value stays missing.
        if (!measured) {
            p.Reconciled = 0.0;
            continue;
        }
        double m = 0;
        double r = 0;
        if (TryParseNumber(p.Measured, m) && TryParseNumber(p.Reconciled, r)) {
            p.Reconciled = r - m;
            p.Measured = 0.0;
        } else {
            p.Measured = QVariant();
            p.Reconciled = QVariant();
            ++beeps;
        }
    }
    // The legends R and M become ( R - M ) and ( M - M ); a second call on the same series would
    // nest them again.
    const QString measuredLegend = series.LegendMeasured;
    series.LegendReconciled = QStringLiteral("( ") + series.LegendReconciled + QStringLiteral(" - ") +
                              measuredLegend + QStringLiteral(" )");
    series.LegendMeasured =
        QStringLiteral("( ") + measuredLegend + QStringLiteral(" - ") + measuredLegend + QStringLiteral(" )");
}

QList<QVariantList> BuildSeriesTable(const QList<TrendSeries>& series, const QString& valueKind, int periodMinutes)
{
    double first = std::numeric_limits<double>::max();
    double last = 0;
    for (const TrendSeries& s : series)
        for (const TrendPoint& p : s.Points)
            if (p.Date != 0) {
                first = std::min(first, p.Date);
                last = std::max(last, p.Date);
            }
    if (periodMinutes <= 0 || last == 0)
        return {};
    // Both end periods count: daily dates from the 1st to the 4th span 4320 minutes, and (4320 +
    // 1440) / 1440 gives 4 rows.
    const long long rows = (minutesBetween(first, last) + periodMinutes) / periodMinutes;
    QList<QVariantList> table(rows, QVariantList(series.size() + 1));
    std::vector<int> filled(size_t(rows), 0);
    const bool measured = valueKind == QLatin1String("M");
    for (qsizetype j = 0; j < series.size(); ++j) {
        for (const TrendPoint& p : series[j].Points) {
            if (p.Date == 0)
                continue;
            // Whole division puts a date inside a period into that period's row; of two values for
            // one row, the later in the list stays.
            const long long row = minutesBetween(first, p.Date) / periodMinutes;
            if (row < 0 || row >= rows)
                continue;
            const QVariant& value = measured ? p.Measured : p.Reconciled;
            if (!value.isValid() || value.toString().isEmpty())
                continue;
            table[row][j + 1] = value;
            ++filled[size_t(row)];
        }
    }
    const auto used = [&](long long r) { return filled[size_t(r)] > 0; };
    long long top = 0;
    while (top < rows && !used(top))
        ++top;
    if (top == rows)
        return {};
    long long bottom = rows - 1;
    while (!used(bottom))
        --bottom;
    QList<QVariantList> kept;
    for (long long r = top; r <= bottom; ++r) {
        if (periodMinutes < 1440 && !used(r))
            continue;
        const double t = first + double(r * periodMinutes) / 1440.0;
        const DateParts p = DatePartsOf(t);
        QString text = QStringLiteral("%1-%2-%3").arg(p.year, 4, 10, QLatin1Char('0')).arg(p.month, 2, 10, QLatin1Char('0')).arg(p.day, 2, 10, QLatin1Char('0'));
        // A daily row shows the hour only when its day does not start at midnight.
        if (periodMinutes != 1440)
            text += QStringLiteral(" %1:%2").arg(p.hour, 2, 10, QLatin1Char('0')).arg(p.minute, 2, 10, QLatin1Char('0'));
        else if (p.hour != 0 || p.minute != 0)
            text += QStringLiteral(" %1:00").arg(p.hour, 2, 10, QLatin1Char('0'));
        table[r][0] = text;
        kept.append(table[r]);
    }
    return kept;
}

}  // namespace voran

#include "history/trend_axis.h"

#include "core/messages/messages.h"
#include "core/util/util.h"

#include <algorithm>
#include <cmath>

namespace voran {

TrendAxisTable gTrendAxis;

namespace {

struct PeriodSteps {
    const char* period;
    std::vector<int> counts;
    std::vector<int> divisions;
    int defaultStep;
};

const std::vector<PeriodSteps>& periodSteps()
{
    static const std::vector<PeriodSteps> table = {
        {"H", {24, 48}, {12, 6}, 1},
        {"D", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20}, {6, 4, 5, 6, 7, 8, 9, 10, 11, 6, 7, 8, 9, 10}, 3},
        {"W", {3, 4, 5, 6, 7, 8, 9}, {3, 4, 5, 6, 7, 8, 9}, 1},
        {"M", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 18, 21, 24}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 6, 5, 6, 7, 8}, 1},
    };
    return table;
}

double wholeDay(double t)
{
    return std::floor(t);
}

bool hasTimePart(double t)
{
    return std::llround((t - wholeDay(t)) * 86400.0) != 0;
}

// Sundays in the days after `a` up to `b`: the week boundaries between them.
long long weekBoundaries(double a, double b)
{
    // Day 1 (31.12.1899) was a Sunday.
    const auto sundaysUpTo = [](double t) {
        const long long day = static_cast<long long>(wholeDay(t)) - 1;
        return day >= 0 ? day / 7 : (day - 6) / 7;
    };
    return sundaysUpTo(b) - sundaysUpTo(a);
}

int monthsBetween(double a, double b)
{
    const DateParts pa = DatePartsOf(a);
    const DateParts pb = DatePartsOf(b);
    return (pb.year - pa.year) * 12 + pb.month - pa.month;
}

// The date moved by whole months, its day kept within the target month.
double addMonths(double date, int months)
{
    const DateParts p = DatePartsOf(date);
    const double first = DateSerial(p.year, p.month + months, 1);
    const int day = std::min(p.day, DaysInMonth(first));
    return first + (day - 1) + (date - wholeDay(date));
}

}  // namespace

void SetTrendAxisPeriod(TrendAxisTable& axis, const QString& period)
{
    axis.YearAllowance = 5;
    for (const PeriodSteps& steps : periodSteps()) {
        if (period != QLatin1String(steps.period))
            continue;
        axis.Period = period;
        axis.AllowedCounts = steps.counts;
        axis.Divisions = steps.divisions;
        axis.StepCount = int(steps.counts.size());
        axis.Step = steps.defaultStep;
        axis.Rectangular = 0;
        return;
    }
}

int FindAxisStep(const TrendAxisTable& axis, int count)
{
    for (int i = 0; i < axis.StepCount; ++i)
        if (axis.AllowedCounts[size_t(i)] >= count)
            return i + 1;
    return axis.StepCount;
}

bool GetAxisStep(const TrendAxisTable& axis, int step, int& pointCount, int& divisions)
{
    if (step < 1 || step > axis.StepCount)
        return false;
    pointCount = axis.AllowedCounts[size_t(step - 1)];
    divisions = axis.Divisions[size_t(step - 1)];
    return true;
}

void ChooseTrendPeriod(TrendAxisTable& axis, double start, double end)
{
    const auto choose = [&axis](int count) {
        axis.Step = FindAxisStep(axis, count);
        int divisions = 0;
        GetAxisStep(axis, axis.Step, axis.PointCount, divisions);
    };
    const double days = wholeDay(end) - wholeDay(start);
    SetTrendAxisPeriod(axis, QStringLiteral("H"));
    if (const int hours = int(days) * 24 + 24; hours <= 48)
        return choose(hours);
    SetTrendAxisPeriod(axis, QStringLiteral("D"));
    const int d = int(days) + 1;
    if (d <= 20)
        return choose(d);
    SetTrendAxisPeriod(axis, QStringLiteral("W"));
    const long long weeks = weekBoundaries(start, end) + (d % 7 != 0 ? 1 : 0);
    if (weeks <= 9)
        return choose(int(weeks));
    SetTrendAxisPeriod(axis, QStringLiteral("M"));
    const int months = monthsBetween(start, end) + 1;
    if (months <= 24)
        return choose(months);
    axis.Step = axis.StepCount;
    int divisions = 0;
    GetAxisStep(axis, axis.Step, axis.PointCount, divisions);
}

double AddTrendPeriods(const QString& period, double date, double count)
{
    if (period == QLatin1String("H"))
        return date + count / 24.0;
    if (period == QLatin1String("D"))
        return date + count;
    if (period == QLatin1String("W"))
        return date + count * 7.0;
    if (period == QLatin1String("M")) {
        const double whole = std::trunc(count);
        const double moved = addMonths(date, int(whole));
        // A fraction of a month counts the days of the month before the result.
        const double fraction = count - whole;
        return fraction == 0 ? moved : moved + fraction * DatePartsOf(moved - 1).day;
    }
    return 0;
}

double AlignTrendAxisEnd(const QString& period, double date)
{
    if (period == QLatin1String("H") || period == QLatin1String("D"))
        return hasTimePart(date) ? wholeDay(date) + 1 : date;
    if (period == QLatin1String("W"))
        return wholeDay(date);
    if (period == QLatin1String("M")) {
        const DateParts p = DatePartsOf(date);
        return DateSerial(p.year, p.month + 1, 1);
    }
    return date;
}

double AlignTrendAxisEnd(double date)
{
    return AlignTrendAxisEnd(gTrendAxis.Period, date);
}

TrendDateRange GetTrendDateRange(const QString& period, double reference, int count)
{
    TrendDateRange range;
    range.End = AlignTrendAxisEnd(period, reference);
    range.Day = wholeDay(reference);
    if (range.End > range.Day + 1)
        range.Day = range.End - 1;
    range.Start = AddTrendPeriods(period, range.End, -count);
    return range;
}

TrendAxisSpan TrendAxisSpanOf(const QString& period, double axisEnd, int pointCount)
{
    if (period == QLatin1String("M"))
        return {axisEnd + 27 - 30.5 * pointCount, axisEnd + 27};
    return {AddTrendPeriods(period, axisEnd, -pointCount), axisEnd};
}

QString GetXAxisFormat(const QString& period, int pointCount)
{
    if (period == QLatin1String("H"))
        return pointCount <= 24 ? QStringLiteral("h") : QStringLiteral("h:mm");
    if (period == QLatin1String("D"))
        return pointCount <= 3 ? QStringLiteral("h:mm") : QStringLiteral("d.m.");
    if (period == QLatin1String("W"))
        return QStringLiteral("d.m.");
    if (period == QLatin1String("M"))
        return pointCount <= 4 ? QStringLiteral("m/yyyy") : QStringLiteral("m/yy");
    return QString();
}

QString FormatAxisLabel(double t, const QString& format)
{
    // Rounded to the minute, so that a tick a second before the hour reads as the hour.
    const DateParts p = DatePartsOf(std::round(t * 1440.0) / 1440.0);
    QString text;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        i += run;
        const auto number = [&](int value) {
            text += run >= 2 ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
        };
        if (c == QLatin1Char('h'))
            number(p.hour);
        else if (c == QLatin1Char('d'))
            number(p.day);
        else if (c == QLatin1Char('m'))
            number(run >= 2 && text.endsWith(QLatin1Char(':')) ? p.minute : p.month);
        else if (c == QLatin1Char('y'))
            text += run >= 4 ? QString::number(p.year) : QStringLiteral("%1").arg(p.year % 100, 2, 10, QLatin1Char('0'));
        else
            text += QString(run, c);
    }
    return text;
}

QString TrendAxisText(const QString& period, int pointCount)
{
    int text = 0;
    if (period == QLatin1String("H"))
        text = 983;
    else if (period == QLatin1String("D"))
        text = 788;
    else if (period == QLatin1String("W"))
        text = 1062;
    else if (period == QLatin1String("M"))
        text = 1004;
    return SpaceOutText(text ? GetText(text) : QString()) + QStringLiteral("  ( ") + QString::number(pointCount) +
           QStringLiteral(" )");
}

}  // namespace voran

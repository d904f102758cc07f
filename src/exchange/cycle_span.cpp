#include "exchange/cycle_span.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

// The delay after which a period counts as completed.
constexpr int kCompletedDelayMinutes = 10;

bool Parse(const QString& text, double& t)
{
    if (text.trimmed().isEmpty())
        return false;
    bool ok = false;
    t = ParseDateTimeText(text.trimmed(), ok);
    return ok;
}

// Midnight at the start of t's day.
double DayOf(double t)
{
    // Shifted by half a second so that 24:00 written as a fraction just
    // below a whole day still counts as the next day.
    return std::floor(t + 0.5 / 86400.0);
}

double StartingHours(const TaskModel& task)
{
    bool ok = false;
    const double h = task.StartingHour.trimmed().toDouble(&ok);
    return ok ? h : 0;
}

// The start of the period after, and before, the one that starts at t.
double NextPeriod(const TaskModel& task, double t)
{
    return AddMinutes(t, task.BalancingPeriod);
}

double PrevPeriod(const TaskModel& task, double t)
{
    return AddMinutes(t, -task.BalancingPeriod);
}

}  // namespace

bool NotLaterThan(double a, double b)
{
    return std::llround(a * 86400.0) <= std::llround(b * 86400.0);
}

CyclePeriods WholeCycleSpan(const TaskModel& task, const QString& rememberedFirst, const QString& rememberedLast,
                            double now)
{
    const double lastEnd = LastIntervalEnd(task.BalancingPeriod, task.StartingHour, kCompletedDelayMinutes, now);
    double a = 0;
    a = Parse(rememberedFirst, a) ? NextPeriod(task, a) : lastEnd;
    const double first = PrevPeriod(task, a);
    double c = 0;
    if (!Parse(rememberedLast, c))
        c = PrevPeriod(task, lastEnd);
    const double last = NotLaterThan(c, first) ? first : c;
    return {FormatDateTime16(first), FormatDateTime16(last)};
}

CyclePeriods StoredWeekSpan(const TaskModel& task, double firstStored, double lastStored)
{
    const double weekBefore = AddMinutes(lastStored, std::max(task.BalancingPeriod, 1) - 7 * 1440);
    const double first = NotLaterThan(weekBefore, firstStored) ? firstStored : weekBefore;
    return {FormatDateTime16(first), FormatDateTime16(lastStored)};
}

bool SwapCycleStarts(QString& firstStart, QString& lastStart)
{
    double first = 0, last = 0;
    if (!Parse(firstStart, first) || !Parse(lastStart, last) || NotLaterThan(first, last))
        return false;
    std::swap(firstStart, lastStart);
    return true;
}

CycleSpan ResolveCycleSpan(
    const TaskModel& task, CycleSpanKind kind, const QString& firstStart, const QString& lastStart, int hour)
{
    CycleSpan span;
    double first = 0, last = 0;
    if (!Parse(firstStart, first) || !Parse(lastStart, last) || task.BalancingPeriod < 1)
        return span;
    const int period = task.BalancingPeriod;
    switch (kind) {
    case CycleSpanKind::WholeDays: {
        const double chosenLast = last;
        first = DayOf(first);
        last = PrevPeriod(task, DayOf(chosenLast) + 1);
        if (period > 60) {
            first = AddMinutes(first, StartingHours(task) * 60);
            last = AddMinutes(last, StartingHours(task) * 60);
        }
        break;
    }
    case CycleSpanKind::OnceADay: {
        const double chosenFirst = first;
        const double chosenLastEnd = NextPeriod(task, last);
        first = AddMinutes(DayOf(chosenFirst), hour * 60.0);
        if (!NotLaterThan(chosenFirst, first))
            first += 1;
        last = AddMinutes(DayOf(last), hour * 60.0);
        if (!NotLaterThan(last, chosenLastEnd))
            last -= 1;
        if (!NotLaterThan(first, last))
            return span;
        break;
    }
    case CycleSpanKind::Periods:
        break;
    }
    const double end = NextPeriod(task, last);
    if (kind == CycleSpanKind::OnceADay) {
        span.count = 1 + int(std::llround(DayOf(end) - DayOf(first)));
    } else {
        const long long minutes = (std::llround(end * 86400.0) - std::llround(first * 86400.0)) / 60;
        span.count = int(minutes / period);
    }
    span.ok = true;
    span.first = first;
    span.last = last;
    return span;
}

double NextCycleStart(const TaskModel& task, CycleSpanKind kind, double t)
{
    return kind == CycleSpanKind::OnceADay ? t + 1 : NextPeriod(task, t);
}

QList<double> CyclePeriodStarts(const TaskModel& task, CycleSpanKind kind, const CycleSpan& span)
{
    QList<double> starts;
    if (!span.ok)
        return starts;
    for (double t = span.first; NotLaterThan(t, span.last); t = NextCycleStart(task, kind, t))
        starts.append(t);
    return starts;
}

void PeriodCaptions(const TaskModel& task, const QString& start, QString& startCaption, QString& endCaption)
{
    const QString text = FormatIntervalFromStart(start, task.BalancingPeriod);
    const qsizetype open = text.indexOf(u'[');
    const qsizetype semi = text.indexOf(u';');
    const qsizetype close = text.lastIndexOf(u')');
    if (open < 0 || semi < 0 || close < 0) {
        startCaption = start.trimmed();
        endCaption.clear();
        return;
    }
    startCaption = text.mid(open + 1, semi - open - 1).trimmed();
    endCaption = text.mid(semi + 1, close - semi - 1).trimmed();
}

QString TextStoreWorkFile(const QString& taskFolder, const QString& taskName)
{
    return taskFolder + taskName + QStringLiteral("_INSQL.TXT");
}

QStringList TextStoreHeader()
{
    return {QStringLiteral("ASCII"), QStringLiteral("|"), QStringLiteral("VORAN|1|Server Local|1|1")};
}

}  // namespace voran

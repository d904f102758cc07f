#include "core/platform/balance_intervals.h"

#include "core/messages/dialog_requests.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "core/util/number_parse.h"

#include <cmath>

namespace voran {

DateDialogIO gDateDialog;
const DateDialogIO gDateDialogEmpty;

namespace {

constexpr double kSecondsPerDay = 86400.0;

struct TimeStep {
    int minutes;
    const char* description;
};

// The selectable time steps; the list ends at the first zero.
constexpr TimeStep kTimeSteps[] = {
    {1440, "24 h"}, {720, "12 h"}, {480, "8 h"},    {240, "4 h"},     {120, "2 h"},     {60, "1 h"},
    {30, "1/2 h"},  {15, "1/4 h"}, {10, "1/6 h"},   {6, "1/10 h"},    {5, "1/12 h"},    {1, ""},
};
constexpr int kTimeStepCount = int(sizeof(kTimeSteps) / sizeof(kTimeSteps[0]));

// The number value of a starting-hour text; 0 when it holds no number.
double startingHourValue(const QString& text)
{
    double value = 0;
    return TryParseNumber(text.trimmed(), value) ? value : 0.0;
}

bool parseDateTime(const QString& text, double& t)
{
    bool ok = false;
    t = ParseDateTimeText(text, ok);
    return ok;
}

DateDialogRunner& dateDialogRunner()
{
    static DateDialogRunner runner;
    return runner;
}

}  // namespace

double AddMinutes(double t, double minutes)
{
    return std::round(t * kSecondsPerDay + minutes * 60.0) / kSecondsPerDay;
}

double NextIntervalTime(double t)
{
    return AddMinutes(t, gTask.BalancingPeriod);
}

double PrevIntervalTime(double t)
{
    return AddMinutes(t, -gTask.BalancingPeriod);
}

double IntervalMidpointBefore(double t)
{
    return AddMinutes(t, -0.5 * gTask.BalancingPeriod);
}

QString FormatPrevIntervalTime(const QString& endText)
{
    return FormatPrevIntervalTime(endText, gTask.BalancingPeriod);
}

QString FormatNextIntervalTime(const QString& startText)
{
    return FormatNextIntervalTime(startText, gTask.BalancingPeriod);
}

QString FormatPrevIntervalTime(const QString& endText, int periodMinutes)
{
    double t = 0;
    if (!parseDateTime(endText, t))
        return QString();
    return FormatDateTime16(AddMinutes(t, -periodMinutes));
}

QString FormatNextIntervalTime(const QString& startText, int periodMinutes)
{
    double t = 0;
    if (!parseDateTime(startText, t))
        return QString();
    return FormatDateTime16(AddMinutes(t, periodMinutes), true);
}

QString FormatIntervalFromStart(const QString& startText, int periodMinutes)
{
    double t = 0;
    if (!parseDateTime(startText, t))
        return QString();
    return QStringLiteral("[ ") + FormatDateTime16(t) + QStringLiteral("; ") +
           FormatDateTime16(AddMinutes(t, periodMinutes), true) + QStringLiteral(" )");
}

QString FormatBalanceInterval(const QString& endText, int periodMinutes)
{
    double t = 0;
    if (!parseDateTime(endText, t))
        return QString();
    return QLatin1Char('[') + FormatDateTime16(AddMinutes(t, -periodMinutes)) + QStringLiteral("; ") +
           FormatDateTime16(t, true) + QLatin1Char(')');
}

QString FormatIntervalFromStart(const QString& startText)
{
    return FormatIntervalFromStart(startText, gTask.BalancingPeriod);
}

QString FormatBalanceInterval(const QString& endText)
{
    return FormatBalanceInterval(endText, gTask.BalancingPeriod);
}

double IntervalSeconds(int periodMinutes, int stockStreams, const QString& balanceEnd, QString& startText)
{
    double factor = stockStreams > 0 ? periodMinutes * 60.0 : 1.0;
    if (factor < 1)
        factor = 1;
    startText.clear();
    if (balanceEnd.trimmed().isEmpty())
        return factor;
    double t = 0;
    if (!parseDateTime(balanceEnd.left(16), t))
        return factor;
    if (factor > 1)
        t = AddMinutes(t, -factor / 60.0);
    startText = FormatDateTime16(t, true);
    return factor;
}

double GetIntervalSeconds(QString& startText)
{
    return IntervalSeconds(gTask.BalancingPeriod, CountStockStreams(true), gTask.BalanceEnd, startText);
}

QString BalancePeriodStart()
{
    if (gTask.BalanceEnd.trimmed().isEmpty())
        return gTask.BalanceStart;
    return FormatPrevIntervalTime(gTask.BalanceEnd);
}

double LastIntervalEnd(int periodMinutes, const QString& startingHour, int delayMinutes, double t)
{
    if (t == 0)
        t = NowDateTime();
    const double u = AddMinutes(t, -delayMinutes);
    const DateParts p = DatePartsOf(u);
    double day = DateSerial(p.year, p.month, p.day);
    const int h = p.hour, m = p.minute;
    if (periodMinutes <= 0)
        return day + TimeSerial(h, m, 0);

    double start = 0;
    if (periodMinutes == 1440) {
        day -= 1;
        start = day - 1;
    } else if (periodMinutes >= 60) {
        const int hours = periodMinutes / 60;
        start = AddMinutes(day, 60.0 * (h - h % hours - hours));
    } else {
        start = AddMinutes(day, 60.0 * h + double(m / periodMinutes - 1) * periodMinutes);
    }

    const double s = startingHourValue(startingHour);
    if (periodMinutes > 60 && s > 0) {
        const int hours = std::max(1, periodMinutes / 60);
        const double k = std::floor((h - s) / hours);
        start = AddMinutes(day, 60.0 * std::round(s + k * hours - hours));
    }
    return AddMinutes(start, periodMinutes);
}

double GetLastIntervalEnd(int delayMinutes, double t)
{
    return LastIntervalEnd(gTask.BalancingPeriod, gTask.StartingHour, delayMinutes, t);
}

QString GetTimeStep(int position, QString& description)
{
    description.clear();
    if (position < 1 || position > kTimeStepCount)
        return QStringLiteral("0");
    const TimeStep& step = kTimeSteps[position - 1];
    description = QString::fromLatin1(step.description);
    return QString::number(step.minutes);
}

Table2D<QString> ListTimeSteps()
{
    Table2D<QString> list;
    for (int position = 1;; ++position) {
        QString description;
        const QString minutes = GetTimeStep(position, description);
        if (minutes == QLatin1String("0"))
            break;
        list.Resize(position - 1, 1);
        list(position - 1, 0) = minutes;
        list(position - 1, 1) = description;
    }
    return list;
}

QString IntervalText(int periodMinutes)
{
    const Table2D<QString> steps = ListTimeSteps();
    const QString wanted = QString::number(periodMinutes);
    for (int row = 0; row <= steps.Upper1(); ++row) {
        if (steps(row, 0).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        QString text = steps(row, 0) + QStringLiteral(" min");
        if (!steps(row, 1).isEmpty())
            text += QStringLiteral(" (") + steps(row, 1) + QStringLiteral(") ");
        return text;
    }
    return QString();
}

QString GetIntervalText()
{
    return IntervalText(gTask.BalancingPeriod);
}

void setDateDialogRunner(DateDialogRunner runner)
{
    dateDialogRunner() = std::move(runner);
}

bool AskDateTime(const QString& caption, bool dateOnly, bool hourFromZero, QString& dateText)
{
    return AskDateTime(caption, gTask.BalancingPeriod, gTask.StartingHour, dateOnly, hourFromZero, dateText);
}

bool AskDateTime(const QString& caption, int periodMinutes, const QString& startingHour, bool dateOnly,
                 bool hourFromZero, QString& dateText)
{
    gDateDialog = gDateDialogEmpty;
    const int savedKind = gEdit.Kind;
    gEdit.Kind = 1;

    gDateDialog.DateOnly = dateOnly;
    gDateDialog.WholeHours = !dateOnly;
    if (periodMinutes < 60) {
        gDateDialog.WholeHours = false;
        gDateDialog.WithMinutes = true;
    }
    if (!dateText.isEmpty()) {
        gDateDialog.DateText = dateText.left(10);
        gDateDialog.TimeText = dateText.mid(11);
    }
    gDateDialog.HourFromZero = hourFromZero;
    gDateDialog.PeriodMinutes = periodMinutes;
    gDateDialog.StartHour = periodMinutes > 60 ? int(std::lround(startingHourValue(startingHour))) : 0;
    gDateDialog.Caption = caption;
    gDateDialog.YearsBack = DatePartsOf(NowDateTime()).year - 2000;

    if (dateDialogRunner())
        dateDialogRunner()(gDateDialog);

    const bool confirmed = !gDateDialog.Cancelled;
    if (confirmed) {
        dateText = gDateDialog.DateText;
        if (gDateDialog.WholeHours || gDateDialog.WithMinutes)
            dateText = gDateDialog.DateText + QLatin1Char(' ') + gDateDialog.TimeText;
    }
    gEdit.Kind = savedKind;
    gDateDialog = gDateDialogEmpty;
    return confirmed;
}

}  // namespace voran

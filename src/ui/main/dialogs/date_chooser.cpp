#include "ui/main/dialogs/date_chooser.h"

#include "core/util/util.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isShortMonth(int m)
{
    return m == 4 || m == 6 || m == 9 || m == 11;
}

}  // namespace

DateChooser::DateChooser(const DateDialogIO& request, double now)
    : dateOnly_(request.DateOnly),
      hourMode_(request.WholeHours),
      minuteMode_(request.WithMinutes),
      hoursFromZero_(request.HourFromZero),
      limitToNow_(request.LimitToNow),
      yearSpan_(request.YearsBack),
      periodMinutes_(request.PeriodMinutes),
      startHour_(request.StartHour)
{
    // One mode wins: date only over whole hours over minutes.
    if (dateOnly_)
        hourMode_ = minuteMode_ = false;
    else if (hourMode_)
        minuteMode_ = false;
    ReadClock(now);

    dateText_ = request.DateText.left(10);
    timeText_ = request.TimeText;
    bool ok = false;
    if (timeText_ == QLatin1String("24:00") && HoursFromZero()) {
        // The end of a day is the start of the next in the 00-23 layout.
        const double t = ParseDateTimeText(dateText_ + u' ' + timeText_, ok);
        if (ok) {
            const QString text = FormatDateTimeText(t, false);
            dateText_ = text.left(10);
            timeText_ = text.mid(11, 5);
        }
    }
    if (dateText_.isEmpty())
        dateText_ = FormatDateDMY(now);
    if (timeText_.isEmpty())
        timeText_ = FormatHourMinute(now, !HoursFromZero());

    // A day past the end of its month rolls into the next month; a text that
    // is no date leaves the parts empty.
    const double date = ParseDateText(dateText_, ok);
    if (date > 0) {
        const DateParts p = DatePartsOf(date);
        day_ = two(p.day);
        month_ = two(p.month);
        year_ = QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
    }
    hour_ = timeText_.left(2);
    minute_ = timeText_.mid(3, 2);
}

void DateChooser::ReadClock(double now)
{
    now_ = now;
    const DateParts p = DatePartsOf(now);
    nowYear_ = p.year;
    nowMonth_ = p.month;
    nowDay_ = p.day;
    nowHour_ = p.hour;
    clockDate_ = FormatDateDMY(now);
    clockTime_ = FormatHourMinute(now, !HoursFromZero());
}

void DateChooser::Tick(double now)
{
    ReadClock(now);
}

void DateChooser::Activate()
{
    if (yearSpan_ == 0) {
        minYear_ = nowYear_ - 60;
        maxYear_ = nowYear_ + 60;
    } else if (yearSpan_ > 0) {
        minYear_ = nowYear_ - yearSpan_;
        maxYear_ = nowYear_;
    } else {
        minYear_ = nowYear_;
        maxYear_ = nowYear_ - yearSpan_;
    }
    year_ = QStringLiteral("%1").arg(std::clamp(year_.toInt(), minYear_, maxYear_), 4, 10, QLatin1Char('0'));
    RebuildDateText();
    SetMonth();
    SetDay();
    SetHour();
    ShowChoice();
}

std::array<int, 4> DateChooser::MinuteSteps() const
{
    switch (periodMinutes_) {
    case 5:
    case 6:
    case 10:
    case 15:
        return {-30, -periodMinutes_, periodMinutes_, 30};
    case 30:
        return {-30, -30, 30, 30};
    default:
        return {-10, -1, 1, 10};
    }
}

int DateChooser::ChosenHourButton() const
{
    bool ok = false;
    const int h = hour_.toInt(&ok);
    if (!ok)
        return 0;
    return HoursFromZero() ? h + 1 : h;
}

bool DateChooser::OkEnabled() const
{
    return dateOnly_ ? !dateText_.isEmpty() : !dateText_.isEmpty() && !timeText_.isEmpty();
}

void DateChooser::RebuildDateText()
{
    if (!day_.isEmpty() && !month_.isEmpty() && !year_.isEmpty())
        dateText_ = day_ + u'.' + month_ + u'.' + year_;
}

void DateChooser::SetMonth()
{
    const bool thisYear = year_.toInt() == nowYear_;
    for (int m = 1; m <= 12; ++m)
        monthEnabled_[m] = m <= nowMonth_ || !thisYear || yearSpan_ <= 0;
    const int chosen = month_.toInt();
    if (chosen >= 1 && chosen <= 12 && monthEnabled_[chosen])
        return;
    for (int m = 12; m >= 1; --m)
        if (monthEnabled_[m]) {
            month_ = two(m);
            return;
        }
}

void DateChooser::February()
{
    const int year = year_.toInt();
    const bool leap = DatePartsOf(DateSerial(year, 2, 29)).month == 2;
    const QString last = leap ? QStringLiteral("29") : QStringLiteral("28");
    for (int d = leap ? 30 : 29; d <= 31; ++d)
        dayShown_[d] = false;
    // Day texts compare as two-digit texts.
    if (day_ > last)
        day_ = last;
    RebuildDateText();
}

void DateChooser::SetDay()
{
    dayShown_.fill(true);
    dayShown_[0] = false;
    const int month = month_.toInt();
    if (isShortMonth(month))
        dayShown_[31] = false;
    else if (month == 2)
        February();
    const bool otherMonth = year_.toInt() != nowYear_ || month != nowMonth_ || yearSpan_ <= 0;
    for (int d = 1; d <= 31; ++d)
        dayEnabled_[d] = dayShown_[d] && (otherMonth || d <= nowDay_);
    const int chosen = day_.toInt();
    if (chosen >= 1 && chosen <= 31 && dayEnabled_[chosen])
        return;
    for (int d = 31; d >= 1; --d)
        if (dayEnabled_[d]) {
            day_ = two(d);
            return;
        }
}

void DateChooser::SetHour()
{
    // The grid of balancing periods: whole hours, halves to the even number.
    int step = int(std::nearbyint(periodMinutes_ / 60.0));
    if (step == 0)
        step = 1;
    RebuildDateText();
    const bool today = dateText_ == clockDate_;
    for (int k = 1; k <= 24; ++k) {
        const int h = HourOfButton(k);
        if (limitToNow_ && h > nowHour_)
            hourEnabled_[k] = !today || yearSpan_ <= 0;
        else
            hourEnabled_[k] = ((h - startHour_) % step + step) % step == 0;
    }
    const int chosen = ChosenHourButton();
    if (!(chosen >= 1 && chosen <= 24 && hourEnabled_[chosen]) && !dateOnly_) {
        for (int k = 24; k >= 1; --k)
            if (hourEnabled_[k]) {
                hour_ = two(HourOfButton(k));
                break;
            }
    }
    timeText_ = hour_ + timeText_.mid(2);
}

void DateChooser::ShowChoice()
{
    RebuildDateText();
    timeText_ = hour_ + timeText_.mid(2);
}

void DateChooser::ChooseDay(int d)
{
    day_ = two(d);
    SetDay();
    SetHour();
    ShowChoice();
}

void DateChooser::ChooseMonth(int m)
{
    month_ = two(m);
    SetMonth();
    SetDay();
    SetHour();
    ShowChoice();
}

void DateChooser::ChooseHour(int k)
{
    hour_ = two(HourOfButton(k));
    timeText_ = hour_ + timeText_.mid(2);
    SetHour();
    ShowChoice();
}

void DateChooser::StepYear(int years)
{
    year_ = QStringLiteral("%1").arg(std::clamp(year_.toInt() + years, minYear_, maxYear_), 4, 10, QLatin1Char('0'));
    RebuildDateText();
    SetMonth();
    SetDay();
    SetHour();
    ShowChoice();
}

bool DateChooser::StepMinutes(int index)
{
    if (index < 0 || index > 3)
        return false;
    bool ok = false;
    const double before = ParseDateTimeText(dateText_ + u' ' + timeText_, ok);
    if (!ok)
        return false;
    const double t = before + MinuteSteps()[size_t(index)] / 1440.0;
    const DateParts p = DatePartsOf(t);
    const double today = DateSerial(nowYear_, nowMonth_, nowDay_);
    const double limit = limitToNow_ ? today + TimeSerial(nowHour_ + 1, 0, 0) : today + 1;
    // Compared to the whole minute, so that rounding never lets a step through.
    const double whole = DateSerial(p.year, p.month, p.day) + TimeSerial(p.hour, p.minute, 0);
    if (p.year < minYear_ || p.year > maxYear_ || !(whole < limit - 1e-9))
        return false;
    dateText_ = FormatDateDMY(whole);
    timeText_ = FormatHourMinute(whole);
    day_ = two(p.day);
    month_ = two(p.month);
    year_ = QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
    hour_ = two(p.hour);
    minute_ = two(p.minute);
    SetMonth();
    SetDay();
    SetHour();
    ShowChoice();
    return true;
}

void DateChooser::Accept(DateDialogIO& request) const
{
    request.Changed = dateText_ != request.DateText || timeText_ != request.TimeText;
    request.DateText = dateText_;
    request.TimeText = timeText_;
    request.Cancelled = false;
}

}  // namespace voran

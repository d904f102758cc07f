#pragma once
// What the date and hour dialog knows and decides, without its buttons: the
// date and time being built, which year, month, day and hour buttons are
// shown and enabled, the choice the rules correct when a button goes grey,
// the minute steps of the balancing period and the answer written back into
// the request record. The clock is handed in, so every rule can be tried
// with a fixed "now".

#include "core/platform/platform.h"

#include <QString>

#include <array>

namespace voran {

class DateChooser {
public:
    // The request as the caller filled it, and the time of opening.
    DateChooser(const DateDialogIO& request, double now);

    // Activation: year range, the clamped year, then every button state.
    void Activate();
    // A new clock reading (labels only; the button states follow at the next button).
    void Tick(double now);

    // The buttons. Day d and month m count from 1; hour buttons k from 1 to 24.
    void ChooseDay(int d);
    void ChooseMonth(int m);
    void ChooseHour(int k);
    // Year steps -5, -1, +1, +5 are clamped into the range.
    void StepYear(int years);
    // Minute step 0..3 of MinuteSteps(); false (nothing changed) when it would
    // leave the year range or pass the limit: the caller beeps.
    bool StepMinutes(int index);

    // Modes after their precedence.
    bool DateOnly() const { return dateOnly_; }
    bool HourMode() const { return hourMode_; }
    bool MinuteMode() const { return minuteMode_; }
    // Hour button k stands for k - 1 ("00".."23") instead of k ("01".."24").
    bool HoursFromZero() const { return hoursFromZero_ || minuteMode_; }
    int HourOfButton(int k) const { return HoursFromZero() ? k - 1 : k; }
    std::array<int, 4> MinuteSteps() const;

    // Button states: shown, enabled and chosen (painted green).
    bool MonthEnabled(int m) const { return monthEnabled_[m]; }
    bool DayShown(int d) const { return dayShown_[d]; }
    bool DayEnabled(int d) const { return dayEnabled_[d]; }
    bool HourEnabled(int k) const { return hourEnabled_[k]; }
    int ChosenMonth() const { return month_.toInt(); }
    int ChosenDay() const { return day_.toInt(); }
    int ChosenHourButton() const;
    int Year() const { return year_.toInt(); }
    int MinYear() const { return minYear_; }
    int MaxYear() const { return maxYear_; }
    QString Minute() const { return minute_; }

    // The labels: the date and time set, and the system clock.
    QString DateText() const { return dateText_; }
    QString TimeText() const { return timeText_; }
    QString ClockDate() const { return clockDate_; }
    QString ClockTime() const { return clockTime_; }
    bool OkEnabled() const;

    // OK: the answer and whether it differs from the request.
    void Accept(DateDialogIO& request) const;

private:
    void SetMonth();
    void SetDay();
    void February();
    void SetHour();
    void ShowChoice();
    void RebuildDateText();
    void ReadClock(double now);

    bool dateOnly_ = false, hourMode_ = false, minuteMode_ = false, hoursFromZero_ = false;
    bool limitToNow_ = false;
    int yearSpan_ = 0, periodMinutes_ = 0, startHour_ = 0;
    QString dateText_, timeText_;
    QString day_, month_, year_, hour_, minute_;
    int nowYear_ = 0, nowMonth_ = 0, nowDay_ = 0, nowHour_ = 0;
    double now_ = 0;
    QString clockDate_, clockTime_;
    int minYear_ = 0, maxYear_ = 0;
    std::array<bool, 13> monthEnabled_ {};
    std::array<bool, 32> dayShown_ {}, dayEnabled_ {};
    std::array<bool, 25> hourEnabled_ {};
};

}  // namespace voran

#pragma once
// Balancing periods: the interval arithmetic that the import, the batch
// driver, the history, the trends and the reports share, the list of
// selectable time steps and the date-and-time question set to the task's
// period. Date-times are day-count doubles (core/util/date_text.h), plain
// local time without daylight-saving shifts; minutes are added exactly (to the
// whole second). Interval starts are written "dd.mm.yyyy hh:nn", interval ends
// in the end-of-day form (00:00 as 24:00 of the day before).
//
// The functions without a period argument read the current task (gTask) on
// every call; the ones with a period argument are the same arithmetic for a
// given period.

#include "core/task/table.h"

#include <QString>

#include <functional>

namespace voran {

// t plus (or minus) a number of minutes, exact to the second.
double AddMinutes(double t, double minutes);

// t plus / minus the task's BalancingPeriod minutes.
double NextIntervalTime(double t);
double PrevIntervalTime(double t);
// The middle of the interval that ends at t.
double IntervalMidpointBefore(double t);

// The start of the interval that ends at endText, normal form; empty when
// endText is not a date-time.
QString FormatPrevIntervalTime(const QString& endText);
// The end of the interval that starts at startText, end-of-day form; empty
// when startText is not a date-time.
QString FormatNextIntervalTime(const QString& startText);
// "[ start; end )" of the interval that starts at startText.
QString FormatIntervalFromStart(const QString& startText);
// "[start; end)" of the interval that ends at endText.
QString FormatBalanceInterval(const QString& endText);
// The same texts for a given period length in minutes.
QString FormatPrevIntervalTime(const QString& endText, int periodMinutes);
QString FormatNextIntervalTime(const QString& startText, int periodMinutes);
QString FormatIntervalFromStart(const QString& startText, int periodMinutes);
QString FormatBalanceInterval(const QString& endText, int periodMinutes);

// The rate factor of the task's period: its length in seconds when the task
// has stock streams, else 1. startText receives the period's start in the
// end-of-day form (the end itself without stock streams); empty when the task
// has no BalanceEnd.
double GetIntervalSeconds(QString& startText);
double IntervalSeconds(int periodMinutes, int stockStreams, const QString& balanceEnd, QString& startText);

// The start of the task's balancing period, "dd.mm.yyyy hh:nn": the start of
// the period that ends at BalanceEnd, or BalanceStart when the task has no
// end. After a calculation without stock streams BalanceStart holds the end
// (see GetIntervalSeconds), so whatever shows or reads the period's start
// takes it from here.
QString BalancePeriodStart();

// The end of the last interval to process before t less a delay (t = 0: now).
// Boundaries lie at whole multiples of the period from midnight, or from the
// starting hour for periods above one hour; a daily period ends one day
// earlier still. A period of 0 or less gives the whole minute of t less the
// delay.
double GetLastIntervalEnd(int delayMinutes, double t);
double LastIntervalEnd(int periodMinutes, const QString& startingHour, int delayMinutes, double t);

// Minutes of the time step at a 1-based position as text ("0" past the end);
// description receives its description ("24 h", ..., empty for 1 minute).
QString GetTimeStep(int position, QString& description);
// Rows 0..11 in table order: column 0 the minutes, column 1 the description.
Table2D<QString> ListTimeSteps();
// "60 min (1 h) " for the task's period; "1 min" without a description;
// empty when the period is not a time step.
QString GetIntervalText();
QString IntervalText(int periodMinutes);

// The date dialog's request record.
struct DateDialogIO {
    QString DateText;         // in: "dd.mm.yyyy"; out: the chosen date
    QString TimeText;         // in: "hh:nn" (may be "24:00"); out: the chosen time
    bool Changed = false;
    bool Cancelled = true;    // true unless closed with OK
    bool HourFromZero = false;
    bool DateOnly = false;
    bool WholeHours = false;
    bool WithMinutes = false;
    bool LimitToNow = false;  // used by other callers
    int YearsBack = 0;
    int PeriodMinutes = 0;
    int StartHour = 0;
    QString Caption;
};

extern DateDialogIO gDateDialog;
extern const DateDialogIO gDateDialogEmpty;

// The date dialog shows gDateDialog modally and answers in it; the window
// library installs it. Without one, AskDateTime answers "cancelled".
using DateDialogRunner = std::function<void(DateDialogIO&)>;
void setDateDialogRunner(DateDialogRunner runner);

// Asks for a date (and hour, and minutes for periods below an hour) with the
// date dialog set to the task's period. True when confirmed; dateText then
// holds the answer ("dd.mm.yyyy" or "dd.mm.yyyy hh:nn").
bool AskDateTime(const QString& caption, bool dateOnly, bool hourFromZero, QString& dateText);
// The same for a period of `periodMinutes` whose periods above an hour begin
// at `startingHour` (as a task holds it).
bool AskDateTime(const QString& caption, int periodMinutes, const QString& startingHour, bool dateOnly,
                 bool hourFromZero, QString& dateText);

}  // namespace voran

#pragma once
// Dates and times as the program writes and reads them: 'dd.mm.yyyy hh:nn:ss'
// on the 24-hour clock, locale independent. A date-time is a double: whole days
// since 30.12.1899 and the time of day as the fraction (0.5 = 12:00), read to
// the whole second. The end of a day may be written as 24:00 of that day; both
// forms read back alike.

#include <QDateTime>
#include <QString>

#include <optional>

namespace voran {

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The calendar parts of t, rounded to the whole second.
DateParts DatePartsOf(double t);
// The date-time of year, month and day; overflowing days and months carry
// forward (day 0 is the last day of the previous month, month 13 January of the
// next year). Years 0..29 mean 2000..2029 and 30..99 mean 1930..1999.
double DateSerial(int year, int month, int day);
// The time of day as a fraction; values beyond their range carry over (24:00 gives 1).
double TimeSerial(int hour, int minute, int second);

QString FormatDateDMY(double t);
// 'dd.mm.yyyy hh:nn:ss'; with use2400 a time of exactly 00:00:00 is written as
// 24:00:00 of the day before.
QString FormatDateTimeText(double t, bool use2400 = false);
// The first 16 characters: 'dd.mm.yyyy hh:nn'.
QString FormatDateTime16(double t, bool use2400 = false);
QString FormatTimeHMS(double t);
// 'hh:nn'; the minutes written "00" when zeroMinutes is true.
QString FormatHourMinute(double t, bool zeroMinutes = false);
// An elapsed time 'hh:mm:ss', the seconds with 1 decimal from 1 to 10 seconds and
// 3 decimals below 1 second; rounded first, so that no part reaches 60. Hours of
// 100 and more show all their digits; "??:??:??" for a negative value.
QString FormatDuration(double seconds);

// 'dd.mm.yyyy' or 'yyyy.mm.dd' ("-" may stand for "."). ok is true when day,
// month and year form a real calendar date; the built date is returned in any case.
double ParseDateText(const QString& text, bool& ok);
// 'hh:nn' or 'hh.nn' (seconds are accepted and dropped); ok is false when the
// hours are not a number.
double ParseTimeText(const QString& text, bool& ok);
// 'dd.mm.yyyy hh:nn[:ss]': the date in the first 10 characters, the time from the
// 12th on (midnight when there is none). ok when both parts are.
double ParseDateTimeText(const QString& text, bool& ok);

int DaysInMonth(double t);
// The first day of t's month at 00:00; day := t minus that date plus 1.
double FirstDayOfMonth(double t, double& day);
// 1 January of t's year at 00:00; dayOfYear := t minus that date plus 1.
double FirstDayOfYear(double t, double& dayOfYear);

// The local date-time that t names. A time that does not exist in local time (it
// falls into the gap of a daylight-saving change) is refused: std::nullopt, with
// the reason in *error when given.
std::optional<QDateTime> ToLocalDateTime(double t, QString* error = nullptr);
// Seconds since 1970 of the local date-time that t names; false for a time
// that local time does not have.
bool LocalEpochSeconds(double t, qint64& seconds);
// The date-time value of a clock time, read in local time to the whole second.
double FromLocalDateTime(const QDateTime& dt);
// The current local time as a date-time value.
double NowDateTime();

}  // namespace voran

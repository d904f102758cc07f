#pragma once
// The value model that tag cells and task-variable cells share: the days and
// resolution a value code reads (its code period), the series of points a
// reader delivers, the slots they are laid into, condition pairs of two
// series, the reduction of hourly slots to the values of a daily code, and
// the writing of one value or of a placement over neighbouring cells.
//
// Times are naive wall-clock times, as the history stores them: hours are
// counted as 24 per day, so a night of a daylight-saving change neither
// loses nor doubles a cell.

#include "core/task/task.h"
#include "reports/cells/code_cells.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace voran {

// The period of a report run. The closing hour of an end at 00:00 is 23 of
// the same day (MakeReportPeriod moves it).
struct ReportPeriod {
    QDateTime Start;  // naive (Qt::UTC used as "no zone")
    QDateTime End;
    QDate StartDay;
    QDate EndDay;  // the closing day
    int DayCount = 1;

    int OpeningHour() const { return Start.time().hour(); }
    int ClosingHour() const { return End.time().hour(); }
};

// The period from `start` to `end` (both taken as naive wall-clock times); an
// end at hour 0 becomes 23:00 of the same day.
ReportPeriod MakeReportPeriod(const QDateTime& start, const QDateTime& end);

// The days and resolution that a value code reads.
struct CodePeriod {
    QString Method = QStringLiteral("AVG");  // "AVG", "MAX", "MIN", or empty for raw readings
    bool Raw = false;
    QDate FirstDay;
    int DayCount = 1;
    bool Sum = false;
    bool Hourly = false;
};

CodePeriod GetCodePeriod(const ReportCodeCell& cell, const ReportPeriod& period);

// One point of a series: its day, the hour offset as text ("0" for a daily
// point, "0" to "23" for an hourly one) and its value (a number, a text, or
// an invalid QVariant when empty). A point without a valid day is ignored.
struct SeriesPoint {
    QDate Day;
    QString Hour = QStringLiteral("0");
    QVariant Value;
};
using Series = std::vector<SeriesPoint>;
// A reader that found nothing hands on no series at all.
using MaybeSeries = std::optional<Series>;
// Slot k holds the value of day k, or of hour k counted from 00:00 of the first day.
using Slots = std::vector<QVariant>;


struct ConditionPair {
    QString Text;    // the text itself, or the first part of a pair whose second part is empty
    QString First;   // empty when the text is no pair
    QString Second;  // without its condition
    QString Operator;  // "<=", ">=", "<>", "!=", "<", ">", "=", or empty
    double Number = kMissingValue;
};

// Splits "A|B>5" into A, B, ">" and 5.
ConditionPair SplitConditionPair(const QString& text);

// Point by point: the first series' value where the second's value meets the
// condition, or the product of both values without an operator; points that
// are not numbers stay empty. No series when either is missing.
MaybeSeries CombineSeries(const MaybeSeries& first, const MaybeSeries& second, const QString& op, double number);

// The slots of a code period; values that read as numbers become numbers.
Slots SeriesToSlots(const QDate& firstDay, int dayCount, bool hourly, const MaybeSeries& series);

// For a condition pair read hourly under a daily code: the values of that
// code from the hourly slots, unscaled. Other cells get their slots back.
Slots ReduceHourlySlots(const ReportCodeCell& cell, const QString& itemText, int dayCount, bool hourly,
                        const Slots& slotList, const QString& userId);

// A sum over a rate per time ("T/H") becomes the amount per day ("T/D"), so
// that summing daily values gives amounts.
void ConvertSumToDailyAmount(const QString& unit, MaybeSeries& series);

// Writes the value of the cell's code into its cell (or places its values),
// and returns it; a record without a worksheet cell only returns it. An empty
// value is "N".
QVariant WriteCellValues(const ReportCodeCell& cell, const Slots& slotList, const ReportPeriod& period,
                         const QString& userId);

// Writes the slots of a placement code ("+>", "->", "+^", "-^") into the code
// cell and its neighbours, numbers times the cell's factor, empty slots as "N".
void PlaceDailyValues(const ReportCodeCell& cell, Slots slotList, const ReportPeriod& period);

// Whether `text` matches `pattern` as a whole ("?" one character, "*" any).
bool MatchesCodePattern(const QString& text, const QString& pattern);

}  // namespace voran

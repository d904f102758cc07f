#pragma once
// The time axis of the trend window: the periods (hours, days, weeks, months)
// with their allowed axis lengths and divisions, the choice of period and step
// for a span of days, moving a date by periods, aligning the axis end to a
// period boundary, and the label formats of the axis. Dates are day-count
// doubles in naive wall-clock time, as the history stores them.

#include <QString>

#include <vector>

namespace voran {

struct TrendAxisTable {
    int StepCount = 0;
    QString Period;      // "H" hours, "D" days, "W" weeks, "M" months
    int Step = 0;        // 1..StepCount
    int PointCount = 0;  // axis length in periods (the allowed count of Step)
    int YearAllowance = 0;
    int Rectangular = 0;  // -1: values held over their balancing period
    int Drift = 0;        // -1: reconciled minus measured
    std::vector<int> AllowedCounts;  // index 0 is step 1
    std::vector<int> Divisions;
};

extern TrendAxisTable gTrendAxis;

// Fills the step table of period "H", "D", "W" or "M", with its default step,
// YearAllowance 5 and Rectangular off. Another letter leaves the table as it
// is but for YearAllowance.
void SetTrendAxisPeriod(TrendAxisTable& axis, const QString& period);
// The first step whose allowed count is at least `count`; StepCount when none is.
int FindAxisStep(const TrendAxisTable& axis, int count);
// The allowed count and the divisions of a step; false (and nothing set) for a
// step outside 1..StepCount.
bool GetAxisStep(const TrendAxisTable& axis, int step, int& pointCount, int& divisions);
// Chooses period and step for a window from day `start` to day `end`
// (inclusive) and takes the step's point count.
void ChooseTrendPeriod(TrendAxisTable& axis, double start, double end);

// `date` moved by `count` periods (negative: back); the zero date for an
// unknown period letter.
double AddTrendPeriods(const QString& period, double date, double count);
// The end of the time axis for a date: "H", "D": the next midnight of a date
// with a time part; "W": the date's own midnight; "M": the first day of the
// next month; any other letter: the date itself.
double AlignTrendAxisEnd(const QString& period, double date);
double AlignTrendAxisEnd(double date);  // with the period of gTrendAxis

struct TrendDateRange {
    double End = 0;    // aligned end of the window
    double Start = 0;  // `count` periods before End
    double Day = 0;    // the day to offer in the end-date dialog
};
TrendDateRange GetTrendDateRange(const QString& period, double reference, int count);

// The ends of the drawn time axis for an axis end: `pointCount` periods back;
// for months the whole axis moves 27 days on and a month counts 30.5 days.
struct TrendAxisSpan {
    double Min = 0;
    double Max = 0;
};
TrendAxisSpan TrendAxisSpanOf(const QString& period, double axisEnd, int pointCount);

// The label format of the time axis ("h", "h:mm", "d.m.", "m/yyyy", "m/yy").
QString GetXAxisFormat(const QString& period, int pointCount);
// A time written in such a format: h and d, m without, mm with a leading zero;
// yyyy and yy the year.
QString FormatAxisLabel(double t, const QString& format);

// The text of the footer for a period: the period's name spaced out and the
// point count ("H o u r s  ( 48 )").
QString TrendAxisText(const QString& period, int pointCount);

}  // namespace voran

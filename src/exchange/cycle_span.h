#pragma once
// The span of balancing periods that the cycle import runs through: the span
// it offers when it opens (from the period after the last import to the last
// completed one), the three kinds of span (whole calendar days, first to last
// period, once a calendar day at a chosen hour), the order of the two chosen
// periods and the number of periods. Period starts are written
// "dd.mm.yyyy hh:nn" (midnight as 00:00); the arithmetic is that of the task
// the run works for (its BalancingPeriod and StartingHour).

#include <QList>
#include <QString>

namespace voran {

struct TaskModel;

// The kinds of span, in the order of the dialog's options.
enum class CycleSpanKind { WholeDays = 0, Periods = 1, OnceADay = 2 };

// The starts of the first and the last period.
struct CyclePeriods {
    QString first;
    QString last;
};

// The whole span: from the period after `rememberedFirst` (the end of the
// last imported period, or the start chosen last) to `rememberedLast` (the
// start of the last period chosen), each of them when it is empty taken from
// the last period that ended at least ten minutes before `now`. The last
// period is never before the first.
CyclePeriods WholeCycleSpan(const TaskModel& task, const QString& rememberedFirst, const QString& rememberedLast,
                            double now);

// The span offered for a run on the values of the task's history: the last
// stored week, from the period a week before the last stored one (or the
// first stored period, when that is later) to the last stored period.
CyclePeriods StoredWeekSpan(const TaskModel& task, double firstStored, double lastStored);

// Exchanges the two starts when both are dates and the first lies after the
// last; true when it did.
bool SwapCycleStarts(QString& firstStart, QString& lastStart);

// The resolved span: the start of the first and of the last period to run
// and their number (for the progress). `ok` is false when the starts are not
// dates or a once-a-day span holds no day.
struct CycleSpan {
    bool ok = false;
    double first = 0;
    double last = 0;
    int count = 0;
};
// `hour` is the hour of day of a once-a-day span (0 to 23).
CycleSpan ResolveCycleSpan(
    const TaskModel& task, CycleSpanKind kind, const QString& firstStart, const QString& lastStart, int hour);

// The start of the period that follows t in a span of the kind.
double NextCycleStart(const TaskModel& task, CycleSpanKind kind, double t);
// a is not later than b, compared to the whole second.
bool NotLaterThan(double a, double b);
// Every period start of a resolved span, in order.
QList<double> CyclePeriodStarts(const TaskModel& task, CycleSpanKind kind, const CycleSpan& span);

// The start and end captions of the period that starts at `start`: the two
// parts of "[ start; end )".
void PeriodCaptions(const TaskModel& task, const QString& start, QString& startCaption, QString& endCaption);

// The work file in which a cycle run gathers the lines for an InSQL text
// store: "<task>_INSQL.TXT" in the task folder, never the task's comment
// file "<task>.TXT".
QString TextStoreWorkFile(const QString& taskFolder, const QString& taskName);
// Its three header lines.
QStringList TextStoreHeader();

}  // namespace voran

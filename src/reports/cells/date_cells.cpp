// D cells: the dates and texts of the report period, and day and hour labels
// that head the value series placed beside them.
#include "reports/cells/cell_evaluators.h"

#include "core/platform/platform.h"
#include "core/task/task.h"

#include <functional>

namespace voran {

namespace {

const QString kNoValue = QStringLiteral("*");

// A placed series: its direction and whether it counts hours.
struct Placement {
    bool Across = true;  // ">" across columns, "^" down rows
    bool Ascending = true;  // "+" first value at the code cell, "-" last value there
};

bool ParsePlacement(const QString& code, Placement& placement)
{
    const QString prefix = code.left(2);
    if (prefix != QLatin1String("+>") && prefix != QLatin1String("->") && prefix != QLatin1String("+^")
        && prefix != QLatin1String("-^"))
        return false;
    placement.Across = prefix[1] == u'>';
    placement.Ascending = prefix[0] == u'+';
    return true;
}

void WriteAt(const ReportCodeCell& cell, const Placement& placement, int offset, const QVariant& value)
{
    CellAddress target = cell.Cell;
    if (placement.Across)
        target.column += offset;
    else
        target.row += offset;
    cell.Book->WriteCellValue(target, value);  // a cell that refuses is passed over
}

QDateTime HourOf(const QDate& day, int hours)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(3600LL * hours);
}

// The days of the period, offset k holding the first day + k ("+") or the
// closing day - k ("-").
void PlaceDays(const ReportCodeCell& cell, const Placement& placement, const ReportPeriod& period)
{
    for (int k = 0; k < period.DayCount; ++k)
        WriteAt(cell, placement, k, placement.Ascending ? period.StartDay.addDays(k) : period.EndDay.addDays(-k));
}

// The hours of the period, hour k counted from 00:00 of the first day and
// written at offset k - h0.
void PlacePeriodHours(const ReportCodeCell& cell, const Placement& placement, const ReportPeriod& period)
{
    const int h0 = period.OpeningHour();
    for (int i = 1; i <= period.DayCount; ++i) {
        const int from = i == 1 ? h0 + 1 : 1;
        const int to = i == period.DayCount ? period.ClosingHour() + 1 : 24;
        for (int j = from; j <= to; ++j) {
            const int k = 24 * (i - 1) + j - 1;
            const QDateTime hour
                = placement.Ascending ? HourOf(period.StartDay, k) : period.End.addSecs(-3600LL * (k - h0));
            WriteAt(cell, placement, k - h0, ReportHourLabel(hour));
        }
    }
}

// The hours of the closing day from the opening hour (a one-day period) or
// from 00:00 to the closing hour, written at offset j - j0.
void PlaceClosingDayHours(const ReportCodeCell& cell, const Placement& placement, const ReportPeriod& period)
{
    const int j0 = period.DayCount == 1 ? period.OpeningHour() + 1 : 1;
    const int last = period.ClosingHour() + 1;
    for (int j = j0; j <= last; ++j) {
        const QDateTime hour
            = placement.Ascending ? HourOf(period.EndDay, j - 1) : period.End.addSecs(-3600LL * (j - j0));
        WriteAt(cell, placement, j - j0, ReportHourLabel(hour));
    }
}

// The balancing interval of the task: "N" when it has no balancing end.
QVariant BalanceIntervalText()
{
    const QString interval = FormatBalanceInterval(gTask.BalanceEnd, gTask.BalancingPeriod);
    return gTask.BalanceEnd.trimmed().isEmpty() || interval.isEmpty() ? QVariant(QStringLiteral("N"))
                                                                      : QVariant(interval);
}

// The single value of a D code; invalid for a placement code.
QVariant DateCodeValue(const QString& code, const ReportCellRun& run)
{
    const ReportPeriod& p = run.Period;
    if (code == QLatin1String("USER"))
        return run.UserId;
    if (code == QLatin1String("DR"))
        return run.TodayOrNow();
    if (code == QLatin1String("DPO"))
        return p.EndDay.addDays(1 - p.DayCount);
    if (code == QLatin1String("DPC"))
        return p.EndDay;
    if (code == QLatin1String("DPC+1"))
        return p.EndDay.addDays(1);
    if (code == QLatin1String("DPL"))
        return p.DayCount;
    if (code == QLatin1String("BTS"))
        return BalanceIntervalText();
    return kNoValue;
}

void EvaluateDateCell(const ReportCodeCell& cell, const ReportCellRun& run)
{
    const QString code = cell.Code.trimmed().toUpper();
    Placement placement;
    std::function<void(const ReportCodeCell&, const Placement&, const ReportPeriod&)> place;
    if (ParsePlacement(code, placement)) {
        const QString series = code.mid(2);
        if (series == QLatin1String("DP"))
            place = PlaceDays;
        else if (series == QLatin1String("DP24"))
            place = PlacePeriodHours;
        else if (series == QLatin1String("DD24"))
            place = PlaceClosingDayHours;
    }
    if (place)
        place(cell, placement, run.Period);
    else
        cell.Book->WriteCellValue(cell.Cell, DateCodeValue(code, run));
}

}  // namespace

QString ReportHourLabel(const QDateTime& hourStart)
{
    return hourStart.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void EvaluateDateCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run)
{
    const CellEvaluationStatus status(run);
    for (ReportCodeCell& cell : cells) {
        if (cell.Kind != u'D')
            continue;
        cell.Kind = u' ';
        if (cell.HasWorksheetCell())
            EvaluateDateCell(cell, run);
    }
}

}  // namespace voran

/*
 * Turns the S cells of a report into values read from registered data sources. EvaluateTagCells
 * walks the cells, and each one with a tag goes through ReadTagCellValues, which derives a code
 * period, reads a series and lays it into slots for WriteCellValues. Below that, the source's
 * layout decides between daily reads, one row per day cut into hours, and one read per hour. The
 * readers overwrite the shared gTask.BalancingPeriod, so they must be entered through
 * ReadSourceSeries, which restores it. Sources have to be loaded before a cell is read, because an
 * unknown source number only yields empty slots.
 */
#include "reports/cells/tag_cells.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "sources/sources.h"

#include <QScopeGuard>

#include <algorithm>

namespace voran {

namespace {

// Fmt picks the reader, and Basis tells how the values of a row divide into hours; both are copied
// from the source's table entry.
struct SourceLayout {
    int Fmt = 0;
    int Basis = 0;
};

// Source numbers start at 1, so 0, a negative number or one above gSources.Count finds nothing, as
// does a null table entry.
std::optional<SourceLayout> LayoutOf(int source)
{
    const SourceTableEntry* entry = source >= 1 && source <= gSources.Count ? SourceEntryAt(source) : nullptr;
    if (!entry)
        return std::nullopt;
    return SourceLayout {entry->FMT, entry->BASIS};
}

// Uses the replaceable read of tagCellReading() when one is set, else the sources' own. Only the
// latter is handed the balancing period, so callers must set gTask.BalancingPeriod before the
// call.
bool ReadValue(int source, const QString& tag, double time, bool raw, bool subHourly, const QString& method,
    QString& value, QStringList& values)
{
    // Cleared first so that a failed read cannot leave the previous day's values in a buffer.
    value.clear();
    values.clear();
    if (const auto& read = tagCellReading().ReadValue)
        return read(source, tag, time, raw, subHourly, method, value, values);
    return ReadSourceValue(source, tag, time, gTask.BalancingPeriod, raw, subHourly, method, value, values);
}

// Text that is no number is kept as text, so a status word from the source can still reach the
// cell.
QVariant PointValue(const QString& text)
{
    double x = 0;
    if (TryParseNumber(text, x))
        return x;
    return text;
}

// A reading of the source series of one tag.
struct TagRead {
    int Source = 0;
    SourceLayout Layout;
    QString Tag;
    CodePeriod Period;  // with the first day the reads start from
};

// The method of a read: the average where the code names none and does not
// read raw values.
QString AveragedMethod(const CodePeriod& p)
{
    return p.Method.isEmpty() && !p.Raw ? QStringLiteral("AVG") : p.Method;
}

// Adds a point for every day, with an invalid value where the read failed. CombineSeries pairs two
// series by index, so a skipped day would shift all later ones against the other series.
MaybeSeries ReadDailySeries(const TagRead& r)
{
    Series series;
    bool found = false;
    const QString method = AveragedMethod(r.Period);
    for (int j = 0; j < r.Period.DayCount; ++j) {
        const QDate day = r.Period.FirstDay.addDays(j);
        SeriesPoint point {day, QStringLiteral("0"), QVariant()};
        QString value;
        QStringList values;
        bool read = false;
        if (r.Layout.Fmt == 1) {
            read = ReadValue(
                r.Source, r.Tag, ReportDayNumber(day) + 1, r.Period.Raw, r.Layout.Basis > 0, method, value, values);
        } else {
            // A full day in minutes; it stays set on return and is put back by the guard in
            // ReadSourceSeries.
            gTask.BalancingPeriod = 1440;
            read = ReadValue(r.Source, r.Tag, ReportDayNumber(day) + 1, r.Period.Raw, false, method, value, values);
        }
        if (read) {
            point.Value = PointValue(value);
            found = true;
        }
        series.push_back(point);
    }
    return found ? MaybeSeries(series) : std::nullopt;
}

// Gets a whole day with one read and lets AggregateToHours cut the row into 24 points. When the
// basis gives no hours, the day still adds 24 empty points to keep the positions.
MaybeSeries ReadHourlyRowSeries(const TagRead& r)
{
    Series series;
    bool found = false;
    // Raw codes carry an empty method, which AggregateToHours would treat as the mean; LAST keeps
    // a real reading instead.
    const QString method = r.Period.Raw ? QStringLiteral("LAST") : r.Period.Method;
    for (int j = 0; j < r.Period.DayCount; ++j) {
        const QDate day = r.Period.FirstDay.addDays(j);
        QString value;
        QStringList values;
        ReadValue(r.Source, r.Tag, ReportDayNumber(day) + 1, r.Period.Raw, r.Layout.Basis > 0, r.Period.Method, value,
            values);
        const std::optional<Slots> hours = AggregateToHours(r.Layout.Basis, method, values);
        for (int i = 0; i < 24; ++i)
            series.push_back({day, QString::number(i), hours ? (*hours)[size_t(i)] : QVariant()});
        found = found || hours.has_value();
    }
    return found ? MaybeSeries(series) : std::nullopt;
}

// Asks once per hour, at the hour's end, and files the value under the hour's start: i = 1 reads
// at 01:00 for hour "0", and i = 24 reads at 00:00 of the next day for hour "23".
MaybeSeries ReadHourlySeries(const TagRead& r)
{
    Series series;
    bool found = false;
    const QString method = AveragedMethod(r.Period);
    for (int j = 0; j < r.Period.DayCount; ++j) {
        const QDate day = r.Period.FirstDay.addDays(j);
        for (int i = 1; i <= 24; ++i) {
            SeriesPoint point {day, QString::number(i - 1), QVariant()};
            gTask.BalancingPeriod = 60;
            QString value;
            QStringList values;
            if (ReadValue(
                    r.Source, r.Tag, ReportDayNumber(day) + i / 24.0, r.Period.Raw, false, method, value, values)) {
                point.Value = PointValue(value);
                found = true;
            }
            series.push_back(point);
        }
    }
    return found ? MaybeSeries(series) : std::nullopt;
}

// The series of a tag, nothing when no value was read. The task's balancing
// period is put back however the reads end.
MaybeSeries ReadSourceSeries(const TagRead& r)
{
    // A one-row source with basis 0 has no division into hours, so an hourly code gets no series
    // from it.
    if (r.Period.DayCount <= 0 || (r.Period.Hourly && r.Layout.Fmt == 1 && r.Layout.Basis == 0))
        return std::nullopt;
    // The old period is captured here, before a reader changes it, and restored on return as well
    // as on an exception.
    const auto restore = qScopeGuard([saved = gTask.BalancingPeriod] { gTask.BalancingPeriod = saved; });
    if (!r.Period.Hourly)
        return ReadDailySeries(r);
    return r.Layout.Fmt == 1 ? ReadHourlyRowSeries(r) : ReadHourlySeries(r);
}

// Adds the unit step to the plain read: for sum codes a rate per time becomes an amount per day.
// Without a unit the values stay as read.
MaybeSeries ReadTagSeries(const TagRead& r)
{
    MaybeSeries series = ReadSourceSeries(r);
    if (!series || !r.Period.Sum)
        return series;
    QString unit;
    const auto& tagUnit = tagCellReading().TagUnit;
    if (tagUnit ? tagUnit(r.Source, r.Tag, unit) : GetSourceTagUnit(r.Source, r.Tag, unit))
        ConvertSumToDailyAmount(unit, series);
    return series;
}

// Returns as many slots as the code period asks for, even when the source is unknown or nothing
// was read. The period is taken by value because the first day may be moved here.
Slots ReadTagSeriesForCell(int source, const QString& tagText, CodePeriod period)
{
    const std::optional<SourceLayout> layout = LayoutOf(source);
    if (!layout)
        return SeriesToSlots(period.FirstDay, period.DayCount, period.Hourly, std::nullopt);
    // The moved day is also the origin given to SeriesToSlots below, so the earlier reading still
    // lands in slot 0.
    if (period.Raw && layout->Basis == 0)
        period.FirstDay = period.FirstDay.addDays(-1);
    const ConditionPair pair = SplitConditionPair(tagText);
    MaybeSeries series;
    if (!pair.First.isEmpty()) {
        const MaybeSeries first = ReadTagSeries({source, *layout, pair.First, period});
        // CombineSeries needs both series, so the second is not read when the first found nothing.
        const MaybeSeries second = first ? ReadTagSeries({source, *layout, pair.Second, period}) : std::nullopt;
        series = CombineSeries(first, second, pair.Operator, pair.Number);
    } else {
        series = ReadTagSeries({source, *layout, pair.Text, period});
    }
    return SeriesToSlots(period.FirstDay, period.DayCount, period.Hourly, series);
}

}  // namespace

TagCellReading& tagCellReading()
{
    // One instance for the whole program: a function set here stays in force for later reads until
    // it is replaced.
    static TagCellReading reading;
    return reading;
}

// Value k belongs to hour k / perHour, so with basis 4 hour 2 takes values 20 to 29. Entries that
// are no numbers are skipped and do not count in the mean: "4", "", "8" gives 6. A short list
// leaves the later hours empty.
std::optional<Slots> AggregateToHours(int basis, const QString& method, const QStringList& values)
{
    int perHour = 0;
    switch (basis) {
    case 1:
        perHour = 1;
        break;
    case 2:
        perHour = 2;
        break;
    case 4:
        perHour = 10;
        break;
    case 3:
        Beep();
        return std::nullopt;
    default:
        return std::nullopt;
    }
    const QString m = method.trimmed().toUpper();
    Slots hours(24);
    for (int h = 0; h < 24; ++h) {
        double sum = 0, lo = 0, hi = 0, last = 0;
        int n = 0;
        for (int k = h * perHour; k < (h + 1) * perHour && k < values.size(); ++k) {
            double x = 0;
            if (!TryParseNumber(values.at(k), x))
                continue;
            // The first number seeds both bounds; starting from 0 would give a wrong minimum for
            // positive values and a wrong maximum for negative ones.
            lo = n == 0 ? x : std::min(lo, x);
            hi = n == 0 ? x : std::max(hi, x);
            sum += x;
            last = x;
            ++n;
        }
        if (n == 0)
            continue;
        if (m == QLatin1String("MAX"))
            hours[size_t(h)] = hi;
        else if (m == QLatin1String("MIN"))
            hours[size_t(h)] = lo;
        else if (m == QLatin1String("SUM"))
            hours[size_t(h)] = sum;
        else if (m == QLatin1String("LAST"))
            hours[size_t(h)] = last;
        else
            hours[size_t(h)] = sum / n;
    }
    return hours;
}

// Returns the slots unscaled, since the cell's factor is applied in WriteCellValues. A tag text
// with "|" was read hourly whatever the code says, so ReduceHourlySlots brings it back to what a
// daily code expects.
Slots ReadTagCellValues(const ReportCodeCell& cell, const ReportCellRun& run)
{
    const CodePeriod period = GetCodePeriod(cell, run.Period);
    const QString tag = cell.Location.trimmed();
    ShowCellReading(run, tag, period.FirstDay, period.DayCount);
    const Slots slotList = ReadTagSeriesForCell(cell.Index, tag, period);
    ShowCellReading(run, QString(), period.FirstDay, 0);
    return ReduceHourlySlots(cell, tag, period.DayCount, period.Hourly, slotList, run.UserId);
}

void EvaluateTagCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run)
{
    if (gTagCount == 0 || !gHasTagCells)
        return;
    if (gSources.Count == 0)
        LoadSources(QString());
    const CellEvaluationStatus status(run);
    // Blanking the kind marks a cell as done, also one without a tag, so a second pass over the
    // same cells skips it.
    for (ReportCodeCell& cell : cells) {
        if (cell.Kind != u'S')
            continue;
        if (!cell.Location.trimmed().isEmpty()) {
            Slots slotList = ReadTagCellValues(cell, run);
            if (slotList.empty())
                slotList.push_back(QVariant());
            WriteCellValues(cell, slotList, run.Period, run.UserId);
        }
        cell.Kind = u' ';
    }
}

}  // namespace voran

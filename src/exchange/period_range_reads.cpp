/*
 * Answers the last-value reads of many periods with two statements and one pass over the rows. The
 * period ends are worked out first, the newest row before the first end and the rows up to the
 * last end are joined into one list, and a single index then moves through it as the ends advance.
 * An empty result means that the whole run was given up, which differs from an entry with found
 * false, where the run was read but that period has no value.
 */
#include "exchange/period_range_reads.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "sources/sources.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace voran {

namespace {

// A row's time as the server compares it with a bound date-time; none for a
// value of another type.
std::optional<QDateTime> timeOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A plain date counts as midnight at its start, so it can be ordered against the full
    // date-times.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return std::nullopt;
}

PeriodValue valueOf(const QVariant& v)
{
    // A null is no value, as the single read finds it.
    if (v.isNull())
        return {};
    return {true, ValueText(v).trimmed()};
}

}  // namespace

std::vector<PeriodValue> ReadLastValuesOfPeriods(
    int i, const QString& tag, const std::vector<double>& times, int periodMinutes)
{
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr || s->SRC != source_kind::kMySql || s->FMT == 1 || times.empty() || tag.trimmed().isEmpty() ||
        !std::is_sorted(times.begin(), times.end()))
        return {};
    if (!OpenMySqlSource(i))
        return {};
    DatabaseConnection* c = AsDatabase(gSources[i].Connection.get());
    if (c == nullptr)
        return {};
    const SourceTableEntry& e = gSources[i];
    std::vector<double> ends;
    ends.reserve(times.size());
    for (double t : times)
        ends.push_back(GetSourceInterval(e.STAMP, t, periodMinutes).To);
    // The ends are tested again although the times were sorted, because the stamp rule sits
    // between them and the pass below can't step back to an earlier end.
    if (!std::is_sorted(ends.begin(), ends.end()))
        return {};
    const SourceQuery newest = SqlReadMySqlNewestRow(e, tag, ends.front());
    // One row more than the limit is asked for, so that a full range can be told from a cut one:
    // 100000 rows are used, 100001 make the function give up instead of working on a truncated
    // list.
    const SourceQuery later = SqlReadMySqlRows(e, tag, ends.front(), ends.back(), kMostRangeRows + 1);
    if (newest.isRefused() || later.isRefused())
        return {};
    const Recordset first = c->open(newest.statement(), 1);
    if (!first.valid || first.fieldCount() < 2)
        return {};
    const Recordset rows = c->open(later.statement(), kMostRangeRows + 1);
    if (!rows.valid || rows.rows.size() > kMostRangeRows || (!rows.rows.isEmpty() && rows.fieldCount() < 2))
        return {};

    struct Row {
        QDateTime time;
        QVariant value;
    };
    std::vector<Row> all;
    all.reserve(size_t(rows.rows.size()) + 1);
    // The older row goes in first, because the pass below needs the list in ascending time. No
    // rows in the first set is no failure; early periods then simply find nothing.
    for (const Recordset* rs : {&first, &rows})
        for (const QVariantList& r : rs->rows) {
            const std::optional<QDateTime> t = timeOf(r.at(0));
            if (!t)
                return {};
            all.push_back({*t, r.at(1)});
        }

    std::vector<PeriodValue> out;
    out.reserve(ends.size());
    size_t next = 0;        // the first row not yet before the period's end
    const Row* last = nullptr;
    for (double end : ends) {
        const QDateTime bound = ClockDateTime(end);
        // A row stamped exactly at an end belongs to the next period. With ends 10:00, 11:00 and
        // 12:00 and rows at 09:50, 10:40 and 11:00, the periods take the 09:50, 10:40 and 11:00
        // rows in turn. A period without new rows keeps the row found before it. The pointer stays
        // valid because the list no longer grows.
        while (next < all.size() && all[next].time < bound)
            last = &all[next++];
        out.push_back(last == nullptr ? PeriodValue {} : valueOf(last->value));
    }
    return out;
}

}  // namespace voran

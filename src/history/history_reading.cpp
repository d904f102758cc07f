#include "history/history_reading.h"

#include "core/core.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_queries.h"
#include "history/history_selects.h"
#include "history/history_variables.h"
#include "history/trend_request.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace voran {

namespace {

// Minutes from a to b, both day counts of whole minutes.
qint64 MinutesBetween(double a, double b)
{
    return std::llround((b - a) * 1440.0);
}

QString Table(const char* name)
{
    return HistTableName(QString::fromLatin1(name));
}

// " AND <alias>.TID=?" in a shared history.
void TaskOfVariable(SqlBuilder& b, const QString& alias)
{
    if (IsSharedHistory())
        b.sql(QStringLiteral(" AND ") + alias + QStringLiteral(".TID=")).value(HistTaskIdForReading());
}

// The periods of the range, with a QMIN limit only those whose stored QMIN
// does not exceed it, then the join to the variables. The QMIN of a period
// is looked up by its key for each period read, so that a server walks the
// index instead of reading every stored period.
void RangeClause(SqlBuilder& b, double start, double end, double qminLimit)
{
    b.sql(QStringLiteral(" FROM ") + Table("HIST2") + QStringLiteral(" H2, ") + Table("HIST") +
          QStringLiteral(" H WHERE H2.CD="))
        .value(gTask.BalancingPeriod)
        .sql(QStringLiteral(" AND H2.DTM>="))
        .value(HistDateValue(start))
        .sql(QStringLiteral(" AND H2.DTM<"))
        .value(HistDateValue(NextIntervalTime(end)));
    if (qminLimit > 0) {
        b.sql(QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + Table("HIST2") + QStringLiteral(" Q2, ") +
              Table("HIST") + QStringLiteral(" Q WHERE Q.QTP='QMIN' AND Q.QID=1 AND Q.CID=0"));
        TaskOfVariable(b, QStringLiteral("Q"));
        b.sql(QStringLiteral(" AND Q2.IDX=Q.COUNT AND Q2.DTM=H2.DTM AND Q2.CD=H2.CD AND Q2.RVAL<="))
            .value(qminLimit)
            .sql(QStringLiteral(")"));
    }
    b.sql(QStringLiteral(" AND H2.IDX=H.COUNT"));
    TaskOfVariable(b, QStringLiteral("H"));
}

// The conversions of one read. A unit conversion is a linear function (an
// offset and a factor), so the function of a stored unit is taken once from
// two values and checked at a third; a unit where that does not hold is
// converted value by value.
class HistConversions {
public:
    explicit HistConversions(Kind kind) : kind_(kind) {}

    // The value cell of a record in the task's unit; invalid for Null, and
    // for a value that cannot be converted (unconverted() then names its
    // unit).
    QVariant cell(int item, const QString& unit, const QVariant& stored)
    {
        bool ok = false;
        const double value = stored.toDouble(&ok);
        if (stored.isNull() || !ok)
            return QVariant();
        const Line& line = lineOf(item, unit);
        if (line.linear)
            return line.offset + line.factor * value;
        const UnitValue converted = ConvertHistValue(kind_, item, unit, value);
        if (!converted.ok()) {
            unconverted_ = unit;
            return QVariant();
        }
        return converted.value();
    }
    const QString& unconverted() const { return unconverted_; }

private:
    struct Line {
        bool linear = false;
        double offset = 0;
        double factor = 1;
    };

    // A stream's flow basis decides its conversion: one line per item and
    // unit, kept for the read (the rows of a period name every item in turn).
    const Line& lineOf(int item, const QString& unit)
    {
        Known& known = lines_[item];
        if (known.found && known.unit == unit)
            return known.line;
        known.found = true;
        known.unit = unit;
        known.line = Line {};
        const UnitValue at0 = ConvertHistValue(kind_, item, unit, 0);
        const UnitValue at1 = ConvertHistValue(kind_, item, unit, 1);
        const UnitValue at1000 = ConvertHistValue(kind_, item, unit, 1000);
        if (at0.ok() && at1.ok() && at1000.ok()) {
            const double factor = at1.value() - at0.value();
            const double expected = at0.value() + 1000 * factor;
            known.line.linear = std::abs(at1000.value() - expected) <= 1e-12 * std::max(1.0, std::abs(expected));
            known.line.offset = at0.value();
            known.line.factor = factor;
        }
        return known.line;
    }

    struct Known {
        bool found = false;
        QString unit;
        Line line;
    };

    Kind kind_;
    std::unordered_map<int, Known> lines_;
    QString unconverted_;
};

// Positions of the fields of the two selections.
struct Fields {
    int dtm, qid, cid, qnm, qut, mtp, mval, rval;
    explicit Fields(const Recordset& rs) : Fields(rs.fields) {}
    explicit Fields(const QStringList& fields)
    {
        const auto at = [&fields](const char* name) {
            for (int f = 0; f < fields.size(); ++f)
                if (fields.at(f).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return f;
            return -1;
        };
        dtm = at("DTM");
        qid = at("QID");
        cid = at("CID");
        qnm = at("QNM");
        qut = at("QUT");
        mtp = at("MTP");
        mval = at("MVAL");
        rval = at("RVAL");
    }
};

// Closes the history when the read ends, however it ends.
struct ClosingHistory {
    ~ClosingHistory() { CloseHistoryDb(false); }
};

// The column bound the report arrays need for the sheet's item map.
int MapColumnBound(const ResultSheet& sheet)
{
    int bound = std::max(sheet.MeasuredValues.Upper2(), 0);
    for (int column : sheet.ItemMap)
        bound = std::max(bound, column);
    return bound;
}

void EmptyCell(ResultSheet& sheet, int point, int column)
{
    sheet.MeasuredValues(point, column) = QVariant();
    sheet.ReconciledValues(point, column) = QVariant();
}

}  // namespace

UnitValue ConvertHistValue(Kind kind, int item, const QString& unit, double value)
{
    if (kind == Kind::V)
        return UnitValue::of(value);
    if (kind == Kind::IMB) {
        if (unit.trimmed() == QLatin1String("%"))
            return UnitValue::of(value);
        return ConvertToTaskUnit(QuantityCode::MF, unit, value, item);
    }
    return ConvertToTaskUnit(QuantityCodeOf(kind), unit, value, item);
}

SqlStatement SqlReadTrendValues(Kind kind, int item, int subItem, double start, double end,
                                double qminLimit)
{
    SqlBuilder b;
    // Only the columns a point is made of: every further column would be
    // read and converted for each of the year's periods.
    b.sql(QStringLiteral("SELECT H2.DTM,H2.QUT,H2.MTP,H2.MVAL,H2.RVAL"));
    RangeClause(b, start, end, qminLimit);
    b.sql(QStringLiteral(" AND H.QTP="))
        .value(KindCode(kind))
        .sql(QStringLiteral(" AND H.QID="))
        .value(item)
        .sql(QStringLiteral(" AND H.CID="))
        .value(subItem);
    return b.sql(QStringLiteral(" ORDER BY H2.DTM,H.QID,H.CID")).build();
}

SqlStatement SqlReadReportValues(Kind kind, int item, int subItem, double start, double end,
                                 double qminLimit)
{
    SqlBuilder b;
    // Only the columns the read uses: a month of a large plant is well over
    // a million rows.
    b.sql(QStringLiteral("SELECT H2.DTM,H.QID,H.CID,H.QNM,H2.QUT,H2.MVAL,H2.RVAL"));
    RangeClause(b, start, end, qminLimit);
    b.sql(QStringLiteral(" AND H.QTP=")).value(KindCode(kind));
    if (item > 0)
        b.sql(QStringLiteral(" AND H.QID=")).value(item);
    if (subItem > 0)
        b.sql(QStringLiteral(" AND H.CID=")).value(subItem);
    return b.sql(QStringLiteral(" ORDER BY H2.DTM,H.QID,H.CID")).build();
}

void ReadForTrend(double start, double end, double qminLimit, int valueKind, TrendSeries& s)
{
    s.Points.clear();
    s.PointCount = 0;
    if (!IsHistOpen())
        return;
    const ClosingHistory closing;

    const Kind kind = s.Kind == Kind::S ? ParseKind(GetStreamQuantityCode(s.Index)) : s.Kind;
    int count = 0;
    const Recordset rs =
        OpenHistRecordset(SqlReadTrendValues(kind, s.Index, s.SubIndex, start, end, qminLimit), count);
    if (!rs.valid) {
        ReportError(QStringLiteral("ReadForTrend"), QString(), ErrorInfo {rs.error.number, rs.error.description});
        return;
    }
    const Fields f(rs);
    HistConversions conversions(kind);
    double previous = 0;
    // The records come oldest first; the points are wanted newest first.
    for (int r = count - 1; r >= 0; --r) {
        const QVariantList& row = rs.rows.at(r);
        bool ok = false;
        const double dtm = HistDateOf(row.value(f.dtm), ok);
        if (!ok)
            break;
        if (s.Points.isEmpty() || dtm != previous) {
            TrendPoint point;
            point.Time = double(MinutesBetween(dtm, end));
            point.Date = dtm;
            s.Points.append(point);
        }
        TrendPoint& point = s.Points.last();
        const QString unit = row.value(f.qut).toString();
        if (const QVariant stored = row.value(f.mval); !stored.isNull()) {
            point.Measured = conversions.cell(s.Index, unit, stored);
            if (valueKind == 1)
                point.Measured = QVariant();
        }
        if (const QVariant stored = row.value(f.rval); !stored.isNull()) {
            point.Reconciled = conversions.cell(s.Index, unit, stored);
            const QString type = row.value(f.mtp).toString().trimmed().toUpper();
            if (type != QLatin1String("M") && type != QLatin1String("F"))
                point.Measured = QVariant();
            if (valueKind == 0)
                point.Reconciled = QVariant();
        }
        previous = dtm;
    }
    s.PointCount = int(s.Points.size());
    if (!conversions.unconverted().isEmpty())
        WriteDebugLog({QStringLiteral("ReadForTrend: values stored in \"") + conversions.unconverted() +
                       QStringLiteral("\" cannot be converted into the task's unit of ") + KindCode(kind)});
}

void ReadForExcel(double start, double end, Kind kind, int item, int subItem, double qminLimit,
                  ResultSheet& sheet)
{
    if (!IsHistOpen())
        return;
    // The rows are taken as they come, none kept beyond its own turn.
    std::optional<Fields> f;
    QString firstName;
    const auto logFailure = [&](const QVariant& dtm, const QString& description) {
        WriteDebugLog2({QStringLiteral("ReadForExcel_") + firstName + QLatin1Char('_') + dtm.toString() +
                        QStringLiteral(": ") + description});
    };
    HistConversions conversions(kind);
    const int period = std::max(gTask.BalancingPeriod, 1);
    int pointBound = 0;
    int point = -1;
    double previous = 0;
    QVariant previousCell;
    // Answers false where the read ends.
    const auto take = [&](const QSqlQuery& row) {
        const QVariant dtmCell = row.value(f->dtm);
        // The rows of one period follow each other: its date is read once.
        double dtm = previous;
        if (point < 0 || dtmCell != previousCell) {
            bool ok = false;
            dtm = HistDateOf(dtmCell, ok);
            if (!ok) {
                // A first row that is no date leaves the sheet as it was.
                if (point >= 0)
                    logFailure(dtmCell, QStringLiteral("the stored period is no date"));
                return false;
            }
            previousCell = dtmCell;
        }
        if (point < 0 || dtm != previous) {
            if (point < 0) {
                sheet.StartDate = start;
                pointBound = std::max({int(MinutesBetween(start, NextIntervalTime(end)) / period),
                                       sheet.MeasuredValues.Upper1(), 0});
                GrowReportArrays(pointBound, MapColumnBound(sheet), sheet);
            }
            ++point;
            if (point > pointBound) {
                pointBound = std::max(point, 2 * pointBound);
                GrowReportArrays(pointBound, sheet.MeasuredValues.Upper2(), sheet);
            }
            sheet.PointMinutes[point] = MinutesBetween(sheet.StartDate, dtm);
            previous = dtm;
        }
        const int qid = row.value(f->qid).toInt();
        const int cid = row.value(f->cid).toInt();
        int column = 0;
        if (qid >= 0 && qid < sheet.ItemMap.size())
            column = sheet.ItemMap.at(qid);
        if (item > 0 && cid > 0 && cid < sheet.ItemMap.size())
            column = sheet.ItemMap.at(cid);
        if (column <= 0)
            return true;
        if (column > sheet.MeasuredValues.Upper2())
            GrowReportArrays(pointBound, column, sheet);
        const QString unit = row.value(f->qut).toString();
        const QVariant measured = conversions.cell(qid, unit, row.value(f->mval));
        const QVariant reconciled = conversions.cell(qid, unit, row.value(f->rval));
        if (measured.isValid())
            sheet.MeasuredValues(point, column) = float(measured.toDouble());
        if (reconciled.isValid())
            sheet.ReconciledValues(point, column) = float(reconciled.toDouble());
        sheet.PointDates(point, column) = dtm;
        return true;
    };
    DbError error;
    const bool read = ForEachRecord(
        HistoryHandle(), SqlReadReportValues(kind, item, subItem, start, end, qminLimit),
        [&](const QSqlQuery& row) {
            if (!f) {
                const QSqlRecord record = row.record();
                QStringList names;
                for (int n = 0; n < record.count(); ++n)
                    names.append(record.fieldName(n));
                f.emplace(names);
                firstName = row.value(f->qnm).toString();
            }
            return take(row);
        },
        error);
    if (!read) {
        logFailure(QVariant(), error.description);
        return;
    }
    if (!conversions.unconverted().isEmpty())
        logFailure(QVariant(), QStringLiteral("values stored in \"") + conversions.unconverted() +
                                   QStringLiteral("\" cannot be converted into the task's unit"));
}

void AlignReportValuesToGrid(double gridStart, ResultSheet& sheet)
{
    const int points = sheet.MeasuredValues.Upper1();
    const int columns = sheet.MeasuredValues.Upper2();
    if (points < 0 || columns < 1)
        return;
    int highest = -1;
    for (int c = 1; c <= columns; ++c) {
        int lowestTarget = -1;
        for (int p = points; p >= 0; --p) {
            const double date = sheet.PointDates.At(p, c);
            if (date <= 0 || date < gridStart)
                continue;
            const qint64 minutes = MinutesBetween(gridStart, date);
            const int target = int(sheet.PointMinutes.indexOf(minutes));
            if (target < p || target > points)
                continue;
            if (target != p) {
                sheet.MeasuredValues(target, c) = sheet.MeasuredValues(p, c);
                sheet.ReconciledValues(target, c) = sheet.ReconciledValues(p, c);
                sheet.PointDates(target, c) = date;
                EmptyCell(sheet, p, c);
                sheet.PointDates(p, c) = 0;
            }
            lowestTarget = target;
            highest = std::max(highest, target);
        }
        // Values that found no place on the grid are not shown in a wrong row.
        for (int p = 0; p < lowestTarget; ++p) {
            EmptyCell(sheet, p, c);
            sheet.PointDates(p, c) = 0;
        }
    }
    if (highest >= 0)
        ResizeKeep(sheet.PointMinutes, highest);
}

}  // namespace voran

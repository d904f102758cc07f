// The value queries of the common layout (one row per tag and time stamp) of
// the database and workbook sources, and the choice of a source's statement.

#include "sources/value_queries.h"

#include "core/util/util.h"
#include "sources/read_interval.h"
#include "sources/source_kinds.h"
#include "sources/value_query_parts.h"

namespace voran {

using namespace value_query_parts;

namespace {

// The value expression {V}: the value column, or for a text value column its
// conversion into a number.
void sqlServerValue(SourceQueryBuilder& b, const SourceTableEntry& s)
{
    if (!isTextColumn(s.VTP)) {
        bracketed(b, s.VCOL, "VCOL");
        return;
    }
    b.sql(QStringLiteral("CONVERT(FLOAT,COALESCE(STUFF("));
    bracketed(b, s.VCOL, "VCOL");
    b.sql(QStringLiteral(",CHARINDEX(',',"));
    bracketed(b, s.VCOL, "VCOL");
    b.sql(QStringLiteral("),1,'.'),"));
    bracketed(b, s.VCOL, "VCOL");
    b.sql(QStringLiteral("))"));
}

void mySqlValue(SourceQueryBuilder& b, const SourceTableEntry& s)
{
    if (!isTextColumn(s.VTP)) {
        b.name(s.VCOL, "VCOL");
        return;
    }
    // MySQL and MariaDB know neither STUFF nor CONVERT(FLOAT, ...): the decimal
    // comma becomes a point and adding 0 reads the text as a number.
    b.sql(QStringLiteral("(REPLACE(")).name(s.VCOL, "VCOL").sql(QStringLiteral(",',','.')+0)"));
}

// Access and DBF: "CDbl([VCOL]) " for a text value column.
void jetValue(SourceQueryBuilder& b, const SourceTableEntry& s)
{
    if (!isTextColumn(s.VTP)) {
        bracketed(b, s.VCOL, "VCOL");
        return;
    }
    b.sql(QStringLiteral("CDbl("));
    bracketed(b, s.VCOL, "VCOL");
    b.sql(QStringLiteral(") "));
}

void oracleValue(SourceQueryBuilder& b, const SourceTableEntry& s)
{
    if (!isTextColumn(s.VTP)) {
        b.name(s.VCOL, "VCOL");
        return;
    }
    b.sql(QStringLiteral("To_number(Replace(")).name(s.VCOL, "VCOL");
    b.sql(QStringLiteral(",',','.'),'999999999999.999999999999') "));
}

// The plain value column in brackets.
void plainValue(SourceQueryBuilder& b, const SourceTableEntry& s)
{
    bracketed(b, s.VCOL, "VCOL");
}

// "SELECT TOP 1 <value>" for the last value, else "SELECT <aggregate>(<value>)",
// each value written by its own writer.
using ValueWriter = void (*)(SourceQueryBuilder&, const SourceTableEntry&);
void selectValue(SourceQueryBuilder& b, const SourceTableEntry& s, const ValueRead& r, ValueWriter last,
                 ValueWriter aggregated)
{
    if (r.lastValue) {
        b.sql(QStringLiteral("SELECT TOP 1 "));
        last(b, s);
        return;
    }
    b.sql(QStringLiteral("SELECT "));
    aggregate(b, s, r);
    b.sql(QStringLiteral("("));
    aggregated(b, s);
    b.sql(QStringLiteral(")"));
}

// The sheet of an Excel source in brackets, with its "$".
void excelSheet(SourceQueryBuilder& b, const SourceTableEntry& s)
{
    b.sql(QStringLiteral("[")).name(EnsureTrailingChar(s.VTAB, QStringLiteral("$")), "VTAB", true);
    b.sql(QStringLiteral("]"));
}

// The start and end of a read's data interval, each compared with a date column.
void dateFrom(SourceQueryBuilder& b, const SourceTableEntry& s, const ValueRead& r)
{
    const SourceInterval i = GetSourceInterval(s.STAMP, r.time, r.periodMinutes);
    if (s.SRC == source_kind::kOracle)
        oracleDateTime(b, i.From);
    else
        dateTime(b, s.SRC, i.From);
}

void dateTo(SourceQueryBuilder& b, const SourceTableEntry& s, const ValueRead& r)
{
    const SourceInterval i = GetSourceInterval(s.STAMP, r.time, r.periodMinutes);
    if (s.SRC == source_kind::kOracle)
        oracleDateTime(b, i.To);
    else
        dateTime(b, s.SRC, i.To);
}

SourceQuery refused(const SourceTableEntry& source, const QString& why)
{
    return SourceQueryBuilder(source.SRC, source.ID).refuse(missingSetting(source, why)).build();
}

}  // namespace

SourceQuery SqlReadSqlServerValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    selectValue(b, s, r, sqlServerValue, sqlServerValue);
    b.sql(QStringLiteral(" FROM "));
    bracketed(b, s.VTAB, "VTAB");
    b.sql(QStringLiteral(" WHERE "));
    fullQuality(b, s, r);
    bracketed(b, s.DCOL, "DCOL");
    if (!r.lastValue) {
        dateFrom(b.sql(QStringLiteral(">=")), s, r);
        b.sql(QStringLiteral(" AND "));
        bracketed(b, s.DCOL, "DCOL");
    }
    dateTo(b.sql(QStringLiteral("<")), s, r);
    b.sql(QStringLiteral(" AND "));
    bracketed(b, s.TCOL, "TCOL");
    b.sql(QStringLiteral("=")).text(r.tag);
    if (r.lastValue)
        newestFirst(b, s);
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlReadMySqlValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    b.sql(QStringLiteral("SELECT "));
    if (r.lastValue) {
        mySqlValue(b, s);
    } else {
        aggregate(b, s, r);
        b.sql(QStringLiteral("("));
        mySqlValue(b, s);
        b.sql(QStringLiteral(")"));
    }
    b.sql(QStringLiteral(" FROM ")).name(s.VTAB, "VTAB").sql(QStringLiteral(" WHERE ")).name(s.DCOL, "DCOL");
    if (!r.lastValue) {
        dateFrom(b.sql(QStringLiteral(">=")), s, r);
        b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    }
    dateTo(b.sql(QStringLiteral("<")), s, r);
    b.sql(QStringLiteral(" AND ")).name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag);
    if (r.lastValue)
        b.sql(QStringLiteral(" ORDER BY ")).name(s.DCOL, "DCOL").sql(QStringLiteral(" DESC LIMIT 1"));
    return b.sql(QStringLiteral(" ")).build();
}

namespace {

// "SELECT DCOL,<value> FROM VTAB WHERE DCOL": the start of the reads of a
// tag's rows with their times (MySQL, common layout).
void mySqlTimedRows(SourceQueryBuilder& b, const SourceTableEntry& s)
{
    b.sql(QStringLiteral("SELECT ")).name(s.DCOL, "DCOL").sql(QStringLiteral(","));
    mySqlValue(b, s);
    b.sql(QStringLiteral(" FROM ")).name(s.VTAB, "VTAB").sql(QStringLiteral(" WHERE ")).name(s.DCOL, "DCOL");
}

// " AND TCOL=<tag> ORDER BY DCOL"
void mySqlOfTagByTime(SourceQueryBuilder& b, const SourceTableEntry& s, const QString& tag)
{
    b.sql(QStringLiteral(" AND ")).name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(tag);
    b.sql(QStringLiteral(" ORDER BY ")).name(s.DCOL, "DCOL");
}

}  // namespace

SourceQuery SqlReadMySqlNewestRow(const SourceTableEntry& s, const QString& tag, double to)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    mySqlTimedRows(b, s);
    dateTime(b.sql(QStringLiteral("<")), s.SRC, to);
    mySqlOfTagByTime(b, s, tag);
    b.sql(QStringLiteral(" DESC LIMIT 1"));
    return b.build();
}

SourceQuery SqlReadMySqlRows(const SourceTableEntry& s, const QString& tag, double from, double to, int limit)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    mySqlTimedRows(b, s);
    dateTime(b.sql(QStringLiteral(">=")), s.SRC, from);
    b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    dateTime(b.sql(QStringLiteral("<")), s.SRC, to);
    mySqlOfTagByTime(b, s, tag);
    b.sql(QStringLiteral(" LIMIT ") + QString::number(limit));
    return b.build();
}

SourceQuery SqlReadOracleValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    if (r.lastValue) {
        b.sql(QStringLiteral("SELECT ")).name(s.VCOL, "VCOL").sql(QStringLiteral(" FROM (SELECT "));
        b.name(s.VCOL, "VCOL");
    } else {
        b.sql(QStringLiteral("SELECT "));
        aggregate(b, s, r);
        b.sql(QStringLiteral("("));
        oracleValue(b, s);
        b.sql(QStringLiteral(")"));
    }
    b.sql(QStringLiteral(" FROM ")).name(s.SRV, "SRV").sql(QStringLiteral(".")).name(s.VTAB, "VTAB");
    b.sql(QStringLiteral(" WHERE "));
    fullQuality(b, s, r);
    b.name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag).sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    if (!r.lastValue) {
        dateFrom(b.sql(QStringLiteral(">=")), s, r);
        b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    }
    dateTo(b.sql(QStringLiteral("<")), s, r);
    b.sql(QStringLiteral(" AND trim(")).name(s.VCOL, "VCOL").sql(QStringLiteral(") is not null"));
    if (r.lastValue)
        b.sql(QStringLiteral(" ORDER BY ")).name(s.DCOL, "DCOL").sql(QStringLiteral(" DESC ) WHERE ROWNUM<=1"));
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlReadJetValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    selectValue(b, s, r, plainValue, jetValue);
    b.sql(QStringLiteral(" FROM "));
    bracketed(b, s.VTAB, "VTAB");
    b.sql(QStringLiteral(" WHERE "));
    fullQuality(b, s, r);
    b.name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag).sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    if (!r.lastValue) {
        dateFrom(b.sql(QStringLiteral(">=")), s, r);
        b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    }
    dateTo(b.sql(QStringLiteral("<")), s, r);
    b.sql(QStringLiteral(" AND "));
    bracketed(b, s.VCOL, "VCOL");
    b.sql(QStringLiteral(" is not null"));
    if (r.lastValue)
        newestFirst(b, s);
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlReadDbfTableValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    selectValue(b, s, r, jetValue, jetValue);
    b.sql(QStringLiteral(" FROM "));
    bracketed(b, s.VTAB, "VTAB");
    b.sql(QStringLiteral(" WHERE "));
    simpleQuality(b, s);
    b.name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag).sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    if (!r.lastValue) {
        dateFrom(b.sql(QStringLiteral(">=")), s, r);
        b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    }
    dateTo(b.sql(QStringLiteral("<")), s, r);
    b.sql(QStringLiteral(" AND "));
    bracketed(b, s.VCOL, "VCOL");
    b.sql(QStringLiteral(" is not null"));
    if (r.lastValue)
        b.sql(QStringLiteral(" ORDER BY ")).name(s.DCOL, "DCOL").sql(QStringLiteral(" DESC"));
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlReadExcelRowValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    selectValue(b, s, r, plainValue, plainValue);
    excelSheet(b.sql(QStringLiteral(" FROM ")), s);
    bracketed(b.sql(QStringLiteral(" WHERE ")), s.TCOL, "TCOL");
    b.sql(QStringLiteral("=")).text(r.tag).sql(QStringLiteral(" AND "));
    bracketed(b, s.DCOL, "DCOL");
    if (!r.lastValue) {
        dateFrom(b.sql(QStringLiteral(">=")), s, r);
        bracketed(b.sql(QStringLiteral(" AND ")), s.DCOL, "DCOL");
    }
    dateTo(b.sql(QStringLiteral("<")), s, r);
    if (r.lastValue)
        newestFirst(b, s);
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlReadExcelColumnValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    if (r.lastValue) {
        bracketed(b.sql(QStringLiteral("SELECT TOP 1 ")), r.tagColumn, "column of the tag");
    } else {
        b.sql(QStringLiteral("SELECT "));
        aggregate(b, s, r);
        bracketed(b.sql(QStringLiteral("(")), r.tagColumn, "column of the tag");
        b.sql(QStringLiteral(")"));
    }
    excelSheet(b.sql(QStringLiteral(" FROM ")), s);
    bracketed(b.sql(QStringLiteral(" WHERE ")), s.DCOL, "DCOL");
    if (!r.lastValue) {
        dateFrom(b.sql(QStringLiteral(">=")), s, r);
        bracketed(b.sql(QStringLiteral(" AND ")), s.DCOL, "DCOL");
    }
    dateTo(b.sql(QStringLiteral("<")), s, r);
    if (r.lastValue) {
        newestFirst(b, s);
    } else {
        bracketed(b.sql(QStringLiteral(" AND ")), r.tagColumn, "column of the tag");
        b.sql(QStringLiteral(" IS NOT NULL"));
    }
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery BuildValueQuery(const SourceTableEntry& s, const ValueRead& r)
{
    const bool rows = s.FMT == 1;
    switch (s.SRC) {
    case source_kind::kOracle: return rows ? SqlReadOracleTimeColumnValue(s, r) : SqlReadOracleValue(s, r);
    case source_kind::kSqlServer: return rows ? SqlReadSqlServerTimeColumnValue(s, r) : SqlReadSqlServerValue(s, r);
    case source_kind::kAccess: return rows ? SqlReadJetTimeColumnValue(s, r) : SqlReadJetValue(s, r);
    case source_kind::kExcel: return rows ? SqlReadExcelColumnValue(s, r) : SqlReadExcelRowValue(s, r);
    case source_kind::kDbf: return rows ? SqlReadDbfTimeColumnValue(s, r) : SqlReadDbfTableValue(s, r);
    case source_kind::kInSql:
    case source_kind::kIp21:
    case source_kind::kOvation:
    case source_kind::kMySql:
        if (rows)
            return refused(s, QStringLiteral("keeps one row per tag and period, which this kind of source is not read in"));
        if (s.SRC == source_kind::kInSql)
            return SqlReadInSqlValue(s, r);
        if (s.SRC == source_kind::kIp21)
            return SqlReadAggregateValue(s, r);
        if (s.SRC == source_kind::kOvation)
            return SqlReadOvationValue(s, r);
        return SqlReadMySqlValue(s, r);
    default: return refused(s, QStringLiteral("is not read through a statement"));
    }
}

}  // namespace voran

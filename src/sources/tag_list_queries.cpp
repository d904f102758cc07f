#include "sources/tag_list_queries.h"

#include "core/util/util.h"
#include "sources/source_kinds.h"

namespace voran {

namespace {

using namespace source_kind;

// "[" name "]".
SourceQueryBuilder& bracketed(SourceQueryBuilder& b, const QString& name, const char* field)
{
    return b.sql(QStringLiteral("[")).name(name, field, true).sql(QStringLiteral("]"));
}

// A sheet of a workbook as statements name it: "[" sheet "$]".
SourceQueryBuilder& sheet(SourceQueryBuilder& b, const QString& name, const char* field)
{
    QString n = name.trimmed();
    if (n.endsWith(QLatin1Char('$')))
        n.chop(1);
    return b.sql(QStringLiteral("[")).name(n, field, true).sql(QStringLiteral("$]"));
}

// " ORDER BY [column] ".
SourceQueryBuilder& orderByBracketed(SourceQueryBuilder& b, const QString& column, const char* field)
{
    b.sql(QStringLiteral(" ORDER BY "));
    return bracketed(b, column, field).sql(QStringLiteral(" "));
}

SourceQuery oracleList(const SourceTableEntry& s, TagListTable from, const QString& table)
{
    SourceQueryBuilder b(kOracle, s.ID);
    if (from == TagListTable::Tags) {
        b.sql(QStringLiteral("SELECT ")).name(s.TCOLT, "TCOLT").sql(QStringLiteral(" FROM "));
        b.name(s.SRV, "SRV").sql(QStringLiteral(".")).name(s.TTAB, "TTAB");
        b.sql(QStringLiteral(" ORDER BY ")).name(s.TCOLT, "TCOLT");
    } else {
        b.sql(QStringLiteral("SELECT DISTINCT ")).name(s.TCOL, "TCOL").sql(QStringLiteral(" FROM "));
        b.name(s.SRV, "SRV").sql(QStringLiteral(".")).name(table, "VTAB");
        b.sql(QStringLiteral(" ORDER BY ")).name(s.TCOL, "TCOL");
    }
    return b.sql(QStringLiteral(" ")).build();
}

// SQL Server, InSQL and Access: the tags table (distinct for Access) or the
// distinct tags of the values table, every name in brackets.
SourceQuery bracketedList(const SourceTableEntry& s, TagListTable from, bool distinctTags)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    if (from == TagListTable::Tags) {
        b.sql(distinctTags ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT "));
        bracketed(b, s.TCOLT, "TCOLT").sql(QStringLiteral(" FROM "));
        bracketed(b, s.TTAB, "TTAB");
        return orderByBracketed(b, s.TCOLT, "TCOLT").build();
    }
    bracketed(b.sql(QStringLiteral("SELECT DISTINCT ")), s.TCOL, "TCOL").sql(QStringLiteral(" FROM "));
    bracketed(b, s.VTAB, "VTAB");
    return orderByBracketed(b, s.TCOL, "TCOL").build();
}

SourceQuery excelList(const SourceTableEntry& s, TagListTable from)
{
    SourceQueryBuilder b(kExcel, s.ID);
    if (s.FMT == 1) {
        // One column per tag: the headers of the sheet are the tags.
        sheet(b.sql(QStringLiteral("SELECT TOP 1 * FROM ")), s.VTAB, "VTAB");
        return b.sql(QStringLiteral(" ")).build();
    }
    if (from == TagListTable::Tags) {
        bracketed(b.sql(QStringLiteral("SELECT ")), s.TCOLT, "TCOLT").sql(QStringLiteral(" FROM "));
        sheet(b, s.TTAB, "TTAB");
        return orderByBracketed(b, s.TCOLT, "TCOLT").build();
    }
    bracketed(b.sql(QStringLiteral("SELECT DISTINCT ")), s.TCOL, "TCOL").sql(QStringLiteral(" FROM "));
    sheet(b, s.VTAB, "VTAB");
    return orderByBracketed(b, s.TCOL, "TCOL").build();
}

SourceQuery dbfList(const SourceTableEntry& s, TagListTable from, const QString& table)
{
    SourceQueryBuilder b(kDbf, s.ID);
    if (from == TagListTable::Tags) {
        bracketed(b.sql(QStringLiteral("SELECT ")), s.TCOLT, "TCOLT").sql(QStringLiteral(" FROM "));
        bracketed(b, s.TTAB, "TTAB");
        return orderByBracketed(b, s.TCOLT, "TCOLT").build();
    }
    // The first tag column stands without brackets.
    b.sql(QStringLiteral("SELECT DISTINCT ")).name(s.TCOL, "TCOL").sql(QStringLiteral(" FROM "));
    bracketed(b, table, "VTAB");
    return orderByBracketed(b, s.TCOL, "TCOL").build();
}

SourceQuery textList(const SourceTableEntry& s)
{
    SourceQueryBuilder b(kText, s.ID);
    bracketed(b.sql(QStringLiteral("SELECT DISTINCT ")), s.TCOL, "TCOL").sql(QStringLiteral(" FROM ["));
    b.name(s.VTAB, "VTAB").sql(QStringLiteral(".TXT]"));
    return orderByBracketed(b, s.TCOL, "TCOL").build();
}

SourceQuery mySqlList(const SourceTableEntry& s, const QString& table)
{
    // The tag column is TCOL whichever table is read.
    SourceQueryBuilder b(kMySql, s.ID);
    b.sql(QStringLiteral("SELECT DISTINCT ")).name(s.TCOL, "TCOL").sql(QStringLiteral(" FROM "));
    b.name(table, s.TCOLT.trimmed().isEmpty() ? "VTAB" : "TTAB");
    return b.sql(QStringLiteral(" ORDER BY ")).name(s.TCOL, "TCOL").sql(QStringLiteral(" ")).build();
}

// "TTAB LEFT OUTER JOIN UTAB ON TTAB.UKCOLT=UTAB.UKCOLU WHERE TCOLT=?".
void joinedUnits(SourceQueryBuilder& b, const SourceTableEntry& s, const QString& tag)
{
    b.name(s.TTAB, "TTAB").sql(QStringLiteral(" LEFT OUTER JOIN ")).name(s.UTAB, "UTAB");
    b.sql(QStringLiteral(" ON ")).name(s.TTAB, "TTAB").sql(QStringLiteral(".")).name(s.UKCOLT, "UKCOLT");
    b.sql(QStringLiteral("=")).name(s.UTAB, "UTAB").sql(QStringLiteral(".")).name(s.UKCOLU, "UKCOLU");
    b.sql(QStringLiteral(" WHERE ")).name(s.TCOLT, "TCOLT").sql(QStringLiteral("=")).text(tag);
}

}  // namespace

bool ListsFromTagsTable(const SourceTableEntry& source)
{
    if (source.SRC == kExcel)
        return !source.TTAB.trimmed().isEmpty();
    return !source.TCOLT.trimmed().isEmpty();
}

QString OracleListingTable(const SourceTableEntry& source, double date)
{
    QString table = source.VTAB.trimmed();
    if (source.FMT == 1)
        table += QStringLiteral("_%1").arg(DatePartsOf(date).year, 4, 10, QLatin1Char('0'));
    return table;
}

QString MySqlListingTable(const SourceTableEntry& source)
{
    return (source.TCOLT.trimmed().isEmpty() ? source.VTAB : source.TTAB).trimmed();
}

SourceQuery SqlListSourceTags(const SourceTableEntry& source, TagListTable from, const QString& table)
{
    switch (source.SRC) {
    case kOracle: return oracleList(source, from, table);
    case kSqlServer:
    case kInSql: return bracketedList(source, from, false);
    case kAccess: return bracketedList(source, from, true);
    case kExcel: return excelList(source, from);
    case kDbf: return dbfList(source, from, table);
    case kText: return textList(source);
    case kIp21:
        return SourceQueryBuilder(kIp21, source.ID)
            .sql(QStringLiteral("SELECT name FROM All_Tags ORDER BY name; "))
            .build();
    case kMySql: return mySqlList(source, table);
    default: return SourceQuery();
    }
}

SourceQuery SqlSelectTagUnit(const SourceTableEntry& s, const QString& tag)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    switch (s.SRC) {
    case kOracle:
        b.sql(QStringLiteral("SELECT ")).name(s.UCOLT, "UCOLT").sql(QStringLiteral(" FROM "));
        b.name(s.SRV, "SRV").sql(QStringLiteral(".")).name(s.TTAB, "TTAB");
        break;
    case kSqlServer:
    case kAccess:
    case kDbf:
        bracketed(b.sql(QStringLiteral("SELECT ")), s.UCOLT, "UCOLT").sql(QStringLiteral(" FROM "));
        b.name(s.TTAB, "TTAB");
        break;
    case kExcel:
        bracketed(b.sql(QStringLiteral("SELECT ")), s.UCOLT, "UCOLT").sql(QStringLiteral(" FROM "));
        sheet(b, s.TTAB, "TTAB");
        break;
    case kMySql:
        b.sql(QStringLiteral("SELECT ")).name(s.UCOLT, "UCOLT").sql(QStringLiteral(" FROM ")).name(s.TTAB, "TTAB");
        break;
    default: return SourceQuery();
    }
    b.sql(QStringLiteral(" WHERE ")).name(s.TCOLT, "TCOLT").sql(QStringLiteral("=")).text(tag);
    if (s.SRC == kExcel)
        orderByBracketed(b, s.TCOLT, "TCOLT");
    else
        b.sql(QStringLiteral(" "));
    return b.build();
}

SourceQuery SqlSelectJoinedTagUnit(const SourceTableEntry& s, const QString& tag)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    switch (s.SRC) {
    case kOracle:
        b.sql(QStringLiteral("SELECT ")).name(s.UCOLU, "UCOLU").sql(QStringLiteral(" FROM "));
        b.name(s.SRV, "SRV").sql(QStringLiteral(".")).name(s.TTAB, "TTAB").sql(QStringLiteral(" T, "));
        b.name(s.SRV, "SRV").sql(QStringLiteral(".")).name(s.UTAB, "UTAB").sql(QStringLiteral(" U WHERE "));
        b.name(s.TCOLT, "TCOLT").sql(QStringLiteral("=")).text(tag).sql(QStringLiteral(" AND "));
        b.name(s.UKCOLT, "UKCOLT").sql(QStringLiteral("=")).name(s.UKCOLU, "UKCOLU");
        break;
    case kSqlServer:
    case kAccess:
    case kDbf:
        bracketed(b.sql(QStringLiteral("SELECT ")), s.UCOLU, "UCOLU").sql(QStringLiteral(" FROM "));
        joinedUnits(b, s, tag);
        break;
    case kInSql:
    case kMySql:
        b.sql(QStringLiteral("SELECT ")).name(s.UCOLU, "UCOLU").sql(QStringLiteral(" FROM "));
        joinedUnits(b, s, tag);
        break;
    default: return SourceQuery();
    }
    return b.sql(QStringLiteral(" ")).build();
}

}  // namespace voran

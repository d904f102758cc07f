#include "sources/catalogue_queries.h"

#include "sources/source_kinds.h"

namespace voran {

namespace {

SourceQueryBuilder& bracketed(SourceQueryBuilder& b, const QString& name, const char* field)
{
    return b.sql(QStringLiteral("[")).name(name, field, true).sql(QStringLiteral("]"));
}

}  // namespace

SourceQuery SqlCountRows(int kind, const QString& table)
{
    SourceQueryBuilder b(kind, QString());
    b.sql(QStringLiteral("SELECT Count(*) FROM "));
    switch (kind) {
    case source_kind::kMySql:
        // MySQL quotes names in back quotes, which the name rule keeps out of names.
        b.sql(QStringLiteral("`")).name(table, "table").sql(QStringLiteral("`"));
        break;
    case source_kind::kOracle:
    case source_kind::kOvation:
    case source_kind::kIp21:
        // Brackets are no quotes there; a quoted name would match its case exactly.
        b.name(table, "table");
        break;
    default: bracketed(b, table, "table"); break;
    }
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlSqlServerTableExists(const QString& table)
{
    SourceQueryBuilder b(source_kind::kSqlServer, QString());
    b.sql(QStringLiteral("SELECT count(name) FROM sysobjects WHERE (type='U' OR type='V') AND name="));
    return b.text(table.trimmed()).sql(QStringLiteral(" ")).build();
}

SourceQuery SqlOracleTableExists(const QString& owner, const QString& table)
{
    SourceQueryBuilder b(source_kind::kOracle, QString());
    b.sql(QStringLiteral("SELECT Count(*) FROM All_tables WHERE Owner=")).text(owner.trimmed().toUpper());
    b.sql(QStringLiteral(" AND Table_name=")).text(table.trimmed().toUpper());
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlMySqlTableExists(const QString& table)
{
    // The catalogue answers with a bound name, which "show tables like" cannot
    // take; the name is compared whole, not as a LIKE pattern.
    SourceQueryBuilder b(source_kind::kMySql, QString());
    b.sql(QStringLiteral("SELECT Count(*) FROM information_schema.tables WHERE table_schema=DATABASE() AND "
                         "table_name="));
    return b.text(table.trimmed()).sql(QStringLiteral(" ")).build();
}

SourceQuery SqlSelectColumnType(int kind, const QString& table, const QString& column)
{
    SourceQueryBuilder b(kind, QString());
    if (kind == source_kind::kOracle) {
        b.sql(QStringLiteral("SELECT decode(DATA_TYPE, 'NUMBER','NUMBER', 'VARCHAR2','TEXT', 'NVARCHAR2','TEXT', "
                             "'CHAR','TEXT', 'NCHAR','TEXT', DATA_TYPE) as datatype FROM all_tab_columns WHERE "
                             "table_name = "));
        b.text(table.trimmed().toUpper()).sql(QStringLiteral(" AND column_name = ")).text(column.trimmed().toUpper());
        return b.sql(QStringLiteral(" ")).build();
    }
    if (kind == source_kind::kSqlServer) {
        b.sql(QStringLiteral("SELECT (case DATA_TYPE when 'float' then 'NUMBER' when 'int' then 'NUMBER' when "
                             "'smallint' then 'NUMBER' when 'varchar' then 'TEXT' when 'text' then 'TEXT' else "
                             "DATA_TYPE end) as datatype FROM INFORMATION_SCHEMA.COLUMNS WHERE table_name = "));
        b.text(table.trimmed()).sql(QStringLiteral(" AND column_name = ")).text(column.trimmed());
        return b.sql(QStringLiteral(" ")).build();
    }
    return SourceQuery();
}

SourceQuery SqlProbeTargetColumn(int targetKind, const QString& owner, const QString& table, const QString& column)
{
    SourceQueryBuilder b(targetKind, QString());
    switch (targetKind) {
    case source_kind::kOracle:
        b.sql(QStringLiteral("SELECT ")).name(column, "column").sql(QStringLiteral(" FROM (SELECT "));
        b.name(column, "column").sql(QStringLiteral(" FROM ")).name(owner, "SRV").sql(QStringLiteral("."));
        b.name(table, "table").sql(QStringLiteral(" ) WHERE ROWNUM<=1 "));
        return b.build();
    case source_kind::kSqlServer:
    case source_kind::kAccess:
    case source_kind::kDbf:
        bracketed(b.sql(QStringLiteral("SELECT TOP 1 ")), column, "column");
        bracketed(b.sql(QStringLiteral(" FROM ")), table, "table");
        return b.sql(QStringLiteral(" ")).build();
    default: return SourceQuery();
    }
}

SourceQuery SqlSelectOvationPointNames()
{
    return SourceQueryBuilder(source_kind::kOvation, QString())
        .sql(QStringLiteral("select cfg.name from cfg_pt_name cfg order by cfg.name "))
        .build();
}

SourceQuery SqlSelectOvationPointUnit(const QString& name)
{
    SourceQueryBuilder b(source_kind::kOvation, QString());
    b.sql(QStringLiteral("select p.engineering_units from cfg_pt_name cfg inner join pt_attrib p on cfg.id=p.id "
                         "where cfg.name = "));
    return b.text(name.trimmed()).build();
}

}  // namespace voran

#include "core/db/sql_straps.h"

#include "core/db/db_schema.h"

namespace voran {

namespace {

const QStringList kOptionalHeaderColumns = {"VDEAD", "XMIN", "XMAX", "YMIN", "YMAX"};

QString orDefault(const QString& columns, const char* fallback)
{
    return columns.trimmed().isEmpty() ? QString::fromLatin1(fallback) : columns;
}

SqlBuilder selectFrom(const QString& columns, const char* fallback, const QString& table, const QString& id)
{
    SqlBuilder b;
    b.sql(QStringLiteral("SELECT ")).columns(orDefault(columns, fallback)).sql(QStringLiteral(" FROM ")).name(table);
    b.sql(QStringLiteral(" WHERE ID_KEY=")).value(FoldedKey(id));
    return b;
}

}  // namespace

SqlStatement SqlSelectStrapHeaders(const QString& table)
{
    SqlBuilder b;
    b.sql(QStringLiteral("SELECT ID,DESCR,XUNIT,YUNIT,VDEAD,XMIN,XMAX,YMIN,YMAX FROM ")).name(table);
    return b.sql(QStringLiteral(" ORDER BY ID_KEY")).build();
}

SqlStatement SqlSelectStrapTable(const QString& id, const QString& table, const QString& columns)
{
    return selectFrom(columns, "XVAL,YVAL", table, id).sql(QStringLiteral(" ORDER BY XVAL")).build();
}

SqlStatement SqlSelectStrapUnits(const QString& id, const QString& table, const QString& columns)
{
    return selectFrom(columns, "XUNIT,YUNIT", table, id).build();
}

SqlStatement SqlSelectStrapPointAbove(const QString& id, const QString& table, const QString& columns, double x)
{
    return selectFrom(columns, "XVAL,YVAL", table, id)
        .sql(QStringLiteral(" AND XVAL>"))
        .value(x)
        .sql(QStringLiteral(" ORDER BY XVAL ASC LIMIT 1"))
        .build();
}

SqlStatement SqlSelectStrapPointBelow(const QString& id, const QString& table, const QString& columns, double x)
{
    return selectFrom(columns, "XVAL,YVAL", table, id)
        .sql(QStringLiteral(" AND XVAL<"))
        .value(x)
        .sql(QStringLiteral(" ORDER BY XVAL DESC LIMIT 1"))
        .build();
}

SqlStatement SqlSelectStrapNeighbours(const QString& id, const QString& table, const QString& columns, double x)
{
    const SqlStatement below = selectFrom(columns, "XVAL,YVAL", table, id)
                                   .sql(QStringLiteral(" AND XVAL<="))
                                   .value(x)
                                   .sql(QStringLiteral(" ORDER BY XVAL DESC LIMIT 2"))
                                   .build();
    const SqlStatement above = selectFrom(columns, "XVAL,YVAL", table, id)
                                   .sql(QStringLiteral(" AND XVAL>"))
                                   .value(x)
                                   .sql(QStringLiteral(" ORDER BY XVAL ASC LIMIT 2"))
                                   .build();
    SqlStatement s(QStringLiteral("SELECT * FROM (") + below.text + QStringLiteral(") UNION SELECT * FROM (") +
                   above.text + QLatin1Char(')'));
    s.values = below.values + above.values;
    s.refusedName = below.refusedName;
    return s;
}

SqlStatement SqlDeleteStrapRow(int kind, const QString& id, const QString& xText, const QString& table)
{
    if (kind != 0 && kind != 1)
        return SqlStatement();
    SqlBuilder b;
    b.sql(QStringLiteral("DELETE FROM ")).name(table).sql(QStringLiteral(" WHERE ID_KEY=")).value(FoldedKey(id));
    if (kind == 1 && !xText.trimmed().isEmpty())
        b.sql(QStringLiteral(" AND XVAL=")).value(NumberOrNull(xText));
    return b.build();
}

SqlStatement SqlInsertStrapRow(int kind, const QString& id, const QString& table, const QStringList& values)
{
    Q_UNUSED(id);
    SqlBuilder b;
    if (kind == 1) {
        b.sql(QStringLiteral("INSERT INTO ")).name(table).sql(QStringLiteral(" (ID,XVAL,YVAL) VALUES("));
        b.value(values.value(0)).sql(QStringLiteral(",")).value(NumberOrNull(values.value(1)));
        b.sql(QStringLiteral(",")).value(NumberOrNull(values.value(2))).sql(QStringLiteral(")"));
        return b.build();
    }
    if (kind != 0)
        return SqlStatement();
    QString columns = QStringLiteral("ID,DESCR,XUNIT,YUNIT");
    QVariantList params = {values.value(0), values.value(1), values.value(2), values.value(3)};
    for (int i = 0; i < kOptionalHeaderColumns.size(); ++i) {
        const QString v = values.value(4 + i);
        if (v.trimmed().isEmpty())
            continue;
        columns += QLatin1Char(',') + kOptionalHeaderColumns[i];
        params.append(NumberOrNull(v));
    }
    QStringList marks;
    for (int i = 0; i < params.size(); ++i)
        marks.append(QStringLiteral("?"));
    b.sql(QStringLiteral("INSERT INTO ")).name(table);
    SqlStatement s = b.build();
    s.text += QStringLiteral(" (") + columns + QStringLiteral(") VALUES(") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    s.values = params;
    return s;
}

SqlStatement SqlUpdateStrapRow(int kind, const QString& id, const QString& xText, const QString& table,
                               const QStringList& values)
{
    SqlBuilder b;
    if (kind == 0) {
        b.sql(QStringLiteral("UPDATE ")).name(table).sql(QStringLiteral(" SET ID=")).value(values.value(0));
        b.sql(QStringLiteral(",DESCR=")).value(values.value(1)).sql(QStringLiteral(",XUNIT=")).value(values.value(2));
        b.sql(QStringLiteral(",YUNIT=")).value(values.value(3));
        for (int i = 0; i < kOptionalHeaderColumns.size(); ++i)
            b.sql(QLatin1Char(',') + kOptionalHeaderColumns[i] + QLatin1Char('=')).value(NumberOrNull(values.value(4 + i)));
        return b.sql(QStringLiteral(" WHERE ID_KEY=")).value(FoldedKey(id)).build();
    }
    if (kind != 1)
        return SqlStatement();
    const QString newId = values.value(0);
    b.sql(QStringLiteral("UPDATE ")).name(table).sql(QStringLiteral(" SET ID=")).value(newId);
    if (newId != id)
        return b.sql(QStringLiteral(" WHERE ID_KEY=")).value(FoldedKey(id)).build();
    b.sql(QStringLiteral(",XVAL=")).value(NumberOrNull(values.value(1)));
    b.sql(QStringLiteral(",YVAL=")).value(NumberOrNull(values.value(2)));
    return b.sql(QStringLiteral(" WHERE ID_KEY=")).value(FoldedKey(id)).sql(QStringLiteral(" AND XVAL=")).value(NumberOrNull(xText)).build();
}

}  // namespace voran

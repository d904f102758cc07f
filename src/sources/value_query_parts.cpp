/*
 * Appends the recurring fragments of a value query to a SourceQueryBuilder that the caller owns
 * and passes through each step. Fragments land in call order, so the quality conditions end in "
 * AND " and need another condition after them, while the ordering starts with a space and can
 * follow directly. Input that cannot be used is handed to the builder as a refusal instead of
 * being returned as an error.
 */
#include "sources/value_query_parts.h"

#include "core/util/util.h"
#include "sources/date_literals.h"
#include "sources/quality_filter.h"
#include "sources/source_kinds.h"

namespace voran::value_query_parts {

void dateTime(SourceQueryBuilder& b, int kind, double t)
{
    // Kinds other than these two get the # form, Oracle included, so Oracle dates have to go
    // through oracleDateTime.
    const bool iso = kind == source_kind::kSqlServer || kind == source_kind::kMySql;
    const QString literal = iso ? QuotedLiteral(FormatDateTimeSQL(t))
                                : QLatin1Char('#') + FormatDateTimeSQL2(t) + QLatin1Char('#');
    b.value(ClockDateTime(t), literal);
}

void oracleDateTime(SourceQueryBuilder& b, double t)
{
    b.sql(QStringLiteral("To_date(")).text(FormatDateTimeText(t)).sql(QStringLiteral(",'DD.MM.YYYY HH24:MI:SS')"));
}

bool isTextColumn(const QString& typeLetter)
{
    // Only "N" counts as numeric, in either case and with blanks around it; an empty or unknown
    // letter means text.
    return typeLetter.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

void fullQuality(SourceQueryBuilder& b, const SourceTableEntry& source, const ValueRead& read)
{
    const QualityFilter filter = BuildQualityFilter(source, read.qualityNumeric);
    if (filter.condition.isEmpty())
        return;
    // Appended bare, without column or parentheses, so that the refusal itself reaches the
    // builder.
    if (filter.condition.isRefused()) {
        b.append(filter.condition);
        return;
    }
    switch (source.SRC) {
    case source_kind::kSqlServer:
        // The column is written before the condition, which therefore has to begin with its
        // operator. The OR branch also admits rows whose quality is null or blank, and the
        // parentheses keep that OR from swallowing the conditions joined by AND.
        bracketed(b.sql(QStringLiteral("( ")), source.QCOL, "QCOL");
        b.append(filter.condition).sql(QStringLiteral(" OR LTRIM(ISNULL("));
        bracketed(b, source.QCOL, "QCOL");
        b.sql(QStringLiteral(",''))='' ) AND "));
        break;
    case source_kind::kAccess:
        bracketed(b.sql(QStringLiteral("( ")), source.QCOL, "QCOL");
        b.append(filter.condition).sql(QStringLiteral(" OR "));
        bracketed(b, source.QCOL, "QCOL");
        b.sql(QStringLiteral(" is null) AND "));
        break;
    case source_kind::kOracle:
        b.sql(QStringLiteral("( ")).name(source.QCOL, "QCOL").append(filter.condition);
        b.sql(QStringLiteral(" OR TRIM(")).name(source.QCOL, "QCOL").sql(QStringLiteral(") IS NULL) AND "));
        break;
    default: break;
    }
}

void simpleQuality(SourceQueryBuilder& b, const SourceTableEntry& source)
{
    if (source.QCOL.trimmed().isEmpty())
        return;
    // Access and DBF names are written in brackets, those of other kinds without.
    const bool file = source.SRC == source_kind::kAccess || source.SRC == source_kind::kDbf;
    if (file)
        bracketed(b, source.QCOL, "QCOL");
    else
        b.name(source.QCOL, "QCOL");
    b.sql(QStringLiteral("="));
    const QString value = source.QVAL.trimmed();
    if (isTextColumn(source.QTP)) {
        b.text(value);
    } else {
        double x = 0;
        if (!TryParseNumber(value, x))
            b.refuse(QStringLiteral("The quality value \"%1\" of the data source %2 is no number, but the quality "
                                    "column is numeric.")
                         .arg(value, source.ID));
        b.number(x);
    }
    b.sql(QStringLiteral(" AND "));
}

void bracketed(SourceQueryBuilder& b, const QString& name, const char* field)
{
    b.sql(QStringLiteral("[")).name(name, field, true).sql(QStringLiteral("]"));
}

void newestFirst(SourceQueryBuilder& b, const SourceTableEntry& source)
{
    bracketed(b.sql(QStringLiteral(" ORDER BY ")), source.DCOL, "DCOL");
    b.sql(QStringLiteral(" DESC"));
}

void aggregate(SourceQueryBuilder& b, const SourceTableEntry& source, const ValueRead& read)
{
    // A request of " avg " becomes AVG; the SQL receives the text only after it equals a listed
    // word, and an empty one is refused.
    const QString fn = read.function.trimmed().toUpper();
    for (const char* known : {"AVG", "MIN", "MAX", "SUM"})
        if (fn == QLatin1String(known)) {
            b.sql(fn);
            return;
        }
    b.refuse(QStringLiteral("The method \"%1\" asked of the data source %2 is not an aggregate of its values (AVG, "
                            "MIN, MAX, SUM).")
                 .arg(read.function, source.ID));
}

QString missingSetting(const SourceTableEntry& source, const QString& what)
{
    // The second argument continues the sentence after the source's ID, so it must be a verb
    // phrase without a full stop.
    return QStringLiteral("The data source %1 %2.").arg(source.ID, what);
}

}  // namespace voran::value_query_parts

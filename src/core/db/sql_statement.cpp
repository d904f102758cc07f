/*
 * Collects SQL text and bound values side by side. Names cannot be bound, so they are checked and
 * written into the text, while values become "?" marks in the order they are added. The first name
 * that fails is kept in refusedName and the chain goes on, so the text of a refused statement is
 * incomplete and refusedName has to be tested before running it.
 */
#include "core/db/sql_statement.h"

#include "core/util/number_parse.h"

#include <QRegularExpression>

namespace voran {

bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return pattern.match(name).hasMatch();
}

QString QuotedIdentifier(const QString& name)
{
    if (!IsPlainIdentifier(name))
        return QString();
    return QLatin1Char('"') + name + QLatin1Char('"');
}

SqlBuilder& SqlBuilder::sql(const QString& text)
{
    statement_.text += text;
    return *this;
}

SqlBuilder& SqlBuilder::name(const QString& identifier)
{
    const QString trimmed = identifier.trimmed();
    const QString quoted = QuotedIdentifier(trimmed);
    if (quoted.isEmpty()) {
        if (statement_.refusedName.isEmpty())
            statement_.refusedName = trimmed.isEmpty() ? QStringLiteral("''") : trimmed;
        return *this;
    }
    statement_.text += quoted;
    return *this;
}

// "*" passes unquoted, since quotes would make it an ordinary name. An empty list splits into one
// empty part, which is refused as ''.
SqlBuilder& SqlBuilder::names(const QString& commaList)
{
    const QString trimmed = commaList.trimmed();
    if (trimmed == QLatin1String("*")) {
        statement_.text += trimmed;
        return *this;
    }
    const QStringList parts = trimmed.split(QLatin1Char(','));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            statement_.text += QLatin1Char(',');
        name(parts[i]);
    }
    return *this;
}

SqlBuilder& SqlBuilder::columns(const QString& list)
{
    // Accepts items such as "E.IDX2", "1 AS ATOMS" or "NAME DESC", but no function call such as
    // SUM(FRACT).
    static const QRegularExpression item(
        QStringLiteral("^\\s*(?:(?:[A-Za-z_]\\w*\\.)?[A-Za-z_]\\w*|\\d+|\\*)(?:\\s+AS\\s+[A-Za-z_]\\w*|\\s+ASC|\\s+DESC)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = list.split(QLatin1Char(','));
    for (const QString& part : parts) {
        if (!item.match(part).hasMatch()) {
            if (statement_.refusedName.isEmpty())
                statement_.refusedName = part.trimmed().isEmpty() ? QStringLiteral("''") : part.trimmed();
            return *this;
        }
    }
    // Reached only when every part has passed, so a refused list adds no text.
    statement_.text += parts.join(QLatin1Char(',')).trimmed();
    return *this;
}

SqlBuilder& SqlBuilder::value(const QVariant& v)
{
    statement_.text += QLatin1Char('?');
    statement_.values.append(v);
    return *this;
}

QVariant TextOrNull(const QString& text)
{
    // Blankness is judged on the trimmed text, but the text is returned with its spaces; callers
    // that want them gone trim first.
    if (text.trimmed().isEmpty())
        return QVariant();
    return text;
}

QVariant TextOrEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant NumberOrNull(const QString& text)
{
    double v = 0;
    if (text.trimmed().isEmpty() || !TryParseNumber(text.trimmed(), v))
        return QVariant();
    return v;
}

}  // namespace voran

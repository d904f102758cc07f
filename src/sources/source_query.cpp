#include "sources/source_query.h"

#include "core/util/util.h"
#include "sources/source_kinds.h"

namespace voran {

namespace {

constexpr int kMaxNameLength = 128;

bool fileKind(int kind)
{
    return kind == source_kind::kAccess || kind == source_kind::kExcel || kind == source_kind::kDbf;
}

bool hashIsSpecial(int kind)
{
    return fileKind(kind) || kind == source_kind::kMySql;
}

bool isBracketSafe(const QString& name)
{
    static const QString forbidden = QStringLiteral("[].!`'\"");
    if (name.trimmed() != name)
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || forbidden.contains(c))
            return false;
    return true;
}

}  // namespace

bool IsSourceIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    for (const QChar c : name)
        if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('_') && c != QLatin1Char('$') && c != QLatin1Char('#'))
            return false;
    return true;
}

QString CheckSourceName(int kind, const QString& name, bool bracketed)
{
    if (name.isEmpty())
        return QStringLiteral("is empty");
    if (bracketed && fileKind(kind)) {
        if (name.size() <= kMaxNameLength && isBracketSafe(name))
            return QString();
        return QStringLiteral("is not a valid table or column name (no brackets, dots, quotes or control "
                              "characters, no blanks at the ends, at most 128 characters)");
    }
    if (!IsSourceIdentifier(name))
        return QStringLiteral("is not a valid name (letters, digits, \"_\", \"$\" and \"#\" only, at most 128 "
                              "characters)");
    if (hashIsSpecial(kind) && name.contains(QLatin1Char('#')))
        return QStringLiteral("holds \"#\", which this kind of source does not read in a name");
    return QString();
}

QString QuotedLiteral(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SourceQuery::logText() const
{
    QString out;
    int next = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('?') && next < literals.size())
            out += literals.at(next++);
        else
            out += c;
    }
    return out;
}

SqlStatement SourceQuery::statement() const
{
    SqlStatement s(text, values);
    if (isRefused())
        s.refusedName = refusedName.isEmpty() ? refusal : refusedName;
    return s;
}

SourceQueryBuilder& SourceQueryBuilder::sql(const QString& text)
{
    query_.text += text;
    return *this;
}

SourceQueryBuilder& SourceQueryBuilder::name(const QString& value, const char* field, bool bracketed)
{
    const QString name = value.trimmed();
    const QString fault = CheckSourceName(kind_, name, bracketed);
    if (!fault.isEmpty()) {
        if (!query_.isRefused())
            query_.refusedName = name;
        const QString owner = sourceId_.isEmpty() ? QString() : QStringLiteral(" of the data source ") + sourceId_;
        return refuse(QStringLiteral("The %1 \"%2\"%3 %4.").arg(QString::fromLatin1(field), name, owner, fault));
    }
    query_.text += name;
    return *this;
}

SourceQueryBuilder& SourceQueryBuilder::value(const QVariant& v, const QString& literal)
{
    query_.text += QLatin1Char('?');
    query_.values.append(v);
    query_.literals.append(literal);
    return *this;
}

SourceQueryBuilder& SourceQueryBuilder::text(const QString& v)
{
    return value(QVariant(v), QuotedLiteral(v));
}

SourceQueryBuilder& SourceQueryBuilder::number(double v)
{
    return value(QVariant(v), CStrNumber(v));
}

SourceQueryBuilder& SourceQueryBuilder::append(const SourceQuery& part)
{
    query_.text += part.text;
    query_.values += part.values;
    query_.literals += part.literals;
    if (part.isRefused() && !query_.isRefused()) {
        query_.refusal = part.refusal;
        query_.refusedName = part.refusedName;
    }
    return *this;
}

SourceQueryBuilder& SourceQueryBuilder::refuse(const QString& reason)
{
    if (!query_.isRefused())
        query_.refusal = reason;
    return *this;
}

SourceQuery SourceQueryBuilder::build() const
{
    return query_;
}

}  // namespace voran

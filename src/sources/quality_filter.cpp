#include "sources/quality_filter.h"

#include "core/util/util.h"

#include <array>

namespace voran {

namespace {

constexpr std::array<const char*, 3> kScale = {"GOOD", "DOUBTFUL", "BAD"};

int scalePosition(const QString& item)
{
    for (int k = 0; k < int(kScale.size()); ++k)
        if (item.compare(QLatin1String(kScale[size_t(k)]), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// The grades an operator selects on the scale around position k: [first, last].
bool selectedRange(const QString& op, int k, int& first, int& last)
{
    const int bad = int(kScale.size()) - 1;
    if (op == QLatin1String(">"))
        first = 0, last = k - 1;
    else if (op == QLatin1String(">="))
        first = 0, last = k;
    else if (op == QLatin1String("<"))
        first = k + 1, last = bad;
    else if (op == QLatin1String("<="))
        first = k, last = bad;
    else
        return false;
    return first <= last;
}

QString refusal(const SourceTableEntry& source, const QString& why)
{
    return QStringLiteral("The quality condition \"%1\" of the data source %2 %3.").arg(source.QVAL.trimmed(), source.ID, why);
}

double numberOf(const QString& text)
{
    double x = 0;
    TryParseNumber(text.trimmed(), x);
    return x;
}

// Whether exported results carry a quality at all.
bool hasExportQuality(const SourceTableEntry& source, double statusLimit)
{
    return !source.QCOL.trimmed().isEmpty() && !source.QTP.trimmed().isEmpty() && !IsNotPositive(statusLimit);
}

}  // namespace

bool ParseQualityFilter(const QString& text, const QString& typeLetter, QString& op, QString& value)
{
    const QString upper = text.toUpper();
    const QString trimmed = upper.trimmed();
    op = QStringLiteral("=");
    value = upper;
    for (const char* candidate : {">=", "<=", "<>", ">", "<", "="}) {
        const QLatin1String o(candidate);
        if (trimmed.startsWith(o)) {
            op = o;
            value = trimmed.mid(o.size());
            break;
        }
    }
    const QString letter = typeLetter.trimmed().toUpper();
    if (letter == QLatin1String("N")) {
        double x = 0;
        return TryParseNumber(value.trimmed(), x);
    }
    if (letter == QLatin1String("T"))
        return !value.isEmpty();
    return false;
}

QualityFilter BuildQualityFilter(const SourceTableEntry& source, bool columnNumeric)
{
    QualityFilter f;
    if (source.QCOL.trimmed().isEmpty() || source.QTP.trimmed().isEmpty() || source.QVAL.trimmed().isEmpty())
        return f;
    QString op, value;
    const bool isNumber = ParseQualityFilter(source.QVAL, QStringLiteral("N"), op, value);
    SourceQueryBuilder b(source.SRC, source.ID);
    if (value.trimmed().isEmpty()) {
        f.condition = b.refuse(refusal(source, QStringLiteral("names no value behind its operator"))).build();
        return f;
    }
    if (columnNumeric) {
        if (!isNumber) {
            f.condition = b.refuse(refusal(source, QStringLiteral("is no number, but the quality column is numeric")))
                              .build();
            return f;
        }
        f.typeLetter = QStringLiteral("N");
        f.condition = b.sql(op).number(numberOf(value)).sql(QStringLiteral(" ")).build();
        return f;
    }
    f.typeLetter = QStringLiteral("T");
    const QString item = value.split(QLatin1Char(',')).first().trimmed();
    if (op == QLatin1String("=")) {
        f.condition = b.sql(QStringLiteral("=")).text(item).sql(QStringLiteral(" ")).build();
        return f;
    }
    if (op == QLatin1String("<>")) {
        f.condition = b.sql(QStringLiteral(" NOT IN (")).text(item).sql(QStringLiteral(") ")).build();
        return f;
    }
    const int k = scalePosition(item);
    if (k < 0) {
        f.condition =
            b.refuse(refusal(source, QStringLiteral("orders a grade outside the scale GOOD, DOUBTFUL, BAD"))).build();
        return f;
    }
    int first = 0, last = -1;
    if (!selectedRange(op, k, first, last)) {
        f.condition = b.refuse(refusal(source, QStringLiteral("selects no quality grade"))).build();
        return f;
    }
    b.sql(QStringLiteral(" IN ("));
    for (int g = first; g <= last; ++g) {
        if (g > first)
            b.sql(QStringLiteral(","));
        b.text(QString::fromLatin1(kScale[size_t(g)]));
    }
    f.condition = b.sql(QStringLiteral(") ")).build();
    return f;
}

QString ExportQualityText(const SourceTableEntry& source, double statusLimit, double qmin)
{
    if (!hasExportQuality(source, statusLimit))
        return QString();
    const QString full = QStringLiteral("100");
    if (statusLimit <= 1)
        return statusLimit >= qmin ? full : QString();
    if (qmin <= 1)
        return full;
    if (statusLimit > qmin)
        return StrNumber(100.0 - 100.0 / (statusLimit - 1.0) * (qmin - 1.0)).trimmed();
    return QString();
}

QString GetExportQualityValue(const SourceTableEntry& source, double statusLimit, double qmin, bool columnNumeric)
{
    if (!hasExportQuality(source, statusLimit))
        return QString();
    const QString text = ExportQualityText(source, statusLimit, qmin);
    return columnNumeric ? text : QuotedLiteral(text);
}

QVariant ExportQualityBoundValue(const SourceTableEntry& source, double statusLimit, double qmin, bool columnNumeric)
{
    if (!hasExportQuality(source, statusLimit))
        return QVariant();
    const QString text = ExportQualityText(source, statusLimit, qmin);
    if (!columnNumeric)
        return QVariant(text);
    if (text.isEmpty())
        return QVariant();
    return QVariant(numberOf(text));
}

}  // namespace voran

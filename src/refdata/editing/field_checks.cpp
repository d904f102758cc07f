/*
 * Screens the texts of an edit row for blanks and out-of-range values, and brings texts into one
 * form for comparing and saving. Fields are addressed by their index in the texts, and the checks
 * return the failing indexes in the order asked, so a caller can report the first. The range check
 * reads a text as a number first and as a date only if that fails, and reads the bounds the same
 * way as the value.
 */
#include "refdata/editing/field_checks.h"

#include "core/util/util.h"

#include <QDate>
#include <QRegularExpression>

#include <optional>

namespace voran {

namespace {

// A date written day, month, year (or year first) with "." or "-", which
// reads back to the same numbers.
std::optional<QDate> readDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})([.-])(\\d{1,2})\\2(\\d{1,4})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int a = m.captured(1).toInt();
    const int b = m.captured(3).toInt();
    const int c = m.captured(4).toInt();
    // Four digits in front mean year first: 2024-03-05 and 5.3.2024 both give 5 March 2024. An
    // impossible day such as 31.2.2024 makes an invalid QDate and counts as no date.
    const bool yearFirst = m.captured(1).size() == 4;
    const QDate date = yearFirst ? QDate(a, b, c) : QDate(c, b, a);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool outsideNumbers(double value, const QString& minimum, const QString& maximum)
{
    double bound = 0;
    // A bound that is blank or no number sets no limit, and a value equal to a bound is inside.
    if (!minimum.trimmed().isEmpty() && TryParseNumber(minimum, bound) && value < bound)
        return true;
    return !maximum.trimmed().isEmpty() && TryParseNumber(maximum, bound) && value > bound;
}

bool outsideDates(const QDate& value, const QString& minimum, const QString& maximum)
{
    if (!minimum.trimmed().isEmpty()) {
        const std::optional<QDate> bound = readDate(minimum);
        if (!bound || *bound > value)
            return true;
    }
    if (!maximum.trimmed().isEmpty()) {
        const std::optional<QDate> bound = readDate(maximum);
        if (!bound || *bound < value)
            return true;
    }
    return false;
}

}  // namespace

QList<int> FindEmptyFields(const QStringList& texts, const QList<int>& indexes)
{
    QList<int> empty;
    for (int i : indexes)
        if (texts.value(i).trimmed().isEmpty())
            empty << i;
    return empty;
}

QList<int> FindOutOfRangeFields(const QStringList& texts, const QList<int>& indexes, const QStringList& minima,
                                const QStringList& maxima)
{
    QList<int> outside;
    // k picks the bounds and indexes[k] the text: with indexes 2 and 4, text 4 is held against
    // minima[1] and maxima[1]. Past the end of a list value() gives an empty text, which means no
    // bound.
    for (qsizetype k = 0; k < indexes.size(); ++k) {
        const QString text = texts.value(indexes[k]).trimmed();
        if (text.isEmpty())
            continue;
        double number = 0;
        bool out = false;
        if (TryParseNumber(text, number))
            out = outsideNumbers(number, minima.value(k), maxima.value(k));
        else if (const std::optional<QDate> date = readDate(text))
            out = outsideDates(*date, minima.value(k), maxima.value(k));
        if (out)
            outside << indexes[k];
    }
    return outside;
}

QStringList NormalizedFieldTexts(const QStringList& texts, const QList<int>& numericFields)
{
    QStringList out;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString text = texts[i].trimmed();
        if (numericFields.contains(int(i)))
            NormalizeDecimalPoint(text);
        out << text;
    }
    return out;
}

}  // namespace voran

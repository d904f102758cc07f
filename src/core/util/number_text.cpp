#include "core/util/number_text.h"

#include "core/util/decimal_digits.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <string>

namespace voran {

namespace {

// |x| as decimal digits: value = d0.d1d2... x 10^exp10, no trailing zeros;
// no digits at all for zero.
struct Decimal {
    std::string digits;
    int exp10 = 0;
};

template <typename T>
Decimal toDecimal(T x, int significant)
{
    Decimal d;
    if (x == 0 || !std::isfinite(x))
        return d;
    char digits[kDecimalDigitsCapacity];
    const int count = SignificantDigits(double(x), significant, digits, d.exp10);
    d.digits.assign(digits, size_t(count));
    return d;
}

void stripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Keeps `keep` leading digits, rounding half away from zero.
void roundToDigits(Decimal& d, int keep)
{
    if (d.digits.empty() || keep >= int(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp10;
        }
    }
    stripTrailingZeros(d);
}

std::string integerPart(const Decimal& d)
{
    std::string s;
    if (d.digits.empty() || d.exp10 < 0)
        return s;
    for (int k = 0; k <= d.exp10; ++k)
        s += k < int(d.digits.size()) ? d.digits[size_t(k)] : '0';
    return s;
}

std::string fractionPart(const Decimal& d, int count)
{
    std::string s;
    for (int j = 1; j <= count; ++j) {
        const int i = d.exp10 + j;
        s += (i >= 0 && i < int(d.digits.size()) && !d.digits.empty()) ? d.digits[size_t(i)] : '0';
    }
    return s;
}

QString nonFiniteText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    return x > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
}

template <typename T>
QString plainText(T x, int significant, bool blank, bool leadingZero)
{
    if (!std::isfinite(x))
        return nonFiniteText(double(x));
    const Decimal d = toDecimal(x, significant);
    if (d.digits.empty())
        return blank ? QStringLiteral(" 0") : QStringLiteral("0");
    std::string body;
    if (d.exp10 < -4 || d.exp10 >= significant) {
        body = d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            body.append(1, '.').append(d.digits, 1, std::string::npos);
        body += d.exp10 < 0 ? "E-" : "E+";
        const int a = std::abs(d.exp10);
        if (a < 10)
            body += '0';
        body += std::to_string(a);
    } else {
        const int decimals = std::max(0, int(d.digits.size()) - 1 - d.exp10);
        body = integerPart(d);
        if (body.empty() && leadingZero)
            body.push_back('0');
        if (decimals > 0)
            body.append(1, '.').append(fractionPart(d, decimals));
    }
    const char* sign = x < 0 ? "-" : (blank ? " " : "");
    return QString::fromLatin1(sign) + QString::fromStdString(body);
}

// One section of a digit pattern.
struct Section {
    QString prefix;
    QString suffix;
    int intPositions = 0;  // "0" and "#" before the point
    int intMinimum = 0;    // digits always shown before the point
    bool grouping = false;
    bool hasPoint = false;
    int fracPositions = 0;  // "0" and "#" after the point
    int fracMinimum = 0;    // digits always shown after the point
    bool exponent = false;
    bool exponentPlus = false;
    QChar exponentChar;
    int expMinimum = 0;
    bool percent = false;
};

QStringList splitSections(const QString& pattern)
{
    QStringList sections(QString {});
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            sections.last() += c;
            sections.last() += pattern.at(++i);
            continue;
        }
        if (!quoted && c == QLatin1Char(';'))
            sections.append(QString());
        else
            sections.last() += c;
    }
    return sections;
}

Section parseSection(const QString& p)
{
    enum State { Prefix, Int, Frac, Exp, Suffix } state = Prefix;
    Section s;
    int firstIntZero = -1;
    int lastFracZero = 0;
    auto literal = [&](const QString& text) {
        if (state == Prefix) {
            s.prefix += text;
        } else {
            state = Suffix;
            s.suffix += text;
        }
    };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
        if (c == QLatin1Char('"')) {
            const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            literal(p.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < p.size())
                literal(QString(p.at(++i)));
        } else if (c == QLatin1Char('%')) {
            s.percent = true;
            literal(QStringLiteral("%"));
        } else if (digit && (state == Prefix || state == Int)) {
            state = Int;
            if (c == QLatin1Char('0') && firstIntZero < 0)
                firstIntZero = s.intPositions;
            ++s.intPositions;
        } else if (digit && state == Frac) {
            ++s.fracPositions;
            if (c == QLatin1Char('0'))
                lastFracZero = s.fracPositions;
        } else if (digit && state == Exp) {
            if (c == QLatin1Char('0'))
                ++s.expMinimum;
        } else if (c == QLatin1Char('.') && (state == Prefix || state == Int)) {
            state = Frac;
            s.hasPoint = true;
        } else if (c == QLatin1Char(',') && state == Int) {
            s.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && (state == Int || state == Frac)
                   && i + 1 < p.size() && (p.at(i + 1) == QLatin1Char('+') || p.at(i + 1) == QLatin1Char('-'))) {
            state = Exp;
            s.exponent = true;
            s.exponentChar = c;
            s.exponentPlus = p.at(i + 1) == QLatin1Char('+');
            ++i;
        } else {
            literal(QString(c));
        }
    }
    s.intMinimum = firstIntZero < 0 ? 0 : s.intPositions - firstIntZero;
    s.fracMinimum = lastFracZero;
    return s;
}

std::string leftPad(std::string s, int width)
{
    if (int(s.size()) < width)
        s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

std::string groupThousands(const std::string& digits)
{
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[size_t(i)];
    }
    return out;
}

// Formats |value| with the section; `isZero` tells whether the shown number is zero.
QString formatSection(double value, const Section& s, bool& isZero)
{
    Decimal d = toDecimal(value, 15);
    std::string exponentText;
    if (s.exponent) {
        int exponent = 0;
        if (!d.digits.empty()) {
            const int k = s.intPositions;
            if (k >= 1) {
                roundToDigits(d, k + s.fracPositions);
                exponent = d.exp10 - (k - 1);
                d.exp10 = k - 1;
            } else {
                roundToDigits(d, std::max(s.fracPositions, 1));
                exponent = d.exp10 + 1;
                d.exp10 = -1;
            }
        }
        exponentText = std::string(1, char(s.exponentChar.toLatin1()));
        if (exponent < 0)
            exponentText += '-';
        else if (s.exponentPlus)
            exponentText += '+';
        exponentText += leftPad(std::to_string(std::abs(exponent)), s.expMinimum);
    } else {
        roundToDigits(d, d.exp10 + 1 + s.fracPositions);
    }
    isZero = d.digits.empty();
    std::string intText = leftPad(integerPart(d), s.intMinimum);
    if (s.grouping)
        intText = groupThousands(intText);
    std::string fracText = fractionPart(d, s.fracPositions);
    while (int(fracText.size()) > s.fracMinimum && fracText.back() == '0')
        fracText.pop_back();
    std::string number = intText;
    if (s.hasPoint)
        number.append(1, '.').append(fracText);
    number += exponentText;
    const QString digits = QString::fromLatin1(number.data(), qsizetype(number.size()));
    if (s.prefix.isEmpty() && s.suffix.isEmpty())
        return digits;
    return s.prefix + digits + s.suffix;
}

// A pattern's sections, parsed once: whether each one was given (a section
// left empty is not used) and what it holds.
struct ParsedPattern {
    QList<bool> given;
    QList<Section> sections;
};

// The parsed sections of a pattern: a listing writes thousands of numbers
// with the same few patterns, which are parsed at their first use. The
// patterns a program's settings can hold are few; should there be many, the
// store starts anew.
// The fields of a table come one after the other with the same pattern,
// most often the very same text (shared, not copied): the last one is
// known without looking it up.
const ParsedPattern& parsedPattern(const QString& pattern)
{
    struct Last {
        QString pattern;  // held, so that its characters stay where they are
        ParsedPattern parsed;
    };
    thread_local Last last;
    if (!last.pattern.isNull() && pattern.constData() == last.pattern.constData() &&
        pattern.size() == last.pattern.size())
        return last.parsed;
    thread_local QHash<QString, ParsedPattern> parsed;
    auto at = parsed.constFind(pattern);
    if (at == parsed.constEnd()) {
        if (parsed.size() >= 256)
            parsed.clear();
        ParsedPattern p;
        for (const QString& section : splitSections(pattern)) {
            p.given.append(!section.isEmpty());
            p.sections.append(parseSection(section));
        }
        at = parsed.insert(pattern, p);
    }
    last = Last {pattern, *at};
    return last.parsed;
}

}  // namespace

QString StrNumber(double x)
{
    return plainText(x, 15, true, false);
}

QString StrSingle(float x)
{
    return plainText(x, 7, true, false);
}

QString CStrNumber(double x)
{
    return plainText(x, 15, false, true);
}

QString CStrSingle(float x)
{
    return plainText(x, 7, false, true);
}

QString FileNumberText(double x)
{
    return plainText(x, 15, false, false);
}

QString FormatPattern(double x, const QString& pattern)
{
    if (pattern.isEmpty())
        return CStrNumber(x);
    if (!std::isfinite(x))
        return nonFiniteText(x);
    const ParsedPattern& parsed = parsedPattern(pattern);
    int index = 0;
    if (x < 0 && parsed.given.size() >= 2 && parsed.given.at(1))
        index = 1;
    else if (x == 0 && parsed.given.size() >= 3 && parsed.given.at(2))
        index = 2;
    const Section& section = parsed.sections.at(index);
    const double value = std::fabs(x) * (section.percent ? 100.0 : 1.0);
    bool isZero = true;
    const QString text = formatSection(value, section, isZero);
    if (index == 0 && x < 0 && !isZero)
        return QLatin1Char('-') + text;
    return text;
}

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}

QString ValueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
        return CStrNumber(value.toDouble());
    case QMetaType::Float:
        return CStrSingle(value.toFloat());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

}  // namespace voran

#include "core/util/number_fields.h"

#include "core/util/decimal_digits.h"
#include "core/util/number_text.h"
#include "core/util/text_basics.h"
#include "core/util/text_utils.h"
#include "core/util/zero_tolerance.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

namespace voran {

namespace {

QString makePattern(int intDigits, int decimals, int expDigits)
{
    QString pattern;
    if (intDigits > 0)
        pattern = QString(intDigits - 1, QLatin1Char('#')) + QLatin1Char('0');
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    if (expDigits > 0)
        pattern += QStringLiteral("E+") + QString(expDigits, QLatin1Char('0'));
    return pattern;
}

// The pattern of the digit counts, made once for each counts: the fields
// of a listing share a few.
QString buildPattern(int intDigits, int decimals, int expDigits)
{
    constexpr int kLimit = 1 << 20;
    if (intDigits < 0 || intDigits >= kLimit || decimals < 0 || decimals >= kLimit || expDigits < 0 ||
        expDigits >= kLimit)
        return makePattern(intDigits, decimals, expDigits);
    thread_local QHash<quint64, QString> patterns;
    const quint64 key = (quint64(intDigits) << 40) | (quint64(decimals) << 20) | quint64(expDigits);
    if (const auto at = patterns.constFind(key); at != patterns.constEnd())
        return *at;
    if (patterns.size() >= 256)
        patterns.clear();
    return *patterns.insert(key, makePattern(intDigits, decimals, expDigits));
}

// 10^(1 - decimals), the smallest magnitude written in fixed point, worked
// out once for the decimal counts a field has.
double smallestShown(int decimals)
{
    static const std::array<double, 32> kPowers = [] {
        std::array<double, 32> powers {};
        for (int d = 0; d < int(powers.size()); ++d)
            powers[size_t(d)] = std::pow(10.0, 1 - d);
        return powers;
    }();
    return decimals >= 0 && decimals < int(kPowers.size()) ? kPowers[size_t(decimals)] : std::pow(10.0, 1 - decimals);
}

QString prefixPart(const QString& prefix, int prefixWidth)
{
    return PadTextField(QString(), 0, true, prefix, prefixWidth);
}

// x in scientific notation with at most `decimals` decimals, right-aligned in
// `width` characters; fewer decimals when the text would not fit, so that the
// field keeps its width without cutting the exponent off.
QString scientificField(double x, int decimals, int width)
{
    QString text;
    for (int d = decimals; d >= 0; --d) {
        text = BuildNumberFormat(x, 1, d, 1);
        if (text.size() <= width)
            break;
    }
    return PadTextField(text, width, false);
}

constexpr int kFixedFieldLimit = NumberFieldChars::kCapacity;

// x in the fixed-point pattern of intDigits (at least one) and decimals,
// right-aligned in the pattern's width, written into `out` as FormatPattern
// writes it: the 15 significant digits of x rounded half away from zero to
// the decimals shown, no digit before the point but the last one
// required, a minus sign only before a number that is not shown as zero.
// Gives the text's length, or 0 when the field is not one of those (a
// count out of range, a number not finite or too long for the buffer).
int fixedField(double x, int intDigits, int decimals, char (&out)[kFixedFieldLimit])
{
    if (intDigits < 1 || intDigits > 40 || decimals < 0 || decimals > 20 || !std::isfinite(x))
        return 0;
    char digits[kDecimalDigitsCapacity];
    int count = 0;
    int exp10 = 0;
    if (x != 0)
        count = SignificantDigits(x, 15, digits, exp10);
    if (exp10 > 40)
        return 0;
    // The digits kept for the decimals, rounded half away from zero.
    const int keep = exp10 + 1 + decimals;
    if (count > 0 && keep < count) {
        if (keep < 0) {
            count = 0;
        } else {
            const bool up = digits[keep] >= '5';
            count = keep;
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    std::copy_backward(digits, digits + count, digits + count + 1);
                    digits[0] = '1';
                    ++count;
                    ++exp10;
                }
            }
            while (count > 0 && digits[count - 1] == '0')
                --count;
        }
    }
    char number[kFixedFieldLimit];
    int n = 0;
    if (count > 0 && x < 0)
        number[n++] = '-';
    if (count == 0 || exp10 < 0)
        number[n++] = '0';
    else
        for (int k = 0; k <= exp10; ++k)
            number[n++] = k < count ? digits[k] : '0';
    if (decimals > 0) {
        number[n++] = '.';
        for (int j = 1; j <= decimals; ++j) {
            const int i = exp10 + j;
            number[n++] = i >= 0 && i < count ? digits[i] : '0';
        }
    }
    const int width = intDigits + (decimals > 0 ? decimals + 1 : 0);
    const int blanks = std::max(0, width - n);
    std::fill_n(out, blanks, ' ');
    std::copy_n(number, n, out + blanks);
    return blanks + n;
}

QString patternField(double x, int intDigits, int decimals)
{
    char field[kFixedFieldLimit];
    if (const int n = fixedField(x, intDigits, decimals, field); n > 0)
        return QString::fromLatin1(field, n);
    const QString pattern = buildPattern(intDigits, decimals, 0);
    return FormatPattern(x, pattern).rightJustified(pattern.size(), QLatin1Char(' '));
}

}  // namespace

QString BuildNumberFormat(double x, int intDigits, int decimals, int expDigits)
{
    if (intDigits < 0 || decimals < 0 || expDigits < 0)
        return QString();
    return FormatPattern(x, buildPattern(intDigits, decimals, expDigits));
}

bool FixedNumberField(double x, int intDigits, int decimals, NumberFieldChars& field)
{
    field.size = 0;
    if (intDigits < 0 || decimals < 0)
        return false;
    if (IsNearZero(x))
        x = 0;
    if (x != 0 && decimals > 0 && std::fabs(x) < smallestShown(decimals))
        return false;
    field.size = fixedField(x, intDigits, decimals, field.text);
    return field.size > 0;
}

QString FormatNumberField(double x, int intDigits, int decimals, const QString& prefix, int prefixWidth)
{
    if (prefix.isEmpty() && prefixWidth <= 0) {
        if (NumberFieldChars field; FixedNumberField(x, intDigits, decimals, field))
            return QString::fromLatin1(field.text, field.size);
    }
    const QString head = prefixPart(prefix, prefixWidth);
    if (intDigits < 0 || decimals < 0)
        return head;
    if (IsNearZero(x))
        x = 0;
    if (x != 0 && decimals > 0 && std::fabs(x) < smallestShown(decimals)) {
        const int width = buildPattern(intDigits, decimals, 0).size();
        const QString field = scientificField(x, decimals + 1, intDigits + decimals + 1);
        return head + field.rightJustified(width, QLatin1Char(' '));
    }
    return head.isEmpty() ? patternField(x, intDigits, decimals) : head + patternField(x, intDigits, decimals);
}

QString FormatNumberFieldAuto(double x, int intDigits, int decimals, const QString& prefix, int prefixWidth)
{
    const bool blank = TrimBlanks(prefix).isEmpty();
    const QString p = blank ? QString() : prefix;
    const int pw = blank ? 0 : prefixWidth;
    if (std::fabs(x) >= 0.1 || decimals <= 0)
        return FormatNumberField(x, intDigits, decimals, p, pw);
    return prefixPart(p, pw) + scientificField(x, decimals - 1, intDigits + decimals + 1);
}

QString FormatNumberPattern(double x, int intDigits, int decimals, const QString& prefix, int prefixWidth)
{
    const QString head = TrimBlanks(prefix).isEmpty() ? QString() : prefixPart(prefix, prefixWidth);
    if (intDigits < 0 || decimals < 0)
        return head;
    return head + patternField(x, intDigits, decimals);
}

}  // namespace voran

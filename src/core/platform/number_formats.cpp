/*
 * Turns numbers into text and back, and rewrites unit and formula texts. The adaptive functions
 * pick a digit pattern from one table by the size of the value, and FormatPattern writes the
 * number with it. A tolerance is one double whose sign tells its kind, a percentage being stored
 * below zero, and its reader and writer here both keep to that. No state is held between calls.
 */
#include "core/platform/number_formats.h"

#include "core/task/measurement_text.h"
#include "core/util/number_parse.h"
#include "core/util/number_text.h"
#include "core/util/text_basics.h"
#include "core/util/text_utils.h"
#include "core/util/zero_tolerance.h"

#include <cmath>

namespace voran {

namespace {

struct AdaptiveRow {
    double threshold;
    const char* first;
    const char* second;
};

// The rows must stay in falling order of threshold, because the search takes the first one that
// the magnitude reaches. For 250 that is the row of 100, giving "0.0", or "0" in the shorter
// variant.
const AdaptiveRow kAdaptiveRows[] = {
    {1e9, "0000E+00", "0000E+00"},   {1e7, "0000E+0", "0000E+0"},     {1000, "0", "0"},
    {100, "0.0", "0"},               {10, "0.00", "00.0"},            {1, "0.000", "0.00"},
    {0.1, "0.0000", "0.000"},        {0.01, "0.00000", "0.0000"},     {0.001, "0.000000", "0.00000"},
    {1e-9, "0.0000E+0", "0.000E+0"},
};

QString adaptive(double x, double minStep, bool second)
{
    const double ax = std::fabs(x);
    // The negated test also catches NaN, for which the comparison is false, and gives "0".
    if (!(ax > minStep))
        return QStringLiteral("0");
    for (const AdaptiveRow& row : kAdaptiveRows) {
        if (ax >= row.threshold)
            return QString::fromLatin1(second ? row.second : row.first);
    }
    // Reached only below 1e-9, so only when the caller's minStep is smaller than that.
    return QStringLiteral("0.000E+00");
}

QString applyReplacements(QString text, std::initializer_list<std::pair<const char*, const char*>> steps)
{
    for (const auto& [from, to] : steps)
        text = ReplaceText(text, QString::fromLatin1(from), QString::fromLatin1(to));
    return text;
}

}  // namespace

QString GetAdaptiveFormat(double x, double minStep)
{
    return adaptive(x, minStep, false);
}

QString GetAdaptiveFormat2(double x, double minStep)
{
    return adaptive(x, minStep, true);
}

QString FormatAdaptive(double x)
{
    return FormatPattern(x, GetAdaptiveFormat(x, kAdaptiveMinStep));
}

QString FormatAdaptive2(double x)
{
    return FormatPattern(x, GetAdaptiveFormat2(x, kAdaptiveMinStep));
}

double RoundToSignificant(double x, int digits)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    const double ax = std::fabs(x);
    // The scale moves the wanted digits in front of the decimal point. 1234.5 with 3 digits has
    // the truncated logarithm 3, so e is -1; 123.45 rounds to 123 and scales back to 1230.
    int e = digits - int(std::trunc(std::log10(ax))) - 1;
    // Below 1 the truncation towards zero leaves e one short. 0.01234 with 3 digits gives 3,
    // raised to 4 here; 123.4 rounds to 123, which is 0.0123.
    if (ax < 1)
        ++e;
    // Scale by an exact power of ten in the direction that keeps it exact.
    if (e >= 0) {
        const double scale = std::pow(10.0, e);
        return RoundHalfEven(x * scale) / scale;
    }
    const double scale = std::pow(10.0, -e);
    return RoundHalfEven(x / scale) * scale;
}

double RoundToDecimals(double x, int decimals)
{
    QString pattern = QStringLiteral("0");
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    double value = 0;
    // The rounding is done by writing the number and reading it back; x itself is returned when
    // that text does not read as a number.
    if (!TryParseNumber(FormatPattern(x, pattern), value))
        return x;
    return value;
}

float LimitValueRange(double v)
{
    if (v < 0.01)
        return 0.01f;
    if (v > 1080)
        return 1080.0f;
    return float(v);
}

QString FormatTolerance(const QString& status, double tolerance)
{
    if (status.toUpper() != QLatin1String("M"))
        return QString();
    if (IsNotNegative(tolerance))
        return FormatSignificant(tolerance, 14);
    return FormatSignificant(std::fabs(tolerance), 14) + QLatin1Char('%');
}

std::optional<TypedTolerance> TryParseTolerance(const QString& text)
{
    QString number = TrimBlanks(text);
    TypedTolerance typed;
    typed.relative = number.endsWith(QLatin1Char('%'));
    if (typed.relative)
        number.chop(1);
    if (!TryParseNumber(number, typed.number))
        return std::nullopt;
    return typed;
}

std::optional<double> TryParseTolerance(const QString& status, const QString& text)
{
    if (status.toUpper() != QLatin1String("M"))
        return 0.0;
    const std::optional<TypedTolerance> typed = TryParseTolerance(text);
    if (!typed || (typed->relative && typed->number < 0))
        return std::nullopt;
    // "5%" becomes -5 and "5" stays 5, the form that FormatTolerance turns back into text.
    return typed->relative ? -typed->number : typed->number;
}

double ParseTolerance(const QString& status, const QString& text)
{
    return TryParseTolerance(status, text).value_or(0.0);
}

QString NormalizePowerUnitText(const QString& unit)
{
    // The /HR spelling has to come before /H, or KWH/HR would end up as KWR.
    return applyReplacements(unit.toUpper(), {{"KWH/HR", "KW"},
                                              {"KWH/H", "KW"},
                                              {"MWH/HR", "MW"},
                                              {"MWH/H", "MW"},
                                              {"GWH/HR", "GW"},
                                              {"GWH/H", "GW"}});
}

QString ToWattUnit(const QString& unit)
{
    return applyReplacements(NormalizePowerUnitText(unit),
                             {{"J/S", "W"}, {"KJ/S", "KW"}, {"MJ/S", "MW"}, {"GJ/S", "GW"}});
}

QString ToJoulePerSecondUnit(const QString& unit)
{
    return applyReplacements(NormalizePowerUnitText(unit),
                             {{"GW", "GJ/S"}, {"MW", "MJ/S"}, {"KW", "KJ/S"}, {"W", "J/S"}});
}

QStringList WrapFormulaText(const QString& text, int width)
{
    const QString t = TrimBlanks(text);
    if (width <= 0 || t.size() <= width)
        return QStringList {t};
    QStringList lines {QString()};
    QString rest = t;
    while (rest.size() > width) {
        qsizetype cut = width;
        // Looks backwards for an operator, which then opens the next line; without one the line is
        // cut at the full width. Stopping at 2 keeps cut at 1 or more, so rest shrinks on each
        // pass. "A+BC*D" with width 4 gives "", "A", "+BC" and "*D".
        for (qsizetype i = width; i >= 2; --i) {
            const QChar c = rest.at(i - 1);
            if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/')) {
                cut = i - 1;
                break;
            }
        }
        lines.append(rest.left(cut));
        rest = rest.mid(cut);
    }
    lines.append(rest);
    return lines;
}

}  // namespace voran

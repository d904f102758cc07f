/*
 * Writes and reads the typed value texts of task items and supplies the values of unmeasured ones.
 * Reading goes in two steps: SplitValueText takes the text apart without looking at the task, then
 * ConvertIntoTaskUnit brings the numbers into the task's units, and the caller's type, value and
 * error are set only after both succeed. MarkAsUnmeasured works on the task itself and gets its
 * start value from DefaultUnmeasuredValue. The overloads without a task argument work on gTask.
 */
#include "core/task/measurement_text.h"

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"
#include "core/task/task_queries.h"
#include "core/task/variable_access.h"
#include "core/units/kind_conversion.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_conversion.h"
#include "core/util/number_parse.h"
#include "core/util/number_text.h"
#include "core/util/zero_tolerance.h"

namespace voran {

QString BuildValueText(const QString& type, double value, double error, const QString& unit)
{
    QString text = type + QLatin1Char(':') + FileNumberText(value);
    if (type == QLatin1String("M"))
        text += QLatin1Char(':') + FileNumberText(error);
    return text + QLatin1Char('[') + unit + QLatin1Char(']');
}

namespace {

// Cuts "number[unit]" into its number text and its unit.
void SplitUnitPart(const QString& part, QString& number, QString& unit)
{
    // Without "[" the whole part is the number and the unit is empty; without "]" the unit runs to
    // the end. Text after the "]" is ignored.
    const qsizetype open = part.indexOf(QLatin1Char('['));
    if (open < 0) {
        number = part;
        unit.clear();
        return;
    }
    number = part.left(open);
    const qsizetype close = part.indexOf(QLatin1Char(']'), open + 1);
    unit = close < 0 ? part.mid(open + 1) : part.mid(open + 1, close - open - 1);
}

}  // namespace

bool SplitValueText(const QString& text, ParsedValueText& parsed)
{
    const QString upper = text.toUpper();
    const qsizetype colon = upper.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString head = upper.left(colon);
    const QString rest = upper.mid(colon + 1);
    parsed.type = head.isEmpty() ? QStringLiteral(" ") : head.left(1);

    // The unit stands behind the last number, which is the error for type "M" and the value
    // otherwise. "M:12.5:.3[T/H]" gives valuePart "12.5" and numberWithUnit ".3[T/H]"; "N:0[C]"
    // leaves "0[C]" as one piece to be cut.
    QString valuePart = rest;
    QString errorPart;
    QString numberWithUnit = rest;
    const bool measured = parsed.type == QLatin1String("M");
    if (measured) {
        const qsizetype second = rest.indexOf(QLatin1Char(':'));
        valuePart = second < 0 ? rest : rest.left(second);
        numberWithUnit = second < 0 ? QString() : rest.mid(second + 1);
    }
    QString number;
    SplitUnitPart(numberWithUnit, number, parsed.unit);
    if (measured)
        errorPart = number;
    else
        valuePart = number;

    // Type and unit are already filled in here, so a false result can leave parsed partly changed;
    // value and error are set only at the end.
    double v = 0, e = 0;
    if (!TryParseNumber(valuePart.trimmed(), v))
        return false;
    if (measured && !TryParseNumber(errorPart.trimmed(), e))
        return false;
    parsed.value = v;
    parsed.error = measured ? e : 0;
    return true;
}

namespace {

// Converts value and error of item `item` of a kind from `unit` into the
// task's unit; a temperature or pressure error is a difference. V passes
// unchanged. False when the kind has no conversion or the unit no factor.
bool ConvertIntoTaskUnit(const TaskModel& task, Kind k, int item, const QString& unit, double& value, double& error,
                         bool measured)
{
    if (k == Kind::V)
        return true;
    if (!(k == Kind::S || k == Kind::C || k == Kind::T || k == Kind::P || k == Kind::X || k == Kind::EPS))
        return false;
    auto convert = [&](double x) { return ConvertToTaskUnit(task, QuantityCodeOf(k), unit, x, item); };
    const UnitValue v = convert(value);
    if (!v.ok())
        return false;
    double e = error;
    // A negative error is passed on unconverted. For T and P the converted zero is taken off,
    // because a scale's offset must not enter a difference: an error of 2 K in a task with degrees
    // Celsius converts to -271.15, zero to -273.15, and 2 remains.
    if (measured && error >= 0) {
        const UnitValue ce = convert(error);
        if (!ce.ok())
            return false;
        e = ce.value();
        if (k == Kind::T || k == Kind::P) {
            const UnitValue zero = convert(0);
            if (!zero.ok())
                return false;
            e -= zero.value();
        }
    }
    value = v.value();
    error = e;
    return true;
}

}  // namespace

bool ParseMeasurementText(Kind kind, int item, const QString& text, QString& type, double& value,
                          double& error, QString& unit)
{
    return ParseMeasurementText(gTask, kind, item, text, type, value, error, unit);
}

bool ParseMeasurementText(const TaskModel& task, Kind kind, int item, const QString& text, QString& type,
                          double& value, double& error, QString& unit)
{
    ParsedValueText parsed;
    if (!SplitValueText(text, parsed))
        return false;
    unit = parsed.unit;
    double v = parsed.value;
    // Other types than "M" carry no error in their text, so the caller's own error goes through
    // unconverted and comes back unchanged.
    double e = parsed.type == QLatin1String("M") ? parsed.error : error;
    if (!ConvertIntoTaskUnit(task, kind, item, parsed.unit, v, e, parsed.type == QLatin1String("M")))
        return false;
    type = parsed.type;
    value = v;
    error = e;
    return true;
}

void DefaultUnmeasuredValue(Kind kind, const QString& type, const QString& unit, double& value)
{
    DefaultUnmeasuredValue(gTask, kind, type, unit, value);
}

void DefaultUnmeasuredValue(const TaskModel& task, Kind kind, const QString& type, const QString& unit, double& value)
{
    if (type != QLatin1String("N") || !IsNearZero(value))
        return;
    const TaskUnits& u = task.Units;
    switch (kind) {
    case Kind::S: case Kind::MF: case Kind::M: case Kind::HF:
        value = 0;
        return;
    case Kind::C: case Kind::X: {
        // A failed conversion leaves the value as it was, here and for EPS below.
        const UnitValue v = ConvertConcentration(QStringLiteral("%/100"), unit.isEmpty() ? u.Concentration : unit, 0.5);
        if (v.ok())
            value = v.value();
        return;
    }
    case Kind::EPS: {
        const UnitValue v = ConvertLength(QStringLiteral("MM"), unit.isEmpty() ? u.Length : unit, 1);
        if (v.ok())
            value = v.value();
        return;
    }
    case Kind::V:
        value = 1;
        return;
    default:
        return;
    }
}

void MarkAsUnmeasured(Kind k, int first, int second)
{
    MarkAsUnmeasured(gTask, k, first, second);
}

void MarkAsUnmeasured(TaskModel& task, Kind k, int first, int second)
{
    if (!(IsStreamKind(k) || k == Kind::C || k == Kind::T || k == Kind::P || k == Kind::X || k == Kind::EPS ||
          k == Kind::V))
        return;
    // Concentrations are changed only at the stream that is its own master.
    if (k == Kind::C && ValueAt(task.Master, first) != first)
        return;
    if (GetRecordMeasType(task, k, first, second) == QLatin1String("Z"))
        return;
    SetMeasurementText(task, k, first, second, QStringLiteral("N"));
    SetMeasurementError(task, k, first, second, 0);
    // The measured value is read back so that one not near zero survives as the start value: 12.5
    // stays 12.5. The empty unit makes the default come out in the task's units.
    double v = GetMeasuredValue(task, k, first, second);
    DefaultUnmeasuredValue(task, k, QStringLiteral("N"), QString(), v);
    SetMeasuredValue(task, k, first, second, v);
}

QString FormatSignificant(double x, int digits)
{
    if (!std::isfinite(x))
        return QString();
    const QString t = FileNumberText(x);
    if (t.size() < digits)
        return t;
    // A minus sign uses up one of the characters. L is what remains for digits, point and
    // exponent, and e is the decimal exponent; zero is set apart because it has no logarithm.
    const int L = IsNegative(x) ? digits - 1 : digits;
    const int e = x == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(x))));
    auto zeros = [](int n) { return QString(n, QLatin1Char('0')); };
    QString pattern;
    // Below 1 the leading "0." takes two characters and the decimals get the rest.
    if (e < 0) {
        if (L - 2 == 0)
            pattern = QStringLiteral("0");
        else if (L - 2 > 0)
            pattern = QStringLiteral("0.") + zeros(L - 2);
    } else if (e > L - 2) {
        // Too large for plain notation: "0." and "E+00" take six characters. With 9 digits,
        // 1.23456789E12 has e = 12 > 7 and gets three decimals, 1.235E+12.
        if (L - 6 == 0)
            pattern = QStringLiteral("0");
        else if (L - 6 > 0)
            pattern = QStringLiteral("0.") + zeros(L - 6) + QStringLiteral("E+00");
    } else {
        // The e + 1 digits before the point and the point itself are taken off: 1234.5678 in 6
        // digits has e = 3, so k = 1 and the text is 1234.6.
        const int k = L - e - 2;
        if (k == 0)
            pattern = QStringLiteral("0");
        else if (k > 0)
            pattern = QStringLiteral("0.") + zeros(k);
    }
    // No pattern fits into so few characters, so the full text is given, longer than asked.
    if (pattern.isEmpty())
        return t;
    QString formatted = FormatPattern(x, pattern).trimmed();
    NormalizeDecimalPoint(formatted);
    return formatted;
}

}  // namespace voran

#pragma once
// Number texts of listings, grids and dialogs whose decimals follow the size of
// the value, rounding to significant digits or decimals, the text of measurement
// tolerances, power unit texts and the wrapping of long formula texts. Every text
// written here uses "." as the decimal point; texts read here accept "." or ",".

#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

// The minimum step below which every caller writes "0".
constexpr double kAdaptiveMinStep = 0.00001;

// The digit pattern for x: fewer decimals for larger magnitudes, exponent
// patterns for very large and very small ones; "0" when |x| <= minStep.
QString GetAdaptiveFormat(double x, double minStep);
// The same with one significant digit fewer.
QString GetAdaptiveFormat2(double x, double minStep);
// x written with those patterns and the minimum step kAdaptiveMinStep.
QString FormatAdaptive(double x);
QString FormatAdaptive2(double x);

// x rounded to digits significant digits, ties to the even digit.
double RoundToSignificant(double x, int digits);
// x rounded to decimals decimals, ties away from zero.
double RoundToDecimals(double x, int decimals);
// Clamped to 0.01 .. 1080, in single precision (scaled font sizes).
float LimitValueRange(double v);

// The tolerance of a measured variable (status "M", any case) as text: a value
// that is not negative (within the zero tolerance) written in about 14
// characters, a relative tolerance -p as "p%". Empty for any other status.
QString FormatTolerance(const QString& status, double tolerance);
// A tolerance as it was typed: its number as written, and whether a "%" stood
// behind it (a relative tolerance).
struct TypedTolerance {
    double number = 0;
    bool relative = false;
};
// Reads a typed tolerance: the blanks around the text and one "%" at its end
// are taken off and the rest is read as a number. std::nullopt when that is no
// number (an empty text too). Every reader of a tolerance text goes through it.
std::optional<TypedTolerance> TryParseTolerance(const QString& text);
// The tolerance a text gives for status "M" (any case): a number is an absolute
// tolerance, "p%" the relative tolerance -p. Other statuses give 0. A text that
// is no number, and a negative percentage (a typing error: "-5%" would otherwise
// turn into an absolute tolerance of 5 units), give std::nullopt.
std::optional<double> TryParseTolerance(const QString& status, const QString& text);
// As TryParseTolerance, with 0 for a text it refuses.
double ParseTolerance(const QString& status, const QString& text);

// Upper case, with the per-hour energy units as power units (KWH/H -> KW, ...).
QString NormalizePowerUnitText(const QString& unit);
// Power units in W, KW, MW, GW.
QString ToWattUnit(const QString& unit);
// Power units in J/S, KJ/S, MJ/S, GJ/S (every W left becomes J/S).
QString ToJoulePerSecondUnit(const QString& unit);

// Splits a long formula into lines of at most width characters, breaking in
// front of the rightmost operator (+ - * /) that lets the line fit. A text that
// fits (or width <= 0) is the single element 0; wrapped lines follow from
// element 1, element 0 being empty.
QStringList WrapFormulaText(const QString& text, int width);

}  // namespace voran

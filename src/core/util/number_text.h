#pragma once
// The one module that turns numbers into texts the way the program always wrote
// them. Every text uses "." as the decimal point, whatever the machine's locale.
//
//  StrNumber      the plain conversion: a leading blank for a number that is not
//                 negative, no zero before the point (" 12.5", " .5", "-.25"),
//                 15 significant digits, exponent form from 1E+15 and below 1E-4
//                 (" 8E+29", " 1E-05").
//  StrSingle      the same for single precision, 7 significant digits (exponent
//                 form from 1E+7).
//  CStrNumber     the text of a value: no blank, a zero before the point ("0.5").
//  FileNumberText the plain conversion without its blank, as files store numbers
//                 (".5", "-.25", "8E+29").
//  FormatPattern  a digit pattern ("0.000", "#0.00", "0000E+00", ...).

#include <QString>
#include <QVariant>

namespace voran {

QString StrNumber(double x);
QString StrSingle(float x);
QString CStrNumber(double x);
QString CStrSingle(float x);
QString FileNumberText(double x);

// Formats x with a digit pattern:
//  "0"  a digit that is always shown, "#" a digit shown only when significant;
//  "."  the decimal point; "," between integer digits groups them by thousands;
//  "E+0", "E-0" (also "e") scientific notation: the digit positions before the
//       point give the integer digits of the mantissa and the exponent is chosen
//       to match; "E+" always writes the exponent's sign, "E-" only a minus; the
//       zeros after it are the least number of exponent digits;
//  "%"  multiplies by 100; "\c" and "..." are literal; any other character is literal;
//  ";"  separates sections for positive, negative and zero values.
// The number is rounded half away from zero at the last digit shown (after it has
// been taken to 15 significant digits); the integer part always shows all its
// digits; a number that rounds to zero shows no minus sign. An empty pattern
// gives CStrNumber.
QString FormatPattern(double x, const QString& pattern);

// x rounded to a whole number, ties going to the even number.
double RoundHalfEven(double x);

// The ordinary text of a value: numbers as CStrNumber (single precision as
// CStrSingle), booleans "True" or "False", the null or invalid value the empty text.
QString ValueText(const QVariant& value);

}  // namespace voran

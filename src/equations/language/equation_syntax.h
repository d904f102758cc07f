#pragma once
// The structural syntax check of equation texts: brackets, parentheses,
// braces and the colons that tokens allow. Everything else (numbers,
// operators, names) is found by the evaluator. Messages end with a line
// break; a text that passes gives an empty message.

#include <QString>

namespace voran {

// The check of a whole text (stored or display form): every token and every
// IEE and AVG aggregate is checked by itself and stands as "(" n ")" in the
// text around it, which is checked last; an AVGT aggregate's arguments are
// checked by CheckAvgtArguments, whose result ends the check.
QString CheckEquationSyntax(const QString& text);

// Adjacent pairs ")(", "()", "][", "[]", "><", "<>", "}{", "{}" give text
// 1274 with the pair; unequal counts of "(" ")", "[" "]", "<" ">", "{" "}"
// give text 238 with the pair; brackets that do not nest into tokens of up
// to five ":" give text 237. Commas and single colons outside tokens fail.
QString CheckBracketStructure(const QString& text);

// The argument text of an AVGT aggregate (between "[AVGT(" and ")]").
QString CheckAvgtArguments(const QString& arguments);

// Text 239 when the text holds a ",", else an empty text.
QString GetDecimalCommaWarning(const QString& text);

}  // namespace voran

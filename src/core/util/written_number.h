#pragma once
// Numbers as they leave the program for a plant database: without the noise
// of the last bits of the arithmetic.

#include <QString>

namespace voran {

// The value as the program writes it, rounded to 15 significant digits: the
// digits beyond them are rounding noise of the arithmetic (a flow summed to
// 30000.000000000004 is written as 30000).
double WrittenValue(double x);

// WrittenValue(x) as the shortest text that reads back to that double
// ("30000", "63.75", "0.3", "1e+20"), "." as the decimal point.
QString ShortestNumberText(double x);

}  // namespace voran

#pragma once
// The texts of a point picked in a trend chart: its value as the pane's value
// label shows it, and its date (the start of its balancing period).

#include <QString>

namespace voran {

// "0" for a value at zero within the solver's tolerance; the single-precision
// text below 3.402823E+38 (a leading "0" before a starting "."; 11
// significant digits for a text longer than 11 characters), else the form
// "0.000000E+00".
QString PickedValueText(double value);
// "dd.mm.yyyy hh:nn"; for months the stored date, 27 days before the plotted
// time, with the time only when its hour is not 0.
QString PickedDateText(double plotted, const QString& period);

}  // namespace voran

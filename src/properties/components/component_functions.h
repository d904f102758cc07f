#pragma once
// Small component functions that the property methods share.

#include <QString>

namespace voran {

// The form of a component name that the petroleum library's tables are
// searched by: the trimmed name; a name ending with ")" puts the text in
// the (leftmost) parentheses before the rest ("Butane (n-)" gives
// "n-Butane").
QString GetLibraryComponentName(const QString& name);

// Boiling temperature (K) at pressure P (Pa) from the normal boiling point
// Tb (K) and the heat of vaporization (J/kmol), by Clausius-Clapeyron; 0
// when the heat of vaporization is zero or no positive temperature follows.
double GetBoilingTemperatureAtPressure(double Tb, double heatOfVaporization, double P);

}  // namespace voran

#pragma once
// Small component functions that the property methods share.

#include <QString>

namespace voran {

// The form of a component name that the petroleum library's tables are
// searched by: the trimmed name; a name ending with ")" puts the text in
// the (leftmost) parentheses before the rest ("Butane (n-)" gives
// "n-Butane").
QString GetLibraryComponentName(const QString& name);

// Molar mass [kg/kmol] of a petroleum fraction from its mean average
// boiling point [K] and specific gravity by procedure 2B2.1; failing that,
// when both are positive, by procedure 2B2.3 from its kinematic viscosities
// at 100 F and 210 F [m2/s], a missing (not positive) one first computed by
// 11A4.2 or 11A4.2B. 0 when it cannot be computed. The last library code
// goes to gCalcError.ErrorCode.
double GetPetroleumFractionMW(double meabp, double sg, double kv100, double kv210);

// Boiling temperature (K) at pressure P (Pa) from the normal boiling point
// Tb (K) and the heat of vaporization (J/kmol), by Clausius-Clapeyron; 0
// when the heat of vaporization is zero or no positive temperature follows.
double GetBoilingTemperatureAtPressure(double Tb, double heatOfVaporization, double P);

}  // namespace voran

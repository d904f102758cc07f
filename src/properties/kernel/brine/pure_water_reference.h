#pragma once
// Pure-water references of the sea-water correlations and the chlorinity of
// a salinity. T in K (ITS-90); each reference fails outside its range, with
// 0 as its value.

namespace voran {

// Specific enthalpy [J/kg] of liquid water, 5 <= t <= 200 degrees Celsius
// (Sharqawy, Lienhard and Zubair 2010, fit to IAPWS 1995 at 0.1 MPa).
double GetPureWaterEnthalpy(double T, bool& failed);

// Specific entropy [J/(kg K)] of liquid water, 5 <= t <= 200 degrees Celsius
// (Sharqawy, Lienhard and Zubair 2010).
double GetPureWaterEntropy(double T, bool& failed);

// Density [kg/m3] of standard mean ocean water at 1 atm below 70 degrees
// Celsius (Bigg 1967, the pure-water term of the UNESCO 1981 equation of
// state of sea water); T must be positive.
double GetPureWaterDensity(double T, bool& failed);

// Chlorinity [g/kg] of a salinity S [g/kg]: 1.00472 S / 1.815068.
double GetChlorinity(double S);

}  // namespace voran

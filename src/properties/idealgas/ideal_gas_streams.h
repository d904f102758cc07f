#pragma once
// The ideal-gas methods of a stream: entropy of IG(T) streams and the
// IG(T,P) density. `measured` and `taskUnits` choose the stream values the
// composition is read from. Status 0 on success, -1 (or a detail code) on
// failure.

#include "properties/kernel/basis/fractions.h"

namespace voran {

// Enthalpy [J/kg] of the stream as an ideal gas at T [K] (0 at 273.15 K),
// with the heat capacity [J/(kg K)] beside it; P only fills the error
// context.
double GetIdealGasEnthalpy(int stream, double T, double P, bool measured, bool taskUnits, double& heatCapacity,
                           int& status);

// Entropy [J/(kg K)] of the stream as an ideal-gas mixture at T [K] and P
// [Pa]: each component's entropy change from 273.15 K, mass-weighted, on the
// components' entropies at 273.15 K, with the mixing and pressure terms.
// 8E+29 with status -1 when a component's entropy fails.
double GetIdealGasEntropy(int stream, double T, double P, bool measured, bool taskUnits, int& status);

// Density [kg/m3] of an ideal gas of mole fractions x (over the task's
// components) at T [K] and P [Pa]; 0 with status -1 when it is not positive.
double GetIdealGasDensity(const Fractions& x, double T, double P, int& status);

}  // namespace voran

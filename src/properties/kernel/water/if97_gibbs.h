#pragma once
// Properties of one phase from the dimensionless Gibbs free energy
// gamma(pi, tau) of regions 1, 2 and 5 (IAPWS-IF97, Tables 3, 12 and 39).

namespace voran::if97 {

// Library units: kJ/kg, kJ/(kg K), m3/kg.
struct PhaseProperties {
    double h = 0.0;   // specific enthalpy
    double s = 0.0;   // specific entropy
    double v = 0.0;   // specific volume
    double cp = 0.0;  // isobaric heat capacity
};

// gamma and its derivatives by pi and tau (ideal-gas and residual parts summed).
struct GibbsDerivatives {
    double g = 0.0;
    double gPi = 0.0;
    double gTau = 0.0;
    double gTauTau = 0.0;
};

// What a region's equation is evaluated for: every property of the phase,
// or its enthalpy alone (the other derivatives of gamma are then not summed;
// the enthalpy is the same to the bit).
enum class GibbsWanted { All, Enthalpy };

inline double enthalpyFromGibbs(const GibbsDerivatives& d, double tau, double tK, double gasConstant)
{
    const double rt = gasConstant * tK;
    return rt * tau * d.gTau;
}

inline PhaseProperties propertiesFromGibbs(const GibbsDerivatives& d, double pi, double tau, double tK,
                                           double pMPa, double gasConstant)
{
    PhaseProperties out;
    const double rt = gasConstant * tK;
    out.v = rt / (pMPa * 1000.0) * pi * d.gPi;
    out.h = enthalpyFromGibbs(d, tau, tK, gasConstant);
    out.s = gasConstant * (tau * d.gTau - d.g);
    out.cp = -gasConstant * tau * tau * d.gTauTau;
    return out;
}

}  // namespace voran::if97

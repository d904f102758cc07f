#pragma once
// The water and steam library after IAPWS-IF97: saturation at a pressure
// (STMPROP1), saturation at a temperature (STMPROP2) and the state at a
// pressure and temperature (STMPROP3); the X variants add the viscosity.
//
// Library units: pressure MPa, temperature K, enthalpy kJ/kg, entropy and
// heat capacity kJ/(kg K), specific volume m3/kg, viscosity Pa s.
//
// Every routine returns a status; on failure all outputs are 0, never NaN.
// The saturation routines also answer from 250 K up to the triple point,
// continuing the equations of regions 1, 2 and 4 below their range.
// The Call* wrappers take and return pressures in Pa.

#include "properties/kernel/water/steam_status.h"

namespace voran {

// One phase of water or steam.
struct SteamPhase {
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
    double cp = 0.0;
    double mu = 0.0;  // only the X routines fill it
};

struct SteamSaturation {
    double pMPa = 0.0;
    double tK = 0.0;
    SteamPhase liquid;
    SteamPhase vapour;
};

struct SteamState {
    double pMPa = 0.0;
    double tK = 0.0;
    SteamPhase phase;
    // Liquid mass fraction: 1 liquid, 0 vapour. In region 3 a state below
    // the critical temperature is liquid at or above its saturation
    // pressure; above the critical temperature it is liquid when denser
    // than the critical density.
    double x = 0.0;
    int region = 0;  // IAPWS-IF97 region 1, 2, 3 or 5
};

SteamStatus STMPROP1(double pMPa, SteamSaturation& out);
SteamStatus STMPROP2(double tK, SteamSaturation& out);
// What STMPROP3 evaluates: every property of the phase, or, in regions 1 and
// 2, the enthalpy alone (s, v and cp are then 0; h, x and the region are
// the same as with every property).
enum class SteamProperties { All, Enthalpy };

SteamStatus STMPROP3(double pMPa, double tK, SteamState& out, SteamProperties wanted = SteamProperties::All);
SteamStatus STMPROP1X(double pMPa, SteamSaturation& out);
SteamStatus STMPROP2X(double tK, SteamSaturation& out);
SteamStatus STMPROP3X(double pMPa, double tK, SteamState& out);

// Specific enthalpy [kJ/kg] alone at p [MPa] and T [K], for hot loops.
SteamStatus steamEnthalpyPT(double pMPa, double tK, double& h);

// Wrappers in Pa.
SteamStatus CallSteamSatP(double pPa, SteamSaturation& out);
SteamStatus CallSteamSatT(double tK, double& psatPa, SteamSaturation& out);
SteamStatus CallSteamStatePT(double pPa, double tK, SteamState& out, SteamProperties wanted = SteamProperties::All);
SteamStatus CallSteamSatPX(double pPa, SteamSaturation& out);
SteamStatus CallSteamSatTX(double tK, double& psatPa, SteamSaturation& out);
SteamStatus CallSteamStatePTX(double pPa, double tK, SteamState& out);

}  // namespace voran

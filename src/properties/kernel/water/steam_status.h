#pragma once
// Status words of the water and steam library. Their numbers lie in 21..26,
// apart from the steam-table codes 1..20 that the water methods write with the
// steam table's meanings and the codes 27, 28 and 31..33 of the water methods,
// so every code keeps one meaning and one text.

namespace voran {

enum class SteamStatus : int {
    Ok = 0,
    PressureOutOfRange = 21,     // p not positive, or above 100 MPa
    TemperatureOutOfRange = 22,  // T below 273.15 K or above 2273.15 K
    StateOutOfRange = 23,        // above 1073.15 K and above 50 MPa
    SaturationOutOfRange = 24,   // no saturation state: above the critical point or too cold
    NoConvergence = 25,          // the density of the near-critical region was not found
    InvalidArgument = 26,        // an input that is not a finite number
};

inline int statusCode(SteamStatus status) { return static_cast<int>(status); }

}  // namespace voran

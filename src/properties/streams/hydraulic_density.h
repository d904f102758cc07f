#pragma once
// The density column of the hydraulic results: a stream's density at a
// state, with the water of a gas split off and mixed back by volume
// additivity for the component methods.

namespace voran {

// The density variable's or equation's value, else by the code (0: the
// stream's own method and state). kg/m3; 0 with `failed` set on failure.
double GetStreamDensityByModel(int stream, int code, double T, double P, double X, double& wetness, bool& failed,
                               bool measured);

}  // namespace voran

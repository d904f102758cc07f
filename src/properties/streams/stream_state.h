#pragma once
// The property method and state (temperature, pressure, wetness) of a stream
// on its own: from its property-method assignment, or from the ends of its
// pipe for a hydraulic stream.

namespace voran {

struct StreamState {
    int code = 0;  // property method code, 0 none
    double T = 0;  // K when converted
    double P = 0;  // Pa when converted
    double X = 0;  // liquid fraction
};

struct PipeEndValues {
    int code = 0;
    double T1 = 0, T2 = 0;
    double P1 = 0, P2 = 0;
    double z1 = 0, z2 = 0;
    double X = 0;
};

// measured reads measured values, else calculated ones; convert takes them
// from the task's units into K, Pa and fractions. A stream in normal volume
// with a built-in method is at 273.15 K, 101325 Pa and X 0.
StreamState GetStreamTPX(int stream, bool measured, bool convert);
PipeEndValues GetPipeEndValues(int stream, bool measured);
// The mean pressure of a pipe between the end pressures; 0 when their mean
// is not positive.
double GetMeanPipePressure(double p1, double p2);

}  // namespace voran

#pragma once
// Pipe and property values of every stream after a run, for the listings and
// the data review. Filled after a successful solve; empty before the first.

#include <QList>

namespace voran {

struct StreamResultProperties {
    double ContentMass = 0;         // fluid in the pipe, task mass unit
    double DensityResult = 0;       // task density unit
    double ViscosityResult = 0;     // task viscosity unit
    double PressureDrop = 0;        // friction drop, signed with the flow, task pressure unit
    double FrictionFactor = 0;
    long long Reynolds = 0;
    double MolarMassResult = 0;     // kg/kmol
    double DensityTemperature = 0;  // K, where the density was evaluated
    double DensityPressure = 0;     // Pa, where the density was evaluated
};

// Slot 0 holds no stream; slots 1..stream count.
extern QList<StreamResultProperties> gStreamProperties;

// The values of a stream, all 0 when the stream has none.
StreamResultProperties StreamPropertiesOf(int stream);

}  // namespace voran

#pragma once
// Perturbation of measured values for Monte Carlo runs.

#include <QString>

namespace voran {

class NormalStream;

// What a Monte Carlo run sets for the perturbation.
struct MonteCarloSetting {
    bool active = false;            // a Monte Carlo run is in progress
    double factor = 1.0;            // scales the standard deviation
    NormalStream* noise = nullptr;  // the run's own stream; none: RandomNormal
};

// Outside a Monte Carlo run the value itself. Inside, a measured variable
// (type M) with a positive tolerance outside the zero tolerance gets value +
// tolerance / 1.959964 x r x factor with r standard normal; any other keeps
// its value. The tolerance is absolute (the task is in internal units by then).
double PerturbMeasuredValue(double tolerance, const QString& type, double value, const MonteCarloSetting& run);

}  // namespace voran

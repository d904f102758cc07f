#pragma once
// The mean temperature difference of an exchanger of gTask from the
// temperatures at its terminals.

namespace voran {

// The corrected log-mean difference from the reconciled terminal
// temperatures (a terminal without a temperature variable takes the
// saturation temperature at its pressure when it has a water method), and the
// smaller end difference. convert: the values are in task units. True when a
// difference other than 0 was found; false with 0 when a terminal has no
// temperature.
bool GetExchangerLmtd(int exchanger, double& lmtd, double& minDifference, bool convert);

// The same from the measured values of the four temperature variables; false
// without computing when a terminal has none.
bool GetExchangerTemperatureDifferences(int exchanger, double& lmtd, double& minDifference);

}  // namespace voran

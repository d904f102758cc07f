#pragma once
// The calculation of a stored variant with its base task, and after it the
// export offer for the variant's results: the scenario tools above this layer
// do them; the batch periods, the cycle import and the windows ask for them
// here. Start-up installs them; tests install their own. An empty slot
// calculates and offers nothing.

#include <functional>

namespace voran {

class StatusPanels;

struct VariantCalculation {
    // Calculates variant `variant` of the task from its current measured
    // values and keeps the result in gVariantResult; gTask stays as it was,
    // with the variant's number. True when the variant was calculated.
    std::function<bool(int variant, StatusPanels* form)> calculate;
    // After a calculated variant: the export offer for its results.
    std::function<void(StatusPanels* form)> offerExport;
};
VariantCalculation& variantCalculation();

// True when a stored variant can be calculated (a calculation is installed);
// until then only the base task is offered.
bool VariantsCanBeCalculated();

}  // namespace voran

#pragma once
// Services of other parts of the program that the results listing calls. Each
// part installs its service when it is built; the listing says what it does
// without one.

#include <QString>

#include <functional>
#include <optional>

namespace voran {

struct ListingServices {
    // Number of unobservable unmeasured variables the classification finds on
    // the solved task in internal units; nullopt after an error. Without it the
    // listing counts the task's variables of status "NN".
    std::function<std::optional<int>()> countUnobservable;
    // The topology pre-analysis of the task with the given run log and its
    // reports (the balance topology analysis unless a caller replaces it).
    // Without it the listing writes no topology part.
    std::function<void(const QString& runLog)> analyzeTopology;
};

ListingServices& listingServices();

}  // namespace voran

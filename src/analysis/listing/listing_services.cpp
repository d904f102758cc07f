#include "analysis/listing/listing_services.h"

#include "analysis/classification/classification.h"
#include "solver/solver.h"

namespace voran {

ListingServices& listingServices()
{
    static ListingServices services = [] {
        ListingServices s;
        // An error of the classification leaves the count out of the warnings.
        s.countUnobservable = []() -> std::optional<int> {
            try {
                return CountUnobservableVariables();
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        s.analyzeTopology = [](const QString& runLog) {
            QStringList groups;
            AnalyzeBalanceTopology(runLog, true, groups);
        };
        return s;
    }();
    return services;
}

}  // namespace voran

#include "analysis/listing/listing_services.h"

#include "solver/topology/balance_topology.h"

namespace voran {

ListingServices& listingServices()
{
    static ListingServices services = [] {
        ListingServices s;
        s.analyzeTopology = [](const QString& runLog) {
            QStringList groups;
            AnalyzeBalanceTopology(runLog, true, groups);
        };
        return s;
    }();
    return services;
}

}  // namespace voran

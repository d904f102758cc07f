#include "analysis/listing/listing_services.h"

namespace voran {

ListingServices& listingServices()
{
    static ListingServices services;
    return services;
}

}  // namespace voran

#include "properties/petro/petro_wrappers.h"

namespace voran {

// Until the library's tables are in, every call reports that it could not be made.
namespace {
constexpr int kLibraryMissing = -48;
}

int CallTABCRIT(int, const QString&, double&, double&, double&, double&, double&)
{
    return kLibraryMissing;
}

int CallTAB7A1_2(int, const QString&, double&, double&, double&, double&, double&, double&, double&, double&, double&)
{
    return kLibraryMissing;
}

}  // namespace voran

#include "solver/run_services.h"

namespace voran {

RunServices& runServices()
{
    static RunServices services;
    return services;
}

}  // namespace voran

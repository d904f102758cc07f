#include "core/config/run_flags.h"

namespace voran {

bool gSilentRun = false;
bool gMonteCarloRun = false;
bool gVariantMode = false;
StatusPanels *gCallerForm = nullptr;

}  // namespace voran

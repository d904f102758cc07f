// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "exchange/source_connections.h"

namespace voran {

// Nothing of the import can be filled before it is built: the resetters have
// nothing to do.
void ResetTagCache() {}

}  // namespace voran

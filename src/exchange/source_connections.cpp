#include "exchange/source_connections.h"

#include "exchange/text_source_reading.h"
#include "sources/sources.h"

namespace voran {

void CloseSourceConnections()
{
    // Each slot closes its connection before it lets it go; a connection that
    // is already broken is simply dropped.
    CloseSourceEntryConnections();
    EmptySourceTable();
    ForgetTextSourceFiles();
}

void ResetTargets()
{
    EmptyTargetTable();
}

}  // namespace voran

// Every benchmark program runs with the services that the program's start-up
// installs, so that the layers reach each other as they do in the program,
// and keeps freed memory as the program does.
#include "startup/memory_reuse.h"
#include "startup/subsystem_services.h"

namespace {

const bool gInstalled = [] {
    voran::KeepFreedMemoryForReuse();
    voran::InstallSubsystemServices();
    return true;
}();

}  // namespace

// Every benchmark program runs with the services that the program's start-up
// installs, so that the layers reach each other as they do in the program.
#include "startup/subsystem_services.h"

namespace {

const bool gInstalled = [] {
    voran::InstallSubsystemServices();
    return true;
}();

}  // namespace

// The whole program behind the seams: linked into a test, it has the test
// environment install the services through which the layers reach each
// other, as start-up installs them for the program.
#include "startup/subsystem_services.h"
#include "support/test_env.h"

namespace {
const voran::test::ProgramServices kProgramServices(voran::InstallSubsystemServices);
}  // namespace

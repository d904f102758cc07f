#pragma once
// The services through which a lower layer reaches a higher one, installed
// once at start-up (and by the test programs, which run the same code).

namespace voran {

void InstallSubsystemServices();

}  // namespace voran

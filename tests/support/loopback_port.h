#pragma once
// A loopback port for a server a test starts itself.

namespace voran::test {

// A port on 127.0.0.1 that is free at the moment of the call; 0 when none
// could be found.
int FreeLoopbackPort();

}  // namespace voran::test

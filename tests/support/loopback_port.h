#pragma once
// A loopback port for a server a test starts itself.

#include <functional>

namespace voran::test {

// A port on 127.0.0.1 that is free at the moment of the call; 0 when none
// could be found.
int FreeLoopbackPort();

// What one try to start a server on a port came to.
enum class PortStart { Started, Taken, Failed };

// Starts a server on a free loopback port. A port is only free until the
// server binds it, and a test process running beside this one may take it in
// between: `start` says so (Taken) and the server is started again on another
// free port, at most `tries` times. False when it failed for another reason,
// when no free port was found or when every port tried was taken.
bool StartOnFreeLoopbackPort(const std::function<PortStart(int port)>& start, int tries = 10);

}  // namespace voran::test

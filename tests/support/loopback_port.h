#pragma once
// A loopback port for a server a test starts itself.

#include <functional>

namespace voran::test {

// A port on 127.0.0.1 that is free at the moment of the call; 0 when none
// could be found.
int FreeLoopbackPort();

// A socket bound to a free port on 127.0.0.1, listening when asked, for a
// test that needs a port another holds; the port in `port` (0 when it could
// not be bound). The caller closes the socket (-1 when there is none).
int LoopbackSocket(bool listening, int& port);

// What one try to start a server on a port came to.
enum class PortStart { Started, Taken, Failed };

// Starts a server on a free loopback port. A port is only free until the
// server binds it, and a test process running beside this one may take it in
// between: `start` says so (Taken) and the server is started again on another
// free port, at most `tries` times. The first try takes `firstPort` where it
// is not 0. False when it failed for another reason, when no free port was
// found or when every port tried was taken.
bool StartOnFreeLoopbackPort(const std::function<PortStart(int port)>& start, int tries = 10, int firstPort = 0);

}  // namespace voran::test

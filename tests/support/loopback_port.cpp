#include "support/loopback_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace voran::test {

int LoopbackSocket(bool listening, int& port)
{
    port = 0;
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return s;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0 && (!listening || ::listen(s, 4) == 0))
        port = ntohs(address.sin_port);
    return s;
}

int FreeLoopbackPort()
{
    int port = 0;
    const int s = LoopbackSocket(false, port);
    if (s >= 0)
        ::close(s);
    return port;
}

bool StartOnFreeLoopbackPort(const std::function<PortStart(int port)>& start, int tries, int firstPort)
{
    for (int n = 0; n < tries; ++n) {
        const int port = n == 0 && firstPort != 0 ? firstPort : FreeLoopbackPort();
        if (port == 0)
            return false;
        switch (start(port)) {
        case PortStart::Started:
            return true;
        case PortStart::Failed:
            return false;
        case PortStart::Taken:
            break;
        }
    }
    return false;
}

}  // namespace voran::test

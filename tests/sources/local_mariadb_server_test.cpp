// The MariaDB server the tests start themselves: a port that another process
// took between its choice and the server's start is left for a free one.

#include "sources/local_mariadb_server.h"
#include "support/loopback_port.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace voran {
namespace {

using test::LocalMariaDbServer;

TEST(LocalMariaDbServer, APortAnotherHoldsIsLeftForAFreeOne)
{
    std::string missing;
    if (!LocalMariaDbServer::installed(missing))
        GTEST_SKIP() << missing;
    int held = 0;
    const int holder = test::LoopbackSocket(true, held);
    ASSERT_GT(held, 0);
    LocalMariaDbServer server;
    QString why;
    EXPECT_TRUE(server.start(why, held)) << why.toStdString();
    EXPECT_NE(server.port(), held);
    EXPECT_TRUE(server.connect().isOpen());
    server.stop();
    ::close(holder);
}

}  // namespace
}  // namespace voran

// A stop asked for at once after the server says it listens must end it: the signal can come
// before the listening loop has begun, and then there is nothing yet for it to stop.

#include <gtest/gtest.h>

#include "server/ServerProcess.h"

TEST(ServerStop, ASignalRightAfterStartEndsTheServer)
{
    for (int attempt = 0; attempt < 25; ++attempt) {
        hockeys::test::ServerProcess server;
        ASSERT_TRUE(server.stopWithin(std::chrono::seconds(5))) << "attempt " << attempt;
    }
}

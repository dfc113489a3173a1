/*
 * Pins how a server text splits into host and port, and that a text which does not split is
 * reported as gw::Error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"
#include "platform/Http.h"

namespace {

TEST(ParseHttpServer, TakesHostAndOptionalPort) {
    struct Case {
        const char* server;
        const char* host;
        unsigned short port;
    };
    // Without a colon the port is 80. Digits after a leading zero are still decimal, so 080 is 80.
    // The accepted range ends at 1 and 65535.
    static constexpr Case cases[] = {
        {"updates.example.invalid", "updates.example.invalid", 80},
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"host:1", "host", 1},
        {"host:65535", "host", 65535},
        {"localhost:080", "localhost", 80},
    };
    for (const Case& c : cases) {
        gw::HttpServer server = gw::ParseHttpServer(c.server);
        EXPECT_EQ(server.Host, c.host) << c.server;
        EXPECT_EQ(server.Port, c.port) << c.server;
    }
}

TEST(ParseHttpServer, RejectsAMissingHostOrABadPort) {
    // A colon must be followed by a port: "host:" is refused and does not fall back to 80.
    for (const char* server : {"", ":80", "host:", "host:0", "host:65536", "host:99999999", "host:8o", "host:-1",
                               "host: 80"}) {
        EXPECT_THROW(gw::ParseHttpServer(server), gw::Error) << server;
    }
}

TEST(HttpGet, FailsWithOurErrorForABadServerText) {
    // The bad port has to reach the caller of HttpGet as the same exception type that
    // ParseHttpServer throws.
    EXPECT_THROW(gw::HttpGet("host:x", "/", "agent", "*/*"), gw::Error);
}

}  // namespace

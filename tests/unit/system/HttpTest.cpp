#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/LocalHttpServer.h"
#include "system/Error.h"
#include "system/Http.h"

namespace gw {

namespace {

TEST(ParseHttpServer, TakesHostAndOptionalPort) {
    struct Case {
        const char* server;
        const char* host;
        unsigned short port;
    };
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
    for (const char* server :
         {"", ":80", "host:", "host:0", "host:65536", "host:99999999", "host:8o", "host:-1", "host: 80"}) {
        EXPECT_THROW(gw::ParseHttpServer(server), gw::Error) << server;
    }
}

TEST(HttpGet, FailsWithOurErrorForABadServerText) {
    EXPECT_THROW(gw::HttpGet("host:x", "/", "agent", "*/*"), gw::Error);
}

TEST(HttpLimitRules, RemainingTimeCountsDownToZero) {
    struct Case {
        std::uint64_t start;
        int total;
        std::uint64_t now;
        int remaining;
    };
    static constexpr Case cases[] = {
        {1000, 5000, 1000, 5000},
        {1000, 5000, 3500, 2500},
        {1000, 5000, 5999, 1},
        {1000, 5000, 6000, 0},
        {1000, 5000, 90000, 0},
        {1000, 0, 1000, 0},
        // Far beyond what an int holds since the start: still just "passed".
        {0, 5000, 0x1'0000'0000ULL, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::RemainingMs(c.start, c.total, c.now), c.remaining) << c.now;
}

TEST(HttpLimitRules, AStepNeverWaitsLongerThanTheTimeLeftNorForEver) {
    struct Case {
        int step, remaining, timeout;
    };
    static constexpr Case cases[] = {{3000, 5000, 3000}, {3000, 1200, 1200}, {3000, 1, 1}, {3000, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(gw::StepTimeout(c.step, c.remaining), c.timeout) << c.remaining;
}

TEST(HttpLimitRules, ReadsNoMoreThanOneByteBeyondTheCap) {
    struct Case {
        std::size_t held, available, cap, read;
    };
    static constexpr Case cases[] = {
        {0, 10, 4096, 10},  {0, 8192, 4096, 4097}, {4000, 200, 4096, 97},
        {4096, 5, 4096, 1}, {0, 0, 4096, 0},       {4097, 10, 4096, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gw::NextReadSize(c.held, c.available, c.cap), c.read) << c.held << " + " << c.available;
}

using gw::test::LocalHttpServer;

TEST(HttpGet, ReturnsABodyUpToTheCapAndFailsOneByteBeyond) {
    gw::HttpLimits limits;
    std::string atCap = "5" + std::string(limits.MaxBody - 1, ' ');
    {
        test::LocalHttpServer server({{0, LocalHttpServer::Ok(atCap)}});
        EXPECT_EQ(gw::HttpGet(server.Address(), "/", "agent", "*/*", limits), atCap);
    }
    {
        test::LocalHttpServer server({{0, LocalHttpServer::Ok(atCap + " ")}});
        EXPECT_THROW(gw::HttpGet(server.Address(), "/", "agent", "*/*", limits), gw::Error);
    }
}

TEST(HttpGet, GivesUpAtTheDeadlineWhateverTheServerDoes) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* server;
        std::vector<test::LocalHttpServer::Piece> script;
        bool endless;
        bool overCapEarly;  // fails on the size, long before the deadline
    };
    const Case cases[] = {
        {"silent", {}, false, false},
        {"slow headers", {{0, "HTTP/1.1 200 OK\r\n"}, {300, "X"}}, true, false},
        {"dripping body", {{0, head + "5"}, {300, " "}}, true, false},
        {"endless body",
         {{0, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n5"}, {0, std::string(1024, ' ')}},
         true,
         true},
    };
    gw::HttpLimits limits;
    limits.Total = 1500;  // each step's own time-out is longer
    for (const Case& c : cases) {
        LocalHttpServer server(c.script, c.endless);
        auto began = std::chrono::steady_clock::now();
        EXPECT_THROW(gw::HttpGet(server.Address(), "/", "agent", "*/*", limits), gw::Error) << c.server;
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        EXPECT_LT(took.count(), c.overCapEarly ? limits.Total - 500 : limits.Total + 700) << c.server;
    }
}

}  // namespace

}  // namespace gw

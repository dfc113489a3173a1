/*
 * Checks the HTTP client from its single rules up to whole requests. The functions that parse a
 * server text, share out the time, size the next read and put failures into words are run through
 * tables of inputs and results, with no connection made. HttpGet is then run against a
 * LocalHttpServer on this machine that plays a script of pieces and pauses. HttpLimits carries the
 * cap on the body and the time limits, and tests change those they are about. A request that fails
 * has to end in gw::Error, whatever went wrong below it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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
    // Without a port the result is 80, the usual one for HTTP. 65535 is the highest port there is,
    // and a leading zero does not change the number: "080" is 80.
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
    // 65536 is one more than a port can be, and cut to 16 bits it would become 0. "8o" ends in a
    // letter. The minus sign and the blank are here because common number parsers such as strtol
    // take both, so the text has to be held to digits alone.
    for (const char* server :
         {"", ":80", "host:", "host:0", "host:65536", "host:99999999", "host:8o", "host:-1", "host: 80"}) {
        EXPECT_THROW(gw::ParseHttpServer(server), gw::Error) << server;
    }
}

TEST(HttpGet, FailsWithOurErrorForABadServerText) {
    // "x" is no port, so the error about the server text has to reach the caller of HttpGet as the
    // same type as a failed request.
    EXPECT_THROW(gw::HttpGet("host:x", "/", "agent", "*/*"), gw::Error);
}

TEST(HttpLimitRules, RemainingTimeCountsDownToZero) {
    struct Case {
        std::uint64_t start;
        int total;
        std::uint64_t now;
        int remaining;
    };
    // The rule is start + total - now, but never less than zero. Begun at 1000 with 5000 to spend,
    // a request has 1 left at 5999, none at 6000 and still none at 90000. The last case is 2 to
    // the power of 32 after the start: cut to 32 bits, the time passed would be 0 and the full
    // 5000 would seem to be left.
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
    // The smaller of the step's own limit and the time left, but at least 1. With 1200 left a step
    // of 3000 gets 1200; with 0 left it gets 1, because WinHTTP takes a time-out of 0 as no limit
    // at all.
    static constexpr Case cases[] = {{3000, 5000, 3000}, {3000, 1200, 1200}, {3000, 1, 1}, {3000, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(gw::StepTimeout(c.step, c.remaining), c.timeout) << c.remaining;
}

TEST(HttpLimitRules, ReadsNoMoreThanOneByteBeyondTheCap) {
    struct Case {
        std::size_t held, available, cap, read;
    };
    // The smaller of what is available and cap + 1 - held. With 4000 held and a cap of 4096 there
    // is room for 97, so 97 of 200 are read. At 4096 held one more byte may come: it is what tells
    // a body that is too long from one that just fits. At 4097 the answer is known and nothing
    // more is read.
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
    // One digit and MaxBody - 1 blanks make exactly MaxBody bytes, so the single blank added in
    // the second block is the first byte too many.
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

// Bodies far larger than one read, given whole, in pieces with pauses, and in chunks
// without a length: every byte arrives, in order, once.
TEST(HttpGet, ReturnsALargeBodyWholeHoweverItArrives) {
    auto bytes = [](std::size_t size, char seed) {
        std::string text(size, ' ');
        // Characters from "!" to "z" in steps of 7, a pattern that repeats only after 90 bytes, so
        // bytes lost, doubled or swapped show up in the comparison. The seed shifts the start,
        // which keeps the three parts apart: with seed 1 the text begins with a double quote and
        // then a closing bracket.
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('!' + (i * 7 + seed) % 90);
        return text;
    };
    // One chunk as HTTP/1.1 frames it: the size in hexadecimal, a line end, the bytes, a line end.
    // The 5 bytes of the second part get "5" in front, the 307200 bytes of the first "4b000".
    auto chunk = [](const std::string& part) {
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        return size + part + "\r\n";
    };
    const std::string whole = bytes(700 << 10, 1), first = bytes(300 << 10, 2), second = bytes(5, 3),
                      third = bytes(500 << 10, 4);
    const std::string lengthHead = "HTTP/1.1 200 OK\r\nContent-Length: " +
                                   std::to_string(first.size() + second.size() + third.size()) +
                                   "\r\nConnection: close\r\n\r\n";
    const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* name;
        std::vector<LocalHttpServer::Piece> script;
        std::string body;
    };
    // The second and third cases must give the same 819205 bytes, once counted by Content-Length
    // and once framed in chunks. The chunk of size 0 at the end of the third script is what ends
    // its body, as no length is sent.
    const Case cases[] = {
        {"whole, its length given", {{0, LocalHttpServer::Ok(whole)}}, whole},
        {"in pieces, its length given", {{0, lengthHead + first}, {100, second}, {100, third}}, first + second + third},
        {"in chunks, no length",
         {{0, chunkedHead + chunk(first)}, {100, chunk(second)}, {100, chunk(third) + "0\r\n\r\n"}},
         first + second + third},
    };
    gw::HttpLimits limits;
    // 1048576 bytes, more than the 819205 of the longest body here, so the cap cannot be what ends
    // a request.
    limits.MaxBody = 1u << 20;
    for (const Case& c : cases) {
        LocalHttpServer server(c.script);
        std::string body;
        // An error is caught and noted here so that the cases after it still run.
        try {
            body = gw::HttpGet(server.Address(), "/", "agent", "*/*", limits);
        } catch (const gw::Error& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
        EXPECT_EQ(body.size(), c.body.size()) << c.name;
        // Compared as a plain truth value: EXPECT_EQ would print both bodies, hundreds of
        // kilobytes, when they differ.
        EXPECT_TRUE(body == c.body) << c.name << ": the bytes differ";
    }
}

TEST(HttpGet, GivesUpAtTheDeadlineWhateverTheServerDoes) {
    // Promises 1000 bytes. The dripping body stays short of that until the deadline, so the client
    // has reason to go on waiting.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* server;
        std::vector<test::LocalHttpServer::Piece> script;
        bool endless;
        bool overCapEarly;  // fails on the size, long before the deadline
    };
    // A server that sends a little now and then keeps each single wait short, so time-outs per
    // step would never end the request; only the total does. The endless body names no length and
    // has no pauses, so it runs into the cap on the size instead.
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
        // The endless body has to fail in under 1000 ms, which shows that the cap and not the
        // deadline ended it. The others get until 2200 ms, 700 ms past the deadline, as leeway for
        // a busy machine.
        EXPECT_LT(took.count(), c.overCapEarly ? limits.Total - 500 : limits.Total + 700) << c.server;
    }
}

TEST(HttpFailureText, SaysWhatHappenedInWordsWithTheCodeInBrackets) {
    struct Case {
        const char* name;
        const char* step;
        unsigned long code;
        int stepMs;
        const char* text;
    };
    // One failure can arrive as a WinHTTP code (12000 and up), a socket code or a plain system
    // code, and has to read the same but for the number. For a time-out the step decides the
    // words: 12002 is "could not be reached" on send, "did not answer" on receive and "sent no
    // more of its answer" on read. Whole seconds are given in s and others in ms: 5000 gives "5
    // s", 1500 gives "1500 ms".
    static constexpr Case cases[] = {
        {"no connection (WinHTTP)", "send", 12029, 2000, "no connection to api.bflist.io (system error 12029)"},
        {"no route (socket)", "send", 10065, 2000, "no connection to api.bflist.io (system error 10065)"},
        {"network down (socket)", "send", 10050, 2000, "no connection to api.bflist.io (system error 10050)"},
        {"refused (socket)", "send", 10061, 2000, "api.bflist.io refused the connection (system error 10061)"},
        {"refused (system)", "send", 1225, 2000, "api.bflist.io refused the connection (system error 1225)"},
        {"name (WinHTTP)", "send", 12007, 2000, "the name api.bflist.io has no address (system error 12007)"},
        {"name (socket)", "send", 11001, 2000, "the name api.bflist.io has no address (system error 11001)"},
        {"no answer (WinHTTP)", "receive", 12002, 5000, "api.bflist.io did not answer within 5 s (system error 12002)"},
        {"no answer (socket, as under Wine)", "receive", 10060, 5000,
         "api.bflist.io did not answer within 5 s (system error 10060)"},
        {"a body that stops", "read", 12002, 3000,
         "api.bflist.io sent no more of its answer within 3 s (system error 12002)"},
        {"no connection in time", "send", 12002, 2000,
         "api.bflist.io could not be reached within 2 s (system error 12002)"},
        {"a step of part seconds", "receive", 10060, 1500,
         "api.bflist.io did not answer within 1500 ms (system error 10060)"},
        {"reset", "receive", 10054, 5000, "the connection to api.bflist.io was broken off (system error 10054)"},
        {"broken (WinHTTP)", "read", 12030, 5000,
         "the connection to api.bflist.io was broken off (system error 12030)"},
        {"certificate", "send", 12175, 2000,
         "no secure connection to api.bflist.io could be made (system error 12175)"},
        {"certificate's name", "send", 12038, 2000,
         "no secure connection to api.bflist.io could be made (system error 12038)"},
        {"not HTTP", "receive", 12152, 5000, "api.bflist.io gave an answer that is not HTTP (system error 12152)"},
        {"cancelled", "read", 12017, 5000, "the request to api.bflist.io was cancelled (system error 12017)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gw::HttpFailureText("api.bflist.io", c.step, c.code, c.stepMs), c.text) << c.name;
}

TEST(HttpFailureText, GivesTheStepAndTheSystemsWordsForAnUnknownCode) {
    // The words of the system depend on its language, so the expected text is built from them and
    // not written out.
    std::string reason = gw::SystemErrorText(ERROR_INVALID_PARAMETER);
    // An assertion that stops the test, because back() below must not be called on an empty
    // string.
    ASSERT_FALSE(reason.empty());
    // The system's sentence goes inside brackets, so its full stop is dropped.
    if (reason.back() == '.') reason.pop_back();
    EXPECT_EQ(gw::HttpFailureText("host.example", "send", ERROR_INVALID_PARAMETER, 2000),
              "the request to host.example failed (send: " + reason + ")");
}

TEST(HttpStatusText, SaysWhatTheStatusMeansWithTheStatusInBrackets) {
    struct Case {
        unsigned status;
        const char* text;
    };
    // The last three have no words of their own and fall back on their class: 418 to that of the
    // 400s, 599 to that of the 500s, and 101, which is neither a redirect nor an error, to the
    // most general text.
    static constexpr Case cases[] = {
        {302, "list.example sent the request to another address, which is not followed (HTTP status 302)"},
        {400, "list.example did not understand the request (HTTP status 400)"},
        {403, "list.example refused access (HTTP status 403)"},
        {404, "list.example has nothing at this address (HTTP status 404)"},
        {429, "list.example is asked too often; try again in a minute (HTTP status 429)"},
        {500, "list.example had an internal error (HTTP status 500)"},
        {502, "list.example could not reach the service behind it (HTTP status 502)"},
        {503, "list.example is not available just now (HTTP status 503)"},
        {418, "list.example refused the request (HTTP status 418)"},
        {599, "list.example failed to answer (HTTP status 599)"},
        {101, "list.example gave an answer of an unexpected kind (HTTP status 101)"},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::HttpStatusText("list.example", c.status), c.text) << c.status;
}

// What the system's client gives for a server that is not there or does not answer,
// read in words: no bare system code, on Windows and under Wine alike.
TEST(HttpGet, TellsAFailureOfTheConnectionInWords) {
    std::string closed;
    {
        // The server ends with this block and only its address is kept, which gives a port that
        // was in use a moment ago and where nothing listens now.
        LocalHttpServer gone({});
        closed = gone.Address();
    }
    // Lives until the end of the test, so its port stays open while the cases run. Its script is
    // empty, so no answer comes.
    LocalHttpServer silent({});
    struct Case {
        const char* name;
        std::string server;
        std::vector<std::string> texts;  // the error begins with one of them
    };
    const Case cases[] = {
        {"nothing listens",
         closed,
         {"no connection to 127.0.0.1 (system error ", "127.0.0.1 refused the connection (system error "}},
        {"silent", silent.Address(), {"127.0.0.1 did not answer within 1 s (system error "}},
    };
    gw::HttpLimits limits;
    // Shorter than the total, so that the wait for the answer runs out first and the text names
    // this limit: 1000 ms read as "1 s".
    limits.ReceiveResponse = 1000;
    limits.Total = 4000;
    for (const Case& c : cases) {
        // Stays as it is when HttpGet returns without an error, and then matches none of the
        // expected beginnings, so the case fails.
        std::string error = "no error";
        try {
            gw::HttpGet(c.server, "/", "agent", "*/*", limits);
        } catch (const gw::Error& e) {
            error = e.what();
        }
        bool worded = false;
        // rfind with position 0 looks at the start of the text only, which makes this a test of
        // how the error begins. The code after it may differ from system to system.
        for (const std::string& text : c.texts) worded = worded || error.rfind(text, 0) == 0;
        EXPECT_TRUE(worded) << c.name << ": " << error;
        // The search minds the case: "system error" in the brackets is wanted, while a message
        // with a capital S is the bare one that must not get through.
        EXPECT_EQ(error.find("System error"), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace

}  // namespace gw

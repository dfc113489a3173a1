/*
 * Checks the reading of a whole list over HTTP against a local fake server, and the cache that
 * spares repeated reads. Each fetch test gives the fake server a handler that picks an answer from
 * the requested path; the fetch follows cursor and last server from page to page, and the test
 * then looks at the servers kept, the paths asked and the error. Limits on pages, bytes, servers,
 * players and time are set low to be reached quickly. The cache tests need no server: they pass in
 * a clock and a reader of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "servers/FakeServers.h"
#include "servers/list/ListFetch.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using gw::test::FakeListServer;
using servers::FetchServerList;
using servers::ListedServer;

// A page of `count` servers numbered from `first` (10.0.<n/250>.<n%250+1>, port 16567).
std::string Page(int first, int count, const std::string& cursor, bool hasMore) {
    std::string body = R"({"servers":[)";
    for (int n = first; n < first + count; ++n) {
        if (n > first) body += ",";
        body += R"({"ip":"10.0.)" + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1) +
                R"(","port":16567,"queryPort":29900,"name":"server )" + std::to_string(n) + R"(","gameVariant":"bf2"})";
    }
    return body + R"(],"cursor":")" + cursor + R"(","hasMore":)" + (hasMore ? "true" : "false") + "}";
}

// Gives just the servers and lets errors through. Tests that need the Cut flag or a cancel call
// FetchServerList themselves.
std::vector<ListedServer> Fetch(const FakeListServer& server, const servers::FetchLimits& limits = {}) {
    return FetchServerList(servers::ParseListUrl(server.Url()), servers::ListUserAgent(), limits).Servers;
}

// A read that succeeds gives "no error", so a test that expects a failure shows that text instead
// of passing unnoticed. Exceptions of other types are not caught and fail the test.
std::string ErrorOf(const FakeListServer& server, const servers::FetchLimits& limits = {}) {
    try {
        Fetch(server, limits);
    } catch (const gw::Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(FetchServerList, ReadsEveryPageThroughTheCursorAndTheLastServer) {
    FakeListServer server([](const std::string& path) {
        if (path == "/v2/bf2/servers") return FakeListServer::Ok(Page(0, 3, "snap1", true));
        if (path == "/v2/bf2/servers?cursor=snap1&after=10.0.0.3:16567")
            return FakeListServer::Ok(Page(3, 3, "snap1", true));
        if (path == "/v2/bf2/servers?cursor=snap1&after=10.0.0.6:16567")
            return FakeListServer::Ok(Page(6, 1, "snap1", false));
        // Any path but the three above gets a 404, so a cursor or last server that is wrongly
        // written makes the read fail. The number in a piece is the delay in milliseconds before
        // its text is sent.
        return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(404, "{}", "Not Found")}};
    });
    std::vector<ListedServer> list = Fetch(server);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].Name, "server 0");
    EXPECT_EQ(list[6].Name, "server 6");
    EXPECT_EQ(server.Paths().size(), 3u);
    for (const std::string& agent : server.UserAgents()) EXPECT_EQ(agent, "Gatewright/4.0.1.89");
}

TEST(FetchServerList, KeepsAServerListedOnTwoPagesOnce) {
    FakeListServer server([](const std::string& path) {
        if (path.find("cursor") == std::string::npos) return FakeListServer::Ok(Page(0, 3, "c", true));
        // Server 2 ends the first page and begins this one, so 3 + 3 entries make 5 servers.
        return FakeListServer::Ok(Page(2, 3, "c", false));
    });
    EXPECT_EQ(Fetch(server).size(), 5u);
}

TEST(FetchServerList, StartsAgainOnceWhenTheSnapshotHasGone) {
    // The handler runs while the test's own thread waits in Fetch, hence the atomic counter.
    std::atomic<int> gone{0};
    FakeListServer server([&](const std::string& path) {
        if (path.find("cursor=old") != std::string::npos) {
            ++gone;
            return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(410, "", "Gone")}};
        }
        if (path.find("cursor=new") != std::string::npos) return FakeListServer::Ok(Page(2, 2, "new", false));
        // The first page names the old snapshot at first, the new one after it has gone.
        return FakeListServer::Ok(Page(0, 2, gone == 0 ? "old" : "new", true));
    });
    std::vector<ListedServer> list = Fetch(server);
    EXPECT_EQ(list.size(), 4u) << "nothing of the old snapshot is kept twice";
    // The four requests are the first page with "old", the 410 for its cursor, the first page
    // again with "new", and the second page. The third must therefore be the bare path, without
    // the cursor that has gone.
    EXPECT_EQ(server.Paths().size(), 4u);
    EXPECT_EQ(server.Paths()[2], "/v2/bf2/servers");
}

TEST(FetchServerList, FailsWhenTheSnapshotIsGoneTwice) {
    FakeListServer server([](const std::string& path) {
        if (path.find("cursor") != std::string::npos)
            return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(410, "", "Gone")}};
        return FakeListServer::Ok(Page(0, 2, "c", true));
    });
    EXPECT_EQ(ErrorOf(server), "the list on 127.0.0.1 changed twice while it was read (HTTP status 410)");
    // Two rounds of a first page and a 410 make four requests; there is no third round.
    EXPECT_EQ(server.Paths().size(), 4u);
}

TEST(FetchServerList, SaysWhatFailed) {
    struct Case {
        const char* name;
        FakeListServer::Handler handler;
        const char* error;
    };
    const Case cases[] = {
        {"another status",
         [](const std::string&) {
             return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(503, "busy", "Unavailable")}};
         },
         "127.0.0.1 is not available just now (HTTP status 503)"},
        {"a redirect is not followed",
         [](const std::string&) {
             // Written out by hand because the answer needs a Location header. Had the redirect
             // been followed, the error would concern the other host and not status 302.
             return std::vector<FakeListServer::Piece>{
                 {0, "HTTP/1.1 302 Found\r\nLocation: http://example.invalid/\r\nContent-Length: 0\r\n\r\n"}};
         },
         "127.0.0.1 sent the request to another address, which is not followed (HTTP status 302)"},
        {"malformed", [](const std::string&) { return FakeListServer::Ok(R"({"servers":[{"ip":)"); },
         "the answer is not a server list"},
        {"a malformed later page",
         [](const std::string& path) {
             // The first page is good, but one bad page fails the whole read: its two servers are
             // not handed out as a partial list.
             return FakeListServer::Ok(path.find("cursor") == std::string::npos ? Page(0, 2, "c", true) : "<html>");
         },
         "the answer is not a server list"},
    };
    for (const Case& c : cases) {
        FakeListServer server(c.handler);
        EXPECT_EQ(ErrorOf(server), c.error) << c.name;
    }
}

TEST(FetchServerList, EndsAtAPageWithMoreButNoWayOn) {
    // Going on takes both a cursor and a last server. The first ending has servers but an empty
    // cursor, the second a cursor but no server to name. Both end the read without an error,
    // keeping what was read: 2 + 2 servers, or just the 2 of the first page.
    for (const std::string& last :
         {Page(2, 2, "", true), std::string(R"({"servers":[],"cursor":"c","hasMore":true})")}) {
        FakeListServer server([&](const std::string& path) {
            return FakeListServer::Ok(path.find("cursor") == std::string::npos ? Page(0, 2, "c", true) : last);
        });
        EXPECT_EQ(Fetch(server).size(), last.find("10.0") == std::string::npos ? 2u : 4u) << last;
        EXPECT_EQ(server.Paths().size(), 2u);
    }
}

TEST(FetchServerList, ReadsAtMostThePageLimit) {
    std::atomic<int> n{0};
    FakeListServer server([&](const std::string&) {
        // Each request gets a new server, so the page limit stops the read and not a lack of new
        // entries. Reaching it is an error, whereas the limit of servers gives a shortened list.
        int page = n++;
        return FakeListServer::Ok(Page(page, 1, "c", true));  // never says it is done
    });
    servers::FetchLimits limits;
    limits.MaxPages = 5;
    EXPECT_EQ(ErrorOf(server, limits), "more than 5 pages");
    EXPECT_EQ(server.Paths().size(), 5u);
}

TEST(FetchServerList, ReadsAtMostTheByteLimitInAll) {
    FakeListServer server([](const std::string& path) {
        return FakeListServer::Ok(path.find("cursor") == std::string::npos ? Page(0, 40, "c", true)
                                                                           : Page(40, 40, "c", false));
    });
    servers::FetchLimits limits;
    limits.MaxBytes = Page(0, 40, "c", true).size() + 100;  // the first page fits, not both
    EXPECT_EQ(ErrorOf(server, limits), "the list is larger than " + std::to_string(limits.MaxBytes) + " bytes");
    // The limit is the exact sum of both bodies and the read succeeds, so the bound is inclusive,
    // runs over all pages together and does not count the headers.
    limits.MaxBytes = Page(0, 40, "c", true).size() + Page(40, 40, "c", false).size();
    EXPECT_EQ(Fetch(server, limits).size(), 80u);
}

TEST(FetchServerList, CutsTheListAtItsLimitOfServersAndReadsNoFurtherPage) {
    // Pages of 3 servers, 5 of them, each with one player; a server of the second page
    // is listed on the first already.
    FakeListServer server([](const std::string& path) {
        std::size_t after = path.find("after=10.0.0.");
        int page = after == std::string::npos ? 0 : std::atoi(path.c_str() + after + 13) / 3;
        std::string body = Page(page * 3, 3, "c", page < 4);
        // Server 0 takes the address of server 3, the first of the second page, but keeps its own
        // name: address and port alone make the two the same. That leaves 14 different servers out
        // of 15 entries.
        if (page == 0) body.replace(body.find(R"("ip":"10.0.0.1")"), 15, R"("ip":"10.0.0.4")");
        std::string player = R"("players":[{"name":"p"}],"port")";
        // The inserted text ends in "port" itself, so the search must resume behind it or it would
        // find the same place for ever. The quotes keep "queryPort" from matching.
        for (std::size_t at = 0; (at = body.find(R"("port")", at)) != std::string::npos; at += player.size())
            body.replace(at, 6, player);
        return FakeListServer::Ok(body);
    });
    struct Case {
        std::size_t maxServers;
        std::size_t maxPlayers;
        std::size_t kept;
        bool cut;
        std::size_t pages;
        std::size_t players;
    };
    // Cut is set by a new server that finds no place, not by reaching the limit. With 4, the
    // second page adds one server and its next is too many, so two pages are read. With 5, the
    // second page fills the list exactly and the third has to be read to find one more. With 14
    // nothing is left over. A limit of 4 players drops the players beyond it but keeps all
    // servers, and Cut stays false.
    const Case cases[] = {
        {100, 100, 14, false, 5, 14},  // the one listed twice is kept once
        {14, 100, 14, false, 5, 14},  {13, 100, 13, true, 5, 13},
        {4, 100, 4, true, 2, 4},      {5, 100, 5, true, 3, 5},  // the server listed twice takes no place of another
        {6, 100, 6, true, 3, 6},      {100, 4, 14, false, 5, 4},
    };
    for (const Case& c : cases) {
        // One fake server serves all the rows and its paths add up, so the pages of a row are the
        // difference.
        const std::size_t pagesBefore = server.Paths().size();
        servers::FetchLimits limits;
        limits.MaxServers = c.maxServers;
        limits.MaxPlayers = c.maxPlayers;
        servers::FetchedList list = FetchServerList(servers::ParseListUrl(server.Url()), "test", limits);
        EXPECT_EQ(list.Servers.size(), c.kept) << c.maxServers;
        EXPECT_EQ(list.Cut, c.cut) << c.maxServers;
        EXPECT_EQ(server.Paths().size() - pagesBefore, c.pages) << c.maxServers;
        std::size_t players = 0;
        for (const ListedServer& listed : list.Servers) players += listed.Roster.Players.size();
        EXPECT_EQ(players, c.players) << c.maxServers << " " << c.maxPlayers;
    }
}

TEST(FetchServerList, GivesUpAtTheOverallDeadlineWhateverTheServerDoes) {
    const std::string body = Page(0, 2, "c", false);
    const std::string answer = FakeListServer::Answer(200, body);
    std::vector<FakeListServer::Piece> dripping;
    // One character every 150 ms means about ten by the deadline, far from a whole answer. A
    // timeout that starts anew with each byte received would never end this read.
    for (char c : answer) dripping.push_back({150, std::string(1, c)});
    struct Case {
        const char* name;
        std::vector<FakeListServer::Piece> pieces;
    };
    const Case cases[] = {
        {"silent", {{60000, ""}}},
        {"dripping", dripping},
    };
    for (const Case& c : cases) {
        FakeListServer server([&](const std::string&) { return c.pieces; });
        servers::FetchLimits limits;
        limits.TotalMs = 1500;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ErrorOf(server, limits), "no complete list within 1500 ms") << c.name;
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // Leaves one second beyond the deadline for a slow machine.
        EXPECT_LT(spent.count(), 2500) << c.name;
    }
}

TEST(FetchServerList, SpendsOneDeadlineOnAllPages) {
    // Each page comes after 400 ms: the third is not read within a deadline of 1 s.
    FakeListServer server([](const std::string&) {
        return std::vector<FakeListServer::Piece>{{400, FakeListServer::Answer(200, Page(0, 1, "c", true))}};
    });
    servers::FetchLimits limits;
    limits.TotalMs = 1000;
    // Pages would arrive after about 400, 800 and 1200 ms. Each is well within 1 s on its own, so
    // only a deadline shared by all of them fails here. Whole seconds are worded as "1 s", other
    // times in milliseconds.
    EXPECT_EQ(ErrorOf(server, limits), "no complete list within 1 s");
    EXPECT_LE(server.Paths().size(), 3u);
}

// A cancel set before the read asks nothing; one set while a page is on its way stops
// the read before the next page, long before the deadline.
TEST(FetchServerList, StopsAtACancelBetweenPages) {
    struct Case {
        const char* name;
        bool cancelledBefore;
        std::size_t pagesAsked;
    };
    const Case cases[] = {
        {"before the read", true, 0},
        {"while the first page comes", false, 1},
    };
    for (const Case& c : cases) {
        // Declared before the server, so it is destroyed after it and the handler never writes to
        // a flag that is gone.
        std::atomic<bool> cancel = c.cancelledBefore;
        FakeListServer server([&](const std::string&) {
            // Set when the request arrives, 300 ms before the page is sent. The page says that
            // more follow, so a second request would come if the flag were not looked at.
            cancel = true;
            return std::vector<FakeListServer::Piece>{{300, FakeListServer::Answer(200, Page(0, 1, "c", true))}};
        });
        servers::FetchLimits limits;
        limits.TotalMs = 5000;
        std::string error = "no error";
        auto start = std::chrono::steady_clock::now();
        try {
            FetchServerList(servers::ParseListUrl(server.Url()), servers::ListUserAgent(), limits, &cancel);
        } catch (const gw::Error& e) {
            error = e.what();
        }
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_EQ(error, "cancelled") << c.name;
        EXPECT_EQ(server.Paths().size(), c.pagesAsked) << c.name;
        EXPECT_LT(spent.count(), 2000) << c.name;
    }
}

TEST(ReadServerList, ReportsFailuresInTheResult) {
    // Here a failure does not throw: the message lands in Error, with a sentence before it that
    // can be shown as it is, and the list is empty.
    servers::ListResult bad = servers::ReadServerList("ftp://example.invalid/");
    EXPECT_TRUE(bad.Servers.empty());
    EXPECT_EQ(bad.Error,
              "The server list could not be read: the address \"ftp://example.invalid/\" is not an http or https "
              "address");
    FakeListServer server([](const std::string&) { return FakeListServer::Ok(Page(0, 2, "c", false)); });
    servers::ListResult good = servers::ReadServerList(server.Url());
    EXPECT_EQ(good.Error, "");
    EXPECT_EQ(good.Servers.size(), 2u);
}

TEST(ListCache, ReadsAtMostOncePerIntervalAndGivesTheLastAnswerMeanwhile) {
    std::uint64_t now = 100000;
    servers::ListCache cache([&] { return now; });
    int reads = 0;
    auto read = [&] {
        servers::ListResult result;
        // The n-th read gives n servers, so the size of a result tells which read it came from.
        // The second read also reports an error.
        result.Servers.resize(static_cast<std::size_t>(++reads));
        if (reads == 2) result.Error = "down";
        return result;
    };
    EXPECT_EQ(cache.Get(read)->Servers.size(), 1u);
    EXPECT_EQ(cache.Get(read)->ReadAt, 100000u);
    // At 114999 the result is 14999 ms old and still given; one more millisecond makes 15000 and
    // causes the second read. That one fails at 115000, is still given at 120000, and is replaced
    // at 130000.
    now += 14999;
    EXPECT_EQ(cache.Get(read)->Servers.size(), 1u);
    EXPECT_EQ(reads, 1);
    now += 1;
    servers::ListResult failed = *cache.Get(read);
    EXPECT_EQ(failed.Error, "down");
    EXPECT_EQ(failed.ReadAt, 115000u);
    now += 5000;
    EXPECT_EQ(cache.Get(read)->Error, "down") << "a failed read counts too";
    now += 10000;
    EXPECT_EQ(cache.Get(read)->Servers.size(), 3u);
    EXPECT_EQ(reads, 3);
    // A clock that went back (another source, a wrapped counter) does not stop reading for ever.
    now -= 50000;
    cache.Get(read);
    EXPECT_EQ(reads, 4);
}

TEST(ListCache, GivesEachListsLastResultWhateverItsAgeWithoutWaitingForARead) {
    std::uint64_t now = 100000;
    servers::ListCache cache([&] { return now; });
    EXPECT_TRUE(cache.LastResults().empty()) << "nothing read yet";
    // Makes a reader that gives a result of the wanted size. The lambda does not hide the
    // namespace of the same name, because a name before :: is looked up among namespaces and types
    // only.
    auto servers = [](std::size_t count) {
        return [count] {
            servers::ListResult result;
            result.Servers.resize(count);
            return result;
        };
    };
    cache.Get("a", servers(1));
    cache.Get("b", servers(2));
    now += 60000;  // both stale: still what the cache last had
    auto sizes = [&] {
        std::vector<std::size_t> counts;
        for (const auto& result : cache.LastResults()) counts.push_back(result->Servers.size());
        // Sorted, so the test does not depend on the order in which the cache gives its lists.
        std::sort(counts.begin(), counts.end());
        return counts;
    };
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{1, 2}));
    // While "a" is read again, its stale result is gone and "b"'s is given at once: the
    // read holds no lock that the look waits for.
    std::vector<std::size_t> duringRead;
    cache.Get("a", [&] {
        // The look comes from inside the reader, on the thread that is in Get. A plain mutex held
        // there would hang the test.
        duringRead = sizes();
        return servers(3)();
    });
    EXPECT_EQ(duringRead, (std::vector<std::size_t>{2}));
    // The new result for "a" has 3 servers and takes the place of the old one with 1, while "b"
    // was not read again.
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{2, 3}));
}

}  // namespace

}  // namespace gw::servers

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <string>

#include "servers/ServerBrowser.h"
#include "servers/list/ListPage.h"

namespace gw::servers {

namespace {

using servers::ParseListPage;

// This process's working set now and at its peak, in bytes.
PROCESS_MEMORY_COUNTERS MemoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return counters;
}

TEST(ParseListPage, ReadsASixteenMegabytePageWithLittleMoreMemoryThanItsRows) {
    // Servers as small as a list can give them, and servers that carry players; each
    // page fills the 16 MB a list may have, and is made before the peak is taken.
    struct Case {
        const char* what;
        std::string (*server)(int n);
        std::size_t players;  // on each server
    };
    const Case cases[] = {
        {"minimal servers",
         [](int n) {
             return R"({"ip":"10.)" + std::to_string(n >> 16 & 255) + "." + std::to_string(n >> 8 & 255) + "." +
                    std::to_string(n & 255) + R"(","port":1})";
         },
         0},
        {"servers with players",
         [](int n) {
             std::string server = R"({"ip":"10.)" + std::to_string(n >> 16 & 255) + "." + std::to_string(n >> 8 & 255) +
                                  "." + std::to_string(n & 255) + R"(","port":16567,"name":"Server )" +
                                  std::to_string(n) + R"(","players":[)";
             for (int p = 0; p < 12; ++p)
                 server += (p ? "," : "") + std::string(R"({"name":"=TAG= Player )") + std::to_string(p) +
                           R"(","score":12,"kills":3,"deaths":4,"ping":55,"team":)" + std::to_string(p % 2 + 1) + "}";
             return server + R"(],"teams":[{"index":1,"label":"MEC","tickets":100},{"index":2,"label":"USMC"}]})";
         },
         12},
    };
    for (const Case& c : cases) {
        const std::size_t size = 16u << 20;
        std::string body;
        body.reserve(size);
        body = R"({"servers":[)";
        std::size_t listed = 0;
        for (int n = 0;; ++n, ++listed) {
            std::string server = c.server(n);
            if (body.size() + server.size() + 40 > size) break;
            if (n > 0) body += ',';
            body += server;
        }
        body += R"(],"cursor":"c","hasMore":false})";
        // From the working set now, not the peak before: a case's peak is not hidden
        // by a higher one of the case before it (the measure can only come out larger).
        const std::size_t before = MemoryCounters().WorkingSetSize;
        {
            servers::ListPage page = ParseListPage(body);
            // The rows the window is given are a copy of the list, which the list's cache keeps.
            servers::ListRows rows = servers::MakeRows(page.Servers, {}, {"bf2"});
            const std::size_t grown = MemoryCounters().PeakWorkingSetSize - before;
            EXPECT_LE(grown, 64u << 20) << c.what << ": " << (grown >> 20) << " MB more";
            EXPECT_EQ(rows.Rows.size(), page.Servers.size()) << c.what;
            EXPECT_EQ(page.Servers.size(), std::min(listed, servers::MaxListedServers)) << c.what;
            EXPECT_EQ(page.Cut, listed > servers::MaxListedServers) << c.what;
            EXPECT_EQ(page.PlayersKept, std::min(page.Servers.size() * c.players, servers::MaxPlayersInList)) << c.what;
        }
    }
}

}  // namespace

}  // namespace gw::servers

/*
 * Checks how the servers of a list are counted for each installed mod folder, how such a count is
 * put into words, and how a reader fetches the list in the background and reports the counts.
 * Counting and wording are tested on plain tables of cases. The reader's tests start a fake list
 * server, hand the reader a callback made by Reports, call Read and then block in Wait until the
 * callback has stored a report. Test and callback meet only in Reports, whose mutex guards what
 * came in.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FakeServers.h"
#include "servers/ModActivity.h"
#include "servers/ModActivityReader.h"

namespace gw::servers {

namespace {

using gw::test::FakeListServer;

// The servers made here share one address, so a case that needs several of them tells them apart
// by port.
ListedServer Server(const std::string& mod, std::optional<int> players, unsigned short port = 16567) {
    return {.Ip = "10.0.0.1", .Port = port, .Players = players, .GameVariant = mod};
}

// A server whose players data holds `people` and `bots`, and the count given or not.
ListedServer WithRoster(const std::string& mod, std::optional<int> players, int people, int bots, unsigned short port) {
    ListedServer server = Server(mod, players, port);
    // The people come first and the bots after them: with 3 people and 2 bots, p0 to p2 are
    // people, and p3 and p4 are bots.
    for (int i = 0; i < people + bots; ++i)
        server.Roster.Players.push_back({.Name = "p" + std::to_string(i), .Bot = i >= people});
    return server;
}

// Leaves the list's count out, so that the number of players has to come from the players given
// here.
ListedServer WithPlayers(const std::string& mod, const std::vector<Player>& players, unsigned short port = 16567) {
    ListedServer server = Server(mod, std::nullopt, port);
    server.Roster.Players = players;
    return server;
}

TEST(CountModActivity, CountsTheServersAndPlayersOfEachInstalledFolder) {
    // Each expected vector below has one entry for each of these folders, in this order: its
    // servers, its players and the friends among them.
    const std::vector<std::string> installed = {"fh2", "XPack", "bf2", "pr"};
    struct Case {
        const char* what;
        std::vector<ListedServer> servers;
        std::vector<ModActivity> expected;  // by installed folder
        std::vector<std::string> friends{};
    };
    // In the friends case both people on fh2 are friends, Bob behind his clan tag and "ann" in
    // another letter case, while the bot Carl counts neither as a player nor as a friend: {1, 2,
    // 2}. On bf2 "BOB" matches but the longer "Bobby" does not, hence {1, 2, 1}. Ann's server is
    // of a mod that is not installed, so she counts nowhere.
    const Case cases[] = {
        {"an empty list", {}, {{}, {}, {}, {}}},
        {"servers and players add up per mod",
         {Server("fh2", 30), Server("fh2", 12, 16568), Server("bf2", 0), Server("fh2", std::nullopt, 16569)},
         {{3, 42, 0}, {}, {1, 0, 0}, {}}},
        {"the server's mod matches a folder in any letter case",
         {Server("xpack", 5), Server("XPACK", 7, 16568), Server("Fh2", 1, 16569)},
         {{1, 1, 0}, {2, 12, 0}, {}, {}}},
        {"mods not installed and servers naming none count for nothing",
         {Server("poe2", 60), Server("", 20, 16568), Server("fh", 3, 16569), Server("fh2x", 4, 16570)},
         {{}, {}, {}, {}}},
        {"a server without a count or players data has no players to count",
         {Server("pr", std::nullopt), Server("pr", std::nullopt, 16568)},
         {{}, {}, {}, {2, 0, 0}}},
        {"without a count the people of the players data count, and no bot",
         {WithRoster("pr", std::nullopt, 3, 2, 16567), WithRoster("pr", std::nullopt, 0, 8, 16568)},
         {{}, {}, {}, {2, 3, 0}}},
        {"the list's count wins over its players data",
         {WithRoster("bf2", 40, 3, 0, 16567), WithRoster("bf2", 0, 5, 0, 16568)},
         {{}, {}, {2, 40, 0}, {}}},
        {"the friends among their players count, with a clan tag before the name too, and no bot",
         {WithPlayers("fh2", {{.Name = "=ABC= Bob"}, {.Name = "ann"}, {.Name = "Carl", .Bot = true}}),
          WithPlayers("bf2", {{.Name = "BOB"}, {.Name = "Bobby"}}, 16568),
          WithPlayers("poe2", {{.Name = "Ann"}}, 16569)},
         {{1, 2, 2}, {}, {1, 2, 1}, {}},
         {"bob", "Ann", "Carl"}},
    };
    // Cases that name no friends get a finder built from an empty list, which must find none.
    for (const Case& c : cases)
        EXPECT_EQ(CountModActivity(c.servers, installed, FriendFinder(c.friends)), c.expected) << c.what;
}

TEST(ModActivityText, SaysWhoPlaysOnHowManyServers) {
    struct Case {
        ModActivity activity;
        const char* expected;
    };
    // No servers at all is told apart from servers with no one on them. Friends are mentioned only
    // when there are some, and "server" and "friend" take the singular at 1.
    const Case cases[] = {
        {{0, 0, 0}, "No servers online"},
        {{9, 0, 0}, "9 servers, no one playing"},
        {{1, 0, 0}, "1 server, no one playing"},
        {{9, 212, 0}, "212 playing on 9 servers"},
        {{1, 1, 0}, "1 playing on 1 server"},
        {{9, 212, 2}, "212 playing on 9 servers, 2 friends"},
        {{3, 40, 1}, "40 playing on 3 servers, 1 friend"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModActivityText(c.activity), c.expected)
            << c.activity.Servers << " servers, " << c.activity.Players << " players";
}

// What a reader reported, for a test to wait on.
struct Reports {
    std::mutex Mutex;
    std::condition_variable Changed;
    // One entry for each report, in order of arrival. An empty optional says that the list could
    // not be read, which is not the same as counts of zero.
    std::vector<std::optional<std::vector<ModActivity>>> Got;
    std::vector<ModActivityReader::Cancelled> Flags;  // each report's read's

    // The callback keeps a bare pointer to this object, so a Reports must outlive any report that
    // can still arrive. The tests declare it before the reader, which is therefore destroyed
    // first.
    ModActivityReader::Report Report() {
        return [this](std::optional<std::vector<ModActivity>> counts, ModActivityReader::Cancelled cancelled) {
            std::lock_guard lock(Mutex);
            Got.push_back(std::move(counts));
            Flags.push_back(std::move(cancelled));
            Changed.notify_all();
        };
    }
    // Waits until count reports have come in all, not for count new ones, so a test's second read
    // waits for 2. A report that came before the call is seen at once; false means that the time
    // ran out.
    bool Wait(std::size_t count, int ms) {
        std::unique_lock lock(Mutex);
        return Changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return Got.size() >= count; });
    }
};

// Gives fh2, spelt in two letter cases, 2 servers with 20 + 5 = 25 players, and pr 1 server with
// 9.
const char kTwoServers[] = R"({"servers":[{"ip":"10.0.0.1","port":16567,"numPlayers":20,"gameVariant":"fh2"},)"
                           R"({"ip":"10.0.0.2","port":16567,"numPlayers":5,"gameVariant":"FH2"},)"
                           R"({"ip":"10.0.0.3","port":16567,"numPlayers":9,"gameVariant":"pr"}]})";

TEST(ModActivityReader, ReportsTheCountsOfTheListOnceAndSharesTheCachesRateLimit) {
    FakeListServer list([](const std::string&) { return FakeListServer::Ok(kTwoServers); });
    auto cache = std::make_shared<ListCache>();
    Reports reports;
    ModActivityReader reader(cache, reports.Report());
    reader.Read(list.Url(), {"bf2", "fh2"});
    ASSERT_TRUE(reports.Wait(1, 10000));
    ASSERT_TRUE(reports.Got[0].has_value());
    // The counts follow the order of the folders passed to Read: bf2 has no server on the list,
    // fh2 has two.
    EXPECT_EQ(*reports.Got[0], (std::vector<ModActivity>{{0, 0, 0}, {2, 25, 0}}));

    // Read again at once, through the same cache: the last answer, not a new request.
    reader.Read(list.Url(), {"pr"});
    ASSERT_TRUE(reports.Wait(2, 10000));
    ASSERT_TRUE(reports.Got[1].has_value());
    EXPECT_EQ(*reports.Got[1], (std::vector<ModActivity>{{1, 9, 0}}));
    // One request for two reads: the second is counted anew for other folders, but from the list
    // that the cache still holds.
    EXPECT_EQ(list.Paths().size(), 1u);
    ASSERT_EQ(list.UserAgents().size(), 1u);
    EXPECT_EQ(list.UserAgents()[0], ListUserAgent());
}

// A report handed on to the window's thread may wait there while its read is cancelled:
// its flag tells it so where it is applied. Each way a read ends sets it; a read that
// goes on leaves it clear.
TEST(ModActivityReader, AReportsFlagIsSetOnceItsReadIsCancelled) {
    FakeListServer list([](const std::string&) { return FakeListServer::Ok(kTwoServers); });
    struct Case {
        const char* what;
        // Takes the owning pointer by reference, so that a case can destroy the reader as well as
        // call it.
        void (*end)(std::unique_ptr<ModActivityReader>& reader, const std::string& url);
        bool cancelled;
    };
    const Case cases[] = {
        {"nothing since", [](std::unique_ptr<ModActivityReader>&, const std::string&) {}, false},
        {"Cancel", [](std::unique_ptr<ModActivityReader>& reader, const std::string&) { reader->Cancel(); }, true},
        {"a new read",
         [](std::unique_ptr<ModActivityReader>& reader, const std::string& url) { reader->Read(url, {"pr"}); }, true},
        {"the reader's end", [](std::unique_ptr<ModActivityReader>& reader, const std::string&) { reader.reset(); },
         true},
    };
    for (const Case& c : cases) {
        Reports reports;
        // A cache of its own makes each case read the list anew, independent of the cases before
        // it.
        auto reader = std::make_unique<ModActivityReader>(std::make_shared<ListCache>(), reports.Report());
        reader->Read(list.Url(), {"fh2"});
        ASSERT_TRUE(reports.Wait(1, 10000)) << c.what;
        // The last case looks at the flag after the reader is destroyed, so this copy has to keep
        // the flag's value readable without the reader.
        ModActivityReader::Cancelled flag;
        {
            std::lock_guard lock(reports.Mutex);
            flag = reports.Flags[0];
        }
        ASSERT_TRUE(flag) << c.what;
        // Having been reported does not cancel a read, so the flag must still be clear here.
        EXPECT_FALSE(*flag) << c.what << ": before";
        c.end(reader, list.Url());
        // Checked with no waiting in between: the flag must be set by the time Cancel, Read or the
        // destructor returns.
        EXPECT_EQ(*flag, c.cancelled) << c.what;
    }
}

TEST(ModActivityReader, ReportsNothingKnownWhenTheListCannotBeRead) {
    // The first answer fails by its HTTP status; the second arrives with status 200 but cannot be
    // parsed. Either way a report must come, or whoever waits for the counts would wait for good.
    const std::vector<FakeListServer::Piece> answers[] = {
        {{0, FakeListServer::Answer(503, "", "Service Unavailable")}},
        {{0, FakeListServer::Answer(200, "this is no list")}},
    };
    for (const auto& answer : answers) {
        FakeListServer list([&](const std::string&) { return answer; });
        Reports reports;
        ModActivityReader reader(std::make_shared<ListCache>(), reports.Report());
        reader.Read(list.Url(), {"fh2"});
        ASSERT_TRUE(reports.Wait(1, 10000));
        EXPECT_FALSE(reports.Got[0].has_value()) << answer[0].Bytes;
    }
}

TEST(ModActivityReader, AReadCancelledOrLeftBehindReportsNothingAndIsNotWaitedFor) {
    // The list answers after 1.5 s; the reader goes (or is cancelled) long before.
    FakeListServer list([](const std::string&) {
        return std::vector<FakeListServer::Piece>{{1500, FakeListServer::Answer(200, kTwoServers)}};
    });
    auto cache = std::make_shared<ListCache>();
    Reports reports;
    const auto start = std::chrono::steady_clock::now();
    {
        // Destroyed at the end of this block, while its read is still under way.
        ModActivityReader gone(cache, reports.Report());
        gone.Read(list.Url(), {"fh2"});
    }
    ModActivityReader cancelled(cache, reports.Report());
    cancelled.Read(list.Url(), {"fh2"});
    cancelled.Cancel();
    // The bound lies below the 1.5 s the answer takes, so a destructor or a Cancel that waited for
    // the read would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << "the read was waited for";
    // Waits past the moment the answer arrives, so that a late report of either reader would be
    // caught.
    EXPECT_FALSE(reports.Wait(1, 3000));
}

TEST(ModActivityReader, CountsForgottenHope2FromItsOwnListBesideTheGames) {
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        bool fh2Down;
        std::optional<std::vector<ModActivity>> expected;
    };
    // With both lists read, fh2 has 20 + 5 players from the game's list and 14 from its own, 39 on
    // 3 servers. With its own list down it is reported as not known, rather than as the 25 players
    // the game's list alone would give, and pr keeps its count.
    const Case cases[] = {
        // 10.0.0.1 is on both lists, and counts once.
        {"both read", {"pr", "fh2"}, false, std::vector<ModActivity>{{1, 9, 0}, {3, 39, 0}}},
        {"Forgotten Hope 2's down", {"pr", "fh2"}, true, std::vector<ModActivity>{{1, 9, 0}, {.Known = false}}},
        {"without Forgotten Hope 2", {"pr"}, false, std::vector<ModActivity>{{1, 9, 0}}},
    };
    for (const Case& c : cases) {
        FakeListServer list([&](const std::string& path) {
            // One fake server plays both lists, and the path asked for decides which of them it
            // answers with.
            if (!path.starts_with("/v2/fh2/")) return FakeListServer::Ok(kTwoServers);
            if (c.fh2Down)
                return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(503, "", "Service Unavailable")}};
            return FakeListServer::Ok(
                R"({"servers":[{"ip":"10.0.0.1","port":16567,"numPlayers":20,"gameVariant":"fh2"},)"
                R"({"ip":"10.0.0.7","port":16567,"numPlayers":14,"gameVariant":"fh2"}]})");
        });
        Reports reports;
        ModActivityReader reader(std::make_shared<ListCache>(), reports.Report());
        reader.Read(list.Url(), c.installed, {}, {}, list.Url("/v2/fh2/servers"));
        ASSERT_TRUE(reports.Wait(1, 10000)) << c.what;
        EXPECT_EQ(reports.Got[0], c.expected) << c.what;
        std::size_t fh2Asked = 0;
        for (const std::string& path : list.Paths()) fh2Asked += path.starts_with("/v2/fh2/") ? 1 : 0;
        // The cases with fh2 have two installed folders and the one without has a single folder,
        // so the size tells whether its list should have been asked, once, or not at all.
        EXPECT_EQ(fh2Asked, c.installed.size() > 1 ? 1u : 0u) << c.what;
    }
}

}  // namespace

}  // namespace gw::servers

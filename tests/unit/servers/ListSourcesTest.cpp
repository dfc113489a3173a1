/*
 * Checks how several server lists are chosen, read, cached and merged into one. ListSourcesFor
 * picks the lists by the installed mod folders, ReadListsTogether reads them in parallel, and
 * CombineLists and CountListsActivity turn the results into one server list and into counts for
 * each mod. Sources and results are paired by position throughout, so their order has to be kept
 * from step to step. ListCache stands beside this and keeps the last answer for each address.
 * Nothing here uses the network: the reads are functions the tests supply.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "servers/ListSources.h"
#include "servers/ListsActivity.h"
#include "servers/ModActivity.h"

namespace gw::servers {

namespace {

// An empty OnlyMod marks the list that speaks for all mods; kFh2 speaks for fh2 alone. The
// addresses serve as text and as cache keys here and are not contacted.
const ListSource kGame{"Battlefield 2's list", "http://127.0.0.1:9/v2/bf2/servers", ""};
const ListSource kFh2{"Forgotten Hope 2's list", "http://127.0.0.1:9/v2/fh2/servers", "fh2"};

ListedServer At(const std::string& ip, unsigned short port, const std::string& mod, int players = 0) {
    return {.Ip = ip, .Port = port, .Players = players, .GameVariant = mod};
}

// Builds a successful result, which is one with an empty Error. ReadAt defaults to 1000 so that a
// case can tell a read list from the 0 expected when none was read.
std::shared_ptr<const ListResult> Read(std::vector<ListedServer> servers, std::uint64_t readAt = 1000,
                                       bool cut = false) {
    auto result = std::make_shared<ListResult>();
    result->Servers = std::move(servers);
    result->Cut = cut;
    result->ReadAt = readAt;
    return result;
}

// The fixed opening matters: CombineLists is expected to replace it with the name of the list when
// there are several sources, and to keep it when there is one.
std::shared_ptr<const ListResult> Failed(const std::string& reason) {
    auto result = std::make_shared<ListResult>();
    result->Error = "The server list could not be read: " + reason;
    return result;
}

// Leaves OnlyMod out, so the test that uses this checks that field separately.
std::vector<std::string> Names(const std::vector<ListSource>& sources) {
    std::vector<std::string> names;
    for (const ListSource& source : sources) names.push_back(source.Name + " at " + source.Url);
    return names;
}

std::vector<std::string> Addresses(const std::vector<ListedServer>& servers) {
    std::vector<std::string> addresses;
    for (const ListedServer& server : servers)
        addresses.push_back(server.Ip + ":" + std::to_string(server.Port) + " " + server.GameVariant);
    return addresses;
}

TEST(ListSourcesFor, AddsForgottenHope2sListOnlyForThoseWhoHaveIt) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        const char* fh2Url;
        std::vector<std::string> expected;
    };
    const std::string game = "Battlefield 2's list at http://g/v2/bf2/servers";
    const std::string fh2 = "Forgotten Hope 2's list at http://g/v2/fh2/servers";
    // The folder has to match as a whole, ignoring case: "fh" and "fh2x" do not bring in the
    // second list, while FH2 and Fh2 together bring it in once. Without an address the list is
    // left out even if the mod is installed.
    const Case cases[] = {
        {"no mods", {}, "http://g/v2/fh2/servers", {game}},
        {"mods without it", {"bf2", "xpack", "fh", "fh2x"}, "http://g/v2/fh2/servers", {game}},
        {"its folder", {"bf2", "fh2"}, "http://g/v2/fh2/servers", {game, fh2}},
        {"its folder in capitals, once for two", {"FH2", "Fh2"}, "http://g/v2/fh2/servers", {game, fh2}},
        {"no address for it", {"fh2"}, "", {game}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(ListSourcesFor("http://g/v2/bf2/servers", c.fh2Url, c.folders)), c.expected) << c.what;
    const std::vector<ListSource> both = ListSourcesFor("http://g/v2/bf2/servers", "http://g/f", {"fh2"});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].OnlyMod, "");
    EXPECT_EQ(both[1].OnlyMod, "fh2");
}

TEST(CombineLists, KeepsEveryListsServersOnceAndSaysWhichCouldNotBeRead) {
    struct Case {
        const char* what;
        std::vector<ListSource> sources;
        // Paired with sources by index; a null entry stands for a list that gave no result and is
        // treated as unread.
        std::vector<std::shared_ptr<const ListResult>> results;
        std::vector<std::string> servers;
        // Error is set when no list could be read, unread when at least one could. A caller can
        // thus show servers and still name the list that is missing.
        const char* error;
        const char* unread;
        std::uint64_t readAt;
        bool cut = false;
    };
    const Case cases[] = {
        {"one list read",
         {kGame},
         {Read({At("10.0.0.1", 16567, "bf2"), At("10.0.0.2", 16567, "fh2")})},
         {"10.0.0.1:16567 bf2", "10.0.0.2:16567 fh2"},
         "",
         "",
         1000},
        {"one list down says so as ever",
         {kGame},
         {Failed("no connection")},
         {},
         "The server list could not be read: no connection",
         "",
         0},
        {"both read, a server on both once, as the first list gives it",
         {kGame, kFh2},
         {Read({At("10.0.0.1", 16567, "bf2"), At("10.0.0.2", 16567, "fh2")}, 3000),
          Read({At("10.0.0.2", 16567, "FH2"), At("10.0.0.2", 16568, "fh2"), At("10.0.0.3", 16567, "fh2")}, 2000, true)},
         {"10.0.0.1:16567 bf2", "10.0.0.2:16567 fh2", "10.0.0.2:16568 fh2", "10.0.0.3:16567 fh2"},
         "",
         "",
         2000,
         true},
        {"Forgotten Hope 2's down, the game's servers stay",
         {kGame, kFh2},
         {Read({At("10.0.0.1", 16567, "bf2")}), Failed("status 503")},
         {"10.0.0.1:16567 bf2"},
         "",
         "Forgotten Hope 2's list could not be read: status 503",
         1000},
        {"the game's down, Forgotten Hope 2's servers stay",
         {kGame, kFh2},
         {Failed("no connection to 127.0.0.1."), Read({At("10.0.0.3", 16567, "fh2")}, 4000)},
         {"10.0.0.3:16567 fh2"},
         "",
         "Battlefield 2's list could not be read: no connection to 127.0.0.1.",
         4000},
        {"both down, each named",
         {kGame, kFh2},
         {Failed("time-out."), Failed("status 503.")},
         {},
         "Battlefield 2's list could not be read: time-out; Forgotten Hope 2's list could not be read: status 503.",
         "",
         0},
        {"a list without a result could not be read",
         {kGame, kFh2},
         {Read({At("10.0.0.1", 16567, "bf2")}), nullptr},
         {"10.0.0.1:16567 bf2"},
         "",
         "Forgotten Hope 2's list could not be read: it was not read",
         1000},
    };
    for (const Case& c : cases) {
        const CombinedList combined = CombineLists(c.sources, c.results);
        EXPECT_EQ(Addresses(combined.Servers), c.servers) << c.what;
        EXPECT_EQ(combined.Error, c.error) << c.what;
        EXPECT_EQ(combined.Unread, c.unread) << c.what;
        EXPECT_EQ(combined.ReadAt, c.readAt) << c.what;
        EXPECT_EQ(combined.Cut, c.cut) << c.what;
    }
}

// Keeps "no servers" and "not known" apart. A mod with a list of its own is judged by that list,
// the others by the game's list, so one failure blanks just the mods that depend on it.
TEST(CountListsActivity, TellsNothingOfAModWhoseListCouldNotBeRead) {
    // The counts come back in this order, and FH2 has to match the lists' fh2 regardless of case.
    const std::vector<std::string> installed = {"bf2", "FH2", "pr"};
    struct Case {
        const char* what;
        std::vector<ListSource> sources;
        std::vector<std::shared_ptr<const ListResult>> results;
        std::optional<std::vector<ModActivity>> expected;
        std::vector<std::string> lines;
    };
    const ModActivity unknown{.Known = false};
    // In the first case fh2 adds up to 30 + 2 = 32 players on 2 servers. With Forgotten Hope 2's
    // list down, pr still reads "No servers online", because the game's list was read and has
    // none. With the game's list down, bf2 and pr are both unknown. When no list was read there
    // are no counts at all, and when the game's list is the sole source it answers for fh2 too.
    const Case cases[] = {
        {"both read, counted together",
         {kGame, kFh2},
         {Read({At("10.0.0.1", 16567, "bf2", 10), At("10.0.0.2", 16567, "pr", 4)}),
          Read({At("10.0.0.3", 16567, "fh2", 30), At("10.0.0.3", 16568, "fh2", 2)})},
         std::vector<ModActivity>{{1, 10, 0}, {2, 32, 0}, {1, 4, 0}},
         {"10 playing on 1 server", "32 playing on 2 servers", "4 playing on 1 server"}},
        {"Forgotten Hope 2's down: its line is empty, not \"No servers online\"",
         {kGame, kFh2},
         {Read({At("10.0.0.1", 16567, "bf2", 10)}), Failed("status 503")},
         std::vector<ModActivity>{{1, 10, 0}, unknown, {}},
         {"10 playing on 1 server", "", "No servers online"}},
        {"the game's down: only Forgotten Hope 2 is told",
         {kGame, kFh2},
         {Failed("status 503"), Read({At("10.0.0.3", 16567, "fh2", 0)})},
         std::vector<ModActivity>{unknown, {1, 0, 0}, unknown},
         {"", "1 server, no one playing", ""}},
        {"both down: nothing", {kGame, kFh2}, {Failed("a"), Failed("b")}, std::nullopt, {}},
        {"the game's list alone tells every mod",
         {kGame},
         {Read({At("10.0.0.3", 16567, "fh2", 5)})},
         std::vector<ModActivity>{{}, {1, 5, 0}, {}},
         {"No servers online", "5 playing on 1 server", "No servers online"}},
    };
    for (const Case& c : cases) {
        const auto counts = CountListsActivity(c.sources, c.results, installed);
        EXPECT_EQ(counts, c.expected) << c.what;
        // Without counts there is nothing to turn into lines, and the comparison above has already
        // checked that case.
        if (!counts) continue;
        std::vector<std::string> lines;
        for (const ModActivity& activity : *counts) lines.push_back(ModActivityText(activity));
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Each read waits until every one has begun: read one after another, they would
// wait for ever, and give up after a while to say so.
TEST(ReadListsTogether, ReadsEveryListAtOnceAndGivesTheResultsInTheirOrder) {
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    std::atomic<int> waitedInVain{0};
    const std::vector<ListSource> sources = {kGame, kFh2, {"A third list", "http://127.0.0.1:9/third", "third"}};
    const auto results = ReadListsTogether(sources, [&](const ListSource& source) {
        std::unique_lock lock(mutex);
        ++begun;
        changed.notify_all();
        // wait_for releases the mutex while it waits, which lets the other reads come in and raise
        // begun. A timeout is counted here and checked after all reads are over, so the test fails
        // instead of hanging.
        if (!changed.wait_for(lock, std::chrono::seconds(10), [&] { return begun == 3; })) ++waitedInVain;
        // An exception from one read must become that list's Error and leave the other two results
        // intact.
        if (source.OnlyMod == "third") throw std::runtime_error("the third list broke");
        // The result carries marks of its source, so a mix-up of the order would show. The first
        // two addresses are both 33 characters long and give the same port; the mod tells them
        // apart.
        return Read({At("10.0.0.1", static_cast<unsigned short>(source.Url.size()), source.OnlyMod)});
    });
    EXPECT_EQ(waitedInVain, 0) << "the lists were read one after another";
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(Addresses(results[0]->Servers),
              (std::vector<std::string>{"10.0.0.1:" + std::to_string(kGame.Url.size()) + " "}));
    EXPECT_EQ(Addresses(results[1]->Servers),
              (std::vector<std::string>{"10.0.0.1:" + std::to_string(kFh2.Url.size()) + " fh2"}));
    EXPECT_EQ(results[2]->Error, "The server list could not be read: the third list broke");
}

// The size of each answer tells which read it came from: 1, 2 and so on for the game, 10, 20 and
// so on for Forgotten Hope 2. The game's list is read at 100000 and the other at 110000. At 115000
// the first is 15 s old and read again, while the second is 5 s old and comes from the cache with
// its ReadAt unchanged.
TEST(ListCache, KeepsEachListsLastAnswerAndIntervalApart) {
    std::uint64_t now = 100000;
    // The clock is a function, so the test moves time on by changing now instead of sleeping.
    ListCache cache([&] { return now; });
    int gameReads = 0;
    int fh2Reads = 0;
    auto game = [&] {
        ListResult result;
        result.Servers.resize(static_cast<std::size_t>(++gameReads));
        return result;
    };
    auto fh2 = [&] {
        ListResult result;
        result.Servers.resize(static_cast<std::size_t>(10 * ++fh2Reads));
        return result;
    };
    EXPECT_EQ(cache.Get(kGame.Url, game)->Servers.size(), 1u);
    now += 10000;
    EXPECT_EQ(cache.Get(kFh2.Url, fh2)->Servers.size(), 10u) << "one list's answer is not the other's";
    now += 5000;
    EXPECT_EQ(cache.Get(kGame.Url, game)->Servers.size(), 2u) << "the game's list is 15 s old";
    EXPECT_EQ(cache.Get(kFh2.Url, fh2)->Servers.size(), 10u) << "Forgotten Hope 2's list is 5 s old";
    EXPECT_EQ(cache.Get(kFh2.Url, fh2)->ReadAt, 110000u);
    EXPECT_EQ(gameReads, 2);
    EXPECT_EQ(fh2Reads, 1);
}

// Holds the game's read open on a second thread and reads the other list meanwhile. A cache that
// kept one lock during its reads would make the second Get wait for the first.
TEST(ListCache, ReadsTwoListsSideBySide) {
    ListCache cache;
    std::mutex mutex;
    std::condition_variable changed;
    bool gameBegun = false;
    bool fh2Done = false;
    std::thread gameReader([&] {
        cache.Get(kGame.Url, [&] {
            std::unique_lock lock(mutex);
            gameBegun = true;
            changed.notify_all();
            // The game's read lasts until Forgotten Hope 2's is over.
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return fh2Done; });
            return ListResult{};
        });
    });
    {
        // The second read may start only once the first is under way; otherwise the two might not
        // overlap and the test would prove nothing.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return gameBegun; }));
    }
    const auto start = std::chrono::steady_clock::now();
    cache.Get(kFh2.Url, [] { return ListResult{}; });
    // The limit of 5 s lies below the 10 s after which the game's read gives up waiting, so a Get
    // that was held up until then cannot pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
        << "Forgotten Hope 2's read waited for the game's";
    {
        // The flag changes under the mutex the waiting read uses, so the wake-up cannot fall
        // between its check and its wait.
        std::lock_guard lock(mutex);
        fh2Done = true;
        changed.notify_all();
    }
    // The reader uses the cache, the mutex and the flags of this function, so it has to end before
    // they go out of scope.
    gameReader.join();
}

}  // namespace

}  // namespace gw::servers

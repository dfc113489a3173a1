/*
 * Checks how the server browser turns lists, favourites and recent servers into rows, which query
 * ports it asks, and how a refresh runs. The functions that make rows, pick targets and apply
 * answers are tested on plain values. The browser's own tests use fake list and game servers on
 * the local machine: Refresh reports the list with its rows, then the answers in batches that name
 * rows by index, then the end of the round. Reports gathers these events under a mutex, and a test
 * waits for answers or for the end before it looks at the rows.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "FakeServers.h"
#include "servers/ServerBrowser.h"

namespace gw::servers {

namespace {

using gw::test::FakeGameServers;
using gw::test::FakeListServer;
using servers::ServerRow;

// "FH2" is spelt differently from the "fh2" of the lists, so the tests can tell the installed
// folder's name from the list's.
const std::vector<std::string> kInstalled = {"bf2", "FH2"};

TEST(MakeRows, ListsTheServersOfInstalledModsThenTheFavouritesMissingFromTheList) {
    std::vector<servers::ListedServer> listed = {
        {.Ip = "1.1.1.1", .Port = 16567, .QueryPort = 29900, .GameVariant = "fh2"},
        {.Ip = "2.2.2.2", .Port = 16567, .QueryPort = 29901, .GameVariant = "pr"},
        {.Ip = "3.3.3.3", .Port = 16567, .QueryPort = 29907},
        {.Ip = "5.5.5.5", .Port = 16567, .QueryPort = 29900, .GameVariant = "pr"},
    };
    servers::ListRows made = servers::MakeRows(
        listed,
        {{"2.2.2.2", 16567, 29900}, {"3.3.3.3", 16567, 29900}, {"4.4.4.4", 16000, 29950}, {"6.6.6.6", 16567, 29900}},
        kInstalled);
    EXPECT_EQ(made.OfOtherMods, 2u) << "the servers of a mod not installed are counted";
    std::vector<ServerRow>& rows = made.Rows;
    ASSERT_EQ(rows.size(), 4u) << "a server of a mod not installed has no row, a favourite one neither";
    EXPECT_EQ(rows[0].Listed.Ip, "1.1.1.1");
    EXPECT_EQ(rows[0].InstalledMod, "FH2");
    EXPECT_FALSE(rows[0].Favourite);
    EXPECT_EQ(rows[1].Listed.Ip, "3.3.3.3") << "a server whose mod the list does not give is asked";
    EXPECT_EQ(rows[1].InstalledMod, "");
    EXPECT_TRUE(rows[1].Favourite);
    EXPECT_TRUE(rows[1].OnList);
    EXPECT_EQ(rows[1].Listed.QueryPort, 29907) << "the list's query port wins over the stored one";
    EXPECT_TRUE(rows[2].Favourite);
    EXPECT_FALSE(rows[2].OnList);
    EXPECT_EQ(rows[2].Listed.Ip, "4.4.4.4");
    EXPECT_EQ(rows[2].Listed.QueryPort, 29950);

    // A server without the list's word takes its mod from its own answer; a listed mod stays the list's.
    servers::ApplyStatus(rows[2], {.PingMs = 20, .Mod = "bf2", .Password = true}, kInstalled);
    // This favourite was stored with 29950, which is not the default query port, so its answer is
    // taken although it names no game port.
    EXPECT_EQ(rows[2].InstalledMod, "bf2");
    EXPECT_EQ(rows[2].Mod(), "bf2");
    EXPECT_TRUE(rows[2].HasPassword());
    servers::ApplyStatus(rows[0], {.PingMs = 20, .Mod = "bf2"}, kInstalled);
    EXPECT_EQ(rows[0].InstalledMod, "FH2");
    // Mod() gives the mod as the list spells it, while InstalledMod gives the folder as it is
    // installed.
    EXPECT_EQ(rows[0].Mod(), "fh2");

    // A favourite whose query port was not known: only an answer for its game port is
    // its own; another's gives the row neither its mod nor its name and ping.
    struct Case {
        std::optional<unsigned short> hostPort;
        const char* installed;
    };
    for (const Case& c : {Case{16567, "bf2"}, Case{16568, ""}, Case{std::nullopt, ""}}) {
        // A copy for each answer, since ApplyStatus changes the row and the next case needs it
        // untouched.
        ServerRow row = rows[3];
        servers::ApplyStatus(row, {.PingMs = 30, .Name = "Other", .Mod = "bf2", .HostPort = c.hostPort}, kInstalled);
        EXPECT_EQ(row.InstalledMod, c.installed) << c.hostPort.value_or(0);
        EXPECT_EQ(row.Mod(), c.installed) << c.hostPort.value_or(0);
        EXPECT_EQ(row.Status.has_value(), *c.installed != '\0') << c.hostPort.value_or(0);
    }
}

TEST(MakeRows, MarksTheRecentServersAndAddsThoseMissingFromTheListAndTheFavourites) {
    const std::vector<servers::ListedServer> listed = {
        {.Ip = "1.1.1.1", .Port = 16567, .QueryPort = 29900, .GameVariant = "fh2"},
        {.Ip = "2.2.2.2", .Port = 16567, .QueryPort = 29901, .GameVariant = "pr"},
    };
    const std::vector<servers::RecentServer> recent = {
        {"1.1.1.1", 16567, 29900, "fh2", 500},  // on the list
        {"4.4.4.4", 16567, 29900, "bf2", 400},  // a favourite off the list
        {"7.7.7.7", 16000, 29910, "fh2", 300},  // neither
        {"2.2.2.2", 16567, 29901, "pr", 200},   // a mod not installed, on the list
        {"8.8.8.8", 16567, 29900, "pr", 100},   // a mod not installed, off the list
        {"7.7.7.7", 16000, 29910, "fh2", 50},   // twice: the first counts
    };
    const servers::ListRows made = servers::MakeRows(listed, {{"4.4.4.4", 16567, 29900}}, kInstalled, recent);
    struct Expected {
        const char* Ip;
        std::int64_t LastPlayed;
        bool OnList;
        bool Favourite;
        const char* InstalledMod;
        unsigned short QueryPort;
    };
    const Expected expected[] = {
        {"1.1.1.1", 500, true, false, "FH2", 29900},
        {"4.4.4.4", 400, false, true, "", 29900},
        {"7.7.7.7", 300, false, false, "FH2", 29910},
    };
    ASSERT_EQ(made.Rows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ServerRow& row = made.Rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(row.Listed.Ip, e.Ip) << i;
        EXPECT_EQ(row.LastPlayed, e.LastPlayed) << e.Ip;
        EXPECT_EQ(row.OnList, e.OnList) << e.Ip;
        EXPECT_EQ(row.Favourite, e.Favourite) << e.Ip;
        EXPECT_EQ(row.InstalledMod, e.InstalledMod) << e.Ip;
        EXPECT_EQ(row.Listed.QueryPort, e.QueryPort) << e.Ip;
    }
    EXPECT_EQ(made.OfOtherMods, 1u);
}

TEST(AnswerSpeaksForRow, TakesAGuessedQueryPortsAnswerOnlyForTheRowsGamePort) {
    struct Case {
        const char* name;
        bool onList;
        unsigned short queryPort;
        std::optional<unsigned short> hostPort;
        bool speaks;
    };
    // The row's game port is 16567. An answer is doubted only when the row is off the list and its
    // query port is the default, because another server of that host may be the one answering
    // there. It must then name 16567 itself, and saying nothing is not enough.
    const Case cases[] = {
        {"a listed server, whatever its answer says", true, servers::DefaultQueryPort, 16568, true},
        {"a listed server that says no game port", true, 29950, std::nullopt, true},
        {"a favourite's own query port", false, 29950, 16568, true},
        {"a guessed query port, answered for the game port", false, servers::DefaultQueryPort, 16567, true},
        {"a guessed query port, answered for another", false, servers::DefaultQueryPort, 16568, false},
        {"a guessed query port, no game port said", false, servers::DefaultQueryPort, std::nullopt, false},
    };
    for (const Case& c : cases) {
        ServerRow row;
        row.Listed = {.Ip = "4.4.4.4", .Port = 16567, .QueryPort = c.queryPort};
        row.OnList = c.onList;
        row.Favourite = true;
        EXPECT_EQ(servers::AnswerSpeaksForRow(row, {.Name = "Other", .HostPort = c.hostPort}), c.speaks) << c.name;
    }
}

TEST(QueryTargetsOf, AsksAtMostSixtyFourPortsOfOneAddressAndNoAddressWithoutServers) {
    struct Case {
        const char* ip;
        int rows;   // of that address, with query ports 20000, 20001, ...
        int asked;  // of them, how many get their query port
    };
    const Case cases[] = {
        {"10.0.0.1", 64, 64},      {"10.0.0.2", 65, 64},      {"10.0.0.3", 300, 64},     {"10.0.0.4", 1, 1},
        {"0.1.2.3", 1, 0},         {"224.0.0.1", 1, 0},       {"239.255.255.255", 1, 0}, {"240.0.0.1", 1, 0},
        {"255.255.255.255", 1, 0}, {"223.255.255.255", 1, 1}, {"1.0.0.0", 1, 1},
    };
    std::vector<ServerRow> rows;
    for (const Case& c : cases) {
        for (int i = 0; i < c.rows; ++i) {
            // The reference is good only until the next emplace_back, which may move the rows.
            ServerRow& row = rows.emplace_back();
            row.Listed = {.Ip = c.ip,
                          .Port = static_cast<unsigned short>(16000 + i),
                          .QueryPort = static_cast<unsigned short>(20000 + i)};
        }
    }
    // A row without a query port is never asked, and takes no place of its address.
    ServerRow& unknown = rows.emplace_back();
    unknown.Listed = {.Ip = "10.0.0.4", .Port = 1};
    const std::vector<servers::QueryTarget> targets = servers::QueryTargetsOf(rows);
    // A row that is not asked still gets a target, with query port 0. Targets and rows thus keep
    // the same indexes, and an answer can be matched to its row by position.
    ASSERT_EQ(targets.size(), rows.size());
    std::size_t at = 0;
    for (const Case& c : cases) {
        int asked = 0;
        // Here at runs on through all targets, while i starts again with each address and so gives
        // the query port expected of that row.
        for (int i = 0; i < c.rows; ++i, ++at) {
            EXPECT_EQ(targets[at].Ip, c.ip);
            if (targets[at].QueryPort == 0) continue;
            EXPECT_EQ(targets[at].QueryPort, 20000 + i) << c.ip << " the first ports are the ones asked";
            ++asked;
        }
        EXPECT_EQ(asked, c.asked) << c.ip;
    }
    EXPECT_EQ(targets.back().QueryPort, 0);
}

// What a browser reported, for a test to wait on.
struct Reports {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::optional<servers::ListSummary> List;
    // Answers name their rows by index into this vector, so it has to keep the order in which the
    // rows were reported.
    std::vector<ServerRow> Rows;
    // Counts single answers and not events, since one event may bring several.
    int Answers = 0;
    bool Done = false;

    // Gives the three events in the order of a round: the list with its rows, a batch of answers,
    // and the end. They hold a bare pointer to this object, so a Reports has to outlive the
    // browser; the tests declare it first.
    servers::ServerBrowser::Events Events() {
        return {[this](const servers::ListSummary& list, std::vector<ServerRow> rows) {
                    std::lock_guard lock(Mutex);
                    List = list;
                    Rows = std::move(rows);
                    Changed.notify_all();
                },
                [this](std::vector<std::pair<std::size_t, servers::ServerStatus>> answers) {
                    std::lock_guard lock(Mutex);
                    for (auto& [index, status] : answers) {
                        // The index comes from the browser, and at() throws if it lies outside the
                        // rows that were reported.
                        servers::ApplyStatus(Rows.at(index), status, kInstalled);
                        ++Answers;
                    }
                    Changed.notify_all();
                },
                [this] {
                    std::lock_guard lock(Mutex);
                    Done = true;
                    Changed.notify_all();
                }};
    }
    // Counts all answers since the start, including those that came before the call. False means
    // that the time ran out first.
    bool WaitAnswers(int count, int ms) {
        std::unique_lock lock(Mutex);
        return Changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return Answers >= count; });
    }
    bool WaitDone(int ms) {
        std::unique_lock lock(Mutex);
        return Changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return Done; });
    }
};

// Builds the part of a game server's answer that holds its keys and values, each ended by a null
// byte. It names no game port, so a favourite's answer made from it is taken only if its query
// port is not the default one.
std::string Keys(const std::string& name, const std::string& mod) {
    using namespace std::string_literals;
    // The s suffix keeps the null bytes, where a plain literal would end at the first of them. The
    // "3" has a literal of its own because "\03" would be read as a single octal escape.
    return "hostname\0"s + name + "\0gamevariant\0"s + mod + "\0numplayers\0"s + "3\0"s;
}

TEST(ServerBrowser, ReadsTheListThenAsksEveryServerAndTheFavourites) {
    // The three are told apart by index: 0 is the listed server, 1 the favourite, and 2 is listed
    // as well but stays silent.
    FakeGameServers game({{FakeGameServers::Kind::Answer, 0, Keys("listed", "fh2")},
                          {FakeGameServers::Kind::Answer, 0, Keys("favourite", "bf2")},
                          {FakeGameServers::Kind::Never, 0, ""}});
    // The answer is put together from the ports that the fake game servers were really given, so
    // those have to be running first.
    FakeListServer list([&](const std::string&) {
        return FakeListServer::Ok(R"({"servers":[{"ip":"127.0.0.1","port":16567,"queryPort":)" +
                                  std::to_string(game.Port(0)) +
                                  R"(,"gameVariant":"fh2"},{"ip":"127.0.0.1","port":16568,"queryPort":)" +
                                  std::to_string(game.Port(2)) + R"(,"gameVariant":"bf2"}],"hasMore":false})");
    });
    Reports reports;
    servers::ServerBrowser browser(std::make_shared<servers::ListCache>(), reports.Events());
    servers::ServerBrowser::Options options;
    options.ListUrl = list.Url();
    options.InstalledFolders = kInstalled;
    options.Favourites = {{"127.0.0.1", 16000, game.Port(1)}};
    browser.Refresh(options);
    // The end of the round must come although one server stays silent.
    ASSERT_TRUE(reports.WaitDone(5000));
    std::lock_guard lock(reports.Mutex);
    EXPECT_EQ(reports.List->Error, "");
    ASSERT_EQ(reports.Rows.size(), 3u);
    EXPECT_EQ(reports.Answers, 2);
    EXPECT_EQ(reports.Rows[0].Status->Name, "listed");
    EXPECT_FALSE(reports.Rows[1].Status) << "the server that never answers has no ping";
    EXPECT_EQ(reports.Rows[2].Status->Name, "favourite");
    // The favourite is on no list, so its mod can only have come from its own answer.
    EXPECT_EQ(reports.Rows[2].InstalledMod, "bf2");
}

TEST(ServerBrowser, HandsOverTheLastAnswersLongBeforeTheDeadline) {
    // A server that never answers keeps the round open until its deadline; the answer
    // that came must not wait for it.
    FakeGameServers game(
        {{FakeGameServers::Kind::Answer, 0, Keys("quick", "fh2")}, {FakeGameServers::Kind::Never, 0, ""}});
    // The list fails here on purpose, so that the rows are the two favourites and nothing else.
    FakeListServer list([](const std::string&) {
        return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(502, "", "Bad Gateway")}};
    });
    Reports reports;
    servers::ServerBrowser browser(std::make_shared<servers::ListCache>(), reports.Events());
    servers::ServerBrowser::Options options;
    options.ListUrl = list.Url();
    options.InstalledFolders = kInstalled;
    options.Favourites = {{"127.0.0.1", 16567, game.Port(0)}, {"127.0.0.1", 16568, game.Port(1)}};
    // Set to twice the 3 s allowed below, so that an answer held back until the deadline would
    // fail the test.
    options.Ping.DeadlineMs = 6000;
    const auto start = std::chrono::steady_clock::now();
    browser.Refresh(options);
    ASSERT_TRUE(reports.WaitAnswers(1, 6000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000))
        << "the answer waited for the deadline";
    // The silent server keeps the round open until the 6 s are over, so this wait has to be longer
    // than that.
    EXPECT_TRUE(reports.WaitDone(10000));
}

TEST(ServerBrowser, ShowsTheFavouritesWhileTheListIsDown) {
    FakeGameServers game({{FakeGameServers::Kind::Answer, 0, Keys("favourite", "fh2")}});
    FakeListServer list([](const std::string&) {
        return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(502, "", "Bad Gateway")}};
    });
    Reports reports;
    servers::ServerBrowser browser(std::make_shared<servers::ListCache>(), reports.Events());
    servers::ServerBrowser::Options options;
    options.ListUrl = list.Url();
    options.InstalledFolders = kInstalled;
    options.Favourites = {{"127.0.0.1", 16567, game.Port(0)}};
    browser.Refresh(options);
    ASSERT_TRUE(reports.WaitDone(5000));
    std::lock_guard lock(reports.Mutex);
    // The failure is reported with the rows and does not end the round: the favourites are still
    // shown and asked.
    EXPECT_EQ(reports.List->Error,
              "The server list could not be read: 127.0.0.1 could not reach the service behind it (HTTP status 502)");
    ASSERT_EQ(reports.Rows.size(), 1u);
    EXPECT_EQ(reports.Rows[0].Status->Name, "favourite");
    // The answer says "fh2"; the row gets the name of the folder as installed.
    EXPECT_EQ(reports.Rows[0].InstalledMod, "FH2");
}

TEST(ServerBrowser, ReportsNothingOnceCancelledOrGone) {
    FakeListServer list([](const std::string&) {
        // The delay of half a second leaves both rounds unfinished when one is cancelled and the
        // other's browser is destroyed.
        return std::vector<FakeListServer::Piece>{{500, FakeListServer::Answer(200, R"({"servers":[]})")}};
    });
    Reports reports;
    auto cache = std::make_shared<servers::ListCache>();
    servers::ServerBrowser::Options options;
    options.ListUrl = list.Url();
    {
        servers::ServerBrowser browser(cache, reports.Events());
        browser.Refresh(options);
        browser.Cancel();
        // Uses the same cache as the cancelled browser, so its round meets a read that is already
        // under way. It goes at the end of the block, together with the first.
        servers::ServerBrowser gone(cache, reports.Events());
        gone.Refresh(options);
    }
    // Waits well past the moment the list answers, so that a late event from either browser would
    // be noticed.
    EXPECT_FALSE(reports.WaitDone(1500));
    std::lock_guard lock(reports.Mutex);
    EXPECT_FALSE(reports.List);
    EXPECT_EQ(list.Paths().size(), 1u) << "the second round waited for the first one's read";
}

TEST(ServerBrowser, ARefreshWithinTheIntervalUsesTheLastAnswer) {
    FakeListServer list([](const std::string&) { return FakeListServer::Ok(R"({"servers":[]})"); });
    auto cache = std::make_shared<servers::ListCache>();
    servers::ServerBrowser::Options options;
    options.ListUrl = list.Url();
    // Each round has a browser and a Reports of its own. The cache is all they share, so it must
    // be what saves the second request.
    for (int round = 0; round < 2; ++round) {
        Reports reports;
        servers::ServerBrowser browser(cache, reports.Events());
        browser.Refresh(options);
        ASSERT_TRUE(reports.WaitDone(5000));
    }
    EXPECT_EQ(list.Paths().size(), 1u);
}

TEST(ServerBrowser, ReadsForgottenHope2sListBesideTheGamesAndShowsWhatEitherGave) {
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        bool gameDown;
        bool fh2Down;
        std::vector<std::string> rows;  // "<ip>:<port> <installed mod>"
        std::string error;
        const char* unread;
        std::size_t listed;
    };
    const char* const gameDown =
        "Battlefield 2's list could not be read: 127.0.0.1 is not available just now (HTTP status 503)";
    const char* const fh2Down =
        "Forgotten Hope 2's list could not be read: 127.0.0.1 is not available just now (HTTP status 503)";
    const Case cases[] = {
        {"both read, the server on both once",
         kInstalled,
         false,
         false,
         {"10.0.0.1:16567 bf2", "10.0.0.2:16567 FH2", "10.0.0.3:16567 FH2"},
         "",
         "",
         3},
        {"Forgotten Hope 2's down",
         kInstalled,
         false,
         true,
         {"10.0.0.1:16567 bf2", "10.0.0.2:16567 FH2"},
         "",
         fh2Down,
         2},
        {"the game's down", kInstalled, true, false, {"10.0.0.2:16567 FH2", "10.0.0.3:16567 FH2"}, "", gameDown, 2},
        {"both down", kInstalled, true, true, {}, std::string(gameDown) + "; " + fh2Down, "", 0},
        {"without Forgotten Hope 2 its list is never asked", {"bf2"}, false, false, {"10.0.0.1:16567 bf2"}, "", "", 2},
    };
    for (const Case& c : cases) {
        FakeListServer list([&](const std::string& path) {
            const bool fh2 = path.starts_with("/v2/fh2/");
            // Any path outside /v2/fh2/ is taken as the game's list, so each list can fail without
            // the other.
            if (fh2 ? c.fh2Down : c.gameDown)
                return std::vector<FakeListServer::Piece>{{0, FakeListServer::Answer(503, "", "Service Unavailable")}};
            return FakeListServer::Ok(
                fh2 ? R"({"servers":[{"ip":"10.0.0.2","port":16567,"gameVariant":"fh2","name":"fh2's"},)"
                      R"({"ip":"10.0.0.3","port":16567,"gameVariant":"fh2"}]})"
                    : R"({"servers":[{"ip":"10.0.0.1","port":16567,"gameVariant":"bf2"},)"
                      R"({"ip":"10.0.0.2","port":16567,"gameVariant":"fh2","name":"the game's"}]})");
        });
        Reports reports;
        servers::ServerBrowser browser(std::make_shared<servers::ListCache>(), reports.Events());
        servers::ServerBrowser::Options options;
        options.ListUrl = list.Url();
        options.Fh2ListUrl = list.Url("/v2/fh2/servers");
        options.InstalledFolders = c.installed;
        browser.Refresh(options);
        ASSERT_TRUE(reports.WaitDone(10000)) << c.what;
        std::lock_guard lock(reports.Mutex);
        std::vector<std::string> rows;
        for (const ServerRow& row : reports.Rows)
            rows.push_back(row.Listed.Ip + ":" + std::to_string(row.Listed.Port) + " " + row.InstalledMod);
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_EQ(reports.List->Error, c.error) << c.what;
        EXPECT_EQ(reports.List->Unread, c.unread) << c.what;
        EXPECT_EQ(reports.List->Listed, c.listed) << c.what;
        if (!c.gameDown && c.rows.size() > 1) {
            EXPECT_EQ(reports.Rows[1].Listed.Name, "the game's") << c.what << ": the first list's entry is kept";
        }
        std::size_t fh2Asked = 0;
        for (const std::string& path : list.Paths()) fh2Asked += path.starts_with("/v2/fh2/") ? 1 : 0;
        // Its list is asked once when the folder is installed, with no second try after a 503. Two
        // installed folders mean that it is there, one that it is not.
        EXPECT_EQ(fh2Asked, c.installed.size() > 1 ? 1u : 0u) << c.what;
    }
}

}  // namespace

}  // namespace gw::servers

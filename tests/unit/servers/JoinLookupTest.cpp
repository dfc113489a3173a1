/*
 * Checks how the address a player wants to join becomes a found server: its mod, password flag,
 * map, version, IP address and query port. LookUpServer reaches the outside through three
 * functions, ReadList, Resolve and Ask, so a fake world can play the list, the name lookup and the
 * game servers and note who was asked. The host is resolved first, then the list is read and
 * matched by address and game port, and the server itself is asked where the list leaves something
 * open. Further cases cover ResolveIpv4, the network services against a local HTTP list server,
 * and the plain search of ListedMod.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServers.h"
#include "servers/JoinLookup.h"

namespace gw::servers {

namespace {

// A lookup over a list and servers made up for each case; records whom it asked.
struct FakeWorld {
    servers::ListResult list;
    std::vector<std::pair<std::string, std::string>> hosts;                // host name, address
    std::vector<std::pair<std::string, servers::ServerStatus>> answering;  // "<address>:<query port>", its answer
    std::vector<std::string> asked;
    // Counted apart from asked, because a lookup can read the list without asking a server.
    int listReads = 0;

    // The three functions hold a pointer to this object, not copies of its data, so the FakeWorld
    // has to stay alive and in place while they are used. What a test puts into list, hosts or
    // answering after this call is still seen by them.
    servers::LookupServices Services() {
        servers::LookupServices services;
        services.ReadList = [this] {
            ++listReads;
            return list;
        };
        services.Resolve = [this](const std::string& host) -> std::optional<std::string> {
            for (const auto& [name, ip] : hosts)
                if (name == host) return ip;
            return std::nullopt;
        };
        // The address is noted before an answer is searched for, so a silent server shows up in
        // asked as well. The port is part of the key, so one IP address can answer differently on
        // 29900 and 29911.
        services.Ask = [this](const std::string& ip, unsigned short port) -> std::optional<servers::ServerStatus> {
            const std::string at = ip + ":" + std::to_string(port);
            asked.push_back(at);
            for (const auto& [address, status] : answering)
                if (address == at) return status;
            return std::nullopt;
        };
        return services;
    }
};

TEST(LookUpServer, TakesTheListsModElseAsksTheServerOnItsListedQueryPort) {
    const std::vector<servers::ListedServer> listed = {
        {.Ip = "1.2.3.4", .Port = 16567, .QueryPort = 29910, .GameVariant = "fh2"},
        {.Ip = "1.2.3.4", .Port = 16570, .QueryPort = 29911, .GameVariant = "pr", .Password = true},
        {.Ip = "5.6.7.8", .Port = 16567, .QueryPort = 29911, .Password = true},  // names no mod
        {.Ip = "5.6.7.9", .Port = 16567, .QueryPort = 0},                        // nor its query port
    };
    struct Case {
        const char* what;
        const char* host;
        unsigned short port;
        const char* listError;
        bool found;
        const char* mod;
        bool password;
        const char* asked;         // whom it asked directly, if anyone
        const char* ip;            // the address to join
        unsigned short queryPort;  // the one kept for it
    };
    const Case cases[] = {
        {"on the list", "1.2.3.4", 16567, "", true, "fh2", false, "", "1.2.3.4", 29910},
        {"on the list with a password", "1.2.3.4", 16570, "", true, "pr", true, "", "1.2.3.4", 29911},
        {"a host name of a listed server", "game.example.org", 16567, "", true, "fh2", false, "", "1.2.3.4", 29910},
        {"the query port is not the game port", "1.2.3.4", 29910, "", false, "", false, "1.2.3.4:29900", "1.2.3.4",
         29900},
        {"listed without a mod: its own answer on its query port", "5.6.7.8", 16567, "", true, "xpack", true,
         "5.6.7.8:29911", "5.6.7.8", 29911},
        {"listed without a query port: an answer for its game port", "5.6.7.9", 16567, "", true, "pr", false,
         "5.6.7.9:29900", "5.6.7.9", 29900},
        {"not listed: an answer for its game port", "9.9.9.9", 16567, "", true, "bf2", false, "9.9.9.9:29900",
         "9.9.9.9", 29900},
        {"the list is down", "9.9.9.9", 16567, "down", true, "bf2", false, "9.9.9.9:29900", "9.9.9.9", 29900},
        {"not listed: the answer is for another game port", "7.7.7.7", 16567, "", false, "", false, "7.7.7.7:29900",
         "7.7.7.7", 29900},
        {"not listed: the answer names no game port", "6.6.6.6", 16567, "", false, "", false, "6.6.6.6:29900",
         "6.6.6.6", 29900},
        {"not listed, silent", "8.8.8.8", 16567, "", false, "", false, "8.8.8.8:29900", "8.8.8.8", 29900},
        {"a name that resolves to nothing", "nowhere.example.org", 16567, "", false, "", false, "", "", 29900},
    };
    for (const Case& c : cases) {
        FakeWorld world;
        world.list.Servers = *c.listError == '\0' ? listed : std::vector<servers::ListedServer>{};
        world.list.Error = c.listError;
        world.hosts = {{"game.example.org", "1.2.3.4"}};
        // Resolve knows just what stands in hosts, so dotted addresses are entered as names of
        // themselves. nowhere.example.org is not among them and gives nullopt.
        for (const char* ip : {"1.2.3.4", "5.6.7.8", "5.6.7.9", "9.9.9.9", "8.8.8.8", "7.7.7.7", "6.6.6.6"})
            world.hosts.emplace_back(ip, ip);
        world.answering = {
            {"5.6.7.8:29911", {.Mod = "xpack", .Password = false}},
            // Another server of the same host, on the usual query port.
            {"5.6.7.8:29900", {.Mod = "bf2", .HostPort = 16567}},
            {"5.6.7.9:29900", {.Mod = "pr", .HostPort = 16567}},
            {"9.9.9.9:29900", {.Mod = "bf2", .HostPort = 16567}},
            {"7.7.7.7:29900", {.Mod = "bf2", .HostPort = 16568}},
            {"6.6.6.6:29900", {.Mod = "bf2"}},
            {"1.2.3.4:29900", {.Mod = "", .HostPort = 29910}},
        };
        const servers::FoundServer found = servers::LookUpServer({c.host, c.port}, world.Services());
        EXPECT_EQ(found.Found, c.found) << c.what;
        EXPECT_EQ(found.Mod, c.mod) << c.what;
        EXPECT_EQ(found.Password, c.password) << c.what;
        EXPECT_EQ(found.ListError, c.listError) << c.what;
        EXPECT_EQ(found.Ip, c.ip) << c.what;
        EXPECT_EQ(found.QueryPort, c.queryPort) << c.what;
        // Comparing the whole vector also catches a second question or one sent to the wrong port.
        EXPECT_EQ(world.asked, *c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{}) << c.what;
        // An empty expected address marks the host that does not resolve; the lookup must end
        // there, before the list is read. Otherwise one read has to do.
        EXPECT_EQ(world.listReads, *c.ip ? 1 : 0) << c.what;
    }
}

TEST(LookUpServer, GivesTheMapAndVersionFromTheListElseFromAnAnswerThatCounts) {
    const std::vector<servers::ListedServer> listed = {
        {.Ip = "1.2.3.4", .Port = 16567, .MapName = "Kharkov", .GameVariant = "fh2", .GameVersion = "1.5"},
        {.Ip = "5.6.7.8", .Port = 16567, .QueryPort = 29911, .MapName = "Dalian Plant"},  // names no mod
    };
    struct Case {
        const char* what;
        const char* ip;
        servers::ServerFacts facts;
    };
    const Case cases[] = {
        {"the list's", "1.2.3.4", {"Kharkov", "1.5"}},
        {"the list's map, the answer's version", "5.6.7.8", {"Dalian Plant", "1.41"}},
        {"not listed: the answer's", "9.9.9.9", {"Dragon Valley", "1.5.3153-802.0"}},
        {"not listed: an answer for another game port", "7.7.7.7", {}},
        {"not listed, silent", "8.8.8.8", {}},
    };
    for (const Case& c : cases) {
        FakeWorld world;
        world.list.Servers = listed;
        for (const char* ip : {"1.2.3.4", "5.6.7.8", "9.9.9.9", "7.7.7.7", "8.8.8.8"}) world.hosts.emplace_back(ip, ip);
        // "Other" is a map no case expects, so taking the map from the wrong source shows up at
        // once.
        world.answering = {
            {"1.2.3.4:29900", {.Map = "Other", .Mod = "fh2", .HostPort = 16567, .GameVersion = "1.41"}},
            {"5.6.7.8:29911", {.Map = "Other", .Mod = "xpack", .GameVersion = "1.41"}},
            {"9.9.9.9:29900",
             {.Map = "Dragon Valley", .Mod = "bf2", .HostPort = 16567, .GameVersion = "1.5.3153-802.0"}},
            {"7.7.7.7:29900", {.Map = "Other", .Mod = "bf2", .HostPort = 16568, .GameVersion = "1.41"}},
        };
        const servers::FoundServer found = servers::LookUpServer({c.ip, 16567}, world.Services());
        EXPECT_EQ(found.Facts, c.facts) << c.what;
    }
}

TEST(ResolveIpv4, KeepsADottedAddressAndRefusesWhatIsNoHostName) {
    EXPECT_EQ(servers::ResolveIpv4("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(servers::ResolveIpv4("localhost"), "127.0.0.1");
    EXPECT_EQ(servers::ResolveIpv4("bad name"), std::nullopt);
    EXPECT_EQ(servers::ResolveIpv4(""), std::nullopt);
    // A number in disguise is no name, whatever the resolver would make of it.
    for (const char* disguised : {"0x7f.1", "0x7f000001", "127.1", "2130706433", "127.0.0.0x1"})
        EXPECT_EQ(servers::ResolveIpv4(disguised), std::nullopt) << disguised;
}

// Runs the network version of ReadList against a local HTTP server that plays both lists, told
// apart by their path. An empty second address means that the game's list is read alone.
TEST(NetworkLookupServices, ReadsForgottenHope2sListBesideTheGamesWhenGivenIt) {
    struct Case {
        const char* what;
        bool withFh2;
        bool fh2Down;
        std::vector<std::string> servers;
        const char* error;
    };
    const Case cases[] = {
        {"both read, the server on both once", true, false, {"10.0.0.1:16567", "10.0.0.2:16567", "10.0.0.3:16567"}, ""},
        {"Forgotten Hope 2's down",
         true,
         true,
         {"10.0.0.1:16567", "10.0.0.2:16567"},
         "Forgotten Hope 2's list could not be read: 127.0.0.1 is not available just now (HTTP status 503)"},
        {"no list of Forgotten Hope 2 given", false, false, {"10.0.0.1:16567", "10.0.0.2:16567"}, ""},
    };
    for (const Case& c : cases) {
        gw::test::FakeListServer list([&](const std::string& path) {
            const bool fh2 = path.starts_with("/v2/fh2/");
            if (fh2 && c.fh2Down)
                return std::vector<gw::test::FakeListServer::Piece>{
                    {0, gw::test::FakeListServer::Answer(503, "", "Service Unavailable")}};
            return gw::test::FakeListServer::Ok(
                fh2 ? R"({"servers":[{"ip":"10.0.0.2","port":16567,"gameVariant":"fh2"},)"
                      R"({"ip":"10.0.0.3","port":16567,"gameVariant":"fh2"}]})"
                    : R"({"servers":[{"ip":"10.0.0.1","port":16567,"gameVariant":"bf2"},)"
                      R"({"ip":"10.0.0.2","port":16567,"gameVariant":"fh2"}]})");
        });
        const ListResult read =
            NetworkLookupServices(list.Url(), c.withFh2 ? list.Url("/v2/fh2/servers") : std::string()).ReadList();
        std::vector<std::string> servers;
        for (const ListedServer& server : read.Servers)
            servers.push_back(server.Ip + ":" + std::to_string(server.Port));
        EXPECT_EQ(servers, c.servers) << c.what;
        // A failed second list sets Error although the game's two servers are kept, so an error
        // does not mean that the list is empty.
        EXPECT_EQ(read.Error, c.error) << c.what;
        std::size_t fh2Asked = 0;
        for (const std::string& path : list.Paths()) fh2Asked += path.starts_with("/v2/fh2/") ? 1 : 0;
        // One request is expected even after status 503: a failed list is not tried again within
        // the same read.
        EXPECT_EQ(fh2Asked, c.withFh2 ? 1u : 0u) << c.what;
    }
}

TEST(ListedMod, FindsTheServerByAddressAndGamePort) {
    const std::vector<servers::ListedServer> list = {
        {.Ip = "1.2.3.4", .Port = 16567, .QueryPort = 29900, .GameVariant = "fh2"},
        {.Ip = "1.2.3.4", .Port = 16568, .QueryPort = 29901, .GameVariant = "pr"},
        {.Ip = "5.6.7.8", .Port = 16567},
    };
    struct Case {
        servers::JoinAddress address;
        const char* mod;
    };
    // 29900 is the first row's query port and must not match as a game port. A host name is not
    // resolved here, so it finds nothing, and a listed server without a mod gives the same empty
    // text as an unlisted one.
    const Case cases[] = {
        {{"1.2.3.4", 16567}, "fh2"}, {{"1.2.3.4", 16568}, "pr"}, {{"1.2.3.4", 29900}, ""},
        {{"5.6.7.8", 16567}, ""},    {{"9.9.9.9", 16567}, ""},   {{"bf2.example.org", 16567}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::ListedMod(list, c.address), c.mod) << c.address.Host;
}

}  // namespace

}  // namespace gw::servers

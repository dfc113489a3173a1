/*
 * Checks how the mod and the password flag of a server are found before joining it. The lookup
 * reaches the outside through three functions, for reading the list, resolving a name and asking a
 * server, and FakeWorld supplies them from tables and records the servers asked. The path under
 * test is: resolve the host, search the list for address and game port, and ask the server itself
 * if the list gives no mod. Only the last test uses the real resolver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "servers/JoinLookup.h"

namespace gw::servers {

namespace {

// A lookup over a list and servers made up for each case; records whom it asked.
struct FakeWorld {
    servers::ListResult list;
    std::vector<std::pair<std::string, std::string>> hosts;                // host name, address
    std::vector<std::pair<std::string, servers::ServerStatus>> answering;  // address, its answer on 29900
    // Entries have the form ip:port, in the order of the calls.
    std::vector<std::string> asked;

    // The functions hold a pointer to this object, so it must stay alive and in place while they
    // are in use.
    servers::LookupServices Services() {
        servers::LookupServices services;
        services.ReadList = [this] { return list; };
        services.Resolve = [this](const std::string& host) -> std::optional<std::string> {
            for (const auto& [name, ip] : hosts)
                if (name == host) return ip;
            return std::nullopt;
        };
        services.Ask = [this](const std::string& ip, unsigned short port) -> std::optional<servers::ServerStatus> {
            // Recorded before the answer is looked up, so a silent server shows as asked too.
            asked.push_back(ip + ":" + std::to_string(port));
            // The port plays no part in choosing the answer; a wrong port is caught by comparing
            // asked.
            for (const auto& [address, status] : answering)
                if (address == ip) return status;
            return std::nullopt;
        };
        return services;
    }
};

TEST(LookUpServer, TakesTheListsModElseAsksTheServerOnTheUsualQueryPort) {
    // Two entries share one address, so the game port has to decide between fh2 and pr.
    const std::vector<servers::ListedServer> listed = {
        {.Ip = "1.2.3.4", .Port = 16567, .QueryPort = 29910, .GameVariant = "fh2"},
        {.Ip = "1.2.3.4", .Port = 16570, .QueryPort = 29911, .GameVariant = "pr", .Password = true},
        {.Ip = "5.6.7.8", .Port = 16567, .QueryPort = 29900, .Password = true},  // names no mod
    };
    struct Case {
        const char* what;
        const char* host;
        unsigned short port;
        const char* listError;
        bool found;
        const char* mod;
        bool password;
        const char* asked;  // whom it asked directly, if anyone
    };
    // The row with port 29910 uses a listed query port: it must not match the list, and the
    // server's own answer names no mod, so nothing is found. A name that does not resolve leaves
    // nobody to ask, so asked stays empty.
    const Case cases[] = {
        {"on the list", "1.2.3.4", 16567, "", true, "fh2", false, ""},
        {"on the list with a password", "1.2.3.4", 16570, "", true, "pr", true, ""},
        {"a host name of a listed server", "game.example.org", 16567, "", true, "fh2", false, ""},
        {"the query port is not the game port", "1.2.3.4", 29910, "", false, "", false, "1.2.3.4:29900"},
        {"listed without a mod: its own answer", "5.6.7.8", 16567, "", true, "xpack", true, "5.6.7.8:29900"},
        {"not listed: its own answer", "9.9.9.9", 16567, "", true, "bf2", false, "9.9.9.9:29900"},
        {"the list is down", "9.9.9.9", 16567, "down", true, "bf2", false, "9.9.9.9:29900"},
        {"not listed, silent", "8.8.8.8", 16567, "", false, "", false, "8.8.8.8:29900"},
        {"a name that resolves to nothing", "nowhere.example.org", 16567, "", false, "", false, ""},
    };
    for (const Case& c : cases) {
        // A new world for each case, so asked begins empty.
        FakeWorld world;
        // A list that is down brings its error and no servers. The error is passed on in the
        // result even when the server's own answer settles the matter.
        world.list.Servers = *c.listError == '\0' ? listed : std::vector<servers::ListedServer>{};
        world.list.Error = c.listError;
        // The fake resolver knows just these names, so dotted addresses are entered as resolving
        // to themselves.
        world.hosts = {{"game.example.org", "1.2.3.4"},
                       {"1.2.3.4", "1.2.3.4"},
                       {"5.6.7.8", "5.6.7.8"},
                       {"9.9.9.9", "9.9.9.9"},
                       {"8.8.8.8", "8.8.8.8"}};
        world.answering = {
            {"5.6.7.8", {.Mod = "xpack", .Password = false}}, {"9.9.9.9", {.Mod = "bf2"}}, {"1.2.3.4", {.Mod = ""}}};
        const servers::FoundServer found = servers::LookUpServer({c.host, c.port}, world.Services());
        EXPECT_EQ(found.Found, c.found) << c.what;
        EXPECT_EQ(found.Mod, c.mod) << c.what;
        EXPECT_EQ(found.Password, c.password) << c.what;
        EXPECT_EQ(found.ListError, c.listError) << c.what;
        // An empty text in the table means that no server may have been asked; otherwise exactly
        // one question is expected.
        EXPECT_EQ(world.asked, *c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{}) << c.what;
    }
}

TEST(ResolveIpv4, KeepsADottedAddressAndRefusesWhatIsNoHostName) {
    EXPECT_EQ(servers::ResolveIpv4("127.0.0.1"), "127.0.0.1");
    // This goes to the system's resolver, and the result must be the IPv4 address even where
    // localhost also has an IPv6 one.
    EXPECT_EQ(servers::ResolveIpv4("localhost"), "127.0.0.1");
    EXPECT_EQ(servers::ResolveIpv4("bad name"), std::nullopt);
    EXPECT_EQ(servers::ResolveIpv4(""), std::nullopt);
}

}  // namespace

}  // namespace gw::servers

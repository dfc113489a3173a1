#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "servers/Address.h"
#include "system/IniFile.h"

namespace gw::servers {

// The most servers the recent list keeps.
inline constexpr std::size_t MaxRecentServers = 20;

// A server the launcher joined, and when.
struct RecentServer {
    std::string Ip{};                             // dotted IPv4
    unsigned short Port = 0;                      // the game port
    unsigned short QueryPort = DefaultQueryPort;  // its own when known
    std::string ModFolder{};                      // the mod it was joined with
    std::int64_t PlayedAt = 0;                    // Unix time of the join, in seconds

    bool operator==(const RecentServer&) const = default;
};

// The section of settings.ini that keeps them, newest first, one per line:
// "<n>=<ip>:<game port>=<query port>,<mod folder>,<unix time>", numbered from 1.
inline constexpr char RecentSection[] = "Recent";

// A line of the section as the whole-section read gives it ("<n>=<value>"): none for a
// line that is not of that form (any key before the first "=", then a dotted IPv4
// address and a port written as the launcher writes them, a query port, a mod folder
// that is not empty and may hold commas, and a time of at least 1 in decimal digits).
std::optional<RecentServer> ParseRecentLine(std::string_view line);
// The value of a server's line, "<ip>:<port>=<query port>,<mod folder>,<unix time>".
std::string RecentLineValue(const RecentServer& server);
// Whether the server can be kept so that its line reads back as it is: a dotted IPv4
// address, a port other than 0, a time of at least 1, and a mod folder that
// ReadsBackUnchanged and has no "=" (so the line's key stays the number).
bool CanBeKeptAsRecent(const RecentServer& server);

// The list after joining `joined`: it comes first, its earlier entry (the same address
// and port) goes, and the list keeps at most MaxRecentServers.
std::vector<RecentServer> WithJoin(std::vector<RecentServer> recent, const RecentServer& joined);
// The first `count` of the list (newest first) joined with `modFolder`, letter case
// ignored; all mods' when `modFolder` is empty.
std::vector<RecentServer> LatestRecent(const std::vector<RecentServer>& recent, std::string_view modFolder,
                                       std::size_t count = 5);

// The recent servers of a settings file. Every change writes the section whole in one
// replace of the file (IniFile::WriteSection); no other section is touched.
class RecentServers {
public:
    explicit RecentServers(gw::IniFile ini) : ini_(std::move(ini)) {}

    // Newest first, at most MaxRecentServers: lines that ParseRecentLine refuses are
    // skipped, a server given twice counts once (its newest line), and lines written by
    // hand in another order are put in order of their times.
    [[nodiscard]] std::vector<RecentServer> Read() const;
    // Puts the server first (WithJoin) and writes the list. A server that cannot be
    // kept (CanBeKeptAsRecent) leaves the file as it is. Raises "Unable to write to %s"
    // when the file cannot be written.
    void Remember(const RecentServer& joined);
    // Removes the server's entry, when there is one.
    void Remove(const std::string& ip, unsigned short port);
    // Empties the list (the section stays, without lines).
    void Clear();

private:
    void Write(const std::vector<RecentServer>& recent);

    gw::IniFile ini_;
};

}  // namespace gw::servers

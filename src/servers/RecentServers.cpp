/*
 * Converts recently joined servers to and from lines of one ini section, and keeps that list
 * sorted, free of repeats and bounded. Every change goes through the same path: Read parses and
 * tidies the lines, a plain list function or an erase alters the copy, and Write replaces the
 * whole section. Lines that Read skips are therefore gone after the next change. Nothing is cached
 * between calls, so the file is the only state.
 */
#include "servers/RecentServers.h"

#include <algorithm>
#include <charconv>

namespace gw::servers {

namespace {

// Folds only A-Z, so other letters must match exactly. The four-iterator std::equal also compares
// lengths, so "bf2" does not match "bf2x".
bool SameFolder(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::optional<std::int64_t> ParseTime(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for 64 bits come back as an error from from_chars, and a time of 0 is
    // refused too.
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

}  // namespace

std::optional<RecentServer> ParseRecentLine(std::string_view line) {
    const std::size_t keyEnd = line.find('=');
    if (keyEnd == std::string_view::npos) return std::nullopt;
    const std::string_view value = line.substr(keyEnd + 1);
    const std::size_t equals = value.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view address = value.substr(0, equals);
    const std::string_view rest = value.substr(equals + 1);
    const std::size_t colon = address.rfind(':');
    const std::size_t firstComma = rest.find(',');
    // The folder is what lies between the first and the last comma, so it may hold commas itself:
    // in "29900,a,b,5000" the query port is 29900, the folder "a,b" and the time 5000. With a
    // single comma both positions are equal and the line is refused.
    const std::size_t lastComma = rest.rfind(',');
    if (colon == std::string_view::npos || firstComma == std::string_view::npos || lastComma == firstComma)
        return std::nullopt;
    RecentServer server;
    server.Ip = std::string(address.substr(0, colon));
    const std::optional<unsigned short> port = ParsePort(address.substr(colon + 1));
    const std::optional<unsigned short> queryPort = ParsePort(rest.substr(0, firstComma));
    const std::optional<std::int64_t> time = ParseTime(rest.substr(lastComma + 1));
    if (!IsDottedIpv4(server.Ip) || !port || address != AddressText(server.Ip, *port) || !queryPort || !time)
        return std::nullopt;
    server.Port = *port;
    server.QueryPort = *queryPort;
    server.ModFolder = std::string(rest.substr(firstComma + 1, lastComma - firstComma - 1));
    server.PlayedAt = *time;
    // Catches what the splitting lets through, such as an empty folder or one with "=" in it.
    if (!CanBeKeptAsRecent(server)) return std::nullopt;
    return server;
}

std::string RecentLineValue(const RecentServer& server) {
    return AddressText(server.Ip, server.Port) + "=" + std::to_string(server.QueryPort) + "," + server.ModFolder + "," +
           std::to_string(server.PlayedAt);
}

bool CanBeKeptAsRecent(const RecentServer& server) {
    return IsDottedIpv4(server.Ip) && server.Port != 0 && server.QueryPort != 0 && server.PlayedAt >= 1 &&
           !server.ModFolder.empty() && server.ModFolder.find('=') == std::string::npos &&
           gw::ReadsBackUnchanged(server.ModFolder);
}

std::vector<RecentServer> WithJoin(std::vector<RecentServer> recent, const RecentServer& joined) {
    // The old entry goes before the new one is added, so rejoining a server on a full list of 20
    // pushes no other server out.
    std::erase_if(recent, [&](const RecentServer& kept) { return kept.Ip == joined.Ip && kept.Port == joined.Port; });
    recent.insert(recent.begin(), joined);
    if (recent.size() > MaxRecentServers) recent.resize(MaxRecentServers);
    return recent;
}

std::vector<RecentServer> LatestRecent(const std::vector<RecentServer>& recent, std::string_view modFolder,
                                       std::size_t count) {
    std::vector<RecentServer> latest;
    for (const RecentServer& server : recent) {
        if (latest.size() == count) break;
        if (modFolder.empty() || SameFolder(server.ModFolder, modFolder)) latest.push_back(server);
    }
    return latest;
}

std::vector<RecentServer> RecentServers::Read() const {
    std::vector<RecentServer> recent;
    for (const std::string& line : ini_.ReadSection(RecentSection))
        if (std::optional<RecentServer> server = ParseRecentLine(line)) recent.push_back(std::move(*server));
    // Newest first whatever order a hand wrote them in; equal times keep the file's order.
    std::stable_sort(recent.begin(), recent.end(),
                     [](const RecentServer& a, const RecentServer& b) { return a.PlayedAt > b.PlayedAt; });
    // The list is sorted by now, so the first entry met for an address is its newest. The limit
    // counts unique servers only, so repeats take up no places.
    std::vector<RecentServer> unique;
    for (RecentServer& server : recent) {
        const bool known = std::any_of(unique.begin(), unique.end(), [&](const RecentServer& kept) {
            return kept.Ip == server.Ip && kept.Port == server.Port;
        });
        if (!known && unique.size() < MaxRecentServers) unique.push_back(std::move(server));
    }
    return unique;
}

void RecentServers::Remember(const RecentServer& joined) {
    if (!CanBeKeptAsRecent(joined)) return;
    // The new entry is written first, but the next Read sorts by PlayedAt: it stays first only if
    // no other entry has a later time.
    Write(WithJoin(Read(), joined));
}

void RecentServers::Remove(const std::string& ip, unsigned short port) {
    std::vector<RecentServer> recent = Read();
    // Without a match the file is not written at all.
    if (std::erase_if(recent, [&](const RecentServer& kept) { return kept.Ip == ip && kept.Port == port; }) > 0)
        Write(recent);
}

void RecentServers::Clear() { Write({}); }

void RecentServers::Write(const std::vector<RecentServer>& recent) {
    std::vector<std::string> lines;
    lines.reserve(recent.size());
    for (std::size_t i = 0; i < recent.size(); ++i)
        lines.push_back(std::to_string(i + 1) + "=" + RecentLineValue(recent[i]));
    ini_.WriteSection(RecentSection, lines);
}

}  // namespace gw::servers

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "servers/ListedServer.h"
#include "servers/ServerStatus.h"

namespace gw::servers {

// One row of the servers window: a listed server or a favourite, what it said when
// asked directly, and the installed mod it runs.
struct ServerRow {
    ListedServer Listed{};  // for a favourite missing from the list: its address and ports alone
    bool OnList = false;
    bool Favourite = false;
    std::optional<ServerStatus> Status{};  // its own answer; none while unanswered
    std::string InstalledMod{};            // the installed mod's folder; empty: not joinable
    int Friends = 0;                       // the player's friends on it, as the window found them
    std::string ModTitle{};                // the installed mod's title, as the window shows it
    std::int64_t LastPlayed = 0;           // Unix time of the player's last join of it; 0: not a recent server
    std::string LastPlayedText{};          // that time as the window shows it ("today 21:14")

    // The mod the server runs: the list's word, else its own answer's.
    [[nodiscard]] std::string Mod() const;
    [[nodiscard]] bool HasPassword() const { return Listed.Password || (Status && Status->Password); }
};

// What the status line is told of a round's list.
struct ListSummary {
    std::string Error{};     // why no list could be read; empty when one was
    std::string Unread{};    // the lists that could not be read beside one that was, and why
    std::size_t Listed = 0;  // servers on the list (kept ones, when it was cut)
    bool Cut = false;        // the list had more than MaxListedServers
    std::size_t OfOtherMods = 0;
    std::uint64_t ReadAt = 0;  // the clock's time when the list was read
};

// Whether a server's own answer, to the short query or the players query, is the
// row's server's: always for a row on the list (asked on the query port the list
// gives); for a favourite off the list asked on DefaultQueryPort (its own not known),
// only when the answer's "hostport" is the favourite's game port, since any server of
// the host may hold that port.
bool AnswerSpeaksForRow(const ServerRow& row, const ServerStatus& answer);

// Gives a row its server's answer, and the installed mod that answer names when the
// list named none. An answer that does not speak for the row (AnswerSpeaksForRow) is
// another server's, and the row is left as it was.
void ApplyStatus(ServerRow& row, const ServerStatus& status, const std::vector<std::string>& installedFolders);

// The installed folder among `installedFolders` that is `mod`, letter case ignored;
// empty when none is.
std::string InstalledFolderFor(const std::string& mod, const std::vector<std::string>& installedFolders);

// The clock a list's read is timed by (ListSummary::ReadAt), in milliseconds: the lists'
// cache's.
std::uint64_t ListClockMs();

}  // namespace gw::servers

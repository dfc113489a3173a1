#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gw::servers {

// The rules a server plays by, from the list or from its own answer; each may be
// unknown. Texts are cleaned as other server texts (CleanServerText).
struct ServerRules {
    std::optional<bool> Ranked{};
    std::optional<bool> AntiCheat{};
    std::optional<bool> FriendlyFire{};
    std::string TeamKillMode{};  // as the server words it ("Punish", "Forgive")
    std::optional<bool> Autobalance{};
    std::optional<bool> Voip{};
    std::optional<bool> BattleRecorder{};
    std::string SponsorText{};
    std::string DemoIndex{};  // where the server's recorded rounds are listed

    bool operator==(const ServerRules&) const = default;
};

// The rules of an answer's keys: "bf2_ranked", "bf2_anticheat", "bf2_friendlyfire",
// "bf2_autobalanced", "bf2_voip" and "bf2_autorec" ("1" on, "0" off, anything else
// unknown), "bf2_tkmode", "bf2_sponsortext" and "bf2_d_idx".
ServerRules RulesFromReply(const std::vector<std::pair<std::string, std::string>>& keys);

// The answer's rules where it gives them, else the list's.
ServerRules MergedRules(const ServerRules& answer, const ServerRules& listed);

// The web address a player may open from a text the server gives: the first word of it
// that the mod homepage's rule would open (http://, https:// or www.), without the
// punctuation around it (brackets, quotes, a full stop or comma after it); none when no
// word passes. A word is ended by a blank, a quote or an angle bracket.
std::optional<std::string> LinkIn(const std::string& text);

}  // namespace gw::servers

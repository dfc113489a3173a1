/*
 * Turns a server's row and its roster into the texts and flags that the players pane draws,
 * without touching a window or keeping any state. RulesOf feeds both the header and the links, and
 * DemoLink decides which of the two shows the demo index, so it is never in both. Player names and
 * team labels are converted from UTF-8 only for display.
 */
#include "ui/servers/PlayersPane.h"

#include "servers/ServerRules.h"
#include "servers/ServerText.h"
#include "ui/servers/RosterGroups.h"

namespace gw::ui {

namespace {

// A missing value gives an empty cell, so it cannot be mistaken for a real 0.
std::string Number(const std::optional<int>& value) { return value ? std::to_string(*value) : std::string(); }

// The marks "(bot)" and "(friend)" go into the shown text only; Name keeps the bare name that the
// menu acts on.
PaneLine PlayerLine(const servers::PlayerRow& row) {
    const servers::Player& player = row.Player;
    PaneLine line;
    line.Name = player.Name;
    line.Bot = player.Bot;
    line.Friend = row.Friend;
    std::string shown = servers::ServerTextFromUtf8(player.Name);
    if (player.Bot) shown += " (bot)";
    if (row.Friend) shown += " (friend)";
    // The order must be that of PlayerColumn.
    line.Cells = {shown, Number(player.Score), Number(player.Kills), Number(player.Deaths), Number(player.Ping)};
    return line;
}

}  // namespace

// A roster with no players gives no groups, and so no lines at all.
std::vector<PaneLine> PaneLinesOf(const servers::Roster& roster, const servers::FriendFinder& friends) {
    const std::vector<servers::TeamGroup> groups = servers::GroupByTeam(roster, friends);
    // Players of no team at all need no heading.
    const bool headings = !(groups.size() == 1 && !groups.front().Team);
    std::vector<PaneLine> lines;
    for (const servers::TeamGroup& group : groups) {
        if (headings) {
            PaneLine heading;
            heading.Heading = true;
            // Team 2 with 12 players and no label becomes "Team 2 (12)". The heading fills only
            // the first cell.
            const std::string label = !group.Team           ? std::string("No team")
                                      : group.Label.empty() ? "Team " + std::to_string(*group.Team)
                                                            : servers::ServerTextFromUtf8(group.Label);
            heading.Cells[0] = label + " (" + std::to_string(group.Rows.size()) + ")";
            lines.push_back(std::move(heading));
        }
        for (const servers::PlayerRow& row : group.Rows) lines.push_back(PlayerLine(row));
    }
    return lines;
}

namespace {

// Until the server has answered, the list's rules are all there is to show.
servers::ServerRules RulesOf(const servers::ServerRow& row) {
    return row.Status ? servers::MergedRules(row.Status->Rules, row.Listed.Rules) : row.Listed.Rules;
}

// "Ranked: yes, anti-cheat: no": the known ones of a line's rules, the first one's name
// capitalized; empty when none is known.
struct Rule {
    const char* Name;
    // Empty when the rule is not known, which makes RuleLine leave it out.
    std::string Value;
};
// The capital goes to the first rule that is known, not the first one given: "ranked" without a
// value and "anti-cheat" with "no" give "Anti-cheat: no". A name that begins with a capital, such
// as "VoIP", stays as it is.
std::string RuleLine(const std::vector<Rule>& rules) {
    std::string line;
    for (const Rule& rule : rules) {
        if (rule.Value.empty()) continue;
        std::string name = rule.Name;
        if (line.empty() && !name.empty() && name[0] >= 'a' && name[0] <= 'z')
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
        line += (line.empty() ? "" : ", ") + name + ": " + rule.Value;
    }
    return line;
}

// The demo index is one address as a whole, or no link at all.
std::optional<std::string> DemoLink(const std::string& index) {
    if (index.find(' ') != std::string::npos) return std::nullopt;
    return servers::LinkIn(index);
}

// Unknown becomes an empty text, so RuleLine skips the rule and does not claim "no".
std::string YesNo(const std::optional<bool>& value) { return value ? (*value ? "yes" : "no") : ""; }
std::string OnOff(const std::optional<bool>& value) { return value ? (*value ? "on" : "off") : ""; }

}  // namespace

std::vector<std::string> PaneHeaderOf(const servers::ServerRow& row, std::optional<int> mapSize, bool nameMod) {
    std::vector<std::string> lines = {"Address: " + servers::AddressOf(row)};
    if (nameMod && !row.ModTitle.empty()) lines.push_back("Mod: " + row.ModTitle);
    lines.push_back("Map: " + servers::MapOf(row));
    lines.push_back("Game mode: " + servers::GameTypeOf(row));
    if (mapSize) lines.push_back("Map size: " + std::to_string(*mapSize));
    lines.push_back("Players: " + servers::CellText(row, servers::Column::Players));
    const servers::ServerRules rules = RulesOf(row);
    // Each RuleLine is one line of the header. When none of its rules is known it comes back empty
    // and adds no line.
    for (const std::string& line :
         {RuleLine({{"ranked", YesNo(rules.Ranked)}, {"anti-cheat", YesNo(rules.AntiCheat)}}),
          RuleLine({{"friendly fire", OnOff(rules.FriendlyFire)}, {"team kills", rules.TeamKillMode}}),
          RuleLine({{"autobalance", OnOff(rules.Autobalance)}, {"VoIP", OnOff(rules.Voip)}}),
          RuleLine({{"battle recorder", OnOff(rules.BattleRecorder)}}), RuleLine({{"sponsor", rules.SponsorText}})})
        if (!line.empty()) lines.push_back(line);
    if (!rules.DemoIndex.empty() && !DemoLink(rules.DemoIndex)) lines.push_back("Demos: " + rules.DemoIndex);
    return lines;
}

// The sponsor's link comes before the demo link, and there are at most two, as MaxPaneLinks says.
// The header still shows the sponsor's whole text, while the link shows just the address found in
// it.
std::vector<PaneLink> PaneLinksOf(const servers::ServerRow& row) {
    const servers::ServerRules rules = RulesOf(row);
    std::vector<PaneLink> links;
    if (std::optional<std::string> address = servers::LinkIn(rules.SponsorText))
        links.push_back({"Sponsor: " + *address, *address});
    if (std::optional<std::string> address = DemoLink(rules.DemoIndex))
        links.push_back({"Demos: " + rules.DemoIndex, *address});
    return links;
}

std::string PaneNoteOf(PaneState state, const servers::Roster* roster, std::optional<int> playersSaid) {
    switch (state) {
        case PaneState::NoneSelected:
            return "Select a server to see who is playing on it.";
        case PaneState::Asking:
            return "Asking the server who is playing...";
        case PaneState::NoAnswer:
            return "The server did not say who is playing.";
        case PaneState::Gone:
            return "This server is no longer on the list.";
        case PaneState::ListUnread:
            return "The server list could not be read: this server is not known.";
        case PaneState::Shown:
            break;
    }
    // Only the Shown state gets this far; without a roster there is nothing to say.
    if (roster == nullptr) return {};
    // Tested before the counts, because a roster with parts missing may list too few players for
    // that reason alone.
    if (roster->Incomplete) return "Part of the server's answer did not arrive: some players may be missing.";
    // A full server of many slots lists only some of them (64 of 100), in an answer
    // that is whole.
    const auto listed = static_cast<int>(roster->Players.size());
    // With 64 listed and 100 said, the note is "The server lists 64 of its 100 players." It comes
    // before the test for an empty roster, so a server that says 5 and lists none is not described
    // as having no one on it.
    if (playersSaid && *playersSaid > listed)
        return "The server lists " + std::to_string(listed) + " of its " + std::to_string(*playersSaid) + " players.";
    if (roster->Players.empty()) return "No one is playing.";
    return {};
}

}  // namespace gw::ui

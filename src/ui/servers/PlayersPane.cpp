#include "ui/servers/PlayersPane.h"

#include <algorithm>
#include <map>

#include "servers/ServerText.h"

namespace gw::ui {

namespace {

std::string Number(const std::optional<int>& value) { return value ? std::to_string(*value) : std::string(); }

PaneLine PlayerLine(const servers::Player& player) {
    PaneLine line;
    line.Name = player.Name;
    line.Bot = player.Bot;
    std::string shown = servers::ServerTextFromUtf8(player.Name);
    if (player.Bot) shown += " (bot)";
    line.Cells = {shown, Number(player.Score), Number(player.Kills), Number(player.Deaths), Number(player.Ping)};
    return line;
}

// People before bots, then the best score first (a missing score last), then by name.
bool ShownBefore(const servers::Player* a, const servers::Player* b) {
    if (a->Bot != b->Bot) return b->Bot;
    if (a->Score.has_value() != b->Score.has_value()) return a->Score.has_value();
    if (a->Score && *a->Score != *b->Score) return *a->Score > *b->Score;
    return a->Name < b->Name;
}

}  // namespace

std::vector<PaneLine> PaneLinesOf(const servers::Roster& roster) {
    // By team: the teams' indices in order, no team (none) last.
    std::map<std::optional<int>, std::vector<const servers::Player*>> byTeam;
    for (const servers::Player& player : roster.Players) byTeam[player.Team].push_back(&player);
    std::vector<std::pair<std::optional<int>, std::vector<const servers::Player*>>> groups(byTeam.begin(),
                                                                                           byTeam.end());
    // std::optional orders none first; it goes last.
    if (!groups.empty() && !groups.front().first) std::rotate(groups.begin(), groups.begin() + 1, groups.end());
    const bool headings = !(groups.size() == 1 && !groups.front().first);
    std::vector<PaneLine> lines;
    for (auto& [team, players] : groups) {
        std::stable_sort(players.begin(), players.end(), ShownBefore);
        if (headings) {
            PaneLine heading;
            heading.Heading = true;
            std::string label;
            if (team) {
                auto named = std::find_if(roster.Teams.begin(), roster.Teams.end(),
                                          [&](const servers::Team& t) { return t.Index == *team && !t.Label.empty(); });
                label = named != roster.Teams.end() ? servers::ServerTextFromUtf8(named->Label)
                                                    : "Team " + std::to_string(*team);
            } else {
                label = "No team";
            }
            heading.Cells[0] = label + " (" + std::to_string(players.size()) + ")";
            lines.push_back(std::move(heading));
        }
        for (const servers::Player* player : players) lines.push_back(PlayerLine(*player));
    }
    return lines;
}

std::vector<std::string> PaneHeaderOf(const servers::ServerRow& row, std::optional<int> mapSize) {
    std::vector<std::string> lines = {"Address: " + servers::AddressOf(row), "Map: " + servers::MapOf(row),
                                      "Game mode: " + servers::GameTypeOf(row)};
    if (mapSize) lines.push_back("Map size: " + std::to_string(*mapSize));
    lines.push_back("Players: " + servers::CellText(row, servers::Column::Players));
    return lines;
}

std::string PaneNoteOf(PaneState state, const servers::Roster* roster) {
    switch (state) {
        case PaneState::NoneSelected:
            return "Select a server to see who is playing on it.";
        case PaneState::Asking:
            return "Asking the server who is playing...";
        case PaneState::NoAnswer:
            return "The server did not say who is playing.";
        case PaneState::Shown:
            break;
    }
    if (roster == nullptr) return {};
    if (roster->Incomplete) return "Part of the server's answer did not arrive: some players may be missing.";
    if (roster->Players.empty()) return "No one is playing.";
    return {};
}

}  // namespace gw::ui

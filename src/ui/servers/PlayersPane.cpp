#include "ui/servers/PlayersPane.h"

#include "servers/RosterGroups.h"
#include "servers/ServerText.h"

namespace gw::ui {

namespace {

std::string Number(const std::optional<int>& value) { return value ? std::to_string(*value) : std::string(); }

PaneLine PlayerLine(const servers::PlayerRow& row) {
    const servers::Player& player = row.Player;
    PaneLine line;
    line.Name = player.Name;
    line.Bot = player.Bot;
    line.Friend = row.Friend;
    std::string shown = servers::ServerTextFromUtf8(player.Name);
    if (player.Bot) shown += " (bot)";
    if (row.Friend) shown += " (friend)";
    line.Cells = {shown, Number(player.Score), Number(player.Kills), Number(player.Deaths), Number(player.Ping)};
    return line;
}

}  // namespace

std::vector<PaneLine> PaneLinesOf(const servers::Roster& roster, const servers::FriendFinder& friends) {
    const std::vector<servers::TeamGroup> groups = servers::GroupByTeam(roster, friends);
    // Players of no team at all need no heading.
    const bool headings = !(groups.size() == 1 && !groups.front().Team);
    std::vector<PaneLine> lines;
    for (const servers::TeamGroup& group : groups) {
        if (headings) {
            PaneLine heading;
            heading.Heading = true;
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

std::vector<std::string> PaneHeaderOf(const servers::ServerRow& row, std::optional<int> mapSize) {
    std::vector<std::string> lines = {"Address: " + servers::AddressOf(row), "Map: " + servers::MapOf(row),
                                      "Game mode: " + servers::GameTypeOf(row)};
    if (mapSize) lines.push_back("Map size: " + std::to_string(*mapSize));
    lines.push_back("Players: " + servers::CellText(row, servers::Column::Players));
    return lines;
}

std::string PaneNoteOf(PaneState state, const servers::Roster* roster, std::optional<int> playersSaid) {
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
    // A full server of many slots lists only some of them (64 of 100), in an answer
    // that is whole.
    const auto listed = static_cast<int>(roster->Players.size());
    if (playersSaid && *playersSaid > listed)
        return "The server lists " + std::to_string(listed) + " of its " + std::to_string(*playersSaid) + " players.";
    if (roster->Players.empty()) return "No one is playing.";
    return {};
}

}  // namespace gw::ui

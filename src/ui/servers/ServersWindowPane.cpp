// The servers window's players pane: the selected server's header, the note under it
// and its players, and the menu of a player.
#include "ui/servers/ServersWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "system/Error.h"
#include "window/Window.h"

namespace gw::ui {

const servers::ServerRow* ServersWindow::PaneServer() const {
    if (const std::optional<std::size_t> row = RowOf(selected_)) return &rows_[*row];
    return goneServer_ && !selected_.empty() ? &*goneServer_ : nullptr;
}

std::vector<std::string> ServersWindow::PaneHeader() const {
    const servers::ServerRow* server = PaneServer();
    if (server == nullptr) return {};
    // A server that has gone keeps only its name and address: the rest is no longer known.
    if (goneServer_ && server == &*goneServer_)
        return {servers::NameOf(*server), "Address: " + servers::AddressOf(*server)};
    // The map size of the server's own answer, else the list's.
    std::vector<std::string> lines = PaneHeaderOf(*server, paneMapSize_ ? paneMapSize_ : server->Listed.MapSize,
                                                  modColumn_);
    const std::string name = servers::NameOf(*server);
    lines.insert(lines.begin(), name.empty() ? servers::AddressOf(*server) : name);
    return lines;
}

std::vector<PaneLink> ServersWindow::PaneLinks() const {
    const servers::ServerRow* server = PaneServer();
    if (server == nullptr || (goneServer_ && server == &*goneServer_)) return {};
    return PaneLinksOf(*server);
}

bool ServersWindow::JoinEnabled() const { return paneState_ != PaneState::Gone && paneState_ != PaneState::ListUnread; }

void ServersWindow::ShowPane() {
    ++paneShows_;
    std::vector<std::string> header = PaneHeader();
    if (!header.empty() && header.front().empty()) header.front() = servers::AddressOf(*PaneServer());
    std::string info;
    for (std::size_t i = 1; i < header.size(); ++i) info += (i > 1 ? "\r\n" : "") + header[i];
    SetWindowTextA(paneTitle_, header.empty() ? "" : header.front().c_str());
    const bool infoChanged = gw::WindowText(paneInfo_) != info;
    SetWindowTextA(paneInfo_, info.c_str());
    std::vector<PaneLink> links = PaneLinks();
    links.resize(std::min(links.size(), paneLinks_.size()));
    bool linksChanged = false;
    for (std::size_t i = 0; i < paneLinks_.size(); ++i) {
        const std::string target = i < links.size() ? links[i].Address : std::string();
        linksChanged = linksChanged || target != paneLinkTargets_[i];
        paneLinkTargets_[i] = target;
        SetWindowTextA(paneLinks_[i], i < links.size() ? links[i].Text.c_str() : "");
    }
    // The header's height follows its lines.
    if (infoChanged || linksChanged) PlacePane();
    paneNote_ = PaneNoteOf(paneState_, paneRoster_ ? &*paneRoster_ : nullptr, paneSaid_);
    SetWindowTextA(paneNoteLabel_, paneNote_.c_str());
    EnableWindow(join_, JoinEnabled() ? TRUE : FALSE);
    paneLines_ = paneRoster_ ? PaneLinesOf(*paneRoster_, friends_) : std::vector<PaneLine>();
    // While a server is asked, the list keeps its count with blank rows: under Wine a
    // list that gains its scroll bar takes some 20 ms, which the answer would pay.
    const auto count = static_cast<std::size_t>(SendMessageA(players_, LVM_GETITEMCOUNT, 0, 0));
    const bool keepCount = paneState_ == PaneState::Asking && paneLines_.empty();
    if (!keepCount && paneLines_.size() != count) SendMessageA(players_, LVM_SETITEMCOUNT, paneLines_.size(), 0);
    InvalidateRect(players_, nullptr, FALSE);
}

void ServersWindow::ShowPlayers(const std::string& address, servers::Roster roster, std::optional<int> mapSize,
                                std::optional<int> playersSaid) {
    if (address.empty() || address != selected_) return;
    paneRoster_ = std::move(roster);
    paneSaid_ = playersSaid;
    if (mapSize) paneMapSize_ = mapSize;
    paneState_ = PaneState::Shown;
    ShowPane();
    RecountForPane();
}

void ServersWindow::RecountForPane() {
    // Its friends count from what it said, whether the list had them or not; the list
    // is refilled only when the count changes what shows or its order.
    const std::optional<std::size_t> row = RowOf(selected_);
    const int before = row ? rows_[*row].Friends : 0;
    CountFriends();
    if (!row || rows_[*row].Friends == before) return;
    if (SendMessageA(friendsPlaying_, BM_GETCHECK, 0, 0) == BST_CHECKED || order_.By == servers::Column::Friends) {
        Refill();
    } else {
        InvalidateRect(list_, nullptr, FALSE);
        UpdateStatus();
    }
}

void ServersWindow::SetFriends(const std::vector<std::string>& friends) {
    friends_ = servers::FriendFinder(friends);
    CountFriends();
    ShowPane();
    Refill();
}

void ServersWindow::CountFriends() {
    std::size_t online = 0;
    const std::optional<std::size_t> selected = RowOf(selected_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        servers::ServerRow& row = rows_[i];
        // The selected server by what the pane shows of it (its own answer, or the
        // list's), the others by the list's players data.
        const servers::Roster& roster = selected && i == *selected && paneRoster_ ? *paneRoster_ : row.Listed.Roster;
        row.Friends = friends_.Empty() ? 0 : static_cast<int>(friends_.FriendsOn(roster));
        online += static_cast<std::size_t>(row.Friends);
    }
    facts_.FriendsOnline = friends_.Empty() ? std::nullopt : std::optional<std::size_t>(online);
}

void ServersWindow::OpenPlayerMenu() {
    const auto item = static_cast<int>(SendMessageA(players_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item < 0 || static_cast<std::size_t>(item) >= paneLines_.size() || paneLines_[item].Heading) return;
    // The player by name: an answer that comes while the menu is open changes the lines.
    const std::string name = paneLines_[static_cast<std::size_t>(item)].Name;
    const bool isFriend = friends_.FriendOf(name) != nullptr;
    gw::UniqueMenu menu(CreatePopupMenu());
    if (!menu) throw gw::Error(gw::SystemErrorText(GetLastError()));
    constexpr UINT kToggle = 1;
    if (!AppendMenuA(menu.get(), MF_STRING, kToggle, isFriend ? "Remove from friends" : "Add to friends"))
        throw gw::Error(gw::SystemErrorText(GetLastError()));
    const UINT chosen = TrackRowMenu(menu.get());
    if (chosen == kToggle && OnToggleFriend) OnToggleFriend(name);
}

void ServersWindow::ShowAskingPlayers(const std::string& address) {
    if (address.empty() || address != selected_) return;
    // What was shown stays until the answer replaces it.
    paneState_ = PaneState::Asking;
    ShowPane();
}

void ServersWindow::ShowNoPlayers(const std::string& address) {
    if (address.empty() || address != selected_) return;
    paneRoster_.reset();
    paneState_ = PaneState::NoAnswer;
    ShowPane();
    // Friends it was shown with before (a new list asks it again) are no longer counted.
    RecountForPane();
}

LRESULT ServersWindow::OnPlayersNotify(NMHDR& header) {
    switch (header.code) {
        case LVN_GETDISPINFOA: {
            auto& info = reinterpret_cast<NMLVDISPINFOA&>(header);
            const auto item = static_cast<std::size_t>(info.item.iItem);
            if ((info.item.mask & LVIF_TEXT) == 0 || item >= paneLines_.size() || info.item.cchTextMax <= 0) return 0;
            const int column = info.item.iSubItem;
            const std::string& text = column >= 0 && column < PlayerColumnCount
                                          ? paneLines_[item].Cells[static_cast<std::size_t>(column)]
                                          : std::string();
            const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
            const std::size_t length = std::min(text.size(), room);
            std::memcpy(info.item.pszText, text.data(), length);
            info.item.pszText[length] = '\0';
            return 0;
        }
        case NM_RCLICK:
            OpenPlayerMenu();
            return 0;
        default:
            return 0;
    }
}

void ServersWindow::SelectServer(const std::string& address) {
    if (address.empty() || address == selected_) return;
    selected_ = address;
    goneServer_.reset();
    paneRoster_.reset();
    paneMapSize_.reset();
    paneState_ = PaneState::Shown;
    RestoreSelection();
    if (const std::optional<std::size_t> row = RowOf(selected_)) {
        if (auto at = std::find(shown_.begin(), shown_.end(), *row); at != shown_.end())
            SendMessageA(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(at - shown_.begin()), FALSE);
        if (OnPlayersWanted) OnPlayersWanted(*row);
    }
    ShowPane();
}

}  // namespace gw::ui

// The servers window's list: the rows it shows for the filter and order, their cells,
// and the status line (ServersWindowCommands.cpp: what the player does with a row).
// ServersWindow.cpp builds the window and places its controls.
#include "ui/servers/ServersWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "catalogue/Mod.h"
#include "window/Messages.h"

namespace gw::ui {

// Turns the list's item number into an index of rows_ by way of shown_: with shown_ = {4, 0, 7},
// item 2 is row 7. The list answers -1 when nothing is selected, and an item beyond shown_ counts
// as no selection too.
std::optional<std::size_t> ServersWindow::SelectedRow() const {
    const auto item = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item < 0 || static_cast<std::size_t>(item) >= shown_.size()) return std::nullopt;
    return shown_[static_cast<std::size_t>(item)];
}

void ServersWindow::Refill() {
    if (deferRefill_) {
        refillPending_ = true;
        return;
    }
    const std::size_t shownBefore = shown_.size();
    const servers::RowFilter filter = Filter();
    ShowModColumn(servers::ModColumnShown(rows_, filter));
    shown_ = servers::VisibleRows(rows_, filter, order_);
    {
        // The selection follows its server through a new order, filter or list.
        selecting_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{selecting_};
        // Giving the list its count is slow on a long list: only when the count changes.
        if (shown_.size() != shownBefore || shown_.empty())
            SendMessageA(list_, LVM_SETITEMCOUNT, shown_.size(), LVSICF_NOSCROLL);
        RestoreSelection();
    }
    InvalidateRect(list_, nullptr, FALSE);
    UpdateStatus();
}

std::optional<std::size_t> ServersWindow::RowOf(const std::string& address) const {
    if (address.empty()) return std::nullopt;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (servers::AddressOf(rows_[i]) == address) return i;
    return std::nullopt;
}

void ServersWindow::RestoreSelection() {
    const std::optional<std::size_t> row = RowOf(selected_);
    std::optional<std::size_t> item;
    if (row) {
        auto at = std::find(shown_.begin(), shown_.end(), *row);
        if (at != shown_.end()) item = static_cast<std::size_t>(at - shown_.begin());
    }
    const auto current = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item && current == static_cast<int>(*item)) return;
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    if (item) {
        LVITEMA state{};
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(*item), reinterpret_cast<LPARAM>(&state));
    }
}

void ServersWindow::OnSelectionChanged() {
    const std::optional<std::size_t> row = SelectedRow();
    const std::string address = row ? servers::AddressOf(rows_[*row]) : std::string();
    if (address == selected_) return;
    selected_ = address;
    goneServer_.reset();
    paneRoster_.reset();
    paneMapSize_.reset();
    paneState_ = row ? PaneState::Shown : PaneState::NoneSelected;
    // A new selection, not a refill, asks for the players. The owner shows them, or
    // that it asks for them, at once; the pane is drawn once for both (giving the list
    // of players a new count is slow under Wine).
    const unsigned shownBefore = paneShows_;
    if (row && OnPlayersWanted) OnPlayersWanted(*row);
    if (paneShows_ == shownBefore) ShowPane();
    // A new server's players are read from the top, wherever the last one's were.
    SendMessageA(players_, LVM_ENSUREVISIBLE, 0, FALSE);
}

void ServersWindow::SetModTitles(std::vector<std::pair<std::string, std::string>> folderTitles) {
    modTitles_ = std::move(folderTitles);
    NameMods();
    Refill();
    ShowPane();
}

void ServersWindow::NameMod(servers::ServerRow& row) const {
    row.ModTitle = row.InstalledMod;
    if (row.InstalledMod.empty()) return;
    for (const auto& [folder, title] : modTitles_)
        if (catalogue::SameModFolder(folder, row.InstalledMod)) {
            if (!title.empty()) row.ModTitle = title;
            return;
        }
}

void ServersWindow::NameMods() {
    for (servers::ServerRow& row : rows_) {
        NameMod(row);
        DateLastPlayed(row);
    }
}

void ServersWindow::DateLastPlayed(servers::ServerRow& row) {
    row.LastPlayedText = row.LastPlayed > 0 ? servers::LastPlayedText(servers::LocalMomentOf(row.LastPlayed),
                                                                      servers::LocalMomentOf(std::time(nullptr)))
                                            : std::string();
}

void ServersWindow::UpdateStatus() {
    facts_.AgeMs = readAt_ == 0 ? 0 : servers::ListClockMs() - readAt_;
    std::string text = servers::StatusText(facts_);
    if (text != status_) {
        status_ = std::move(text);
        SetWindowTextA(statusLabel_, status_.c_str());
        // A text that no longer fits beside the buttons takes a row of its own, and
        // gives it back once it fits again.
        if (LayOutServersWindow(LayoutInput()).StatusOnOwnRow != statusOnOwnRow_) {
            PlaceControls();
            // The pane grows into the row the status line leaves, or gives it one: all
            // of it is drawn again, or the text's old place keeps traces of it.
            RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}

void ServersWindow::ShowLoading() {
    facts_.Loading = true;
    UpdateStatus();
}

void ServersWindow::ShowList(const servers::ListSummary& list, std::vector<servers::ServerRow> rows) {
    std::optional<servers::ServerRow> before;
    if (const std::optional<std::size_t> row = RowOf(selected_)) before = rows_[*row];
    rows_ = std::move(rows);
    NameMods();
    // A list that could not be read says nothing of who is playing now: what the pane
    // showed of its server is not shown as current, its friends are not counted.
    const bool listRead = list.Error.empty();
    const bool stays = RowOf(selected_).has_value();
    if (!selected_.empty()) {
        if (stays) {
            goneServer_.reset();
            if (!listRead || paneState_ == PaneState::Gone || paneState_ == PaneState::ListUnread) {
                paneRoster_.reset();
                paneState_ = PaneState::Shown;
            }
        } else {
            // The selected server has left the list (a favourite never does: it keeps
            // its row): the pane says so and Join cannot be pressed.
            if (before) goneServer_ = std::move(before);
            paneRoster_.reset();
            paneState_ = listRead ? PaneState::Gone : PaneState::ListUnread;
        }
    }
    readAt_ = list.ReadAt;
    facts_ = {};
    facts_.Asking = true;
    facts_.Error = list.Error;
    facts_.Unread = list.Unread;
    facts_.Listed = list.Listed;
    facts_.Cut = list.Cut;
    facts_.OfOtherMods = list.OfOtherMods;
    for (const servers::ServerRow& row : rows_) {
        if (row.OnList && !row.InstalledMod.empty()) ++facts_.Running;
        if (row.Favourite && !row.OnList) ++facts_.Favourites;
    }
    CountFriends();
    Refill();
    // The selected server stays selected in the new list, and its players are read
    // again with it; one no longer there shows that it has gone.
    if (!selected_.empty()) ShowPane();
    if (const std::optional<std::size_t> row = RowOf(selected_); row && OnPlayersWanted) OnPlayersWanted(*row);
}

void ServersWindow::ShowAnswers(const std::vector<std::pair<std::size_t, servers::ServerStatus>>& answers,
                                const std::vector<std::string>& installedFolders) {
    for (const auto& [index, status] : answers)
        if (index < rows_.size()) {
            servers::ApplyStatus(rows_[index], status, installedFolders);
            NameMod(rows_[index]);
        }
    Refill();
}

void ServersWindow::ShowDone() {
    facts_.Asking = false;
    UpdateStatus();
}

void ServersWindow::SetFavourite(std::size_t row, bool favourite) {
    if (row >= rows_.size()) return;
    rows_[row].Favourite = favourite;
    Refill();
}

void ServersWindow::SetRecent(const std::vector<servers::RecentServer>& recent) {
    for (servers::ServerRow& row : rows_) {
        row.LastPlayed = 0;
        for (const servers::RecentServer& server : recent)
            if (server.Ip == row.Listed.Ip && server.Port == row.Listed.Port) {
                row.LastPlayed = server.PlayedAt;
                break;
            }
        DateLastPlayed(row);
    }
    Refill();
}

LRESULT ServersWindow::OnNotify(NMHDR& header) {
    if (header.hwndFrom == players_) return OnPlayersNotify(header);
    if (header.hwndFrom != list_) return 0;
    switch (header.code) {
        case LVN_GETDISPINFOA: {
            auto& info = reinterpret_cast<NMLVDISPINFOA&>(header);
            const auto item = static_cast<std::size_t>(info.item.iItem);
            if ((info.item.mask & LVIF_TEXT) == 0 || item >= shown_.size() || info.item.cchTextMax <= 0) return 0;
            const int column = info.item.iSubItem;
            cell_ = column >= 0 && column < servers::ColumnCount
                        ? servers::CellText(rows_[shown_[item]], static_cast<servers::Column>(column))
                        : std::string();
            const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
            const std::size_t length = std::min(cell_.size(), room);
            std::memcpy(info.item.pszText, cell_.data(), length);
            info.item.pszText[length] = '\0';
            return 0;
        }
        case LVN_COLUMNCLICK: {
            const int column = reinterpret_cast<NMLISTVIEW&>(header).iSubItem;
            if (column >= 0 && column < servers::ColumnCount) {
                order_ = servers::NextSort(order_, static_cast<servers::Column>(column));
                Refill();
            }
            return 0;
        }
        case NM_DBLCLK:
            if (reinterpret_cast<NMITEMACTIVATE&>(header).iItem >= 0) JoinSelected();
            return 0;
        case NM_RETURN:
            JoinSelected();
            return 0;
        case NM_RCLICK:
            OpenRowMenu();
            return 0;
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
            // A click deselects the old row, then selects the new one: the selection
            // is taken once the list is done with it, not halfway.
            if (!selecting_ && (change.uChanged & LVIF_STATE) != 0 &&
                ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0 && !selectionPending_) {
                selectionPending_ = true;
                PostMessageA(Handle(), gw::AppMessage::SelectionChanged, 0, 0);
            }
            return 0;
        }
        case LVN_KEYDOWN:
            if (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_F5 && OnRefresh) OnRefresh();
            return 0;
        default:
            return 0;
    }
}

}  // namespace gw::ui

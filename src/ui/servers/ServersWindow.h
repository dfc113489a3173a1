#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "servers/Players.h"
#include "servers/RecentServers.h"
#include "ui/servers/PlayersPane.h"
#include "ui/servers/ServerTable.h"
#include "ui/servers/ServersLayout.h"
#include "window/Handles.h"
#include "window/Window.h"

namespace gw::ui {

// The commands of a server row's menu, in the menu's order; the values are the
// menu's item identifiers.
enum class ServerCommand {
    Join = 1,
    ToggleFavourite,
    CopyJoinLink,
    CopyAddress,
    RemoveRecent,
    ClearRecent,
    WatchFavourite
};

struct ServerMenuItem {
    ServerCommand Command;
    const char* Text;
    bool Enabled;
};

// The menu of a server's row: Join only for a server of an installed mod, "Add
// to favourites" or "Remove from favourites" as the server is one or not, "Remove
// from recent servers" only for a server played lately, and for a favourite "Tell me
// when N play..." (the count it is watched for).
std::vector<ServerMenuItem> ServerMenuItems(const servers::ServerRow& row);

// The window's title: "Servers - <mod title>", or "Servers - all installed mods"
// without a mod.
std::string ServersWindowTitle(const std::string& modTitle);

// The servers window: a resizable window with the list of servers (lock, name,
// players, map, game mode, ping), the filter above it, the players pane of the
// selected server below it, and the status line and buttons at the bottom. It shows
// what its owner hands it (the list's rows, the servers' answers and the selected
// server's players) and leaves every action to the owner through the events below.
// The list is virtual: the rows are drawn from the window's own copy, so a list of
// thousands changes in one step. The selection is the server's address: it stays
// with its server through new orders, filters, answers and lists.
class ServersWindow : public gw::Window {
public:
    // Hidden; `owner` stays below it.
    explicit ServersWindow(HWND owner);
    ~ServersWindow() override;

    // Refresh (also F5).
    std::function<void()> OnRefresh;
    // Join (also Enter and a double click) and the row menu's commands, for a row
    // index of Rows() as it is when the event is raised: a command chosen from the
    // menu, or a join that first asked for the server's password, is raised for the row
    // its server has once the menu or the password box is closed, and not at all when
    // the server is gone from the rows meanwhile. Join gives the password the player
    // typed for a password server (empty for another).
    std::function<void(std::size_t row, const std::string& password)> OnJoin;
    std::function<void(std::size_t row)> OnToggleFavourite;
    // "Remove from recent servers" for a row, and "Clear recent servers".
    std::function<void(std::size_t row)> OnRemoveRecent;
    std::function<void()> OnClearRecent;
    // "Tell me when N play...": the owner asks the count (AskWatchCount) and keeps it.
    std::function<void(std::size_t row)> OnWatchFavourite;
    // Why a password the player typed cannot be used (empty when it can): the password
    // box then says so and stays open.
    std::function<std::string(const std::string& password)> PasswordProblem;
    // Whether the row's server cannot be joined whatever its password (its mod's folder,
    // say): Join is then raised at once, without asking for a password, and the owner
    // says why.
    std::function<bool(const servers::ServerRow& row)> JoinRefused;
    // Whether the player still wants a joinable row's server joined after hearing what
    // speaks against it (a map the mod lacks, another version of the game): asked
    // before the password, and false joins nothing. The row is valid only until the
    // owner shows its question.
    std::function<bool(const servers::ServerRow& row)> JoinConfirmed;
    // Close, Escape and the close box: the window is hidden afterwards.
    std::function<void()> OnClosed;
    // The players of a row's server are wanted: it was selected, or a new list came
    // while it stayed selected. The owner answers with ShowPlayers, or with
    // ShowAskingPlayers and later ShowPlayers or ShowNoPlayers.
    std::function<void(std::size_t row)> OnPlayersWanted;
    // A player's menu: add the player of this name (as kept, UTF-8) to the friends, or
    // remove the friend it is.
    std::function<void(const std::string& playerName)> OnToggleFriend;
    // "Friends...": the friends dialog.
    std::function<void()> OnEditFriends;
    // A link of the players pane was clicked: the web address to open (one that the mod
    // homepage's rule lets through).
    std::function<void(const std::string& address)> OnOpenLink;

    // The installed mods' folders and titles: the mod's column and the pane name a
    // server's mod by its title.
    void SetModTitles(std::vector<std::pair<std::string, std::string>> folderTitles);
    // The mod whose servers show (its folder and title); an empty folder, or the
    // choice of all installed mods, shows them all. Sets the title and the choice.
    void SetMod(const std::string& folder, const std::string& title);
    // The mod chosen: the mod's folder, or empty for all installed mods.
    [[nodiscard]] std::string ChosenMod() const;

    // The list is being read: the status line says so, the rows stay.
    void ShowLoading();
    // A round's list and rows (unanswered); what the list was (its error, when it could
    // not be read, whether it was cut, the servers of other mods) goes to the status line.
    void ShowList(const servers::ListSummary& list, std::vector<servers::ServerRow> rows);
    // Answers of the servers, by row index.
    void ShowAnswers(const std::vector<std::pair<std::size_t, servers::ServerStatus>>& answers,
                     const std::vector<std::string>& installedFolders);
    // Every server has answered or the deadline passed.
    void ShowDone();
    // Marks a row as a favourite or not.
    void SetFavourite(std::size_t row, bool favourite);
    // The recent servers as they are now: each row's LastPlayed is its server's time
    // among them, 0 for a server no longer among them.
    void SetRecent(const std::vector<servers::RecentServer>& recent);

    // The players of the server at `address` ("<ip>:<port>"), from the list or from the
    // server's own answer, its map size when known, and the count of its players the
    // answer gives (a full server lists fewer); ignored unless that server is the one
    // selected.
    void ShowPlayers(const std::string& address, servers::Roster roster, std::optional<int> mapSize = {},
                     std::optional<int> playersSaid = {});
    // The server at `address` is being asked for its players.
    void ShowAskingPlayers(const std::string& address);
    // The server at `address` gave no answer in time, or none that speaks for it.
    void ShowNoPlayers(const std::string& address);
    // The player's friends (as settings::ReadFriends gives them): the rows' friends,
    // the pane's marks and the status line follow them.
    void SetFriends(const std::vector<std::string>& friends);
    [[nodiscard]] const servers::FriendFinder& Friends() const noexcept { return friends_; }

    [[nodiscard]] const std::vector<servers::ServerRow>& Rows() const noexcept { return rows_; }
    // The rows shown, in their order, as indices of Rows().
    [[nodiscard]] const std::vector<std::size_t>& Shown() const noexcept { return shown_; }
    // The selected row's index in Rows(); none while nothing is selected.
    [[nodiscard]] std::optional<std::size_t> SelectedRow() const;
    [[nodiscard]] const std::string& StatusLine() const noexcept { return status_; }
    // The selected server's address, kept while it is out of the list for a moment
    // (a filter, a list without it); empty while none is selected.
    [[nodiscard]] const std::string& SelectedAddress() const noexcept { return selected_; }
    // Selects the server at `address` ("<ip>:<port>"), now when it is listed, else once
    // a list brings it; its players are asked for as when the player selects it.
    void SelectServer(const std::string& address);
    // What the players pane shows: its header's lines, its links, the note under them,
    // and its lines of players. A server that has left the list keeps its name and
    // address in the header.
    [[nodiscard]] std::vector<std::string> PaneHeader() const;
    [[nodiscard]] std::vector<PaneLink> PaneLinks() const;
    [[nodiscard]] const std::string& PaneNote() const noexcept { return paneNote_; }
    // Whether Join can be pressed: not while the selected server has left the list.
    [[nodiscard]] bool JoinEnabled() const;
    // Whether the list shows the mod's column.
    [[nodiscard]] bool ModColumnShown() const noexcept { return modColumn_; }
    [[nodiscard]] const std::vector<PaneLine>& PaneLines() const noexcept { return paneLines_; }

    // Puts the text on the clipboard.
    void CopyText(const std::string& text);

protected:
    // Shows the row menu where the mouse is and returns the command chosen, 0 for none.
    // It runs a message loop of its own, in which a new list may come.
    virtual UINT TrackRowMenu(HMENU menu);
    // Asks for the password of the row's server in a modal box; none when the player
    // cancels. The box runs a message loop of its own too.
    virtual std::optional<std::string> AskPassword(const servers::ServerRow& row);

    void OnShow() override;
    void OnScaleChanged() override;
    // What other threads posted is run with the list's refills held back: a list and
    // its answers that come together fill the list once.
    void RunPosted(std::deque<std::function<void()>>& work) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A visible control in the window's font, placed later by PlaceControls.
    HWND AddControl(const char* className, const char* text, DWORD style, DWORD exStyle = 0);
    void MakeFonts();
    // A text's width in a control's font, and a line's height in the window's.
    [[nodiscard]] int TextWidth(HWND control, const std::string& text) const;
    [[nodiscard]] int LineHeight() const;
    [[nodiscard]] ServersLayoutInput LayoutInput() const;
    void PlaceControls();
    // The columns' widths for the list's width and the columns shown.
    void FitColumns();
    void InsertServerColumn(int index);
    void ShowModColumn(bool shown);
    // Gives a row the text of its last play, as of now.
    static void DateLastPlayed(servers::ServerRow& row);
    // Gives a row, or all, its mod's title.
    void NameMod(servers::ServerRow& row) const;
    void NameMods();
    [[nodiscard]] SIZE WorkAreaClientRoom() const;
    [[nodiscard]] bool IsPaneLink(HWND control) const noexcept;
    void Refill();
    // Selects the row of the selected address, or none when it is not shown.
    void RestoreSelection();
    // The player changed the list's selection.
    void OnSelectionChanged();
    [[nodiscard]] std::optional<std::size_t> RowOf(const std::string& address) const;
    void UpdateStatus();
    void FitToScreen();
    void PlacePane();
    void ShowPane();
    // The selected server as the pane shows it: its row, or the copy kept of a server
    // that has left the list.
    [[nodiscard]] const servers::ServerRow* PaneServer() const;
    // Counts the friends on each row and in all.
    void CountFriends();
    // Counts them again once the pane's roster changed, and shows what that changes.
    void RecountForPane();
    void OpenPlayerMenu();
    LRESULT OnPlayersNotify(NMHDR& header);
    void OpenRowMenu();
    void RunCommand(ServerCommand command, std::size_t row);
    void JoinSelected();
    // Raises OnJoin for the row, after asking for its password when it has one.
    void Join(std::size_t row);
    void Close();
    LRESULT OnNotify(NMHDR& header);
    void OnCommand(HWND control, WORD id, WORD code);
    [[nodiscard]] servers::RowFilter Filter() const;

    gw::UniqueFont font_;
    gw::UniqueFont boldFont_;
    gw::UniqueFont linkFont_;
    HWND filterLabel_ = nullptr;
    HWND filter_ = nullptr;
    HWND hideEmpty_ = nullptr;
    HWND hideFull_ = nullptr;
    HWND favouritesOnly_ = nullptr;
    HWND recentOnly_ = nullptr;
    HWND friendsPlaying_ = nullptr;
    HWND scope_ = nullptr;
    HWND list_ = nullptr;
    HWND paneTitle_ = nullptr;
    HWND paneInfo_ = nullptr;
    std::array<HWND, MaxPaneLinks> paneLinks_{};
    std::array<std::string, MaxPaneLinks> paneLinkTargets_{};  // the address each opens; empty: hidden
    HWND paneNoteLabel_ = nullptr;
    HWND players_ = nullptr;
    HWND statusLabel_ = nullptr;
    HWND friendsButton_ = nullptr;
    HWND refresh_ = nullptr;
    HWND join_ = nullptr;
    HWND close_ = nullptr;

    std::string modFolder_;
    std::string modTitle_;
    std::vector<std::pair<std::string, std::string>> modTitles_;  // by folder
    bool modColumn_ = false;
    bool statusOnOwnRow_ = false;
    RECT paneArea_{};
    std::vector<servers::ServerRow> rows_;
    std::vector<std::size_t> shown_;
    // While the reports waiting for the window's thread are taken, they change the rows
    // only; the list is refilled once after the last of them.
    bool deferRefill_ = false;
    bool refillPending_ = false;
    servers::SortOrder order_{};
    servers::StatusFacts facts_{};
    std::uint64_t readAt_ = 0;
    std::string status_;
    // The selected server and what the pane shows of it.
    std::string selected_;
    bool selecting_ = false;         // the window itself is selecting: no event
    bool selectionPending_ = false;  // the player changed it: taken in a message of its own
    std::optional<servers::Roster> paneRoster_;
    std::optional<int> paneMapSize_;
    std::optional<int> paneSaid_;  // the count of players the pane's answer gives
    PaneState paneState_ = PaneState::NoneSelected;
    std::optional<servers::ServerRow> goneServer_;  // the selected server, once it left the list
    unsigned paneShows_ = 0;                        // how many times the pane was shown anew
    std::string paneNote_;
    std::vector<PaneLine> paneLines_;
    servers::FriendFinder friends_;
    std::string cell_;  // the text a cell was last given, alive until the list draws it
};

}  // namespace gw::ui

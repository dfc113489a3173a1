#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LatestJob.h"
#include "catalogue/Mod.h"
#include "servers/ServerBrowser.h"
#include "ui/servers/ServersWindow.h"

namespace gw::app {

// The servers window's controller: it makes the window when first asked, reads the
// list and asks the servers through a ServerBrowser (on its own thread, whose reports
// are posted to the window's thread), joins a server as Start starts a mod, and keeps
// the favourites in settings.ini.
class ServersController {
public:
    // The catalogue must outlive the controller; `owner` is the main window. `listCache`
    // keeps the list's last answer for every reader of the list, so that its rate limit
    // holds for them all.
    ServersController(const catalogue::ModCatalogue& catalogue, HWND owner,
                      std::shared_ptr<servers::ListCache> listCache);
    ServersController(const ServersController&) = delete;
    ServersController& operator=(const ServersController&) = delete;
    ~ServersController();

    // Shows the window for `mod` (all installed mods when null) and reads the list.
    void Open(const catalogue::Mod* mod, const std::string& gameDir);
    // Reads the list anew (at most once per 15 s; sooner, the last answer again) and
    // asks every server.
    void Refresh();
    // Joins the server of a row, with the password the window asked for when it is a
    // password server, through JoinServer: the game starts as Start starts the server's
    // mod, with the join options last, and the server becomes the first recent one.
    void Join(std::size_t row, const std::string& password);
    // Adds the row's server to the favourites, or removes it.
    void ToggleFavourite(std::size_t row);
    // Asks how many players the row's favourite is to be watched for, and keeps it in
    // its [Favourites] lines (or stops watching it).
    void WatchFavourite(std::size_t row);
    // Removes the row's server from the recent servers, or empties them.
    void RemoveRecent(std::size_t row);
    void ClearRecent();
    // Selects the server of this address and game port in the open window, now or once
    // the list being read brings it.
    void SelectServer(const std::string& ip, unsigned short port);
    // Gives the window's rows the recent servers as settings.ini keeps them now.
    void ShowRecent();
    // Shows the players of a row's server: the list's when it has them, else the
    // server's own answer, asked for on a thread of its own with the one deadline.
    void ShowPlayers(std::size_t row);
    // Adds the player of this name to the friends, or removes the friend it is.
    void ToggleFriend(const std::string& playerName);
    // The friends dialog.
    void EditFriends();
    // Runs after the friends changed (from the players' menu or the dialog), for the
    // main window to count them again.
    std::function<void()> OnFriendsChanged;
    // Runs after a favourite's watch changed, for whoever watches the favourites.
    std::function<void()> OnWatchesChanged;

    [[nodiscard]] ui::ServersWindow* Window() const noexcept { return window_.get(); }

private:
    std::vector<std::string> InstalledFolders() const;
    // The installed mod that joins the row's server; throws gw::Error saying why there
    // is none.
    const catalogue::Mod* JoinableMod(const servers::ServerRow& row) const;
    // Stops the browser's round, and the players' question, so that no report of theirs
    // already handed to the window is applied.
    void CancelBrowser();
    void CancelPlayers();
    // Whether the player wants the row's server joined: asks when its map or game
    // version is known not to fit the mod or the game, and is true when nothing known
    // speaks against the join.
    bool JoinConfirmed(const servers::ServerRow& row) const;

    const catalogue::ModCatalogue& catalogue_;
    HWND owner_;
    std::string gameDir_;
    std::shared_ptr<servers::ListCache> cache_;
    // The window goes after the browser, whose reports it takes.
    std::unique_ptr<ui::ServersWindow> window_;
    std::unique_ptr<servers::ServerBrowser> browser_;
    // Asks the selected server who is on it; goes before the window it reports to.
    LatestJob playersQuery_;
    // The rounds of each, counted on the window's thread: a report handed over carries the
    // round it comes from and is dropped there once its round is over. The browser's
    // reports read the count when they are handed over, which is safe as its Cancel
    // returns only once no report of the round runs.
    std::atomic<std::uint64_t> browserRound_{0};
    std::uint64_t playersRound_ = 0;
};

}  // namespace gw::app

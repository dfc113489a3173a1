#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TrayMenu.h"
#include "catalogue/Mod.h"
#include "servers/AlertCompare.h"
#include "servers/AlertLog.h"
#include "servers/AlertWatch.h"
#include "servers/ListSources.h"
#include "system/IniFile.h"
#include "window/WindowTimer.h"

namespace gw::desktop {
class LinuxNotification;
}
namespace gw::servers {
class ListCache;
}

namespace gw::app {

// The read-only key that sets the time between the alerts' reads, in seconds, for the
// tests: [Servers] AlertSeconds. The launcher never writes it.
inline constexpr char AlertSecondsKey[] = "AlertSeconds";
inline constexpr int MinAlertSeconds = 15;  // the list's own rule: no list is read more often
inline constexpr int MaxAlertSeconds = 3600;

// The time between two reads: `seconds` (the AlertSeconds key, none when it is
// missing) when it is MinAlertSeconds to MaxAlertSeconds, else a minute.
std::chrono::milliseconds AlertPeriodFor(std::optional<int> seconds);
// The same for a settings file.
std::chrono::milliseconds AlertPeriodSetting(const gw::IniFile& ini);

// What an alert says, in the encoding of where it is shown.
struct AlertWords {
    std::string Title;
    std::string Text;

    bool operator==(const AlertWords&) const = default;
};
// For the Linux desktop, in UTF-8: the friends' names are UTF-8 already, a server's
// name and a mod's title are in `codePage` (the system's ANSI one).
AlertWords DesktopAlertWords(const servers::Alert& alert, unsigned codePage);
// For the notification area's balloon and menu, in `codePage`: the friends' names made
// so; what the code page lacks becomes "?".
AlertWords BalloonAlertWords(const servers::Alert& alert, unsigned codePage);
// A friend's name (UTF-8) as a window or menu of `codePage` writes it.
std::string FriendNameIn(const std::string& utf8, unsigned codePage);

// "21:14": the hour and minute of `unixSeconds` in the player's time zone.
std::string AlertTimeText(std::uint64_t unixSeconds);

// Fills the icon's menu's lists of the alerts: the friends playing now (their names in
// `codePage`) on their servers, the watched favourites with their counts (-1 while not
// seen), and the recent alerts ("21:14", "<title>: <text>"), in the order of the
// snapshot and the log; a server without a name is named by its address.
void FillAlertsMenu(TrayMenuContent& content, const servers::AlertSnapshot& snapshot,
                    const std::deque<servers::Alert>& recent, unsigned codePage);

// The alerts of the notification area: a watch of the lists (servers::AlertWatch) over
// the launcher's shared cache, with the friends, the muted ones, the watched
// favourites and the mods' titles of settings.ini; each alert told at once (on the
// Linux desktop through its notifications where notify-send is there, else in the
// icon's balloon), or held while the game runs and the newest of them told once it
// ends. Nothing runs before Start: no thread, no read. Reports come to the thread that
// made the controller (its own timer's window), and those of a watch stopped since are
// dropped there.
class AlertsController {
public:
    struct Actions {
        // The player chose to join the alert's server, or to see it in the servers window.
        std::function<void(const servers::AlertTarget&)> Join;
        std::function<void(const servers::AlertTarget&)> Open;
        // The balloon at the icon, `onClick` run when it is clicked; false when none shows.
        std::function<bool(const std::string& title, const std::string& text, std::function<void()> onClick)>
            ShowBalloon;
        // Whether the game (any bf2.exe) runs.
        std::function<bool()> GameRunning;
    };

    // Raises WindowCreationError when its timer's window cannot be made.
    AlertsController(std::shared_ptr<servers::ListCache> cache, Actions actions);
    AlertsController(const AlertsController&) = delete;
    AlertsController& operator=(const AlertsController&) = delete;
    ~AlertsController();

    // Starts the watch for the mods of `catalogue`, with settings.ini as it is now;
    // again after Stop. Raises gw::Error when the watch cannot be started.
    void Start(const catalogue::ModCatalogue& catalogue);
    // Ends the watch: no read or report of it comes after. What it last saw is forgotten;
    // the alerts told so far stay in the log.
    void Stop();
    [[nodiscard]] bool Running() const noexcept { return watch_ != nullptr; }
    // The friends, their mutes or the favourites' watches changed in settings.ini: the
    // next read is compared with them.
    void WatchListChanged();

    // What the last read found (empty while none did), and the alerts so far.
    [[nodiscard]] const servers::AlertSnapshot& Snapshot() const noexcept { return snapshot_; }
    [[nodiscard]] const servers::AlertLog& Log() const noexcept { return log_; }

    // How often the game's end is looked for while alerts are held.
    static constexpr unsigned GameEndCheckMs = 3000;

private:
    [[nodiscard]] servers::AlertWatchList WatchList() const;
    void Apply(servers::AlertReport report);
    void Tell(const std::vector<servers::Alert>& alerts);
    void Tell(const servers::Alert& alert);
    void LookForGameEnd();

    std::shared_ptr<servers::ListCache> cache_;
    Actions actions_;
    std::map<std::string, std::string> modTitles_;
    std::vector<std::string> installedFolders_;
    servers::AlertSnapshot snapshot_;
    servers::AlertLog log_;
    std::uint64_t round_ = 0;  // counted up at each Start and Stop; a report of another round is dropped
    // Its window takes the reports and the notifications' choices: declared first, so
    // that it goes last, once nothing posts to it any more.
    gw::WindowTimer timer_;
    std::unique_ptr<desktop::LinuxNotification> desktop_;  // made at the first Start
    std::unique_ptr<servers::AlertWatch> watch_;           // last: stopped first
};

}  // namespace gw::app

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "window/PopupMenu.h"

namespace gw::app {

// What the menu of the launcher's icon in the notification area shows, as the
// controller knows it when the menu opens. Each list is shown in its order.
struct TrayMenuContent {
    // A friend on a server now: "<Name> on <Server>"; choosing it joins that server.
    struct Friend {
        std::string Name;
        std::string Server;
    };
    // A favourite being watched: "<Server> (<Players>/<Threshold>)", -1 players while
    // its count is not known; choosing it joins it.
    struct Watched {
        std::string Server;
        int Players = -1;
        int Threshold = 0;
    };
    // An alert of this run: "<Time>  <Text>"; choosing it joins the alert's server.
    struct Alert {
        std::string Time;
        std::string Text;
    };
    std::vector<Friend> Friends;
    std::vector<Watched> WatchedFavourites;
    std::vector<std::string> RecentServers;  // the servers' names, newest first
    std::vector<Alert> RecentAlerts;         // newest first
    bool AlertsOn = true;
};

// What the menu's items do; each is told the index of its entry in the content's list.
// An action left unset leaves its items disabled.
struct TrayMenuActions {
    std::function<void()> Open;
    std::function<void(std::size_t)> JoinFriend;
    std::function<void(std::size_t)> JoinWatched;
    std::function<void(std::size_t)> Rejoin;
    std::function<void(std::size_t)> OpenAlert;
    std::function<void()> ToggleAlerts;
    std::function<void()> Quit;
};

// The menu's captions, as the player reads them.
inline constexpr const char* TrayOpenText = "Open Gatewright";
inline constexpr const char* TrayNoFriendsText = "No friends playing";
inline constexpr const char* TrayWatchedText = "Watched favourites";
inline constexpr const char* TrayRecentServersText = "Recent servers";
inline constexpr const char* TrayRecentAlertsText = "Recent alerts";
inline constexpr const char* TrayAlertsOnText = "Alerts on";
inline constexpr const char* TrayQuitText = "Quit";

// The menu, top to bottom: "Open Gatewright" (in bold: what a double click does);
// the friends playing now, one item each, or a disabled "No friends playing"; the
// submenus "Watched favourites", "Recent servers" and "Recent alerts", each disabled
// while it would be empty; "Alerts on", ticked while they are; "Quit". Separators
// between the groups.
std::vector<MenuItem> TrayMenuItems(const TrayMenuContent& content, const TrayMenuActions& actions);

}  // namespace gw::app

/*
 * Turns a snapshot of content and a set of callbacks into the list of menu items for the tray
 * icon, top to bottom. TrayMenuItems appends the groups in order; the rows it makes from the
 * content's lists each bind their position in their list to a copy of the matching action. A
 * choice therefore reports an index, not a name, so whoever handles it must still have the lists
 * in the order they had when the menu was built. The items hold copies of texts and callbacks, so
 * neither argument has to outlive the call.
 */
#include "app/TrayMenu.h"

#include <utility>

namespace gw::app {

namespace {

MenuItem Command(std::string text, const std::function<void()>& action) {
    MenuItem item;
    item.Text = std::move(text);
    item.Enabled = static_cast<bool>(action);
    item.Choose = action;
    return item;
}

MenuItem Entry(std::string text, const std::function<void(std::size_t)>& action, std::size_t index) {
    MenuItem item;
    item.Text = std::move(text);
    item.Enabled = static_cast<bool>(action);
    // An unset action must not be wrapped: the lambda would make Choose look set, and calling it
    // would throw std::bad_function_call. The lambda copies the action, as the reference may be
    // gone by the time the item is chosen.
    if (action) item.Choose = [action, index] { action(index); };
    return item;
}

// A submenu of `entries`; disabled, with nothing in it, while there is none. A menu
// item needs an item in its submenu to show as one, so an empty one holds a disabled
// line of its own caption.
MenuItem Submenu(std::string text, std::vector<MenuItem> entries) {
    MenuItem item;
    item.Text = std::move(text);
    // Read before the placeholder goes in, since after that the entries are never empty.
    item.Enabled = !entries.empty();
    if (entries.empty()) {
        MenuItem none;
        none.Text = item.Text;
        none.Enabled = false;
        entries.push_back(std::move(none));
    }
    item.Submenu = std::move(entries);
    return item;
}

}  // namespace

std::vector<MenuItem> TrayMenuItems(const TrayMenuContent& content, const TrayMenuActions& actions) {
    std::vector<MenuItem> items;
    MenuItem open = Command(TrayOpenText, actions.Open);
    open.Default = true;
    items.push_back(std::move(open));
    items.push_back(MenuItem::Separator());

    if (content.Friends.empty()) {
        MenuItem none;
        none.Text = TrayNoFriendsText;
        none.Enabled = false;
        items.push_back(std::move(none));
    }
    for (std::size_t i = 0; i < content.Friends.size(); ++i) {
        const TrayMenuContent::Friend& friendOn = content.Friends[i];
        // The index counts within Friends, not within the menu: the first friend stands third,
        // after the open item and a separator, yet passes 0.
        items.push_back(Entry(friendOn.Name + " on " + friendOn.Server, actions.JoinFriend, i));
    }

    std::vector<MenuItem> watched;
    for (std::size_t i = 0; i < content.WatchedFavourites.size(); ++i) {
        const TrayMenuContent::Watched& favourite = content.WatchedFavourites[i];
        // Zero is a known count and differs from unknown: with a threshold of 8, 0 players show as
        // "(0/8)" and -1 as "(?/8)".
        const std::string players = favourite.Players < 0 ? "?" : std::to_string(favourite.Players);
        watched.push_back(Entry(favourite.Server + " (" + players + "/" + std::to_string(favourite.Threshold) + ")",
                                actions.JoinWatched, i));
    }
    items.push_back(Submenu(TrayWatchedText, std::move(watched)));

    std::vector<MenuItem> recent;
    for (std::size_t i = 0; i < content.RecentServers.size(); ++i)
        recent.push_back(Entry(content.RecentServers[i], actions.Rejoin, i));
    items.push_back(Submenu(TrayRecentServersText, std::move(recent)));

    std::vector<MenuItem> alerts;
    for (std::size_t i = 0; i < content.RecentAlerts.size(); ++i) {
        const TrayMenuContent::Alert& alert = content.RecentAlerts[i];
        alerts.push_back(Entry(alert.Time + "  " + alert.Text, actions.OpenAlert, i));
    }
    items.push_back(Submenu(TrayRecentAlertsText, std::move(alerts)));
    items.push_back(MenuItem::Separator());

    MenuItem alertsOn = Command(TrayAlertsOnText, actions.ToggleAlerts);
    // The tick follows the content alone, so it shows the state even while an unset ToggleAlerts
    // leaves the item disabled.
    alertsOn.Checked = content.AlertsOn;
    items.push_back(std::move(alertsOn));
    items.push_back(MenuItem::Separator());
    items.push_back(Command(TrayQuitText, actions.Quit));
    return items;
}

}  // namespace gw::app

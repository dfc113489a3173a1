/*
 * Turns differences between reads of the server lists into desktop notifications, tray balloons
 * and menu entries. Start gives the watch its sources, timing and watch list. The watch reports on
 * its own thread, and each report is posted through the timer's window to Apply, which keeps the
 * snapshot and passes new alerts through the log. What the log releases goes to Tell, at once or
 * from LookForGameEnd when the game has ended. Snapshot, log and round number are therefore
 * touched on the controller's own thread alone. The free functions above the class convert text
 * encodings, times and settings for these steps.
 */
#include "app/AlertsController.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/ExeAddresses.h"
#include "app/PublicList.h"
#include "desktop/LinuxNotification.h"
#include "servers/Address.h"
#include "servers/Favourites.h"
#include "settings/Friends.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "system/TextConversion.h"

namespace gw::app {

namespace {

constexpr auto kDefaultPeriod = std::chrono::minutes(1);
// After a read that failed: the list's service is not asked again at once.
constexpr auto kFailureWait = std::chrono::minutes(5);
constexpr char kServersSection[] = "Servers";

// notify-send where this exe looks for it: its own folders when it names some.
std::unique_ptr<desktop::LinuxNotification> MakeDesktopNotifications() {
    // The folder names come as one string separated by colons, and empty pieces are skipped.
    // "/a::/b" gives "/a" (start 0, colon 2), nothing at start 3, then "/b" at start 4, where no
    // colon is found and the string's size 6 stands in for it. The next start, 7, ends the loop.
    const std::string named = NotifySendFolders();
    if (named.empty()) return std::make_unique<desktop::LinuxNotification>();
    std::vector<std::string> folders;
    for (std::size_t start = 0; start <= named.size();) {
        const std::size_t colon = std::min(named.find(':', start), named.size());
        if (colon > start) folders.push_back(named.substr(start, colon - start));
        start = colon + 1;
    }
    return std::make_unique<desktop::LinuxNotification>(folders);
}

std::string Recode(const std::string& text, unsigned from, unsigned to) {
    if (text.empty()) return text;
    return EncodeText(DecodeText(text, from), to);
}

}  // namespace

std::chrono::milliseconds AlertPeriodFor(std::optional<int> seconds) {
    // Both bounds are allowed: 15 gives 15 seconds and 3600 an hour, while 14 or 3601 is not
    // clamped to the nearest bound but falls back to the whole default minute.
    if (!seconds || *seconds < MinAlertSeconds || *seconds > MaxAlertSeconds) return kDefaultPeriod;
    return std::chrono::seconds(*seconds);
}

std::chrono::milliseconds AlertPeriodSetting(const gw::IniFile& ini) {
    const std::string text = ini.ReadString(kServersSection, AlertSecondsKey, "");
    int seconds = 0;
    // A missing key, an empty value and text that is no integer all take the same path to the
    // default, so a bad setting never raises an error here.
    if (text.empty() || !ParseProfileInteger(text, seconds)) return AlertPeriodFor(std::nullopt);
    return AlertPeriodFor(seconds);
}

AlertWords DesktopAlertWords(const servers::Alert& alert, unsigned codePage) {
    // A friend's alert names the friends (UTF-8) in its title; a favourite's names its
    // server there. The texts name servers and mods alone.
    const bool titleIsUtf8 = alert.Kind == servers::AlertKind::FriendsPlaying;
    return {titleIsUtf8 ? alert.Title : Recode(alert.Title, codePage, CP_UTF8), Recode(alert.Text, codePage, CP_UTF8)};
}

AlertWords BalloonAlertWords(const servers::Alert& alert, unsigned codePage) {
    const bool titleIsUtf8 = alert.Kind == servers::AlertKind::FriendsPlaying;
    // Only a friends' title needs converting, because the other titles and the text are in the
    // code page already. Recoding those from UTF-8 as well would garble their non-ASCII letters.
    return {titleIsUtf8 ? FriendNameIn(alert.Title, codePage) : alert.Title, alert.Text};
}

std::string FriendNameIn(const std::string& utf8, unsigned codePage) { return Recode(utf8, CP_UTF8, codePage); }

std::string AlertTimeText(std::uint64_t unixSeconds) {
    // FILETIME counts 100 ns steps from 1601, 11644473600 s before 1970.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(unixSeconds) + 11644473600ULL) * 10000000ULL;
    FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    // A time that Windows cannot convert gives an empty string, and the menu entry then has no
    // time.
    if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(local.wHour),
                  static_cast<unsigned>(local.wMinute));
    return text;
}

void FillAlertsMenu(TrayMenuContent& content, const servers::AlertSnapshot& snapshot,
                    const std::deque<servers::Alert>& recent, unsigned codePage) {
    // Entries are appended to the content's lists without clearing them, so a caller who fills the
    // same content twice gets each entry twice.
    auto nameOf = [](const servers::AlertTarget& target) {
        return target.ServerName.empty() ? servers::AddressText(target.Ip, target.Port) : target.ServerName;
    };
    for (const auto& playing : snapshot.Friends)
        content.Friends.push_back({FriendNameIn(playing.Friend, codePage), nameOf(playing.Server)});
    for (const auto& watched : snapshot.Watched)
        content.WatchedFavourites.push_back(
            {nameOf(watched.Target), watched.Players.value_or(-1), watched.Server.WatchAt});
    for (const servers::Alert& alert : recent) {
        const AlertWords words = BalloonAlertWords(alert, codePage);
        content.RecentAlerts.push_back({AlertTimeText(alert.At), words.Title + ": " + words.Text});
    }
}

AlertsController::AlertsController(std::shared_ptr<servers::ListCache> cache, Actions actions)
    : cache_(std::move(cache)), actions_(std::move(actions)), timer_([this] { LookForGameEnd(); }) {}

AlertsController::~AlertsController() { Stop(); }

// The settings are read afresh on each call, but the mod titles are those the last Start
// collected. Start must therefore fill them before it calls this.
servers::AlertWatchList AlertsController::WatchList() const {
    const settings::Settings& settings = settings::GetSettings();
    servers::AlertWatchList watch;
    watch.Friends = settings::ReadFriends(settings.Ini);
    watch.Muted = settings::ReadMutedFriends(settings.Ini);
    watch.Favourites = servers::Favourites(settings.Ini).Read();
    watch.ModTitles = modTitles_;
    return watch;
}

void AlertsController::Start(const catalogue::ModCatalogue& catalogue) {
    // A second Start while the watch runs changes nothing; a new catalogue or period takes effect
    // only after Stop.
    if (watch_) return;
    modTitles_.clear();
    installedFolders_.clear();
    for (const catalogue::Mod& mod : catalogue) {
        modTitles_.emplace(mod.Folder, mod.Title);
        installedFolders_.push_back(mod.Folder);
    }
    const settings::Settings& settings = settings::GetSettings();
    std::vector<servers::ListSource> sources = servers::ListSourcesFor(
        ListUrlSetting(settings.Ini), Fh2ListUrlSetting(settings.Ini), installedFolders_);
    servers::AlertWatch::Timing timing;
    timing.Period = AlertPeriodSetting(settings.Ini);
    // The wait after a failure is never shorter than the normal period: a period of 15 seconds
    // gives 5 minutes, one of 3600 seconds gives an hour.
    timing.FailureWait = std::max<std::chrono::milliseconds>(kFailureWait, timing.Period);
    if (!desktop_) desktop_ = MakeDesktopNotifications();
    // The number is copied into the callbacks, so each report carries the round it belongs to. It
    // is compared only in the posted step, on this thread, which is why it needs no lock.
    const std::uint64_t round = ++round_;
    // The reports come on the watch's thread: each goes to this one, where a report of
    // a watch stopped since is dropped.
    watch_ = std::make_unique<servers::AlertWatch>(
        servers::ReadListsForAlerts(cache_, std::move(sources)), WatchList(),
        [this, round](servers::AlertReport report) {
            timer_.Post([this, round, report = std::move(report)]() mutable {
                if (round == round_) Apply(std::move(report));
            });
        },
        timing);
}

void AlertsController::Stop() {
    // Ending the watch does not take back reports already posted to the window; the new number
    // makes them fail the comparison when they arrive. The timer is left running, so alerts held
    // for the game's end are still told after a Stop.
    ++round_;
    if (watch_) watch_->Stop();
    watch_.reset();
    snapshot_ = {};
}

void AlertsController::WatchListChanged() {
    if (watch_) watch_->SetWatchList(WatchList());
}

void AlertsController::Apply(servers::AlertReport report) {
    // A read that failed tells nothing of who plays now: the menu keeps the last one's.
    if (report.Error.empty()) snapshot_ = std::move(report.Snapshot);
    // A report without new alerts still goes on when some are held, since the game may have ended
    // between two timer ticks. With neither, the check for the game is spared.
    if (report.Alerts.empty() && log_.Held() == 0) return;
    const bool gameRunning = actions_.GameRunning && actions_.GameRunning();
    Tell(log_.Take(std::move(report.Alerts), gameRunning));
    if (log_.Held() > 0 && !timer_.Running()) timer_.Start(GameEndCheckMs);
}

void AlertsController::LookForGameEnd() {
    // Nothing may be held any more because Apply released it first, and then the timer stops.
    // While the game still runs the timer keeps ticking. Without a GameRunning action the game
    // counts as ended.
    if (log_.Held() == 0 || (actions_.GameRunning && actions_.GameRunning())) {
        if (log_.Held() == 0) timer_.Stop();
        return;
    }
    timer_.Stop();
    Tell(log_.Take({}, false));
}

void AlertsController::Tell(const std::vector<servers::Alert>& alerts) {
    for (const servers::Alert& alert : alerts) Tell(alert);
}

void AlertsController::Tell(const servers::Alert& alert) {
    // The click comes long after this call, when the alert may be gone, so the callbacks hold
    // their own copy of the target.
    const servers::AlertTarget target = alert.Target;
    if (desktop_ && desktop_->Available()) {
        const AlertWords words = DesktopAlertWords(alert, CP_ACP);
        desktop::Notification notification;
        notification.Title = words.Title;
        notification.Text = words.Text;
        // The choice comes on the notification's watcher thread. A choice made is the
        // player's, whatever the watch has done since.
        try {
            desktop_->Show(notification, [this, target](desktop::NotificationChoice choice) {
                if (choice == desktop::NotificationChoice::Nothing) return;
                // The actions must run on the controller's thread, so the choice is posted like a
                // report, but without a round check.
                timer_.Post([this, target, choice] {
                    if (choice == desktop::NotificationChoice::Join && actions_.Join) actions_.Join(target);
                    if (choice == desktop::NotificationChoice::Open && actions_.Open) actions_.Open(target);
                });
            });
            return;
        } catch (const gw::Error&) {
            // notify-send there but not started: the balloon tells it instead.
        }
    }
    const AlertWords words = BalloonAlertWords(alert, CP_ACP);
    // The balloon offers a single click, which joins; Open can be reached only through the desktop
    // notification.
    if (actions_.ShowBalloon)
        actions_.ShowBalloon(words.Title, words.Text, [this, target] {
            if (actions_.Join) actions_.Join(target);
        });
}

}  // namespace gw::app

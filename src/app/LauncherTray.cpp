// The launcher's icon in the notification area: the window hidden to it and opened
// from it, its menu and its balloons.
#include <memory>
#include <utility>

#include "Version.h"
#include "app/AlertsController.h"
#include "app/LauncherController.h"
#include "app/ServersController.h"
#include "servers/Join.h"
#include "servers/RecentServerLabel.h"
#include "servers/list/ListFetch.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "system/Process.h"
#include "window/Application.h"
#include "window/TrayIcon.h"

namespace gw::app {

namespace {

constexpr const char* kNoticeTitle = "Gatewright is still running";
constexpr const char* kNoticeText =
    "It stays in the notification area and tells you when friends play. Double-click its icon to open it; "
    "right-click it to quit.";

}  // namespace

bool LauncherController::SetUpNotificationArea(bool startInTray) {
    try {
        staysInTray_ = settings::GetSettings().ReadAlerts();
    } catch (...) {
        // Settings that cannot be read keep the launcher as it always was.
        staysInTray_ = false;
    }
    if (!staysInTray_) return false;
    try {
        tray_ = std::make_unique<gw::TrayIcon>(GATEWRIGHT_TITLE);
    } catch (...) {
        // No icon: the window is all there is, and it must be shown.
        gw::Application::Get().ShowException(std::current_exception());
        staysInTray_ = false;
        return false;
    }
    tray_->OnDoubleClick = [this] { OpenFromNotificationArea(); };
    tray_->OnBalloonClick = [this] {
        // Taken, so that a stray second report does nothing twice.
        if (std::function<void()> click = std::exchange(balloonClick_, {})) click();
    };
    tray_->MenuItems = [this] { return TrayMenu(); };
    if (startInTray) {
        // No window to show them: the mods are read now, for the alerts' texts, their
        // lists and their joins, and no box is shown (a game not found is asked for
        // when the window opens).
        try {
            LoadMods();
        } catch (...) {
            // The window's start-up reads them again, and tells what went wrong.
        }
        StartAlerts();
    }
    return startInTray;
}

void LauncherController::StartAlerts() {
    if (!tray_ || !alertsOn_) return;
    try {
        if (!alerts_) {
            AlertsController::Actions actions;
            actions.Join = [this](const servers::AlertTarget& target) { JoinAlertServer(target); };
            actions.Open = [this](const servers::AlertTarget& target) { OpenAlertServer(target); };
            actions.ShowBalloon = [this](const std::string& title, const std::string& text,
                                         std::function<void()> onClick) {
                return ShowBalloon(title, text, std::move(onClick));
            };
            actions.GameRunning = [] { return gw::ProcessRunning("bf2.exe"); };
            alerts_ = std::make_unique<AlertsController>(listCache_, std::move(actions));
        }
        alerts_->Start(Catalogue);
    } catch (...) {
        // The alerts are the icon's extra: a watch that cannot start leaves the icon
        // and the window as they are, and tells nothing.
    }
}

void LauncherController::AlertWatchesChanged() {
    if (alerts_) alerts_->WatchListChanged();
}

void LauncherController::JoinAlertServer(const servers::AlertTarget& target) {
    servers::RecentServer server;
    server.Ip = target.Ip;
    server.Port = target.Port;
    if (target.QueryPort != 0) server.QueryPort = target.QueryPort;
    // The list names the mod as the server does; the join takes the installed folder.
    const catalogue::Mod* installed = servers::FindInstalledMod(Catalogue, target.ModFolder);
    server.ModFolder = installed ? installed->Folder : target.ModFolder;
    RejoinServer(server);
}

void LauncherController::OpenAlertServer(const servers::AlertTarget& target) {
    if (const catalogue::Mod* installed = servers::FindInstalledMod(Catalogue, target.ModFolder))
        window_->SelectMod(catalogue::FindModFolder(Catalogue, installed->Folder));
    FindServers();
    if (servers_) servers_->SelectServer(target.Ip, target.Port);
}

void LauncherController::HideToNotificationArea() {
    window_->Hide();
    settings::Settings* settings = nullptr;
    try {
        settings = &settings::GetSettings();
        if (settings->ReadTrayNoticeShown()) return;
    } catch (...) {
        return;
    }
    // Told once ever; where nothing shows it (no notification area) it is left for a
    // start that can.
    if (!ShowBalloon(kNoticeTitle, kNoticeText, [this] { OpenFromNotificationArea(); })) return;
    try {
        settings->WriteTrayNoticeShown();
    } catch (...) {
        // A file that cannot be written only means the notice comes again next time.
    }
}

void LauncherController::OpenFromNotificationArea() { BringForward(); }

bool LauncherController::ShowBalloon(const std::string& title, const std::string& text, std::function<void()> onClick) {
    if (!tray_ || !tray_->ShowBalloon(title, text)) return false;
    balloonClick_ = std::move(onClick);
    return true;
}

namespace {

// The servers the menu's entries join, in the order of the content's lists.
struct TrayTargets {
    std::vector<servers::AlertTarget> Friends;
    std::vector<servers::AlertTarget> Watched;
    std::vector<servers::RecentServer> Recent;
    std::vector<servers::AlertTarget> Alerts;
};

TrayTargets TargetsOf(const AlertsController* alerts, const std::vector<servers::RecentServer>& recent) {
    TrayTargets targets;
    targets.Recent = recent;
    if (alerts == nullptr) return targets;
    for (const auto& playing : alerts->Snapshot().Friends) targets.Friends.push_back(playing.Server);
    for (const auto& watched : alerts->Snapshot().Watched) targets.Watched.push_back(watched.Target);
    for (const servers::Alert& alert : alerts->Log().Recent()) targets.Alerts.push_back(alert.Target);
    return targets;
}

std::vector<servers::RecentServer> LatestRecentServers() {
    try {
        return servers::LatestRecent(servers::RecentServers(settings::GetSettings().Ini).Read(), "");
    } catch (const gw::Error&) {
        return {};  // a settings file that cannot be read offers nothing to rejoin
    }
}

}  // namespace

TrayMenuContent LauncherController::TrayContent() const {
    TrayMenuContent content;
    content.AlertsOn = alertsOn_;
    // Named as the list last gave them (nothing is read for it), else by their address.
    const std::vector<std::shared_ptr<const servers::ListResult>> lists = listCache_->LastResults();
    for (const servers::RecentServer& server : LatestRecentServers())
        content.RecentServers.push_back(servers::RecentServerLabel(server, lists));
    if (alerts_) FillAlertsMenu(content, alerts_->Snapshot(), alerts_->Log().Recent(), CP_ACP);
    return content;
}

std::vector<gw::MenuItem> LauncherController::TrayMenu() {
    // The entries join what the menu showed, whatever a report changes while it is open.
    const std::vector<servers::RecentServer> recent = LatestRecentServers();
    auto targets = std::make_shared<const TrayTargets>(TargetsOf(alerts_.get(), recent));
    TrayMenuActions actions;
    actions.Open = [this] { OpenFromNotificationArea(); };
    actions.JoinFriend = [this, targets](std::size_t i) {
        if (i < targets->Friends.size()) JoinAlertServer(targets->Friends[i]);
    };
    actions.JoinWatched = [this, targets](std::size_t i) {
        if (i < targets->Watched.size()) JoinAlertServer(targets->Watched[i]);
    };
    actions.Rejoin = [this, targets](std::size_t i) {
        if (i < targets->Recent.size()) RejoinServer(targets->Recent[i]);
    };
    actions.OpenAlert = [this, targets](std::size_t i) {
        if (i < targets->Alerts.size()) JoinAlertServer(targets->Alerts[i]);
    };
    actions.ToggleAlerts = [this] {
        alertsOn_ = !alertsOn_;
        if (!alertsOn_ && alerts_)
            alerts_->Stop();
        else
            StartAlerts();
    };
    actions.Quit = [this] { Quit(); };
    return TrayMenuItems(TrayContent(), actions);
}

void LauncherController::LeaveNotificationArea() noexcept {
    // The alerts tell through the icon: they end first.
    alerts_.reset();
    tray_.reset();
}

void LauncherController::Quit() {
    LeaveNotificationArea();
    gw::Application::Get().Terminate();
}

}  // namespace gw::app

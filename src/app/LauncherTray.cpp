// The launcher's icon in the notification area: the window hidden to it and opened
// from it, its menu and its balloons.
#include <utility>

#include "Version.h"
#include "app/LauncherController.h"
#include "settings/Settings.h"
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
    return startInTray;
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

TrayMenuContent LauncherController::TrayContent() const {
    TrayMenuContent content;
    content.AlertsOn = alertsOn_;
    return content;
}

std::vector<gw::MenuItem> LauncherController::TrayMenu() {
    TrayMenuActions actions;
    actions.Open = [this] { OpenFromNotificationArea(); };
    actions.ToggleAlerts = [this] { alertsOn_ = !alertsOn_; };
    actions.Quit = [this] { Quit(); };
    return TrayMenuItems(TrayContent(), actions);
}

void LauncherController::LeaveNotificationArea() noexcept { tray_.reset(); }

void LauncherController::Quit() {
    LeaveNotificationArea();
    gw::Application::Get().Terminate();
}

}  // namespace gw::app

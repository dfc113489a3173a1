#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LatestJob.h"
#include "app/TrayMenu.h"
#include "catalogue/Mod.h"
#include "catalogue/ModScan.h"
#include "servers/RecentServers.h"
#include "ui/main/MainWindow.h"
#include "window/PopupMenu.h"

namespace gw {
class TrayIcon;
}
namespace gw::ui {
class SettingsDialog;
}
namespace gw::settings {
struct SettingsValues;
}
namespace gw::servers {
class ListCache;
class ModActivityReader;
struct AlertTarget;
}  // namespace gw::servers

namespace gw::app {

class ServersController;
class LauncherInstance;
class AlertsController;

// What a start learns of its game before the main window exists: the game, located
// at once, and when one was found its mods, read on a worker thread while the window
// is made and its skin loaded. Empty parts are left to LoadMods.
struct EarlyModLoad {
    std::optional<catalogue::GameInstall> Game;
    std::unique_ptr<catalogue::ModScanThread> Scan;
};

// Locates the game (LocateGame) and, when one is found, starts the scan of its mods,
// with the search switch (SearchInsideUTXT) read here, on the calling thread: the
// settings are no worker's business. What fails here is left undone, for LoadMods to
// do again when the window is shown, where its error is told as ever.
EarlyModLoad StartLoadingMods();

// Whether the counts of who plays are read again when the window is activated: a read
// began at `lastReadAt` (0: none ever did, as with the players' line off) more than
// `maxAgeMs` before `now`, and none is under way.
bool ActivityReadDue(std::uint64_t lastReadAt, bool reading, std::uint64_t now, std::uint64_t maxAgeMs);

// The controller of the launcher: it owns the mod catalogue, the skinned window that
// shows it (ui::MainWindow) and the settings dialog, knows where the game is
// installed, runs the start-up sequence when the window is first shown, and does what
// the Start, Settings, homepage and close buttons ask for.
class LauncherController {
public:
    // `early` (StartLoadingMods) is what LoadMods takes over instead of doing it.
    explicit LauncherController(EarlyModLoad early = {});
    LauncherController(const LauncherController&) = delete;
    LauncherController& operator=(const LauncherController&) = delete;
    ~LauncherController();

    catalogue::ModCatalogue Catalogue;
    std::string ModsDir;
    std::string GameDir;
    std::string Language;
    // The mods the last scan could not read whole; told once the window is shown.
    std::vector<catalogue::ModProblem> ModProblems;

    // What the empty list says when no game was found.
    static constexpr const char* GameNotFoundText = "Battlefield 2 was not found. Choose its folder in the settings.";

    // Runs once, before the window first becomes visible: scan, fill, update check, and
    // without a game GameNotFoundText in the window.
    void FormShow();
    // Runs once the window is first visible and painted: starts reading who plays
    // (ReadActivity), then warns of the mods that could not be read
    // (ModProblemsText), when there are any.
    void FormShown();
    // Reads the server list on a worker, when the settings ask for it (ShowPlayers),
    // and shows in the window who plays each mod once it answers; nothing while it
    // has not, or when it cannot be read. Never waits, and never tells of a failure.
    void ReadActivity();
    // The player came back to the window: the counts are read again when the last
    // read began more than ActivityMaxAgeMs ago and none is under way.
    void WindowActivated();
    static constexpr std::uint64_t ActivityMaxAgeMs = 60000;
    // Finds the game (LocateGame) and scans its mods into Catalogue. When no rule finds
    // the game and `askForGame` is set, first asks the player for the game's folder
    // (AskForGameFolder); without a game nothing is scanned. The mods that could not
    // be read whole go to ModProblems. What the controller was given early is used
    // (the first time only): the game found, and the scan's result, waited for.
    void LoadMods(bool askForGame = false);
    // Refills the six list rows from the catalogue.
    void RefillRows();
    // The view of the list that FormShow gives once the mods are listed: the mod of
    // `firstFolder` in the first row (as far as the list can move) and that of
    // `selectFolder` selected, in view; a folder that no mod has is passed over.
    void RestoreView(std::string selectFolder, std::string firstFolder);
    // Tells the player when a newer launcher exists; silent on every failure.
    void CheckForUpdate();

    // The row menu's own commands, for the selected mod: Explorer at its folder, and
    // a shortcut on the player's desktop that starts it through the launcher.
    void OpenModFolder();
    void CreateDesktopShortcut();
    // The servers window, for the selected mod (all installed mods while none is).
    void FindServers();
    // The row menu's "Rejoin": the selected mod's recent servers (RecentOfMod, newest
    // first), and the join of the one at `index` of them. The server is first asked on a
    // worker what it is now (its password, map and version, the mod it runs), for at most
    // the players' deadline; then JoinServer joins it on the window's thread, with what
    // the answer told, or with what the recent list keeps when it gave none.
    [[nodiscard]] std::vector<servers::RecentServer> RecentOfMod(const catalogue::Mod& mod) const;
    // How the row menu names them: servers::RecentServerLabel over the shared cache's
    // last answers (no read), so a server the list gave has its name, others ip:port.
    [[nodiscard]] std::vector<std::string> RejoinLabels(const catalogue::Mod& mod) const;
    void Rejoin(std::size_t index);
    // The same for any recent server (the notification area's menu offers the last five
    // of all mods, servers::LatestRecent with no folder).
    void RejoinServer(const servers::RecentServer& server);

    // ---- the notification area (LauncherTray.cpp) ----
    // Runs once, before the message loop: with the settings' Alerts option on, the
    // launcher's icon goes into the notification area, where it stays while the
    // launcher runs, the window shown or not. Returns whether the window stays hidden
    // at start: asked (--tray) with the option on; with it off, a start as any other.
    bool SetUpNotificationArea(bool startInTray);
    // Whether closing the window hides it to the icon (the option, as read at start).
    [[nodiscard]] bool StaysInNotificationArea() const noexcept { return staysInTray_; }
    // The close button with the option on: the window is hidden. The first time ever
    // (settings.ini's TrayNoticeShown), a balloon tells the player where it went.
    void HideToNotificationArea();
    // The icon's double click and "Open Gatewright": the window shown again, restored
    // and in front.
    void OpenFromNotificationArea();
    // A balloon at the icon, `onClick` run when the player clicks it (on Windows;
    // Wine's own balloons report no click). Returns whether it was shown: false
    // without the icon, or where the system has no notification area.
    bool ShowBalloon(const std::string& title, const std::string& text, std::function<void()> onClick = {});
    // The icon's menu as it stands: TrayMenuItems of TrayContent, with the actions
    // wired to the controller.
    [[nodiscard]] std::vector<gw::MenuItem> TrayMenu();
    // What the icon's menu lists. The friends, the watched favourites, the recent
    // servers and alerts are the alerts' and the recent servers' to fill.
    [[nodiscard]] TrayMenuContent TrayContent() const;
    // The menu's "Alerts on" tick: alerts are told while it is set (on at start).
    [[nodiscard]] bool AlertsOn() const noexcept { return alertsOn_; }
    // "Quit", and every end of the launcher from its window: the icon goes first, then
    // the message loop ends.
    void Quit();
    // Takes the icon out of the notification area; nothing when there is none.
    void LeaveNotificationArea() noexcept;
    // The icon; null while the launcher has none.
    [[nodiscard]] gw::TrayIcon* Tray() noexcept { return tray_.get(); }
    // With the icon there and "Alerts on" ticked, starts the alerts' watch of the lists
    // (AlertsController) for the mods listed; nothing otherwise, or when it runs.
    void StartAlerts();
    // The friends or the favourites' watches changed: the alerts compare with them.
    void AlertWatchesChanged();
    // An alert's click or the menu's entry: joins its server as RejoinServer does (the
    // server asked first, the question and the password box where they are needed).
    void JoinAlertServer(const servers::AlertTarget& target);
    // An alert's second action: the servers window for the server's mod, the server's
    // row selected once listed.
    void OpenAlertServer(const servers::AlertTarget& target);

    // The buttons' actions, which the window hands over. Start and the homepage act
    // on the selected mod, and do nothing while none is selected.
    void OnCloseClicked();
    void OnSettingsClicked();
    void OnStartClicked();
    void OnHomepageClicked();
    // The settings dialog's OK: stores `entered` (the account in plain text),
    // whether to show who plays and whether to stay in the notification area in
    // settings.ini, makes the start at login as wanted, and restarts the launcher,
    // which reads them. When they cannot be stored it raises, and the values in memory stay as
    // they were.
    void SaveSettings(const settings::SettingsValues& entered);
    // The settings' "Game folder...": a folder with the game is stored as the GameDir
    // setting at once (AcceptChosenGameFolder), and a list that is empty, as when no
    // game was found, is loaded from it; a folder without the game raises
    // ChosenFolderProblem's message and nothing is stored.
    void UseGameFolder(const std::string& folder);

    // Keeps this launcher's claim (ClaimLauncher; none for a start that could make
    // none): a later start asks it to come forward (BringForward), and the restart
    // after the settings' OK lets go of it for the successor to claim.
    void KeepInstance(std::unique_ptr<LauncherInstance> instance);
    // Shows the window again (from the notification area, or minimised) and brings it,
    // or the dialog or box it has open, to the front. While the start-up sequence runs
    // (FormShow, at a box of its own), only its box comes forward: the window shows
    // when it is done.
    void BringForward();

    [[nodiscard]] ui::MainWindow& Window() noexcept { return *window_; }
    // The main window's handle: the owner of the settings dialog.
    [[nodiscard]] HWND Handle() const noexcept { return window_->Handle(); }
    // Whether the settings dialog has been made: on the first click of Settings that
    // could make it.
    [[nodiscard]] bool HasSettingsDialog() const noexcept { return settingsDialog_ != nullptr; }

private:
    EarlyModLoad early_;  // until LoadMods takes it over
    std::unique_ptr<ui::MainWindow> window_;
    // Made when the player first asks for it; declared after the window, which owns
    // it on the screen, so that it goes first.
    std::unique_ptr<ui::SettingsDialog> settingsDialog_;
    bool joinLinksShown_ = false;                 // the links box as the open dialog showed it
    bool autostartShown_ = false;                 // the start at login as the open dialog showed it
    std::unique_ptr<ServersController> servers_;  // made when the servers are first asked for
    // The list's last answer, for the servers window and the counts alike.
    std::shared_ptr<servers::ListCache> listCache_;
    // Declared after the window, which its reports go to, so that it goes first.
    std::unique_ptr<servers::ModActivityReader> activityReader_;
    // Asks a server to rejoin what it is now; goes before the window it reports to.
    LatestJob rejoinQuery_;
    std::uint64_t activityReadAt_ = 0;  // the clock's time when the last read began; 0: none
    bool activityReading_ = false;      // a read began and has not reported yet
    bool shown_ = false;
    bool starting_ = false;  // FormShow runs
    std::unique_ptr<LauncherInstance> instance_;
    // The notification area: the option as read at start, the icon while it is on,
    // the menu's tick, and what a click on the last balloon does.
    bool staysInTray_ = false;
    std::unique_ptr<gw::TrayIcon> tray_;
    bool alertsOn_ = true;
    std::function<void()> balloonClick_;
    // The alerts, while the icon is there; after the icon and the window, which it tells
    // through, so that it goes first.
    std::unique_ptr<AlertsController> alerts_;
    std::string restoreSelect_;  // RestoreView's folders, until FormShow
    std::string restoreFirst_;
};

}  // namespace gw::app

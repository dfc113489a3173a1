#include "app/LauncherController.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Version.h"
#include "app/AlertsController.h"
#include "app/AutostartChoice.h"
#include "app/CommandLine.h"
#include "app/GameChoice.h"
#include "app/JoinLinkChoice.h"
#include "app/PublicList.h"
#include "app/ServerJoin.h"
#include "app/ServersController.h"
#include "app/SingleLauncher.h"
#include "app/UpdateAnswer.h"
#include "app/UpdateCheck.h"
#include "catalogue/LocalizationCache.h"
#include "catalogue/ModScan.h"
#include "desktop/Shortcut.h"
#include "launch/GameCommand.h"
#include "launch/GameStart.h"
#include "launch/Homepage.h"
#include "servers/Join.h"
#include "servers/ModActivityReader.h"
#include "servers/list/ListFetch.h"
#include "servers/query/StatusQuery.h"
#include "settings/Friends.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/Phases.h"
#include "system/Process.h"
#include "system/Shell.h"
#include "system/ShellLink.h"
#include "system/Wine.h"
#include "ui/settings/SettingsDialog.h"
#include "window/Application.h"
#include "window/InstanceWindow.h"
#include "window/ProcessWindow.h"
#include "window/TrayIcon.h"

namespace gw::app {
namespace {
// A second thread shares the reading of the mods from 32 folders on: for fewer,
// starting it costs about what it saves, and the two threads compete with the main
// thread's window.
constexpr catalogue::ScanThreads kScanThreads{.MaxThreads = 2, .FoldersPerThread = 16};
// The longest the launcher waits, after OK in the settings, for its successor's window.
constexpr DWORD kSuccessorWait = 2000;
// How long a server to rejoin is waited for, as a server's players are.
constexpr int kRejoinDeadlineMs = 1500;
}  // namespace

EarlyModLoad StartLoadingMods() {
    EarlyModLoad early;
    try {
        gw::PhaseScope phase("registry");
        early.Game = LocateGame();
    } catch (...) {
        return {};
    }
    if (!early.Game->Found) return early;
    // The listing's error is the scan's, told when the window is shown; a mods folder
    // without folders needs no thread.
    std::vector<std::string> folders;
    try {
        folders = catalogue::ListModFolders(early.Game->ModsDir);
    } catch (...) {
        return early;
    }
    if (folders.empty()) return early;
    bool searchInsideUtxt = false;
    try {
        searchInsideUtxt = settings::GetSettings().Values.SearchInsideUTXT;
    } catch (...) {
        // Not read: the scan waits for the window, and reads them when a mod needs them.
        return early;
    }
    try {
        early.Scan = std::make_unique<catalogue::ModScanThread>(early.Game->ModsDir, std::move(folders),
                                                                early.Game->Language, searchInsideUtxt, kScanThreads,
                                                                catalogue::LocalizationCache::UserFile());
    } catch (const std::system_error&) {
        // No thread: the window's show scans.
    }
    return early;
}

// The catalogue comes first: the window shows it from its first paint on.
LauncherController::LauncherController(EarlyModLoad early)
    : early_(std::move(early)),
      window_(std::make_unique<ui::MainWindow>(Catalogue)),
      listCache_(std::make_shared<servers::ListCache>()) {
    window_->OnShowing = [this] {
        // Minimising and restoring, or hiding the window to the notification area and
        // opening it again, must not scan a second time.
        if (shown_) return;
        shown_ = true;
        starting_ = true;
        try {
            FormShow();
        } catch (...) {
            starting_ = false;
            throw;
        }
        starting_ = false;
    };
    window_->OnShown = [this] { FormShown(); };
    window_->OnActivated = [this] { WindowActivated(); };
    window_->OnStart = [this] { OnStartClicked(); };
    window_->OnSettings = [this] { OnSettingsClicked(); };
    window_->OnHomepage = [this] { OnHomepageClicked(); };
    window_->OnClose = [this] { OnCloseClicked(); };
    window_->OnOpenModFolder = [this] { OpenModFolder(); };
    window_->OnCreateShortcut = [this] { CreateDesktopShortcut(); };
    window_->OnFindServers = [this] { FindServers(); };
    window_->RecentServersOf = [this](const catalogue::Mod& mod) {
        std::vector<std::string> names;
        for (const servers::RecentServer& server : RecentOfMod(mod))
            names.push_back(servers::AddressText(server.Ip, server.Port));
        return names;
    };
    window_->OnRejoin = [this](std::size_t index) { Rejoin(index); };
    // The row menu offers the homepage only where the button would open it.
    window_->CanOpenHomepage = [](const catalogue::Mod& mod) { return launch::HomepageAddress(mod.Url).has_value(); };
}

LauncherController::~LauncherController() = default;

void LauncherController::KeepInstance(std::unique_ptr<LauncherInstance> instance) {
    instance_ = std::move(instance);
    if (instance_) instance_->SetOnComeForward([this] { BringForward(); });
}

void LauncherController::BringForward() {
    if (starting_) {
        if (HWND box = GetLastActivePopup(Handle()); box != Handle()) SetForegroundWindow(box);
        return;
    }
    // A window not yet shown (a start into the notification area) runs its start-up now.
    if (!window_->Visible()) window_->Show();
    gw::BringWindowForward(Handle());
}

void LauncherController::FormShow() {
    // A start into the notification area read the mods already, for its alerts.
    if (Catalogue.Empty()) LoadMods(true);
    // The player said No to choosing the folder: the window tells what is missing and
    // where it is set.
    if (GameDir.empty()) window_->ShowEmptyListReason(GameNotFoundText);
    {
        gw::PhaseScope phase("list");
        RefillRows();
        // A restart's successor shows the list as its predecessor left it.
        if (const int first = catalogue::FindModFolder(Catalogue, restoreFirst_); first >= 0)
            window_->ShowFromMod(first);
        if (const int selected = catalogue::FindModFolder(Catalogue, restoreSelect_); selected >= 0)
            window_->SelectMod(selected);
    }
    if (settings::GetSettings().Values.AutoUpdate) {
        gw::PhaseScope phase("update check");
        CheckForUpdate();
    }
}

void LauncherController::FormShown() {
    ReadActivity();
    StartAlerts();
    if (ModProblems.empty()) return;
    gw::Application& application = gw::Application::Get();
    application.ShowMessageBox(catalogue::ModProblemsText(ModProblems), application.Title, MB_OK | MB_ICONWARNING);
}

void LauncherController::ReadActivity() {
    try {
        // Without mods there is nobody to count.
        if (Catalogue.Count() == 0) return;
        settings::Settings& settings = settings::GetSettings();
        if (!settings.ReadShowPlayers()) return;
        std::vector<std::string> folders;
        for (const catalogue::Mod& mod : Catalogue) folders.push_back(mod.Folder);
        if (!activityReader_) {
            ui::MainWindow* window = window_.get();
            // The report comes on the reader's thread: it goes to the window's thread.
            activityReader_ = std::make_unique<servers::ModActivityReader>(
                listCache_, [this, window](std::optional<std::vector<servers::ModActivity>> counts,
                                           servers::ModActivityReader::Cancelled cancelled) {
                    window->Post([this, window, counts = std::move(counts), cancelled]() mutable {
                        // A read that a newer one replaced says nothing: the newer one reports.
                        if (*cancelled) return;
                        activityReading_ = false;
                        window->ShowActivity(counts ? std::move(*counts) : std::vector<servers::ModActivity>());
                    });
                });
        }
        activityReader_->Read(ListUrlSetting(settings.Ini), std::move(folders), settings::ReadFriends(settings.Ini), {},
                              Fh2ListUrlSetting(settings.Ini));
        activityReadAt_ = std::max<std::uint64_t>(GetTickCount64(), 1);
        activityReading_ = true;
    } catch (...) {
        // Who plays is a glance, not a task: settings that cannot be read or a thread
        // that cannot start leave the line empty, and the player is not bothered.
    }
}

bool ActivityReadDue(std::uint64_t lastReadAt, bool reading, std::uint64_t now, std::uint64_t maxAgeMs) {
    return lastReadAt != 0 && !reading && now >= lastReadAt && now - lastReadAt > maxAgeMs;
}

void LauncherController::WindowActivated() {
    if (ActivityReadDue(activityReadAt_, activityReading_, GetTickCount64(), ActivityMaxAgeMs)) ReadActivity();
}

void LauncherController::LoadMods(bool askForGame) {
    EarlyModLoad early = std::exchange(early_, {});
    catalogue::GameInstall game;
    if (early.Game) {
        game = *early.Game;
    } else {
        gw::PhaseScope phase("registry");
        game = LocateGame();
    }
    if (!game.Found && askForGame) game = AskForGameFolder(game);
    ModsDir = game.ModsDir;
    GameDir = game.GameDir;
    // A game not found still tells the language a chosen folder would get: not kept.
    Language = game.Found ? game.Language : std::string();
    if (early.Scan) {
        // The worker read the mods while the window was made: the rest of its time.
        gw::PhaseScope phase("scan wait");
        ModProblems = early.Scan->Wait(Catalogue);
        return;
    }
    // Without a game there is nothing to scan: the list stays empty.
    // With the registry's game the settings are read when the first mod needs a
    // localized text, or else after the scan, for the update check.
    // The texts earlier starts found answer for the folders that did not change; the
    // cache is written once, after the whole scan.
    gw::PhaseScope phase("scan");
    if (game.Found) {
        catalogue::LocalizationCache cache(catalogue::LocalizationCache::UserFile());
        ModProblems = catalogue::ScanMods(
            Catalogue, ModsDir, Language, [] { return settings::GetSettings().Values.SearchInsideUTXT; }, &cache);
        cache.Save();
    }
}

void LauncherController::RefillRows() { window_->RefillRows(); }

void LauncherController::RestoreView(std::string selectFolder, std::string firstFolder) {
    restoreSelect_ = std::move(selectFolder);
    restoreFirst_ = std::move(firstFolder);
}

void LauncherController::CheckForUpdate() {
    if (app::CheckForUpdate()) {
        gw::Application::Get().ShowMessageBox(app::UpdateMessageText(GATEWRIGHT_COMMUNITY_SITE_URL), "Updatecheck",
                                              MB_OK | MB_ICONWARNING);
    }
}

// Ends the program at once: nothing is asked and nothing is saved. With the launcher
// staying in the notification area, only the window goes.
void LauncherController::OnCloseClicked() {
    if (staysInTray_)
        HideToNotificationArea();
    else
        Quit();
}

// The dialog enables the main window again when it closes. A dialog that cannot be
// made never opens: the main window is enabled again before the error goes on to the
// error box, or it would take no click or key for the rest of the run.
void LauncherController::OnSettingsClicked() {
    window_->SetEnabled(false);
    try {
        if (settingsDialog_ == nullptr) {
            settingsDialog_ = std::make_unique<ui::SettingsDialog>(Handle());
            settingsDialog_->OnOk = [this](const settings::SettingsValues& entered) { SaveSettings(entered); };
            settingsDialog_->OnGameFolderChosen = [this](const std::string& folder) { UseGameFolder(folder); };
        }
        settingsDialog_->ShowGameFolder(GameDir);
        settingsDialog_->ShowValues(settings::GetSettings().Values);
        joinLinksShown_ = JoinLinksAreOurs();
        settingsDialog_->ShowJoinLinks(joinLinksShown_);
        settingsDialog_->ShowShowPlayers(settings::GetSettings().ReadShowPlayers());
        settingsDialog_->ShowAlerts(settings::GetSettings().ReadAlerts());
        autostartShown_ = AutostartIsOurs();
        settingsDialog_->ShowAutostart(autostartShown_);
        settingsDialog_->Show();
    } catch (...) {
        window_->SetEnabled(true);
        throw;
    }
}

void LauncherController::SaveSettings(const settings::SettingsValues& entered) {
    // A path the system cannot start is refused here, while the player can still choose
    // another: the dialog stays open with the box that says why.
    if (entered.UseOwnPath)
        if (std::string problem = launch::OwnPathProblem(entered.OwnPath); !problem.empty()) throw gw::Error(problem);
    // The join links are the system's, not the file's: they change first, and an error
    // there (or in the write) keeps the dialog open with nothing restarted.
    ApplyJoinLinkChoice(joinLinksShown_, settingsDialog_->JoinLinksWanted(), ApplyJoinLinks, ApplyLinuxJoinLinks);
    // A later OK (after a failed write) starts from the links as they are now.
    joinLinksShown_ = JoinLinksAreOurs();
    // So is the start at login, which goes when the notification area's box is unticked.
    if (const bool autostart = settingsDialog_->AutostartWanted(); autostart != autostartShown_)
        ApplyAutostart(autostart);
    autostartShown_ = AutostartIsOurs();
    // The values in memory keep the plain account texts: a failed write raises here
    // (no restart, and the dialog stays open), and Start, Cancel or the next OK then
    // find them as they were.
    settings::Settings& settings = settings::GetSettings();
    settings.Save(settings::WithStoredAccount(entered));
    // Written only when it changes: a file that never had the key keeps its lines.
    if (const bool showPlayers = settingsDialog_->ShowPlayersWanted(); showPlayers != settings.ReadShowPlayers())
        settings.WriteShowPlayers(showPlayers);
    if (const bool alerts = settingsDialog_->AlertsWanted(); alerts != settings.ReadAlerts())
        settings.WriteAlerts(alerts);
    // The new launcher reads the file just written. This one stays on the screen until
    // the new one's window shows (2 s at most: a launcher that is slow to start, or
    // stops at a box, does not keep two windows up), so the player always sees one of
    // them and two only for a moment. It then ends once control returns to the message
    // loop, its windows going with the process.
    // It is handed the view of the list, so the player finds the same mod selected.
    const catalogue::Mod* selected = window_->SelectedMod();
    const catalogue::Mod* first = Catalogue.Find(window_->FirstVisible());
    // The successor claims the launcher for itself: this one lets go first, or the
    // successor would find it running and bring it forward instead of starting.
    const bool claimed = instance_ != nullptr;
    instance_.reset();
    gw::UniqueProcess next;
    try {
        next = gw::ShellStartProcess(gw::ExePath(),
                                     ViewArguments(selected ? selected->Folder : "", first ? first->Folder : ""), {});
    } catch (...) {
        // No successor: this launcher goes on, and is the one later starts find.
        if (claimed) KeepInstance(ClaimLauncher(false).Instance);
        throw;
    }
    if (next) gw::WaitForProcessWindow(next.get(), ui::MainWindow::ClassName, kSuccessorWait);
    Quit();
}

void LauncherController::UseGameFolder(const std::string& folder) {
    const std::optional<catalogue::GameInstall> game = AcceptChosenGameFolder(
        folder, LocateGame().Language, settings::GetSettings(), gw::FileExists, gw::DirectoryExists);
    if (!game) throw gw::Error(ChosenFolderProblem(folder, gw::FileExists));
    if (settingsDialog_) settingsDialog_->ShowGameFolder(game->GameDir);
    // A game in use stays until the next start, which finds the game by the rules
    // (the registry's first); an empty list shows the new game's mods at once.
    if (!Catalogue.Empty()) return;
    LoadMods();
    RefillRows();
}

void LauncherController::OnStartClicked() {
    if (const catalogue::Mod* mod = window_->SelectedMod()) launch::StartGame(*mod, GameDir);
}

void LauncherController::OnHomepageClicked() {
    if (const catalogue::Mod* mod = window_->SelectedMod()) launch::OpenModHomepage(*mod);
}

void LauncherController::OpenModFolder() {
    if (const catalogue::Mod* mod = window_->SelectedMod()) gw::OpenFolder(ModsDir + "\\" + mod->Folder);
}

void LauncherController::CreateDesktopShortcut() {
    const catalogue::Mod* mod = window_->SelectedMod();
    if (mod == nullptr) return;
    gw::Application& application = gw::Application::Get();
    // No is the default: a hurried Enter keeps the shortcut that is there.
    const std::vector<std::string> written = desktop::CreateModShortcut(
        Catalogue, *mod, gw::DesktopFolder(), gw::ExePath(),
        [&application](const std::string& question) {
            return application.ShowMessageBox(question, application.Title,
                                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        },
        gw::FindUnixSide());
    // The desktop may lie under other windows: the player is told where it went.
    if (!written.empty())
        application.ShowMessageBox(desktop::ShortcutCreatedText(written), application.Title,
                                   MB_OK | MB_ICONINFORMATION);
}

void LauncherController::FindServers() {
    if (!servers_) {
        servers_ = std::make_unique<ServersController>(Catalogue, Handle(), listCache_);
        // The selected mod's line counts the friends anew, from the list's last answer
        // while it is fresh.
        servers_->OnFriendsChanged = [this] {
            ReadActivity();
            AlertWatchesChanged();
        };
        servers_->OnWatchesChanged = [this] { AlertWatchesChanged(); };
    }
    servers_->Open(window_->SelectedMod(), GameDir);
}

}  // namespace gw::app

namespace gw::app {

std::vector<servers::RecentServer> LauncherController::RecentOfMod(const catalogue::Mod& mod) const {
    try {
        return servers::LatestRecent(servers::RecentServers(settings::GetSettings().Ini).Read(), mod.Folder,
                                     ui::MaxRejoinItems);
    } catch (const gw::Error&) {
        return {};  // a settings file that cannot be read offers nothing to rejoin
    }
}

void LauncherController::Rejoin(std::size_t index) {
    const catalogue::Mod* mod = window_->SelectedMod();
    if (mod == nullptr) return;
    const std::vector<servers::RecentServer> recent = RecentOfMod(*mod);
    if (index >= recent.size()) return;
    RejoinServer(recent[index]);
}

void LauncherController::RejoinServer(const servers::RecentServer& server) {
    ui::MainWindow* window = window_.get();
    rejoinQuery_.Run([this, window, server](const std::atomic<bool>& cancelled) {
        std::optional<servers::ServerStatus> status;
        try {
            status = servers::AskServerForStatus(server.Ip, server.QueryPort, kRejoinDeadlineMs);
        } catch (const gw::Error&) {
            // Without a socket nothing is learnt: the join goes on with what is kept.
        }
        // An answer for another game port of the host is another server's.
        if (status && status->HostPort && *status->HostPort != server.Port) status.reset();
        if (cancelled) return;
        window->Post([this, server, status = std::move(status)] {
            gw::Application& application = gw::Application::Get();
            try {
                ServerJoinRequest request = RequestFor(server);
                if (status) {
                    request.ServerName = status->Name;
                    request.HasPassword = status->Password;
                    request.Facts = {.Map = status->Map, .GameVersion = status->GameVersion};
                    if (!status->Mod.empty()) {
                        const catalogue::Mod* installed = servers::FindInstalledMod(Catalogue, status->Mod);
                        if (installed == nullptr)
                            throw gw::Error("The server runs " + status->Mod + ", which is not installed");
                        request.ModFolder = installed->Folder;
                    }
                }
                if (const catalogue::Mod* installed = servers::FindInstalledMod(Catalogue, request.ModFolder))
                    request.ModTitle = installed->Title;
                JoinServer(request, {GameDir, ModsDir}, Handle());
                if (servers_) servers_->ShowRecent();
            } catch (...) {
                application.ShowException(std::current_exception());
            }
        });
    });
}

}  // namespace gw::app

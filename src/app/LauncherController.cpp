#include "app/LauncherController.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Version.h"
#include "app/AlertsController.h"
#include "app/GameChoice.h"
#include "app/PublicList.h"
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
#include "servers/ModActivityReader.h"
#include "servers/list/ListFetch.h"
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
#include "window/TrayIcon.h"

namespace gw::app {
namespace {
// A second thread shares the reading of the mods from 32 folders on: for fewer,
// starting it costs about what it saves, and the two threads compete with the main
// thread's window.
constexpr catalogue::ScanThreads kScanThreads{.MaxThreads = 2, .FoldersPerThread = 16};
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
    window_->RecentServersOf = [this](const catalogue::Mod& mod) { return RejoinLabels(mod); };
    window_->OnRejoin = [this](std::size_t index) { Rejoin(index); };
    // The row menu offers the homepage only where the button would open it.
    window_->CanOpenHomepage = [](const catalogue::Mod& mod) { return launch::HomepageAddress(mod.Url).has_value(); };
}

LauncherController::~LauncherController() = default;

void LauncherController::KeepInstance(std::unique_ptr<LauncherInstance> instance) {
    instance_ = std::move(instance);
    if (instance_) instance_->Listen([this] { BringForward(); });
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

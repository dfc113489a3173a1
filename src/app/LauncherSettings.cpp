// The settings dialog as the launcher opens it, its OK (which stores what was entered
// and restarts the launcher) and its choice of the game's folder.
#include <optional>
#include <string>

#include "app/AutostartChoice.h"
#include "app/CommandLine.h"
#include "app/GameChoice.h"
#include "app/JoinLinkChoice.h"
#include "app/LauncherController.h"
#include "app/SingleLauncher.h"
#include "launch/GameStart.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/Process.h"
#include "system/Shell.h"
#include "ui/settings/SettingsDialog.h"
#include "window/ProcessWindow.h"

namespace gw::app {

namespace {
// The longest the launcher waits, after OK in the settings, for its successor's window.
constexpr DWORD kSuccessorWait = 2000;
}  // namespace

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

}  // namespace gw::app

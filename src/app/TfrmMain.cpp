#include "app/TfrmMain.h"

#include "Version.h"
#include "app/GameChoice.h"
#include "app/ServersController.h"
#include "catalogue/ModScan.h"
#include "launch/Homepage.h"
#include "launch/Launch.h"
#include "launch/Shortcut.h"
#include "launch/UpdateAnswer.h"
#include "settings/Settings.h"
#include "system/Phases.h"
#include "system/Process.h"
#include "system/Shell.h"
#include "system/ShellLink.h"
#include "ui/settings/TfrmSettings.h"
#include "window/Application.h"

TfrmMain* frmMain = nullptr;
TfrmSettings* frmSettings = nullptr;

// The catalogue comes first: the window shows it from its first paint on.
TfrmMain::TfrmMain() : ModManager(new CModManager), window_(std::make_unique<ui::MainWindow>(*ModManager)) {
    window_->OnShowing = [this] {
        // The main window is never hidden again, but minimising and restoring must
        // not scan a second time.
        if (shown_) return;
        shown_ = true;
        FormShow();
    };
    window_->OnShown = [this] { FormShown(); };
    window_->OnStart = [this] { imgStart_MOClick(); };
    window_->OnSettings = [this] { imgSettings_MOClick(); };
    window_->OnHomepage = [this] { imgModHP_MOClick(); };
    window_->OnClose = [this] { imgClose_MOClick(); };
    window_->OnOpenModFolder = [this] { OpenModFolder(); };
    window_->OnCreateShortcut = [this] { CreateDesktopShortcut(); };
    window_->OnFindServers = [this] { FindServers(); };
    // The row menu offers the homepage only where the button would open it.
    window_->CanOpenHomepage = [](const CMod& mod) { return launch::HomepageAddress(mod.Url).has_value(); };
}

// The catalogue and its records stay alive until the process ends.
TfrmMain::~TfrmMain() = default;

void TfrmMain::FormShow() {
    LoadMods(true);
    {
        gw::PhaseScope phase("list");
        Update();
    }
    if (GetSettings().Values.AutoUpdate) {
        gw::PhaseScope phase("update check");
        CheckForUpdate();
    }
}

void TfrmMain::FormShown() {
    if (ModProblems.empty()) return;
    gw::Application& application = gw::Application::Get();
    application.ShowMessageBox(ModProblemsText(ModProblems), application.Title, MB_OK | MB_ICONWARNING);
}

void TfrmMain::LoadMods(bool askForGame) {
    GameInstall game;
    {
        gw::PhaseScope phase("registry");
        game = LocateGame();
    }
    if (!game.Found && askForGame) game = AskForGameFolder(game);
    ModsDir = game.ModsDir;
    GameDir = game.GameDir;
    // A game not found still tells the language a chosen folder would get: not kept.
    Language = game.Found ? game.Language : std::string();
    // Without a game there is nothing to scan: the list stays empty.
    // With the registry's game the settings are read when the first mod needs a
    // localized text, or else after the scan, for the update check.
    gw::PhaseScope phase("scan");
    if (game.Found)
        ModProblems = ScanMods(*ModManager, ModsDir, Language, [] { return GetSettings().Values.SearchInsideUTXT; });
}

void TfrmMain::Update() { window_->Update(); }

void TfrmMain::CheckForUpdate() {
    if (launch::CheckForUpdate()) {
        gw::Application::Get().ShowMessageBox(launch::UpdateMessageText(GATEWRIGHT_COMMUNITY_SITE_URL), "Updatecheck",
                                              MB_OK | MB_ICONWARNING);
    }
}

void TfrmMain::StartGame() { launch::StartGame(*ModManager, GameDir); }

// Ends the program at once: nothing is asked and nothing is saved.
void TfrmMain::imgClose_MOClick() { gw::Application::Get().Terminate(); }

// The dialog enables the main window again when it closes. A dialog that cannot be
// made never opens: the main window is enabled again before the error goes on to the
// error box, or it would take no click or key for the rest of the run.
void TfrmMain::imgSettings_MOClick() {
    window_->SetEnabled(false);
    try {
        if (frmSettings == nullptr) frmSettings = new TfrmSettings(Handle());
        frmSettings->Show();
    } catch (...) {
        window_->SetEnabled(true);
        throw;
    }
}

void TfrmMain::imgStart_MOClick() { StartGame(); }

void TfrmMain::imgModHP_MOClick() { launch::OpenModHomepage(*ModManager); }

const CMod* TfrmMain::SelectedMod() const {
    const CModManager& mods = *ModManager;
    if (mods.Selected < 0 || mods.Selected >= mods.Count) return nullptr;
    return mods.Mods[mods.Selected];
}

void TfrmMain::OpenModFolder() {
    if (const CMod* mod = SelectedMod()) gw::OpenFolder(ModsDir + "\\" + mod->Folder);
}

void TfrmMain::CreateDesktopShortcut() {
    const CMod* mod = SelectedMod();
    if (mod == nullptr) return;
    gw::Application& application = gw::Application::Get();
    // No is the default: a hurried Enter keeps the shortcut that is there.
    launch::CreateModShortcut(
        *ModManager, *mod, gw::DesktopFolder(), gw::ExePath(), [&application](const std::string& question) {
            return application.ShowMessageBox(question, application.Title,
                                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        });
}

void TfrmMain::FindServers() {
    if (!servers_) servers_ = std::make_unique<ServersController>(*ModManager, Handle());
    servers_->Open(SelectedMod(), GameDir);
}

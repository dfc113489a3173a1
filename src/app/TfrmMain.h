#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/Mod.h"
#include "catalogue/ModScan.h"
#include "ui/main/MainWindow.h"

class ServersController;
class TfrmSettings;

// The launcher's main window as the controller of the launcher: it owns the mod
// catalogue and the skinned window that shows it (ui::MainWindow), knows where the
// game is installed, runs the start-up sequence when the window is first shown, and
// does what the Start, Settings, homepage and close buttons ask for.
class TfrmMain {
public:
    TfrmMain();
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;
    ~TfrmMain();

    CModManager* ModManager = nullptr;  // lives until the process ends
    std::string ModsDir;
    std::string GameDir;
    std::string Language;
    // The mods the last scan could not read whole; told once the window is shown.
    std::vector<ModProblem> ModProblems;

    // Runs once, before the window first becomes visible: scan, fill, update check.
    void FormShow();
    // Runs once the window is first visible: the warning naming the mods that could
    // not be read (ModProblemsText), when there are any.
    void FormShown();
    // Finds the game (LocateGame) and scans its mods into ModManager. When no rule finds
    // the game and `askForGame` is set, first asks the player for the game's folder
    // (AskForGameFolder); without a game nothing is scanned. The mods that could not
    // be read whole go to ModProblems.
    void LoadMods(bool askForGame = false);
    // Refills the six list rows from the catalogue.
    void Update();
    // Tells the player when a newer launcher exists; silent on every failure.
    void CheckForUpdate();
    // Starts the game with the selected mod; nothing while none is selected.
    void StartGame();

    // The row menu's own commands, for the selected mod: Explorer at its folder, and
    // a shortcut on the player's desktop that starts it through the launcher.
    void OpenModFolder();
    void CreateDesktopShortcut();
    // The servers window, for the selected mod (all installed mods while none is).
    void FindServers();

    // The buttons' actions, which the window hands over.
    void imgClose_MOClick();
    void imgSettings_MOClick();
    void imgStart_MOClick();
    void imgModHP_MOClick();

    [[nodiscard]] ui::MainWindow& Window() noexcept { return *window_; }
    // The main window's handle: the owner of the settings dialog.
    [[nodiscard]] HWND Handle() const noexcept { return window_->Handle(); }

private:
    // The selected mod, or null while none is.
    [[nodiscard]] const CMod* SelectedMod() const;

    std::unique_ptr<ui::MainWindow> window_;
    std::unique_ptr<ServersController> servers_;  // made when the servers are first asked for
    bool shown_ = false;
};

// The two windows of the launcher, alive for the whole run.
extern TfrmMain* frmMain;
extern TfrmSettings* frmSettings;

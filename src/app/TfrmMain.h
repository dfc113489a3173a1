#pragma once

#include <string>

#include "catalogue/Mod.h"
#include "platform/Window.h"

class TfrmSettings;

// The launcher's main window and the controller of the launcher: it owns the mod
// catalogue and knows where the game is installed.
class TfrmMain : public gw::Window {
public:
    TfrmMain();
    ~TfrmMain() override;

    // ---- controller (app/) ----
    CModManager* ModManager = nullptr;  // lives until the process ends
    std::string ModsDir;
    std::string GameDir;
    std::string Language;

    // Runs once, before the window first becomes visible: scan, fill, update check.
    void FormShow();
    // Finds the game and scans its mods into ModManager.
    void LoadMods();
    // Refills the six list rows from the catalogue.
    virtual void Update();

protected:
    void OnShow() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool shown_ = false;
};

// The two windows of the launcher, alive for the whole run.
extern TfrmMain* frmMain;
extern TfrmSettings* frmSettings;

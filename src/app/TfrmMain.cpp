#include "app/TfrmMain.h"

#include "catalogue/ModScan.h"
#include "launch/Launch.h"
#include "platform/Application.h"
#include "settings/Settings.h"
#include "Version.h"

TfrmMain* frmMain = nullptr;
TfrmSettings* frmSettings = nullptr;

namespace {
constexpr int kClientWidth = 432;
constexpr int kClientHeight = 449;
}  // namespace

TfrmMain::TfrmMain() {
    CreateForm("TfrmMain", GATEWRIGHT_TITLE, kClientWidth, kClientHeight);
    BuildControls();
    ModManager = new CModManager;
}

// The catalogue and its records stay alive until the process ends.
TfrmMain::~TfrmMain() = default;

void TfrmMain::OnShow() {
    // The main window is never hidden again, but minimising and restoring must not
    // scan a second time.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmMain::FormShow() {
    LoadMods();
    Update();
    if (GetSettings().Values.AutoUpdate) CheckForUpdate();
}

void TfrmMain::CheckForUpdate() { launch::CheckForUpdate(); }

void TfrmMain::LoadMods() {
    GameInstall game = FindGame();
    ModsDir = game.ModsDir;
    GameDir = game.GameDir;
    Language = game.Language;
    // Without the game's key there is nothing to scan: the player has no game here.
    if (game.Found) ScanMods(*ModManager, ModsDir, Language);
}

LRESULT TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            gw::Application::Get().Terminate();
            return 0;
        default:
            return Form::HandleMessage(message, wParam, lParam);
    }
}

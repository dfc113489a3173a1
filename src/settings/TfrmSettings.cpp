#include "settings/TfrmSettings.h"

#include "app/TfrmMain.h"

namespace {
constexpr int kClientWidth = 428;
constexpr int kClientHeight = 242;
}  // namespace

TfrmSettings::TfrmSettings() {
    Create({.className = "TfrmSettings",
            .title = "Settings",
            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
            .exStyle = WS_EX_DLGMODALFRAME,
            .clientWidth = kClientWidth,
            .clientHeight = kClientHeight,
            .owner = frmMain != nullptr ? frmMain->Handle() : nullptr});
}

LRESULT TfrmSettings::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Closing hides the dialog and gives the main window back to the player.
        Hide();
        if (frmMain != nullptr) frmMain->SetEnabled(true);
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

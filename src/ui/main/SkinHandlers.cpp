#include "ui/main/MainWindow.h"

#include "window/Application.h"

// What the skin's buttons and header do; each button draws its own hover.

namespace gw::ui {

void MainWindow::ClickButton(SkinButton button) {
    switch (button) {
        case SkinButton::Close:
            Raise(OnClose);
            break;
        case SkinButton::Settings:
            Raise(OnSettings);
            break;
        case SkinButton::Start:
            Raise(OnStart);
            break;
        case SkinButton::ModHP:
            Raise(OnHomepage);
            break;
        case SkinButton::DescScrollDown:
            ScrollDescription(+1);
            break;
        case SkinButton::DescScrollUp:
            ScrollDescription(-1);
            break;
        case SkinButton::ModListUp:
            StepList(-1);
            break;
        case SkinButton::ModListDown:
            StepList(+1);
            break;
        case SkinButton::FindServers:
            Raise(OnFindServers);
            break;
    }
}

void MainWindow::HeaderMouseDown(gw::MouseButton button) {
    if (button == gw::MouseButton::Left) {
        // Translucent while it moves, so the player sees what lies below.
        SetAlphaBlend(true);
        gw::Application::Get().ProcessMessages();
        ReleaseCapture();
        // The system's move command, as if the caption had been pressed: its move
        // loop runs inside this call until the button is released.
        SendMessageA(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }
    SetAlphaBlend(false);
}

}  // namespace gw::ui

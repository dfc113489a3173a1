// The main window's messages: the system's close command, its first showing, its
// activation and its keys. SkinHandlers.cpp does what the skin's buttons do.
#include "ui/main/MainWindow.h"

#include "window/Messages.h"

namespace gw::ui {

void MainWindow::OnShow() {
    if (!shownPosted_) {
        shownPosted_ = true;
        PostMessageA(Handle(), gw::AppMessage::Shown, 0, 0);
    }
    if (OnShowing) OnShowing();
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The system's close command (Alt+F4, the task bar) does what the close button does.
        case WM_CLOSE:
            Raise(OnClose);
            return 0;
        case gw::AppMessage::Shown:
            Raise(OnShown);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) Raise(OnActivated);
            return Form::HandleMessage(message, wParam, lParam);
        // The window has no control that takes the focus: its keys come here.
        case WM_KEYDOWN:
            if (KeyDown(static_cast<UINT>(wParam), (lParam & (1 << 30)) != 0)) return 0;
            return Form::HandleMessage(message, wParam, lParam);
        default:
            return Form::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace gw::ui

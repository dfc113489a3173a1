#include "window/InstanceWindow.h"

#include "window/Messages.h"

namespace gw {

InstanceWindow::InstanceWindow(const std::string& name) {
    Create({.className = ClassName,
            .title = name.c_str(),
            .style = 0,
            .exStyle = 0,
            .clientWidth = 0,
            .clientHeight = 0,
            .owner = HWND_MESSAGE,
            .background = nullptr});
}

LRESULT InstanceWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == AppMessage::ComeForward) {
        if (OnComeForward) OnComeForward();
        return TRUE;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

bool AskInstanceToComeForward(const std::string& name, UINT timeoutMs) {
    HWND window = FindWindowExA(HWND_MESSAGE, nullptr, InstanceWindow::ClassName, name.c_str());
    if (window == nullptr) return false;
    // The system lets only the foreground's process bring a window forward: this start
    // is it, and hands the right on.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, AppMessage::ComeForward, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer) != 0 &&
           answer == TRUE;
}

void BringWindowForward(HWND window) {
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    // An open settings dialog or message box keeps the player's attention.
    HWND front = GetLastActivePopup(window);
    SetForegroundWindow(front != nullptr ? front : window);
}

}  // namespace gw

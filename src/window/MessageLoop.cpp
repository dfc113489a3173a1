#include "window/MessageLoop.h"

#include <windows.h>

#include "system/Phases.h"
#include "window/Application.h"
#include "window/Window.h"

namespace gw {

namespace {

// Tab, the arrow keys and mnemonics move between the controls of a window that
// holds controls (marked WS_EX_CONTROLPARENT), as in a dialog.
bool IsDialogKey(MSG& message) {
    if (message.hwnd == nullptr) return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (root == nullptr || (GetWindowLongPtrA(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0) return false;
    return IsDialogMessageA(root, &message) != FALSE;
}

}  // namespace

void RunMessageLoop(Window& mainWindow, bool show) {
    Application& application = Application::Get();
    if (application.Terminated()) return;
    // The system applies the show command of whoever started us to the first
    // ShowWindow of the process. The launcher's restart comes through the shell
    // with SW_HIDE, so that first call is spent here on the still hidden window.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE)
        ShowWindow(mainWindow.Handle(), SW_HIDE);
    if (show) mainWindow.Show();
    WritePhases();
    MSG message;
    while (!application.Terminated()) {
        BOOL result = GetMessageA(&message, nullptr, 0, 0);
        if (result == 0 || result == -1) break;
        if (IsDialogKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void RunModal(Window& dialog, HWND focus, const bool& done) {
    HWND owner = GetWindow(dialog.Handle(), GW_OWNER);
    if (owner != nullptr) {
        dialog.CenterOver(owner);
        EnableWindow(owner, FALSE);
    }
    dialog.Show();
    SetFocus(focus);
    MSG message;
    bool quit = false;
    while (!done) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            quit = got == 0;
            break;
        }
        if (IsDialogMessageA(dialog.Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (owner != nullptr) EnableWindow(owner, TRUE);
    dialog.Hide();
    if (owner != nullptr) SetActiveWindow(owner);
    if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

}  // namespace gw

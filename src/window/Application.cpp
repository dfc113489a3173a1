#include "window/Application.h"

#include <commctrl.h>

#include "system/Error.h"
#include "window/Handles.h"

namespace gw {

namespace {

// A key still held when a box appears (the Enter that started a game which then
// failed) goes on sending repeats, and the box would take the first of them as a
// press of its button and close before it could be read. The box takes fresh
// presses only: a key-down with the repeat bit (bit 30 of lParam: the key was down
// already) is dropped before the box's own message loop sees it.
LRESULT CALLBACK DropKeyRepeats(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
        if (keyDown && (message->lParam & (LPARAM{1} << 30)) != 0) return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int ModalBox(const std::string& text, const std::string& caption, UINT flags) {
    // The hook lives as long as the box: the thread's later dialogs see every key.
    const UniqueHook hook(SetWindowsHookExA(WH_MSGFILTER, DropKeyRepeats, nullptr, GetCurrentThreadId()));
    return ::MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), flags);
}

}  // namespace

Application& Application::Get() {
    static Application application;
    return application;
}

void Application::EnsureCommonControls() {
    if (commonControls_) return;
    commonControls_ = true;
    // The settings dialog's buttons, boxes and page tabs, and the servers window's list.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

void Application::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void Application::ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            terminated_ = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

std::string ErrorBoxText(const std::exception_ptr& error) {
    std::string text;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const Error& e) {
        text = e.what();
    } catch (...) {
        // Anything that is not our own error kind carries no message for the player.
    }
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    return text;
}

void Application::ShowException(const std::exception_ptr& error) noexcept {
    try {
        ModalBox(ErrorBoxText(error), Title, MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing sensible is left to do when even the box cannot be built.
    }
}

int Application::ShowMessageBox(const std::string& text, const std::string& caption, UINT flags) {
    return ModalBox(text, caption, flags);
}

}  // namespace gw

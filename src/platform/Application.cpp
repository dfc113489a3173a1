#include "platform/Application.h"

#include <commctrl.h>

#include "platform/Error.h"
#include "platform/Phases.h"
#include "platform/UniqueHandle.h"
#include "platform/Window.h"

namespace gw {

Application& Application::Get() {
    static Application application;
    return application;
}

void Application::Initialize() {
    if (commonControls_) return;
    commonControls_ = true;
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
}

namespace {

// Tab, the arrow keys and mnemonics move between the controls of a window that
// holds controls (marked WS_EX_CONTROLPARENT), as in a dialog.
bool IsDialogKey(MSG& message) {
    if (message.hwnd == nullptr) return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (root == nullptr || (GetWindowLongPtrA(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0) return false;
    return IsDialogMessageA(root, &message) != FALSE;
}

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

void Application::Run(Window& mainWindow) {
    if (terminated_) return;
    // The system applies the show command of whoever started us to the first
    // ShowWindow of the process. The launcher's restart comes through the shell
    // with SW_HIDE, so that first call is spent here on the still hidden window.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE)
        ShowWindow(mainWindow.Handle(), SW_HIDE);
    mainWindow.Show();
    WritePhases();
    MSG message;
    while (!terminated_) {
        BOOL result = GetMessageA(&message, nullptr, 0, 0);
        if (result == 0 || result == -1) break;
        if (IsDialogKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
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

std::string Application::ExeName() const {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace gw

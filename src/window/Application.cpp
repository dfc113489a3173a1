#include "window/Application.h"

#include <commctrl.h>

#include "system/Error.h"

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
        ::MessageBoxA(GetActiveWindow(), ErrorBoxText(error).c_str(), Title.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing sensible is left to do when even the box cannot be built.
    }
}

int Application::ShowMessageBox(const std::string& text, const std::string& caption, UINT flags) {
    return ::MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), flags);
}

}  // namespace gw

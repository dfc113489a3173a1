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
    return ::MessageBoxA(GetActiveWindow(), BoxLines(text).c_str(), caption.c_str(), flags);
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

std::string BoxLines(const std::string& text, std::size_t longestRun) {
    if (longestRun == 0) return text;
    std::string lines;
    std::size_t start = 0;  // where the current character run begins in `text`
    std::size_t at = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (at < text.size()) {
        if (blank(text[at])) {
            lines.append(text, start, at + 1 - start);
            start = ++at;
            continue;
        }
        // Characters of the run up to here, whole: a lead byte takes its trail byte along.
        std::size_t end = at;
        std::size_t count = 0;
        std::size_t lastSlash = std::string::npos;  // the end of the last slash's character
        while (end < text.size() && !blank(text[end]) && count < longestRun) {
            const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[end])) != FALSE && end + 1 < text.size();
            const std::size_t next = end + (lead ? 2 : 1);
            if (!lead && (text[end] == '\\' || text[end] == '/')) lastSlash = next;
            end = next;
            ++count;
        }
        if (end >= text.size() || blank(text[end])) {
            at = end;  // the run ends within the line
            continue;
        }
        // The line is full and the run goes on: break it.
        std::size_t cut = end;
        if (lastSlash != std::string::npos && (lastSlash - start) * 2 > (end - start)) cut = lastSlash;
        lines.append(text, start, cut - start);
        lines += '\n';
        start = at = cut;
    }
    lines.append(text, start, std::string::npos);
    return lines;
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

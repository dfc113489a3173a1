#include "window/ModalDialog.h"

#include "window/Application.h"
#include "window/MessageLoop.h"

namespace gw {

void ModalDialog::CreateBox(const char* className, const char* title, int clientWidth, int clientHeight, HWND owner) {
    Application::Get().EnsureCommonControls();
    Create({.className = className,
            .title = title,
            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
            .exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
            .clientWidth = clientWidth,
            .clientHeight = clientHeight,
            .owner = owner});
}

void ModalDialog::RunUntilEnded(HWND focus) { RunModal(*this, focus, ended_); }

HWND ModalDialog::Add(const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
    return AddControl(className, text, WS_VISIBLE | style, exStyle, font_.get(), Scale().Rect({x, y, x + w, y + h}));
}

LRESULT ModalDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        End();
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace gw

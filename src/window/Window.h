#pragma once

#include <windows.h>

#include <string>

#include "platform/UniqueHandle.h"

namespace gw {

// A top-level window owned by a C++ object. The object is found from the handle
// through GWLP_USERDATA; every message goes to HandleMessage, and an exception
// thrown there (an event handler's error) is shown in the application's error box
// and goes no further, as no exception may cross the system's callback.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    [[nodiscard]] HWND Handle() const noexcept { return handle_.get(); }

    // Makes the window visible. While it is hidden, OnShow runs first; an error
    // there is shown in the error box and the window is shown all the same.
    void Show();
    void Hide();
    [[nodiscard]] bool Visible() const noexcept;

    void SetEnabled(bool enabled);
    [[nodiscard]] bool Enabled() const noexcept;

    // Sizes the window so that its client area is width x height, whatever its frame.
    void SetClientSize(int width, int height);

    // Centres the window on the work area of the primary screen.
    void CenterOnScreen();
    // Centres the window over another window.
    void CenterOver(HWND other);

protected:
    struct CreateParams {
        const char* className;
        const char* title;
        DWORD style;
        DWORD exStyle;
        int clientWidth;
        int clientHeight;
        HWND owner = nullptr;
        HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    };
    // Registers the class (once per name) and creates the window, sized so that its
    // client area is clientWidth x clientHeight.
    void Create(const CreateParams& params);

    // Destroys the window now, before the members of a derived class that it uses go.
    void Destroy() noexcept { handle_.reset(); }

    // Runs each time the window is about to become visible.
    virtual void OnShow() {}

    // Message handling of the derived window; the default is DefWindowProcA.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    UniqueHwnd handle_;
};

}  // namespace gw

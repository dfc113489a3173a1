#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "window/Dpi.h"
#include "window/Handles.h"

namespace gw {

// Creates a window as CreateWindowExA does, in this program's instance. A refused
// creation throws WindowCreationError with the system's code, or none when the
// system gave none (the window's own handler refused it).
HWND CreateWindowOrThrow(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu = nullptr, void* param = nullptr);

// The whole text of a window or control.
std::string WindowText(HWND window);

// A top-level window owned by a C++ object. The object is found from the handle
// through GWLP_USERDATA; every message goes to HandleMessage, and an exception
// thrown there (an event handler's error) is shown in the application's error box
// and goes no further, as no exception may cross the system's callback.
// The window is laid out in layout units (pixels at 96 dpi) and drawn at the DPI of
// its monitor: it keeps that scale, and when it moves to a monitor of another DPI it
// takes the new scale and size here and lets the derived window re-lay its content.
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
    // Centres the window over another window, as far as the work area of the monitor
    // allows: it is moved back inside where it would reach past it.
    void CenterOver(HWND other);

    // Runs `work` on the window's thread, from any thread (a worker's report); the
    // window's thread never waits for the caller. Work posted to a window that is gone
    // is never run.
    void Post(std::function<void()> work);

    // The window's DPI against the layout's; 96 dpi until the window exists.
    [[nodiscard]] Scaling Scale() const noexcept { return scale_; }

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
    // client area is clientWidth x clientHeight layout units at its monitor's DPI.
    void Create(const CreateParams& params);

    // Adds a control to the window: a child (WS_CHILD is added to `style`) with the
    // next control id, drawing with `font`, at `device` (its place in device pixels;
    // empty for one placed later). Throws WindowCreationError when it cannot be made.
    HWND AddControl(const char* className, const char* text, DWORD style, DWORD exStyle, HFONT font,
                    const RECT& device = {});

    // Destroys the window now, before the members of a derived class that it uses go.
    void Destroy() noexcept { handle_.reset(); }

    // Runs each time the window is about to become visible.
    virtual void OnShow() {}

    // The window moved to a monitor of another DPI and has its new scale and size:
    // what does not scale by itself (fonts, pictures, child windows) is made anew
    // and placed here. The whole window is redrawn afterwards.
    virtual void OnScaleChanged() {}

    // Runs the work that other threads posted, in the order they posted it. A window
    // that must do something around it overrides this and calls it.
    virtual void RunPosted(std::deque<std::function<void()>>& work);

    // Message handling of the derived window; the default is DefWindowProcA.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    void DpiChanged(int dpi, const RECT& suggested);
    // Centres the window in a rectangle of the screen.
    void CenterIn(const RECT& area);

    UniqueHwnd handle_;
    Scaling scale_;
    SIZE layoutSize_{};        // the client area in layout units
    int nextControlId_ = 100;  // clear of IDOK and IDCANCEL, which Enter and Escape send
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;  // taken by the window's thread
};

}  // namespace gw

/*
 * Ties a system window to a C++ object and carries its messages to the object's virtual handlers.
 * Create passes the object through the creation call; WindowProc stores it with the window on
 * WM_NCCREATE and finds it there for later messages, until WM_NCDESTROY cuts the tie. Posted work,
 * DPI changes and the end of the window are handled in WindowProc itself; other messages go to
 * HandleMessage. Sizes are kept in layout units and converted by scale_, which Create and
 * DpiChanged set before they resize the window.
 */
#include "window/Window.h"

#include <algorithm>
#include <set>
#include <utility>

#include "system/Error.h"
#include "system/Phases.h"
#include "window/Application.h"
#include "window/Gdi.h"
#include "window/Messages.h"

namespace gw {

HWND CreateWindowOrThrow(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, void* param) {
    // A refused creation leaves the last error as it was: clear it to report no stale code.
    SetLastError(ERROR_SUCCESS);
    // `param` comes back in WM_NCCREATE as lpCreateParams, while this call is still running; for a
    // window made by Create it must be the Window object.
    HWND hwnd = CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menu,
                                GetModuleHandleA(nullptr), param);
    if (hwnd == nullptr) throw WindowCreationError(className, GetLastError());
    return hwnd;
}

std::string WindowText(HWND window) {
    // One byte more than the reported length, for the ending zero. The reported length may exceed
    // the real one, so the text is then cut to what was copied: "Play" takes a buffer of 5 and
    // returns 4 characters. An empty title or a failure gives an empty string.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

HWND Window::AddControl(const char* className, const char* text, DWORD style, DWORD exStyle, HFONT font,
                        const RECT& device) {
    // For a child window the menu argument is the control's identifier, so the counter gives each
    // control made here its own. `device` is in device pixels of this window's client area,
    // already scaled.
    HWND control = CreateWindowOrThrow(exStyle, className, text, WS_CHILD | style, device.left, device.top,
                                       device.right - device.left, device.bottom - device.top, Handle(),
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId_++)));
    // The control does not take ownership of the font, so the caller must keep it alive as long as
    // the control uses it.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void Window::Create(const CreateParams& params) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    static std::set<std::string> registered;
    // A class is registered once per process, so its background comes from the first window
    // created under that name; later windows with the same name share it.
    if (!registered.contains(params.className)) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXA);
        windowClass.lpfnWndProc = &Window::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconA(instance, "MAINICON");
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.hbrBackground = params.background;
        windowClass.lpszClassName = params.className;
        if (RegisterClassExA(&windowClass) == 0) throw Error(SystemErrorText(GetLastError()));
        // Noted only after success, so that a failed registration is tried again by the next
        // Create.
        registered.insert(params.className);
    }
    RECT frame{0, 0, params.clientWidth, params.clientHeight};
    // Grows the client rectangle by the borders and title, which can make left and top negative;
    // the window's size is therefore the difference of the edges.
    AdjustWindowRectEx(&frame, params.style, FALSE, params.exStyle);
    try {
        CreateWindowOrThrow(params.exStyle, params.className, params.title, params.style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, params.owner, nullptr, this);
    } catch (...) {
        // A window refused after WM_NCCREATE is gone; its handle is no longer ours.
        handle_.release();
        throw;
    }
    // WindowProc took ownership of the handle on WM_NCCREATE.
    // The DPI is known once the window is.
    layoutSize_ = {params.clientWidth, params.clientHeight};
    // Messages sent during creation have already reached HandleMessage by now, so handlers for
    // them cannot rely on layoutSize_ or scale_.
    scale_ = Scaling(WindowDpi(Handle()));
    if (!scale_.IsLayout()) SetClientSize(scale_.Edge(params.clientWidth), scale_.Edge(params.clientHeight));
}

void Window::DpiChanged(int dpi, const RECT& suggested) {
    // Set first, because SetWindowPos sends size messages before it returns and their handlers
    // need the new scale. OnScaleChanged follows once the client area has its final size.
    scale_ = Scaling(dpi);
    // The suggested place, at the size the layout scales to (the system's own
    // rounding of the size may differ by a pixel from that of the edges).
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(scale_.Edge(layoutSize_.cx), scale_.Edge(layoutSize_.cy));
    OnScaleChanged();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Window::Show() {
    // OnShow runs only when the window goes from hidden to shown, and before it appears. An
    // exception from it is reported, and the window is shown all the same.
    if (!Visible()) {
        try {
            gw::PhaseScope phase("show handler");
            OnShow();
        } catch (...) {
            Application::Get().ShowException(std::current_exception());
        }
    }
    gw::PhaseScope phase("first paint");
    ShowWindow(Handle(), SW_SHOW);
    // Paints at once instead of when the message queue runs empty, so the painting falls within
    // the phase above.
    UpdateWindow(Handle());
}

void Window::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool Window::Visible() const noexcept { return IsWindowVisible(Handle()) != FALSE; }

void Window::SetEnabled(bool enabled) { EnableWindow(Handle(), enabled ? TRUE : FALSE); }

bool Window::Enabled() const noexcept { return IsWindowEnabled(Handle()) != FALSE; }

void Window::SetClientSize(int width, int height) {
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    RECT client{};
    GetClientRect(Handle(), &client);
    // Window size minus client size is what the frame takes, and it is added to the wanted size. A
    // 656 by 519 window around a 640 by 480 client area becomes 976 by 759 for a client area of
    // 960 by 720.
    SetWindowPos(Handle(), nullptr, 0, 0, width + (frame.right - frame.left) - client.right,
                 height + (frame.bottom - frame.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::CenterOnScreen() {
    RECT work{};
    // This is the work area of the primary monitor, without the task bar.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    CenterIn(work);
}

void Window::CenterOver(HWND other) {
    RECT outer{};
    GetWindowRect(other, &outer);
    CenterIn(outer);
}

void Window::CenterIn(const RECT& area) {
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Within the work area of the monitor it lands on, its top-left corner first.
    const LONG left = area.left + (area.right - area.left - width) / 2;
    const LONG top = area.top + (area.bottom - area.top - height) / 2;
    RECT centred{left, top, left + width, top + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromRect(&centred, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // The outer max wins when the window is larger than the work area, which keeps its
        // top-left corner in reach. On a work area from 0 to 1920, a window 656 wide centred at
        // left 1472 moves to 1264; one 2000 wide starts at 0.
        centred.left = std::max(work.left, std::min<LONG>(centred.left, work.right - width));
        centred.top = std::max(work.top, std::min<LONG>(centred.top, work.bottom - height));
    }
    SetWindowPos(Handle(), nullptr, centred.left, centred.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::Post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        // Queued before the message is posted, or the window's thread could handle the message and
        // find nothing to run.
        posted_.push_back(std::move(work));
    }
    PostMessageA(Handle(), AppMessage::PostedWork, 0, 0);
}

void Window::RunPosted(std::deque<std::function<void()>>& work) {
    // Runs in the order of posting. An exception leaves the loop, is reported by WindowProc, and
    // the rest of this batch is dropped.
    for (const std::function<void()>& step : work) step();
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(Handle(), message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    Window* self = nullptr;
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        self = static_cast<Window*>(create->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Owned from here, before CreateWindowExA has returned, so that Handle() already works in
        // handlers that run during creation.
        self->handle_.reset(hwnd);
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    // Some messages come before WM_NCCREATE or after WM_NCDESTROY, when no object is tied to the
    // window.
    if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The system destroys the window now; the object must not destroy it again.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->handle_.release();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    try {
        if (message == AppMessage::PostedWork) {
            std::deque<std::function<void()>> work;
            {
                std::lock_guard lock(self->postedMutex_);
                // Takes the whole batch, so the steps run without the lock and may call Post
                // themselves; such work waits for its own message. Messages left over from a batch
                // already taken find an empty queue and do nothing.
                work.swap(self->posted_);
            }
            self->RunPosted(work);
            return 0;
        }
        if (message == WM_DPICHANGED) {
            self->DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // No exception may pass into the system code that called this function. The 0 returned
        // counts as the answer: on WM_NCCREATE it refuses the window, so Create throws, while on
        // WM_CREATE it lets the creation go on.
        Application::Get().ShowException(std::current_exception());
        return 0;
    }
}

}  // namespace gw

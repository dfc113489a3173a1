#include "window/Form.h"

#include <windowsx.h>

#include "window/Gdi.h"
#include "window/Messages.h"

namespace gw {

namespace {
// The button a press or release message is about.
MouseButton ButtonOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            return MouseButton::Left;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return MouseButton::Right;
        default:
            return MouseButton::Middle;
    }
}
}  // namespace

void Form::CreateForm(const char* className, const char* title, int clientWidth, int clientHeight,
                      const FormSkin& skin) {
    skin_ = skin;
    Create({.className = className,
            .title = title,
            .style = WS_POPUP | WS_CLIPCHILDREN,
            .exStyle = WS_EX_LAYERED,
            .clientWidth = clientWidth,
            .clientHeight = clientHeight});
    // A layered window stays invisible until its attributes are set.
    ApplyLayeredAttributes();
    CenterOnScreen();
}

void Form::SetAlphaBlend(bool on) {
    alphaBlend_ = on;
    ApplyLayeredAttributes();
}

void Form::ApplyLayeredAttributes() {
    DWORD flags = LWA_COLORKEY | (alphaBlend_ ? LWA_ALPHA : 0);
    SetLayeredWindowAttributes(Handle(), skin_.Pictures.Key, alphaBlend_ ? skin_.BlendAlpha : 255, flags);
}

void Form::InvalidateControl(const Control& control) {
    if (Handle() == nullptr) return;
    const RECT device = control.DeviceBounds();
    InvalidateRect(Handle(), &device, FALSE);
}

void Form::ControlVisibilityChanged() {
    if (Handle() == nullptr || recheckPosted_) return;
    recheckPosted_ = PostMessageA(Handle(), AppMessage::RecheckMouse, 0, 0) != FALSE;
}

// The window goes first: its controls own the bitmaps it paints.
Form::~Form() { Destroy(); }

void Form::Paint() {
    PaintScope paint(Handle());
    const RECT& dirty = paint.Dirty();
    RECT client{};
    GetClientRect(Handle(), &client);
    // Everything is drawn into a back buffer first, so no half-drawn state flickers.
    // The bitmap outlives the scope that selects it into the buffer.
    UniqueBitmap bitmap(CreateCompatibleBitmap(paint.Dc(), client.right, client.bottom));
    UniqueDc buffer(CreateCompatibleDC(paint.Dc()));
    SelectScope selected(buffer.get(), bitmap.get());
    IntersectClipRect(buffer.get(), dirty.left, dirty.top, dirty.right, dirty.bottom);
    FillRect(buffer.get(), &dirty, GetSysColorBrush(COLOR_BTNFACE));
    for (const Control* control : controls_) {
        RECT overlap{};
        const RECT device = control->DeviceBounds();
        if (control->Visible() && IntersectRect(&overlap, &device, &dirty)) control->Paint(buffer.get());
    }
    BitBlt(paint.Dc(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, buffer.get(),
           dirty.left, dirty.top, SRCCOPY);
}

void Form::Pointer(UINT message, WPARAM wParam, LPARAM lParam) {
    // The controls live in layout units.
    POINT point = Scale().ToLayout(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    switch (message) {
        case WM_MOUSEMOVE:
            if (!trackingLeave_) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
                trackingLeave_ = TrackMouseEvent(&track) != FALSE;
            }
            mouse_.MouseMove(point);
            return;
        // The window class asks for no double clicks, so quick clicks on a step
        // button arrive as presses of their own and each moves the list.
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // The release belongs to the pressed control even off the window.
            SetCapture(Handle());
            mouse_.MouseDown(ButtonOf(message), point);
            return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (GetCapture() == Handle()) ReleaseCapture();
            mouse_.MouseUp(ButtonOf(message), point);
            return;
        case WM_MOUSEWHEEL:
            mouse_.MouseWheel(point, GET_WHEEL_DELTA_WPARAM(wParam));
            return;
        default:
            return;
    }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            Pointer(message, wParam, lParam);
            return 0;
        // The wheel's point is on the screen; from here on it is the window's.
        case WM_MOUSEWHEEL: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(Handle(), &point);
            Pointer(message, wParam, MAKELPARAM(point.x, point.y));
            return 0;
        }
        case WM_MOUSELEAVE: {
            trackingLeave_ = false;
            // While a press holds the capture, the release decides what the pointer
            // left; the next move arms the tracking again.
            if (GetCapture() == Handle()) return 0;
            if (mouse_.MouseLeave() && OnMouseLeave) OnMouseLeave();
            return 0;
        }
        case AppMessage::RecheckMouse:
            recheckPosted_ = false;
            mouse_.Recheck();
            return 0;
        default:
            return Window::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace gw

/*
 * Passes the WM_TIMER messages of a message-only window to a stored callback. running_ links the
 * methods: Start sets it once SetTimer succeeds, Stop clears it, and HandleMessage checks it
 * before each call.
 */
#include "window/WindowTimer.h"

#include <utility>

#include "system/Error.h"

namespace gw {

namespace {

// The window has one timer: its number.
constexpr UINT_PTR kTimerId = 1;

}  // namespace

WindowTimer::WindowTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
    Create({.className = "GatewrightTimer",
            .title = "",
            .style = 0,
            .exStyle = 0,
            .clientWidth = 0,
            .clientHeight = 0,
            .owner = HWND_MESSAGE});
}

WindowTimer::~WindowTimer() {
    Stop();
    // The window goes while onTick_ and running_, which HandleMessage reads, still exist.
    Destroy();
}

void WindowTimer::Start(unsigned intervalMs) {
    // Setting the same id again replaces the running timer, so a restart needs no Stop.
    if (SetTimer(Handle(), kTimerId, intervalMs, nullptr) == 0) throw Error(SystemErrorText(GetLastError()));
    running_ = true;
}

void WindowTimer::Stop() noexcept {
    if (!running_) return;
    KillTimer(Handle(), kTimerId);
    running_ = false;
}

LRESULT WindowTimer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A tick already queued when the timer stopped is not run.
    if (message == WM_TIMER && wParam == kTimerId) {
        // An empty std::function would throw when called, so it is skipped.
        if (running_ && onTick_) onTick_();
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace gw

#include "ui/main/MainWindow.h"

#include <deque>
#include <mutex>
#include <utility>

#include "window/Application.h"

// What the skin's buttons and header do; each button draws its own hover.

namespace gw::ui {

void MainWindow::ClickButton(SkinButton button) {
    switch (button) {
        case SkinButton::Close:
            Raise(OnClose);
            break;
        case SkinButton::Settings:
            Raise(OnSettings);
            break;
        case SkinButton::Start:
            Raise(OnStart);
            break;
        case SkinButton::ModHP:
            Raise(OnHomepage);
            break;
        case SkinButton::DescScrollDown:
            ScrollDescription(+1);
            break;
        case SkinButton::DescScrollUp:
            ScrollDescription(-1);
            break;
        case SkinButton::ModListUp:
            StepList(-1);
            break;
        case SkinButton::ModListDown:
            StepList(+1);
            break;
        case SkinButton::FindServers:
            Raise(OnFindServers);
            break;
    }
}

void MainWindow::HeaderMouseDown(gw::MouseButton button) {
    if (button == gw::MouseButton::Left) {
        // Translucent while it moves, so the player sees what lies below.
        SetAlphaBlend(true);
        gw::Application::Get().ProcessMessages();
        ReleaseCapture();
        // The system's move command, as if the caption had been pressed: its move
        // loop runs inside this call until the button is released.
        SendMessageA(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }
    SetAlphaBlend(false);
}

namespace {
// Posted before the window is first shown: the message loop dispatches it only once
// the window is visible.
constexpr UINT kShownMessage = WM_APP + 2;  // WM_APP + 1 is the form's own
// Work that another thread handed over (Post).
constexpr UINT kPostedWork = WM_APP + 3;
}  // namespace

void MainWindow::Post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    PostMessageA(Handle(), kPostedWork, 0, 0);
}

void MainWindow::OnShow() {
    if (!shownPosted_) {
        shownPosted_ = true;
        PostMessageA(Handle(), kShownMessage, 0, 0);
    }
    if (OnShowing) OnShowing();
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The system's close command (Alt+F4, the task bar) does what the close button does.
        case WM_CLOSE:
            Raise(OnClose);
            return 0;
        case kShownMessage:
            Raise(OnShown);
            return 0;
        case kPostedWork: {
            std::deque<std::function<void()>> work;
            {
                std::lock_guard lock(postedMutex_);
                work.swap(posted_);
            }
            for (const std::function<void()>& step : work) step();
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) Raise(OnActivated);
            return Form::HandleMessage(message, wParam, lParam);
        // The window has no control that takes the focus: its keys come here.
        case WM_KEYDOWN:
            if (KeyDown(static_cast<UINT>(wParam), (lParam & (1 << 30)) != 0)) return 0;
            return Form::HandleMessage(message, wParam, lParam);
        default:
            return Form::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace gw::ui

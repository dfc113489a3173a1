#pragma once

#include <windows.h>

#include <functional>

#include "window/Window.h"

namespace gw {

// A timer of the thread that makes it: `onTick` runs on that thread, from its message
// loop, each time the interval has passed while the timer runs. It owns a message-only
// window for its WM_TIMER, so that no other window needs to know of it; nothing runs
// once it is stopped or gone.
class WindowTimer : public Window {
public:
    // Raises WindowCreationError when its window cannot be made.
    explicit WindowTimer(std::function<void()> onTick);
    ~WindowTimer() override;

    // Runs the timer every `intervalMs`, counted from now (again from now when it runs).
    void Start(unsigned intervalMs);
    void Stop() noexcept;
    [[nodiscard]] bool Running() const noexcept { return running_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> onTick_;
    bool running_ = false;
};

}  // namespace gw

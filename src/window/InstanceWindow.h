#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "window/Window.h"

namespace gw {

// A window no one sees (a message-only window), named for a running program, by
// which a later start of the same program finds it and asks it to come forward.
class InstanceWindow : public Window {
public:
    // `name` is the instance's (InstanceNameOf); the window's title.
    explicit InstanceWindow(const std::string& name);
    ~InstanceWindow() override { Destroy(); }

    // What coming forward does: raised on the window's thread.
    std::function<void()> OnComeForward;

    // The class other programs find it by.
    static constexpr const char* ClassName = "TGatewrightInstance";

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Asks the running instance named `name` in this session to come forward, letting it
// take the foreground from this process; waits until it has (`timeoutMs` at most).
// False when no such instance has its window, or it did not answer in time.
bool AskInstanceToComeForward(const std::string& name, UINT timeoutMs);

// Shows `window` (hidden, as in the notification area, or minimised) and brings it, or
// the dialog or box it has open, to the front.
void BringWindowForward(HWND window);

}  // namespace gw

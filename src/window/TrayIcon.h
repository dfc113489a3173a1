#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "window/Handles.h"
#include "window/PopupMenu.h"
#include "window/Window.h"

namespace gw {

// `text` cut to at most `size` - 1 bytes, as a field of `size` bytes with its ending
// zero holds it, never inside a double-byte character of `codePage` (the system's by
// default).
std::string CutToField(std::string_view text, std::size_t size, UINT codePage = CP_ACP);

// The program's icon in the notification area, there from construction to
// destruction (NIM_ADD, NIM_DELETE), and put back when the task bar is made anew
// (Explorer restarted: the "TaskbarCreated" message). It speaks the system's newer way
// (NOTIFYICON_VERSION_4) and owns the hidden window its messages go to, so that the
// program's windows can come and go while it stays.
//
// Where the system has no notification area (a Linux desktop without a tray) the icon
// is not shown; Shown() tells, and the balloon is then not shown either.
class TrayIcon : public Window {
public:
    // Adds the icon with the program's own picture and `tip` as its tool tip. Raises
    // WindowCreationError when its window cannot be made.
    explicit TrayIcon(std::string tip);
    ~TrayIcon() override;

    // Whether the system took the icon.
    [[nodiscard]] bool Shown() const noexcept { return shown_; }

    // A balloon at the icon (NIF_INFO; a notification on Windows 10 and 11): `title`
    // in bold over `text`, each cut to what the system takes. Returns whether the
    // system took it.
    bool ShowBalloon(const std::string& title, const std::string& text);

    // A double click on the icon.
    std::function<void()> OnDoubleClick;
    // A click on the balloon last shown (NIN_BALLOONUSERCLICK).
    std::function<void()> OnBalloonClick;
    // The items of the menu that a right click on the icon opens, asked each time it
    // opens; unset or empty, no menu opens.
    std::function<std::vector<MenuItem>()> MenuItems;

    // What the icon reported (the callback message's wParam and lParam, in the newer
    // way): runs the events above. Public so that the events can be shown without a
    // click.
    void IconEvent(WPARAM wParam, LPARAM lParam);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // NIM_ADD and NIM_SETVERSION; sets shown_.
    void Add();
    [[nodiscard]] NOTIFYICONDATAA Data() const;

    std::string tip_;
    UniqueIcon icon_;
    UINT taskbarCreated_ = 0;  // the "TaskbarCreated" message's number
    bool shown_ = false;
};

}  // namespace gw

#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "system/UniqueHandle.h"

namespace gw::desktop {

// The Linux desktop's notifications (org.freedesktop.Notifications) for the launcher
// under Wine, shown through libnotify's notify-send (0.8 and later: actions, waiting,
// and the chosen action's name on its output). Texts are UTF-8, as the desktop's are.

// What one notification shows and offers. Clicking it (the desktop's "default"
// action) or its first button joins; its second button opens.
struct Notification {
    std::string Title{};
    std::string Text{};
    std::string JoinLabel = "Join";
    std::string OpenLabel = "Show in the servers window";
};

// What the player made of a notification.
enum class NotificationChoice {
    Nothing,  // closed it, or let it go, or the desktop showed none
    Join,     // clicked it, or its first button
    Open,     // its second button
};

// The longest title and text a notification carries, in bytes of UTF-8.
inline constexpr std::size_t MaxNotificationTitle = 256;
inline constexpr std::size_t MaxNotificationText = 1024;

// A text as a notification can carry it: bytes that are no UTF-8 as U+FFFD, control
// characters (C0 with line breaks and tabs, DEL, C1) as blanks, cut to at most
// `maxBytes` bytes at a character's boundary.
[[nodiscard]] std::string CleanNotificationText(std::string_view utf8, std::size_t maxBytes);

// The text with "&", "<" and ">" as the body's markup writes them, so that desktops
// that read the body as markup show it as it is, and a name holding "<b>" bolds nothing.
[[nodiscard]] std::string EscapeNotificationMarkup(std::string_view text);

// The arguments of notify-send after its own name: the application's name, the
// actions ("default" and "join" to join, "open" to open), waiting for the end, the
// notification's id printed, its life, then "--", so that nothing after it is ever read
// as an option, and the cleaned title and the escaped text (its markup escaped, and its
// backslashes doubled, as notify-send reads C's escapes in the text, not in the title).
[[nodiscard]] std::vector<std::string> NotificationArguments(const Notification& notification,
                                                             std::chrono::milliseconds lifetime);

// What notify-send's whole output says (its id on the first line, then the chosen
// action's name, if any): nothing while it is not yet written (notify-send writes it
// all as it ends, with a line break at the end), else the choice. An action of another
// name chooses Nothing.
[[nodiscard]] std::optional<NotificationChoice> ChoiceFromOutput(std::string_view output);

// Shows the notifications, each watched by a thread of its own until the player has
// chosen or its life is over; a notification's end is told through its callback. The
// threads are owned: one over is joined at the next Show, all others are told to stop
// and joined when the object ends, after which no callback runs.
class LinuxNotification {
public:
    // How the end of a notification is told, on its watcher's thread, once.
    using OnChoice = std::function<void(NotificationChoice)>;

    // Looks for notify-send in the folders where the Unix side's programs are
    // (gw::UnixProgramFolders); none off Wine.
    LinuxNotification();
    // Looks for it in `folders` (Unix paths) instead.
    explicit LinuxNotification(const std::vector<std::string>& folders);
    // With the notify-send at `notifySend` (a Unix path), or none.
    explicit LinuxNotification(std::optional<std::string> notifySend);
    LinuxNotification(const LinuxNotification&) = delete;
    LinuxNotification& operator=(const LinuxNotification&) = delete;
    ~LinuxNotification();

    // Whether notifications can be shown: false where notify-send is missing (or off
    // Wine), where the caller shows the notification area's balloon instead.
    [[nodiscard]] bool Available() const noexcept { return notifySend_.has_value(); }

    // How long a notification lives, by default a quarter of an hour: the desktop is
    // asked to close it then, and its watcher ends with Nothing.
    void SetLifetime(std::chrono::milliseconds lifetime) noexcept { lifetime_ = lifetime; }

    // Shows `notification`; `onChoice` is told what became of it. Raises a gw::Error
    // when notify-send cannot be started or its output has no file to go to; then
    // `onChoice` is never called.
    void Show(const Notification& notification, OnChoice onChoice);

private:
    using UniqueEvent = gw::UniqueHandle<gw::NullHandleTraits<HANDLE, &CloseHandle>>;
    // A watcher is told to stop by its event, not through a stop token: with a stop
    // callback that set such an event, a watcher's end was seen to hang now and then
    // under this MinGW.
    struct Watch {
        std::atomic<bool> Over = false;  // set by the thread as it ends
        UniqueEvent Stop{};              // set to stop the thread
        std::jthread Thread{};           // last, so that it is joined before the rest goes
    };
    void JoinThoseOver();

    std::optional<std::string> notifySend_;
    std::chrono::milliseconds lifetime_ = std::chrono::minutes(15);
    std::mutex watchesLock_;
    std::list<Watch> watches_;
};

}  // namespace gw::desktop

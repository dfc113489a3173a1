// Test tool: shows one notification of the Linux desktop as the launcher does and
// prints what became of it: "join", "open" or "nothing"; or "missing" (exit code 3)
// where no notify-send is found. The title and the text are read as UTF-8 bytes from
// a file, the title up to its first NUL and the text after it, so that a test hands
// them over exactly, whatever they hold. LIFETIME is the notification's life in
// milliseconds (the launcher's own when not given).
//   notifyprobe CONTENT_FILE [LIFETIME]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <string>

#include "desktop/LinuxNotification.h"
#include "system/FileSystem.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: notifyprobe CONTENT_FILE [LIFETIME]\n");
        return 2;
    }
    try {
        const std::string content = gw::ReadFileBytes(argv[1]);
        const std::size_t nul = content.find('\0');
        gw::desktop::Notification notification;
        notification.Title = content.substr(0, nul);
        if (nul != std::string::npos) notification.Text = content.substr(nul + 1);
        gw::desktop::LinuxNotification notifications;
        if (!notifications.Available()) {
            std::printf("missing\n");
            return 3;
        }
        if (argc > 2) notifications.SetLifetime(std::chrono::milliseconds(std::atoll(argv[2])));
        std::promise<gw::desktop::NotificationChoice> chosen;
        notifications.Show(notification,
                           [&chosen](gw::desktop::NotificationChoice choice) { chosen.set_value(choice); });
        switch (chosen.get_future().get()) {
            case gw::desktop::NotificationChoice::Join:
                std::printf("join\n");
                break;
            case gw::desktop::NotificationChoice::Open:
                std::printf("open\n");
                break;
            case gw::desktop::NotificationChoice::Nothing:
                std::printf("nothing\n");
                break;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "notifyprobe: %s\n", error.what());
        return 1;
    }
}

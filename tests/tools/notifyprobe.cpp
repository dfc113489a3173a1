// Test tool: shows one notification of the Linux desktop as the launcher does and
// prints what became of it: "join", "open" or "nothing"; or "missing" (exit code 3)
// where no notify-send is found. The title and the text are read as UTF-8 bytes from
// a file, the title up to its first NUL and the text after it, so that a test hands
// them over exactly, whatever they hold. LIFETIME is the notification's life in
// milliseconds (the launcher's own when not given). --search=FOLDERS looks for
// notify-send in those Unix folders (separated by ":") instead of the system's.
//   notifyprobe [--search=FOLDERS] CONTENT_FILE [LIFETIME]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "desktop/LinuxNotification.h"
#include "system/FileSystem.h"

int main(int argc, char** argv) {
    std::optional<std::vector<std::string>> search;
    if (argc > 1 && std::strncmp(argv[1], "--search=", 9) == 0) {
        search.emplace();
        std::string folders = argv[1] + 9;
        for (std::size_t start = 0; start <= folders.size();) {
            const std::size_t colon = std::min(folders.find(':', start), folders.size());
            if (colon > start) search->push_back(folders.substr(start, colon - start));
            start = colon + 1;
        }
        --argc;
        ++argv;
    }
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
        gw::desktop::LinuxNotification notifications = search ? gw::desktop::LinuxNotification(*search)
                                                              : gw::desktop::LinuxNotification();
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

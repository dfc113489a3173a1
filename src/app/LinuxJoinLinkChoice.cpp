#include "app/LinuxJoinLinkChoice.h"

#include <windows.h>

#include <optional>
#include <string>

#include "servers/LinuxLinks.h"
#include "system/Error.h"
#include "system/Process.h"
#include "system/TextConversion.h"
#include "system/Wine.h"
#include "window/Application.h"

namespace gw::app {

namespace {

// Texts of the Unix side (UTF-8) as the launcher's boxes show them.
std::string Ansi(const std::string& utf8) { return gw::EncodeText(gw::DecodeText(utf8, CP_UTF8)); }

}  // namespace

bool LinuxJoinLinksAreOurs() {
    const std::optional<gw::UnixSide> side = gw::FindUnixSide();
    if (!side) return true;
    try {
        return servers::LinuxLinksNameLauncher(*side, gw::EncodeText(gw::ExePathWide(), CP_UTF8));
    } catch (...) {
        return false;
    }
}

void ApplyLinuxJoinLinks(bool wanted) {
    const std::optional<gw::UnixSide> side = gw::FindUnixSide();
    if (!side) return;
    gw::Application& application = gw::Application::Get();
    // Worked out before the try, so an error here goes on to the caller instead of into the
    // warning box below.
    const std::string exe = gw::EncodeText(gw::ExePathWide(), CP_UTF8);
    try {
        if (!wanted) {
            servers::UnregisterLinuxLinks(*side, exe);
            return;
        }
        // An empty name means no other program has the links, and they are taken without a
        // question. Any answer but Yes returns before anything is registered.
        const std::string rival = servers::LinuxLinkRival(*side);
        if (!rival.empty()) {
            const int answer = application.ShowMessageBox("bf2:// join links are opened by \"" + Ansi(rival) +
                                                              "\" on Linux now. Open them with Gatewright instead?",
                                                          application.Title,
                                                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
            if (answer != IDYES) return;
        }
        servers::RegisterLinuxLinks(*side, exe);
    } catch (const gw::Error& error) {
        application.ShowMessageBox(
            "bf2:// join links could not be changed for Linux browsers. " + std::string(error.what()),
            application.Title, MB_OK | MB_ICONWARNING);
    }
}

}  // namespace gw::app

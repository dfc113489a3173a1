#include "app/JoinLinkChoice.h"

#include <windows.h>

#include <optional>
#include <string>

#include "desktop/LinkRegistration.h"
#include "desktop/LinuxLinkRegistration.h"
#include "system/Error.h"
#include "system/Process.h"
#include "system/TextConversion.h"
#include "system/Wine.h"
#include "window/Application.h"

namespace gw::app {

namespace {

// Both sides ask the same way before they take the links over from another program.
bool TakeOver(const std::string& question) {
    gw::Application& application = gw::Application::Get();
    return application.ShowMessageBox(question, application.Title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// This exe as the Linux side's files name it.
std::string ExePathUtf8() { return gw::EncodeText(gw::ExePathWide(), CP_UTF8); }

}  // namespace

bool JoinLinksAreOurs() {
    try {
        if (!desktop::LinksNameLauncher(desktop::LinkKeys{}, gw::ExePathWide())) return false;
        const std::optional<gw::UnixSide> side = gw::FindUnixSide();
        // Without a Unix side, as on Windows, the registry's answer stands alone.
        return !side || desktop::LinuxLinksNameLauncher(*side, ExePathUtf8());
    } catch (...) {
        return false;
    }
}

void ApplyJoinLinkChoice(bool shown, bool wanted, const std::function<desktop::LinkChange(bool)>& windowsSide,
                         const std::function<void(bool)>& linuxSide) {
    if (shown == wanted) return;
    // An exception from the registry's side also ends the call here, so the Linux side is never
    // changed ahead of it.
    if (windowsSide(wanted) == desktop::LinkChange::Declined) return;
    linuxSide(wanted);
}

desktop::LinkChange ApplyJoinLinks(bool wanted) {
    return desktop::ApplyLinkRegistration(desktop::LinkKeys{}, wanted, gw::ExePathWide(), TakeOver);
}

void ApplyLinuxJoinLinks(bool wanted) {
    const std::optional<gw::UnixSide> side = gw::FindUnixSide();
    if (!side) return;
    const std::string exe = ExePathUtf8();
    try {
        desktop::ApplyLinuxLinkRegistration(*side, wanted, exe, TakeOver);
    } catch (const gw::Error& error) {
        // Only a gw::Error from the registration is told here; finding the Unix side and encoding
        // the path happen before the try, so what they raise goes on to the caller.
        gw::Application& application = gw::Application::Get();
        application.ShowMessageBox(
            "bf2:// join links could not be changed for Linux browsers. " + std::string(error.what()),
            application.Title, MB_OK | MB_ICONWARNING);
    }
}

}  // namespace gw::app

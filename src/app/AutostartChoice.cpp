/*
 * Reads and changes whether the launcher starts with the session, on Linux when a Unix side is
 * found and through the Windows autostart keys otherwise. Both functions make that choice anew on
 * each call and identify the launcher by its exe path, in UTF-8 for Linux and wide for Windows.
 */
#include "app/AutostartChoice.h"

#include <windows.h>

#include <optional>
#include <string>

#include "desktop/LinuxAutostart.h"
#include "system/Process.h"
#include "system/TextConversion.h"
#include "system/Wine.h"
#include "window/Application.h"

namespace gw::app {

namespace {

bool TakeOver(const std::string& question) {
    gw::Application& application = gw::Application::Get();
    // The second button, No, is the default, so pressing Enter without reading refuses the
    // takeover.
    return application.ShowMessageBox(question, application.Title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

bool AutostartIsOurs() {
    try {
        if (const std::optional<gw::UnixSide> side = gw::FindUnixSide())
            return desktop::LinuxAutostartNamesLauncher(*side, gw::EncodeText(gw::ExePathWide(), CP_UTF8));
        return desktop::AutostartNamesLauncher(desktop::AutostartKeys{}, gw::ExePathWide());
    } catch (...) {
        // Any failure to find out counts as "not ours". ApplyAutostart has no such catch, so its
        // errors reach the caller.
        return false;
    }
}

desktop::AutostartChange ApplyAutostart(bool wanted) {
    if (const std::optional<gw::UnixSide> side = gw::FindUnixSide())
        return desktop::ApplyLinuxAutostart(*side, wanted, gw::EncodeText(gw::ExePathWide(), CP_UTF8), TakeOver);
    return desktop::ApplyAutostart(desktop::AutostartKeys{}, wanted, gw::ExePathWide(), TakeOver);
}

}  // namespace gw::app

/*
 * Ties the join link choice in the settings to the current user's registration of the link scheme.
 * Both functions compare that registration with the running exe through NamesLauncher, so the
 * state shown and the change made follow one test.
 */
#include "app/JoinLinkChoice.h"

#include "servers/LinkRegistration.h"
#include "system/Process.h"
#include "window/Application.h"

namespace gw::app {

bool JoinLinksAreOurs() {
    try {
        return servers::NamesLauncher(servers::ReadLinkRegistration(HKEY_CURRENT_USER, servers::LinkSchemeKey),
                                      gw::ExePath());
    } catch (...) {
        // An unreadable registration must not keep the settings dialog from opening.
        return false;
    }
}

void ApplyJoinLinks(bool wanted) {
    const std::string exe = gw::ExePath();
    if (!wanted) {
        servers::UnregisterLinks(HKEY_CURRENT_USER, servers::LinkSchemeKey, exe);
        return;
    }
    const servers::LinkRegistration now = servers::ReadLinkRegistration(HKEY_CURRENT_USER, servers::LinkSchemeKey);
    // Already registered: nothing is asked or written.
    if (servers::NamesLauncher(now, exe)) return;
    if (!now.Program.empty()) {
        gw::Application& application = gw::Application::Get();
        const int answer = application.ShowMessageBox(
            "bf2:// join links are opened by \"" + now.Program + "\" now. Open them with Gatewright instead?",
            application.Title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        // No returns normally, so the caller goes on to save the other settings.
        if (answer != IDYES) return;
    }
    servers::RegisterLinks(HKEY_CURRENT_USER, servers::LinkSchemeKey, exe);
}

}  // namespace gw::app

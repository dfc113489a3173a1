#include "app/JoinLinkChoice.h"

#include "app/LinuxJoinLinkChoice.h"

#include "system/Process.h"
#include "window/Application.h"

namespace gw::app {

bool JoinLinksAreOurs() {
    try {
        if (!servers::LinksNameLauncher(servers::LinkKeys{}, gw::ExePathWide())) return false;
    } catch (...) {
        return false;
    }
    return LinuxJoinLinksAreOurs();
}

void ApplyJoinLinkChoice(bool shown, bool wanted, const std::function<servers::LinkChange(bool)>& windowsSide,
                         const std::function<void(bool)>& linuxSide) {
    if (shown == wanted) return;
    if (windowsSide(wanted) == servers::LinkChange::Declined) return;
    linuxSide(wanted);
}

servers::LinkChange ApplyJoinLinks(bool wanted) {
    return servers::ApplyLinkRegistration(
        servers::LinkKeys{}, wanted, gw::ExePathWide(), [](const std::string& question) {
            gw::Application& application = gw::Application::Get();
            return application.ShowMessageBox(question, application.Title,
                                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        });
}

}  // namespace gw::app

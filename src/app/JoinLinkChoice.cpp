#include "app/JoinLinkChoice.h"

#include "system/Process.h"
#include "window/Application.h"

namespace gw::app {

bool JoinLinksAreOurs() {
    try {
        return servers::LinksNameLauncher(servers::LinkKeys{}, gw::ExePathWide());
    } catch (...) {
        return false;
    }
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

#include <windows.h>

#include "app/TfrmMain.h"
#include "platform/Application.h"
#include "settings/TfrmSettings.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gw::Application& application = gw::Application::Get();
    try {
        application.Initialize();
        application.Title = "Pellworth Gatewright v4";
        frmMain = new TfrmMain;
        frmSettings = new TfrmSettings;
        application.Run(frmMain->Window());
    } catch (...) {
        application.ShowException(std::current_exception());
    }
    return 0;
}

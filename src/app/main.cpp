#include <windows.h>

#include "app/TfrmMain.h"
#include "platform/Application.h"
#include "settings/TfrmSettings.h"
#include "Version.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gw::Application& application = gw::Application::Get();
    try {
        application.Initialize();
        application.Title = GATEWRIGHT_TITLE;
        frmMain = new TfrmMain;
        frmSettings = new TfrmSettings(frmMain->Handle());
        application.Run(frmMain->Window());
    } catch (...) {
        application.ShowException(std::current_exception());
    }
    return 0;
}

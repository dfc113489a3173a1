#include <windows.h>

#include "Version.h"
#include "app/TfrmMain.h"
#include "platform/Application.h"
#include "platform/Phases.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gw::MarkProgramStart();
    gw::Application& application = gw::Application::Get();
    try {
        application.Title = GATEWRIGHT_TITLE;
        {
            gw::PhaseScope phase("main window");
            frmMain = new TfrmMain;
        }
        // The settings dialog is made when the player first asks for it: nothing of
        // it is seen before, and a start without it is quicker and smaller.
        application.Run(frmMain->Window());
    } catch (...) {
        application.ShowException(std::current_exception());
    }
    return 0;
}

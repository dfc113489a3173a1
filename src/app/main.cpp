#include <windows.h>

#include <memory>
#include <utility>

#include "Version.h"
#include "app/CommandLine.h"
#include "app/CommandLineJoin.h"
#include "app/CommandLineStart.h"
#include "app/LauncherController.h"
#include "app/SingleLauncher.h"
#include "system/Phases.h"
#include "window/Application.h"
#include "window/MessageLoop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gw::MarkProgramStart();
    gw::Application& application = gw::Application::Get();
    try {
        application.Title = GATEWRIGHT_TITLE;
        std::vector<std::string> words = gw::app::SplitCommandLine(GetCommandLineA());
        if (!words.empty()) words.erase(words.begin());
        const gw::app::LaunchRequest request = gw::app::ParseArguments(words);
        switch (request.What) {
            case gw::app::LaunchRequest::Kind::StartMod:
                return gw::app::StartModFromCommandLine(request.ModFolder);
            case gw::app::LaunchRequest::Kind::Join:
                return gw::app::JoinFromCommandLine(request.Join);
            case gw::app::LaunchRequest::Kind::Help:
                application.ShowMessageBox(gw::app::UsageText(""), application.Title, MB_OK | MB_ICONINFORMATION);
                return gw::app::ExitOk;
            case gw::app::LaunchRequest::Kind::Usage:
                application.ShowMessageBox(gw::app::UsageText(request.Problem), application.Title,
                                           MB_OK | MB_ICONERROR);
                return gw::app::ExitUsage;
            case gw::app::LaunchRequest::Kind::ShowWindow:
                break;
        }
        // One launcher at a time: a second start of the window brings the running one
        // forward and ends; a second start into the notification area (at login) just ends.
        gw::app::LauncherClaim claim = gw::app::ClaimLauncher(!request.Tray);
        if (claim.AnotherRuns) return gw::app::ExitOk;
        std::unique_ptr<gw::app::LauncherController> controller;
        {
            // The game is located first: its mods are read on a worker thread while
            // the window is made and its skin loaded.
            gw::app::EarlyModLoad early = gw::app::StartLoadingMods();
            gw::PhaseScope phase("main window");
            controller = std::make_unique<gw::app::LauncherController>(std::move(early));
        }
        controller->KeepInstance(std::move(claim.Instance));
        controller->RestoreView(request.SelectFolder, request.FirstFolder);
        const bool hidden = controller->SetUpNotificationArea(request.Tray);
        // The settings dialog is made when the player first asks for it: nothing of
        // it is seen before, and a start without it is quicker and smaller.
        gw::RunMessageLoop(controller->Window(), !hidden);
        // The icon would stay in the notification area until the pointer passed over it.
        controller->LeaveNotificationArea();
        // The process ends here, with its windows still up: they go with it, at once.
        // Destroying the main window first would hide it, and hiding a window the
        // window manager was given waits, under Wine, until that manager has confirmed
        // showing it: 2 s on an X display that has none. Nothing is left to save
        // (settings.ini is written when OK is pressed), and a worker still reading is
        // given up on, not waited for.
        ExitProcess(gw::app::ExitOk);
    } catch (...) {
        application.ShowException(std::current_exception());
    }
    return gw::app::ExitOk;
}

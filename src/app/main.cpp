#include <windows.h>

#include <memory>
#include <utility>

#include "Version.h"
#include "app/CommandLine.h"
#include "app/CommandLineJoin.h"
#include "app/CommandLineStart.h"
#include "app/LauncherController.h"
#include "system/Phases.h"
#include "window/Application.h"
#include "window/MessageLoop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gw::MarkProgramStart();
    gw::Application& application = gw::Application::Get();
    try {
        application.Title = GATEWRIGHT_TITLE;
        std::vector<std::string> words = SplitCommandLine(GetCommandLineA());
        if (!words.empty()) words.erase(words.begin());
        const LaunchRequest request = ParseArguments(words);
        switch (request.What) {
            case LaunchRequest::Kind::StartMod:
                return StartModFromCommandLine(request.ModFolder);
            case LaunchRequest::Kind::Join:
                return JoinFromCommandLine(request.Join);
            case LaunchRequest::Kind::Help:
                application.ShowMessageBox(UsageText(""), application.Title, MB_OK | MB_ICONINFORMATION);
                return ExitOk;
            case LaunchRequest::Kind::Usage:
                application.ShowMessageBox(UsageText(request.Problem), application.Title, MB_OK | MB_ICONERROR);
                return ExitUsage;
            case LaunchRequest::Kind::ShowWindow:
                break;
        }
        std::unique_ptr<LauncherController> controller;
        {
            // The game is located first: its mods are read on a worker thread while
            // the window is made and its skin loaded.
            EarlyModLoad early = StartLoadingMods();
            gw::PhaseScope phase("main window");
            controller = std::make_unique<LauncherController>(std::move(early));
        }
        // The settings dialog is made when the player first asks for it: nothing of
        // it is seen before, and a start without it is quicker and smaller.
        gw::RunMessageLoop(controller->Window());
    } catch (...) {
        application.ShowException(std::current_exception());
    }
    return ExitOk;
}

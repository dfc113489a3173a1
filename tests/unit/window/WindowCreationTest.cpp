#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "system/Error.h"
#include "window/Gdi.h"
#include "window/Memo.h"
#include "window/Window.h"

namespace gw {

namespace {

// A window whose own creation handler refuses it, as a window does when building
// its contents fails: the system then returns no window and no error code.
class RefusingWindow : public gw::Window {
public:
    explicit RefusingWindow(UINT refusedMessage) : refused_(refusedMessage) {
        Create({.className = "GwRefusingWindow",
                .title = "",
                .style = WS_POPUP,
                .exStyle = 0,
                .clientWidth = 10,
                .clientHeight = 10});
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == refused_) return message == WM_NCCREATE ? FALSE : -1;
        return Window::HandleMessage(message, wParam, lParam);
    }

private:
    UINT refused_;
};

std::string CreationErrorOf(auto create) {
    try {
        create();
    } catch (const gw::Error& e) {
        return e.what();
    }
    return "(created)";
}

TEST(WindowCreation, TheErrorNamesTheClassAndGivesNoWordingForAMissingCode) {
    EXPECT_EQ(gw::WindowCreationError("ComboBox", ERROR_SUCCESS).what(),
              std::string("Cannot create a window of class \"ComboBox\". The system gave no reason"));
    EXPECT_EQ(gw::WindowCreationError("TfrmSettings", ERROR_NOT_ENOUGH_MEMORY).what(),
              "Cannot create a window of class \"TfrmSettings\". " + gw::SystemErrorText(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(WindowCreation, ARefusedWindowNamesItsClassAndNoStaleErrorCode) {
    const std::string prefix = "Cannot create a window of class \"GwRefusingWindow\". ";
    for (UINT refused : {WM_NCCREATE, WM_CREATE}) {
        // A code left over from an earlier call is not the reason of this failure.
        SetLastError(ERROR_ACCESS_DENIED);
        std::string message = CreationErrorOf([&] { RefusingWindow window(refused); });
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << refused;
        EXPECT_EQ(message.find(gw::SystemErrorText(ERROR_ACCESS_DENIED)), std::string::npos) << message;
        EXPECT_EQ(message.find(gw::SystemErrorText(ERROR_SUCCESS)), std::string::npos) << message;
    }
}

TEST(WindowCreation, AControlThatCannotBeCreatedNamesItsClassAndTheSystemsReason) {
    gw::UniqueFont font = gw::MakeFont("Tahoma", 11);
    // A parent handle that names no window.
    auto noWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ffe));
    EXPECT_EQ(CreationErrorOf([&] { gw::Memo memo(noWindow, 0, 0, 10, 10, font.get()); }),
              "Cannot create a window of class \"EDIT\". " + gw::SystemErrorText(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace

}  // namespace gw

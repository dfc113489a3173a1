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

// A plain window of a given client size, to be placed.
class PlacedWindow : public gw::Window {
public:
    PlacedWindow(int width, int height) {
        Create({.className = "GwPlacedWindow",
                .title = "",
                .style = WS_POPUP,
                .exStyle = 0,
                .clientWidth = width,
                .clientHeight = height});
    }
    using Window::CenterOver;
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

namespace {

// Centred over a window that reaches past the work area, a window stays inside it; over
// one in its middle, it is centred exactly.
TEST(WindowPlacement, CentredOverAnotherItStaysInsideTheWorkArea) {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    struct Case {
        const char* name;
        RECT owner;
        bool centred;
    };
    const Case cases[] = {
        {"in the middle",
         {work.left + workWidth / 4, work.top + workHeight / 4, work.right - workWidth / 4,
          work.bottom - workHeight / 4},
         true},
        {"at the top-left corner", {work.left - 150, work.top - 150, work.left + 50, work.top + 50}, false},
        {"at the bottom-right corner", {work.right - 50, work.bottom - 50, work.right + 150, work.bottom + 150}, false},
    };
    for (const Case& c : cases) {
        PlacedWindow owner(c.owner.right - c.owner.left, c.owner.bottom - c.owner.top);
        SetWindowPos(owner.Handle(), nullptr, c.owner.left, c.owner.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PlacedWindow placed(300, 200);
        placed.CenterOver(owner.Handle());
        RECT frame{};
        GetWindowRect(placed.Handle(), &frame);
        EXPECT_GE(frame.left, work.left) << c.name;
        EXPECT_GE(frame.top, work.top) << c.name;
        EXPECT_LE(frame.right, work.right) << c.name;
        EXPECT_LE(frame.bottom, work.bottom) << c.name;
        if (c.centred) {
            EXPECT_EQ(frame.left + frame.right, c.owner.left + c.owner.right) << c.name;
            EXPECT_EQ(frame.top + frame.bottom, c.owner.top + c.owner.bottom) << c.name;
        }
    }
}

}  // namespace

}  // namespace gw

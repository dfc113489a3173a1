#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <exception>
#include <string>

#include "app/LauncherController.h"
#include "window/Application.h"

namespace gw::app {

namespace {

// While it lives, the system refuses to create windows of one class on this thread
// (a hook of the thread's window creation), as when it runs out of window handles.
class RefusedWindowClass {
public:
    explicit RefusedWindowClass(const char* className) {
        refused_ = className;
        hook_ = SetWindowsHookExA(WH_CBT, &Refuse, nullptr, GetCurrentThreadId());
    }
    RefusedWindowClass(const RefusedWindowClass&) = delete;
    RefusedWindowClass& operator=(const RefusedWindowClass&) = delete;
    ~RefusedWindowClass() {
        UnhookWindowsHookEx(hook_);
        refused_ = nullptr;
    }
    [[nodiscard]] bool Hooked() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && refused_ != nullptr) {
            char name[64] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
            if (std::strcmp(name, refused_) == 0) return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline const char* refused_ = nullptr;
    HHOOK hook_ = nullptr;
};

// The Settings button disables the main window while the dialog is open. When the
// dialog cannot be made, the window procedure shows the error in the error box (the
// text below), and the main window must take the player's input again by then.
TEST(LauncherControllerSettings, ADialogThatCannotBeMadeLeavesTheMainWindowEnabledAndShowsTheError) {
    LauncherController form;
    ASSERT_FALSE(form.HasSettingsDialog());
    std::string shown;
    bool enabledWhenShown = false;
    {
        RefusedWindowClass refused("TfrmSettings");
        ASSERT_TRUE(refused.Hooked());
        try {
            form.OnSettingsClicked();
        } catch (...) {
            enabledWhenShown = form.Window().Enabled();
            shown = gw::ErrorBoxText(std::current_exception());
        }
    }
    EXPECT_EQ(shown.rfind("Cannot create a window of class \"TfrmSettings\".", 0), 0u) << shown;
    EXPECT_TRUE(enabledWhenShown);
    EXPECT_TRUE(form.Window().Enabled());
    EXPECT_FALSE(form.HasSettingsDialog()) << "no half-made dialog is kept";
}

}  // namespace

}  // namespace gw::app

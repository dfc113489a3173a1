/*
 * Runs a small modal dialog that yields an optional number. The constructor builds the controls,
 * Run holds the message loop until End is called, and the button handling in HandleMessage decides
 * what is left in result_. AskWatchCount keeps the dialog on its stack, so the window lives only
 * for that one call.
 */
#include "ui/servers/WatchDialog.h"

#include <commctrl.h>

#include "servers/Favourites.h"
#include "ui/Skin.h"
#include "window/Handles.h"
#include "window/ModalDialog.h"
#include "window/Window.h"

namespace gw::ui {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 128;

class WatchDialog : public gw::ModalDialog {
public:
    WatchDialog(HWND owner, const std::string& serverName, int current, int most) : most_(most) {
        CreateBox("TfrmWatchFavourite", "Tell me when N play", kWidth, kHeight, owner);
        SetFont(ui::MakeFont(Scale().Length(11)));
        const std::string question = "Players on \"" + serverName + "\" to tell you of:";
        Add("STATIC", question.c_str(), SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 8, 8, kWidth - 16, 16);
        // A count of 0 or less means not watched: the box starts empty and Stop watching is
        // disabled.
        const std::string shown = current > 0 ? std::to_string(current) : std::string();
        edit_ = Add(WC_EDITA, shown.c_str(), WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, WS_EX_CLIENTEDGE, 8, 28, 60, 22);
        message_ = Add("STATIC", "", SS_LEFT | SS_NOPREFIX, 0, 8, 56, kWidth - 16, 30);
        stop_ = Add("BUTTON", "Stop watching", WS_TABSTOP | BS_PUSHBUTTON, 0, 8, kHeight - 33, 100, 25);
        // The two buttons end 8 units from the right edge: OK spans 152 to 227, Cancel 237 to 312
        // of 320.
        ok_ = Add("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kWidth - 168, kHeight - 33, 75, 25);
        cancel_ = Add("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, kWidth - 83, kHeight - 33, 75, 25);
        EnableWindow(stop_, current > 0 ? TRUE : FALSE);
        SendMessageA(edit_, EM_LIMITTEXT, 3, 0);
        SendMessageA(edit_, EM_SETSEL, 0, -1);
    }
    // Destroyed here, while this class's members and its HandleMessage override still exist.
    ~WatchDialog() override { Destroy(); }

    std::optional<int> Run() {
        RunUntilEnded(edit_);
        return result_;
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            const WORD id = LOWORD(wParam);
            auto control = reinterpret_cast<HWND>(lParam);
            const bool clicked = HIWORD(wParam) == BN_CLICKED;
            // The buttons are matched by handle, since Add is given no ids; IDOK and IDCANCEL also
            // come from Enter and Escape.
            if (id == IDOK || (control == ok_ && clicked)) Accept();
            if (control == stop_ && clicked) {
                result_ = 0;
                End();
            }
            if (id == IDCANCEL || (control == cancel_ && clicked)) End();
            return 0;
        }
        return ModalDialog::HandleMessage(message, wParam, lParam);
    }

private:
    // Ends the dialog only when the text parses; otherwise result_ stays empty and the text is
    // selected again, so typing replaces it.
    void Accept() {
        if (std::optional<int> count = servers::ParseWatchCount(gw::WindowText(edit_), most_)) {
            result_ = *count;
            End();
            return;
        }
        const std::string why = "Give a number from 1 to " + std::to_string(most_) + ".";
        SetWindowTextA(message_, why.c_str());
        SetFocus(edit_);
        SendMessageA(edit_, EM_SETSEL, 0, -1);
    }

    int most_;
    HWND edit_ = nullptr;
    HWND message_ = nullptr;
    HWND stop_ = nullptr;
    HWND ok_ = nullptr;
    HWND cancel_ = nullptr;
    // Empty until OK or Stop watching sets it, so Cancel returns none, distinct from 0.
    std::optional<int> result_;
};

}  // namespace

std::optional<int> AskWatchCount(HWND owner, const std::string& serverName, int current, int most) {
    WatchDialog dialog(owner, serverName, current, most);
    return dialog.Run();
}

}  // namespace gw::ui

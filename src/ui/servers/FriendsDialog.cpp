#include "ui/servers/FriendsDialog.h"

#include <commctrl.h>

#include <algorithm>

#include "servers/ServerText.h"
#include "system/TextConversion.h"
#include "ui/Skin.h"
#include "window/Application.h"
#include "window/Handles.h"
#include "window/ModalDialog.h"
#include "window/Window.h"

namespace gw::ui {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 284;
constexpr unsigned kUtf8 = 65001;

class FriendsDialog : public gw::ModalDialog {
public:
    FriendsDialog(HWND owner, std::vector<std::string> friends) : friends_(std::move(friends)) {
        gw::Application::Get().EnsureCommonControls();
        Create({.className = "TfrmFriends",
                .title = "Friends",
                .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                .exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                .clientWidth = kWidth,
                .clientHeight = kHeight,
                .owner = owner});
        SetFont(ui::MakeFont(Scale().Length(11)));
        Add("STATIC", "Friends:", SS_LEFT | SS_NOPREFIX, 0, 8, 8, kWidth - 16, 16);
        list_ = Add("LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 8, 26,
                    kWidth - 100, 170);
        remove_ = Add("BUTTON", "Remove", WS_TABSTOP | BS_PUSHBUTTON, 0, kWidth - 83, 26, 75, 25);
        Add("STATIC", "Add a name:", SS_LEFT | SS_NOPREFIX, 0, 8, 204, kWidth - 16, 16);
        edit_ = Add(WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 222, kWidth - 100, 22);
        add_ = Add("BUTTON", "Add", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kWidth - 83, 221, 75, 25);
        // Two lines: a wider face than Tahoma breaks the longer messages.
        message_ = Add("STATIC", "", SS_LEFT | SS_NOPREFIX, 0, 8, kHeight - 34, kWidth - 100, 30);
        close_ = Add("BUTTON", "Close", WS_TABSTOP | BS_PUSHBUTTON, 0, kWidth - 83, kHeight - 30, 75, 25);
        SendMessageA(edit_, EM_LIMITTEXT, 64, 0);
        Fill();
    }
    ~FriendsDialog() override { Destroy(); }

    std::vector<std::string> Run() {
        RunUntilEnded(edit_);
        return std::move(friends_);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND: {
                const WORD id = LOWORD(wParam);
                auto control = reinterpret_cast<HWND>(lParam);
                const bool clicked = HIWORD(wParam) == BN_CLICKED;
                if (id == IDOK || (control == add_ && clicked)) AddTyped();
                if (control == remove_ && clicked) RemoveSelected();
                if (id == IDCANCEL || (control == close_ && clicked)) End();
                return 0;
            }
            default:
                break;
        }
        return ModalDialog::HandleMessage(message, wParam, lParam);
    }

private:
    void Fill() {
        SendMessageA(list_, LB_RESETCONTENT, 0, 0);
        for (const std::string& name : friends_) {
            const std::string shown = servers::ServerTextFromUtf8(name);
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
        EnableWindow(remove_, friends_.empty() ? FALSE : TRUE);
    }

    void AddTyped() {
        const std::string typed = gw::WindowText(edit_);
        if (typed.find_first_not_of(" \t") == std::string::npos) return;
        const settings::FriendAdded added = AddTypedFriend(friends_, typed);
        SetWindowTextA(message_, added == settings::FriendAdded::Added          ? ""
                                 : added == settings::FriendAdded::AlreadyThere ? "That friend is in the list already."
                                                                                : "That name cannot be kept.");
        if (added != settings::FriendAdded::CannotBeKept) SetWindowTextA(edit_, "");
        Fill();
        if (added == settings::FriendAdded::Added) SendMessageA(list_, LB_SETCURSEL, friends_.size() - 1, 0);
        SetFocus(edit_);
    }

    void RemoveSelected() {
        const auto at = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        if (at < 0 || static_cast<std::size_t>(at) >= friends_.size()) return;
        friends_.erase(friends_.begin() + at);
        Fill();
        if (!friends_.empty())
            SendMessageA(list_, LB_SETCURSEL, std::min<std::size_t>(static_cast<std::size_t>(at), friends_.size() - 1),
                         0);
    }

    std::vector<std::string> friends_;
    HWND list_ = nullptr;
    HWND remove_ = nullptr;
    HWND edit_ = nullptr;
    HWND add_ = nullptr;
    HWND message_ = nullptr;
    HWND close_ = nullptr;
};

}  // namespace

settings::FriendAdded AddTypedFriend(std::vector<std::string>& friends, const std::string& typed) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return settings::FriendAdded::CannotBeKept;
    const std::string trimmed = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    return settings::AddFriend(friends, gw::EncodeText(gw::DecodeText(trimmed), kUtf8));
}

std::vector<std::string> EditFriends(HWND owner, std::vector<std::string> friends) {
    FriendsDialog dialog(owner, std::move(friends));
    return dialog.Run();
}

}  // namespace gw::ui

/*
 * Lets the player edit two lists of names, the friends and the muted among them, in a modal window
 * and hands both back when it ends. The dialog works on its own copies: a command changes the
 * vectors first and the list box after them. A line's number in the list box is used directly as
 * an index into friends_, so the two must keep the same order. Run returns the edits however the
 * dialog was ended; Esc does not undo them. The free functions at the end hold the text rules and
 * need no window.
 */
#include "ui/servers/FriendsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "servers/ServerText.h"
#include "system/TextConversion.h"
#include "ui/Skin.h"
#include "window/Handles.h"
#include "window/ModalDialog.h"
#include "window/Window.h"

namespace gw::ui {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 306;
constexpr int kMuteRow = 22;  // the room of "No alerts for this friend" below the list
constexpr unsigned kUtf8 = 65001;

class FriendsDialog : public gw::ModalDialog {
public:
    FriendsDialog(HWND owner, FriendsChoice friends)
        : friends_(std::move(friends.Names)), muted_(std::move(friends.Muted)) {
        CreateBox("TfrmFriends", "Friends", kWidth, kHeight, owner);
        SetFont(ui::MakeFont(Scale().Length(11)));
        Add("STATIC", "Friends:", SS_LEFT | SS_NOPREFIX, 0, 8, 8, kWidth - 16, 16);
        // Without LBS_SORT the lines stay in the order they are added, which is what lets a line's
        // number index friends_. LBS_NOTIFY makes the list send the LBN_SELCHANGE that
        // HandleMessage waits for.
        list_ = Add("LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 8, 26,
                    kWidth - 100, 170);
        remove_ = Add("BUTTON", "Remove", WS_TABSTOP | BS_PUSHBUTTON, 0, kWidth - 83, 26, 75, 25);
        mute_ = Add("BUTTON", "No alerts for this friend", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 8, 200, kWidth - 16, 18);
        Add("STATIC", "Add a name:", SS_LEFT | SS_NOPREFIX, 0, 8, 204 + kMuteRow, kWidth - 16, 16);
        edit_ = Add(WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 222 + kMuteRow, kWidth - 100, 22);
        add_ = Add("BUTTON", "Add", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kWidth - 83, 221 + kMuteRow, 75, 25);
        // Two lines: a wider face than Tahoma breaks the longer messages.
        message_ = Add("STATIC", "", SS_LEFT | SS_NOPREFIX, 0, 8, kHeight - 34, kWidth - 100, 30);
        close_ = Add("BUTTON", "Close", WS_TABSTOP | BS_PUSHBUTTON, 0, kWidth - 83, kHeight - 30, 75, 25);
        // The limit is on the text as typed; its UTF-8 form can take more bytes, since an accented
        // letter of one byte becomes two.
        SendMessageA(edit_, EM_LIMITTEXT, 64, 0);
        Fill();
    }
    // The window goes while this class's members still exist, so a message sent during its
    // destruction can still be handled here.
    ~FriendsDialog() override { Destroy(); }

    // Moves both vectors out of the dialog, so it can be run only once.
    FriendsChoice Run() {
        RunUntilEnded(edit_);
        // A name muted without a matching friend is dropped here, including one that was already
        // so when the dialog opened.
        std::erase_if(muted_, [&](const std::string& name) { return !settings::IsFriend(friends_, name); });
        return {std::move(friends_), std::move(muted_)};
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND: {
                const WORD id = LOWORD(wParam);
                auto control = reinterpret_cast<HWND>(lParam);
                const bool clicked = HIWORD(wParam) == BN_CLICKED;
                // IDOK and IDCANCEL are what Windows' dialog keyboard handling sends for Enter and
                // Esc; the buttons themselves are told apart by their handles. Enter therefore
                // adds the typed name and does not close the dialog.
                if (id == IDOK || (control == add_ && clicked)) AddTyped();
                if (control == remove_ && clicked) RemoveSelected();
                if (control == mute_ && clicked) MuteSelected();
                if (control == list_ && HIWORD(wParam) == LBN_SELCHANGE) ShowSelected();
                if (id == IDCANCEL || (control == close_ && clicked)) End();
                return 0;
            }
            default:
                break;
        }
        return ModalDialog::HandleMessage(message, wParam, lParam);
    }

private:
    // Rebuilds the whole list from friends_. Resetting the list box also drops its selection, so a
    // caller that wants a line selected must select it afterwards and call ShowSelected again.
    void Fill() {
        SendMessageA(list_, LB_RESETCONTENT, 0, 0);
        for (const std::string& name : friends_) {
            const std::string shown = FriendsListLine(servers::ServerTextFromUtf8(name),
                                                      settings::IsFriend(muted_, name));
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
        // Remove depends on there being friends at all, not on a selection; RemoveSelected does
        // nothing when no line is selected.
        EnableWindow(remove_, friends_.empty() ? FALSE : TRUE);
        ShowSelected();
    }

    // LB_GETCURSEL answers LB_ERR, which is negative, when nothing is selected. The upper bound
    // keeps a line number from indexing past friends_.
    [[nodiscard]] std::optional<std::size_t> Selected() const {
        const auto at = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        if (at < 0 || static_cast<std::size_t>(at) >= friends_.size()) return std::nullopt;
        return static_cast<std::size_t>(at);
    }

    // The box says whether the friend selected is muted; without one it is off.
    void ShowSelected() {
        const std::optional<std::size_t> at = Selected();
        EnableWindow(mute_, at ? TRUE : FALSE);
        SendMessageA(mute_, BM_SETCHECK, at && settings::IsFriend(muted_, friends_[*at]) ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }

    // An automatic check box has already flipped by the time its click is reported, so the state
    // read here is the one the player has just chosen.
    void MuteSelected() {
        const std::optional<std::size_t> at = Selected();
        if (!at) return;
        const std::string name = friends_[*at];
        if (SendMessageA(mute_, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            // Keeps the name from being entered twice in the muted list.
            if (!settings::IsFriend(muted_, name)) muted_.push_back(name);
        } else {
            settings::RemoveFriend(muted_, name);
        }
        // The friend's line alone changes: the box keeps the keyboard.
        const std::string shown = FriendsListLine(servers::ServerTextFromUtf8(name), settings::IsFriend(muted_, name));
        // A list box has no message to change a line's text, so the line is deleted and inserted
        // again at the same index. Deleting it loses the selection, which is then set back.
        SendMessageA(list_, LB_DELETESTRING, *at, 0);
        SendMessageA(list_, LB_INSERTSTRING, *at, reinterpret_cast<LPARAM>(shown.c_str()));
        SendMessageA(list_, LB_SETCURSEL, *at, 0);
    }

    void AddTyped() {
        const std::string typed = gw::WindowText(edit_);
        // Adding an empty or blank box does nothing, and any earlier message stays; without this
        // test AddTypedFriend would report the name as one that cannot be kept.
        if (typed.find_first_not_of(" \t") == std::string::npos) return;
        const settings::FriendAdded added = AddTypedFriend(friends_, typed);
        SetWindowTextA(message_, added == settings::FriendAdded::Added          ? ""
                                 : added == settings::FriendAdded::AlreadyThere ? "That friend is in the list already."
                                                                                : "That name cannot be kept.");
        // A refused name stays in the box so that the player can correct it.
        if (added != settings::FriendAdded::CannotBeKept) SetWindowTextA(edit_, "");
        Fill();
        // A new friend is the last line. LB_SETCURSEL sends no LBN_SELCHANGE, so ShowSelected has
        // to follow to bring the mute box up to date.
        if (added == settings::FriendAdded::Added) SendMessageA(list_, LB_SETCURSEL, friends_.size() - 1, 0);
        ShowSelected();
        SetFocus(edit_);
    }

    void RemoveSelected() {
        const auto at = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        if (at < 0 || static_cast<std::size_t>(at) >= friends_.size()) return;
        // The muted entry goes first, because its name is read from friends_ and the erase below
        // would leave another name, or none, at that index.
        settings::RemoveFriend(muted_, friends_[static_cast<std::size_t>(at)]);
        friends_.erase(friends_.begin() + at);
        Fill();
        // The selection stays at the same place, or moves to the new last line. Removing index 2
        // of three friends leaves two, and min(2, 1) selects index 1; removing index 0 selects the
        // friend that followed.
        if (!friends_.empty())
            SendMessageA(list_, LB_SETCURSEL, std::min<std::size_t>(static_cast<std::size_t>(at), friends_.size() - 1),
                         0);
        ShowSelected();
    }

    // In the same order as the lines of list_.
    std::vector<std::string> friends_;
    // Matched to friends_ by name through settings::IsFriend, so its order does not matter.
    std::vector<std::string> muted_;
    HWND list_ = nullptr;
    HWND mute_ = nullptr;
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
    // For "  Bob " the first non-blank is at 2 and the last at 4, so three characters from 2 are
    // kept: "Bob".
    const std::string trimmed = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    return settings::AddFriend(friends, gw::EncodeText(gw::DecodeText(trimmed), kUtf8));
}

std::string FriendsListLine(const std::string& name, bool muted) { return muted ? name + " (no alerts)" : name; }

FriendsChoice EditFriends(HWND owner, FriendsChoice friends) {
    FriendsDialog dialog(owner, std::move(friends));
    return dialog.Run();
}

}  // namespace gw::ui

/*
 * Shows a modal prompt with one masked box and returns the text once the caller's check has
 * nothing against it. Accept hands the text to problem_: a reason is shown and the dialog goes on,
 * while no reason stores the text in result_ and ends the loop that Run waits in. Cancelling
 * leaves result_ without a value, which keeps it distinct from an accepted empty text.
 */
#include "ui/servers/PasswordDialog.h"

#include <commctrl.h>

#include "ui/Skin.h"
#include "window/Handles.h"
#include "window/ModalDialog.h"
#include "window/Window.h"

namespace gw::ui {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 128;

class PasswordDialog : public gw::ModalDialog {
public:
    PasswordDialog(HWND owner, const std::string& serverName,
                   const std::function<std::string(const std::string&)>& problem)
        : problem_(problem) {
        CreateBox("TfrmServerPassword", "Server password", kWidth, kHeight, owner);
        SetFont(ui::MakeFont(Scale().Length(11)));
        const std::string question = "\"" + serverName + "\" asks for a password:";
        prompt_ = Add("STATIC", question.c_str(), SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 8, 8, kWidth - 16, 16);
        edit_ = Add(WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, WS_EX_CLIENTEDGE, 8, 28, kWidth - 16, 22);
        message_ = Add("STATIC", "", SS_LEFT | SS_NOPREFIX, 0, 8, 56, kWidth - 16, 30);
        ok_ = Add("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kWidth - 168, kHeight - 33, 75, 25);
        cancel_ = Add("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, kWidth - 83, kHeight - 33, 75, 25);
        SendMessageA(edit_, EM_SETPASSWORDCHAR, 0x95, 0);
        SendMessageA(edit_, EM_LIMITTEXT, 127, 0);
    }
    ~PasswordDialog() override {
        // This has to come before Destroy, after which the handle no longer names a window.
        SetWindowTextA(edit_, "");
        Destroy();
    }

    // Runs the dialog until OK gives a usable password or the player cancels.
    std::optional<std::string> Run() {
        RunUntilEnded(edit_);
        // The result is moved out, so a second call would not give it again.
        return std::move(result_);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND: {
                const WORD id = LOWORD(wParam);
                auto control = reinterpret_cast<HWND>(lParam);
                if (id == IDOK || (control == ok_ && HIWORD(wParam) == BN_CLICKED)) Accept();
                if (id == IDCANCEL || (control == cancel_ && HIWORD(wParam) == BN_CLICKED)) End();
                return 0;
            }
            default:
                break;
        }
        return ModalDialog::HandleMessage(message, wParam, lParam);
    }

private:
    void Accept() {
        std::string text = gw::WindowText(edit_);
        // With no check given, any text is accepted, even an empty one; calling an empty
        // std::function would throw.
        const std::string why = problem_ ? problem_(text) : std::string();
        if (!why.empty()) {
            SetWindowTextA(message_, why.c_str());
            SetFocus(edit_);
            // Selects the whole refused text, so that typing replaces it.
            SendMessageA(edit_, EM_SETSEL, 0, -1);
            return;
        }
        result_ = std::move(text);
        End();
    }

    // A reference to the caller's function, which must outlive the dialog. AskServerPassword keeps
    // to this, as its dialog is gone before it returns.
    const std::function<std::string(const std::string&)>& problem_;
    HWND prompt_ = nullptr;
    HWND edit_ = nullptr;
    HWND message_ = nullptr;
    HWND ok_ = nullptr;
    HWND cancel_ = nullptr;
    // Set only by Accept; without a value the dialog was ended some other way.
    std::optional<std::string> result_;
};

}  // namespace

std::optional<std::string> AskServerPassword(HWND owner, const std::string& serverName,
                                             const std::function<std::string(const std::string&)>& problem) {
    PasswordDialog dialog(owner, serverName, problem);
    return dialog.Run();
}

}  // namespace gw::ui

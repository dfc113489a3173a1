// The settings dialog's values: which setting each control edits, the rules by which
// the check boxes enable other controls, and the handlers of the controls that change
// values, open a link or close the dialog. SettingsDialog.cpp builds and places the
// controls and routes the messages to these handlers.
#include "ui/settings/SettingsDialog.h"

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "settings/Credential.h"
#include "system/Shell.h"
#include "window/FolderDialog.h"

namespace gw::ui {

namespace {

using C = SettingsDialog::Controls;

// ---- the enabling rules -----------------------------------------------------------

// Each check box enables or disables its controls alone; disabling a control
// never clears its value.
struct EnablingRule {
    HWND C::*box;
    bool enabledWhenChecked;
    HWND C::*controls[3];
};

constexpr EnablingRule kRules[] = {
    {&C::cbFullscreen, false, {&C::lWinRes, &C::resolutionBox}},
    {&C::cbOwnPath, true, {&C::lPath, &C::ePath, &C::btnOpen}},
    {&C::cbCustomPara, true, {&C::customParaLabel, &C::ePara}},
    {&C::cbAlerts, true, {&C::cbAutostart}},
};

// ---- the settings each control edits ----------------------------------------------

// A check box edits a flag, the resolution list an index and an edit box a text.
// An account text is shown only when one is stored.
struct Binding {
    HWND C::*control;
    std::variant<bool settings::SettingsValues::*, int settings::SettingsValues::*,
                 std::string settings::SettingsValues::*>
        field;
    bool account = false;
};

// In the order OK reads them.
const Binding kBindings[] = {
    {&C::cbFullscreen, &settings::SettingsValues::Fullscreen},
    {&C::cbNoMovie, &settings::SettingsValues::SkipMovies},
    {&C::cbOwnPath, &settings::SettingsValues::UseOwnPath},
    {&C::cbAutoUpdate, &settings::SettingsValues::AutoUpdate},
    {&C::ePara, &settings::SettingsValues::CustomCmd},
    {&C::cbCustomPara, &settings::SettingsValues::UseCustomCmd},
    {&C::ePath, &settings::SettingsValues::OwnPath},
    {&C::resolutionBox, &settings::SettingsValues::Resolution},
    {&C::cbUTXT, &settings::SettingsValues::SearchInsideUTXT},
    {&C::eUserName, &settings::SettingsValues::UserName, true},
    {&C::ePW, &settings::SettingsValues::UserPW, true},
};

// ---- control values -----------------------------------------------------------------

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND box, bool checked) { SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

int SelectedIndex(HWND list) { return static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)); }  // -1 for none

void SelectIndex(HWND list, int index) {
    // An index outside the list selects nothing (said explicitly: not every list
    // control clears its selection for an index past its end).
    int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    SendMessageA(list, CB_SETCURSEL, index >= 0 && index < count ? static_cast<WPARAM>(index) : WPARAM(-1), 0);
}

}  // namespace

// What the table cannot say: the lists' entries, the first check marks, and the
// account boxes' limits.
void SettingsDialog::SetDesignedState() {
    for (settings::WindowSize size : settings::WindowSizes) {
        std::string entry = std::to_string(size.Width) + "x" + std::to_string(size.Height);
        SendMessageA(controls_.resolutionBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SelectIndex(controls_.resolutionBox, 2);
    for (HWND box : {controls_.cbFullscreen, controls_.cbAutoUpdate, controls_.cbUTXT}) SetChecked(box, true);
    // The bullet of the code page (0x95 in 1252), whatever the control's default is.
    SendMessageA(controls_.ePW, EM_SETPASSWORDCHAR, 0x95, 0);
    // A longer text would not fit the credential block with its closing zero byte.
    SendMessageA(controls_.eUserName, EM_LIMITTEXT, settings::MaxCredentialLength, 0);
    SendMessageA(controls_.ePW, EM_LIMITTEXT, settings::MaxCredentialLength, 0);
}

// ---- logic ------------------------------------------------------------------

void SettingsDialog::ShowValues(const settings::SettingsValues& settings) {
    for (const Binding& binding : kBindings) {
        HWND control = controls_.*binding.control;
        std::visit(
            [&](auto field) {
                const auto& value = settings.*field;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, bool>) {
                    SetChecked(control, value);
                } else if constexpr (std::is_same_v<Value, int>) {
                    SelectIndex(control, value);
                } else {
                    // An empty account setting leaves what the box holds, such as
                    // a name typed before a Cancel.
                    if (!binding.account || !value.empty()) SetWindowTextA(control, value.c_str());
                }
            },
            binding.field);
    }
    for (const EnablingRule& rule : kRules) ApplyRule(rule.box);
}

void SettingsDialog::ShowJoinLinks(bool ours) { SetChecked(controls_.cbJoinLinks, ours); }

bool SettingsDialog::JoinLinksWanted() const { return Checked(controls_.cbJoinLinks); }

void SettingsDialog::ShowShowPlayers(bool show) { SetChecked(controls_.cbShowPlayers, show); }

bool SettingsDialog::ShowPlayersWanted() const { return Checked(controls_.cbShowPlayers); }

void SettingsDialog::ShowAlerts(bool on) {
    SetChecked(controls_.cbAlerts, on);
    ApplyRule(&C::cbAlerts);
}

bool SettingsDialog::AlertsWanted() const { return Checked(controls_.cbAlerts); }

void SettingsDialog::ShowAutostart(bool ours) { SetChecked(controls_.cbAutostart, ours); }

bool SettingsDialog::AutostartWanted() const { return AlertsWanted() && Checked(controls_.cbAutostart); }

settings::SettingsValues SettingsDialog::Values() const {
    settings::SettingsValues values;
    for (const Binding& binding : kBindings) {
        HWND control = controls_.*binding.control;
        std::visit(
            [&](auto field) {
                auto& value = values.*field;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, bool>) {
                    value = Checked(control);
                } else if constexpr (std::is_same_v<Value, int>) {
                    value = SelectedIndex(control);
                } else {
                    value = gw::WindowText(control);
                }
            },
            binding.field);
    }
    return values;
}

void SettingsDialog::ApplyRule(HWND C::*box) {
    for (const EnablingRule& rule : kRules) {
        if (rule.box != box) continue;
        BOOL enabled = Checked(controls_.*box) == rule.enabledWhenChecked ? TRUE : FALSE;
        for (HWND C::*control : rule.controls)
            if (control != nullptr) EnableWindow(controls_.*control, enabled);
    }
}

void SettingsDialog::Close() {
    FormClose();
    Hide();
}

// ---- event handlers -----------------------------------------------------------

void SettingsDialog::OnShow() { FormShow(); }

void SettingsDialog::FormShow() {
    if (HWND owner = Owner()) CenterOver(owner);
}

void SettingsDialog::FormClose() {
    if (HWND owner = Owner()) EnableWindow(owner, TRUE);
}

void SettingsDialog::cbFullscreenClick() { ApplyRule(&C::cbFullscreen); }

void SettingsDialog::cbOwnPathClick() { ApplyRule(&C::cbOwnPath); }

void SettingsDialog::cbCustomParaClick() { ApplyRule(&C::cbCustomPara); }

void SettingsDialog::cbAlertsClick() { ApplyRule(&C::cbAlerts); }

void SettingsDialog::btnOpenClick() {
    if (exeChooser_.Execute(Handle())) SetWindowTextA(controls_.ePath, exeChooser_.FileName.c_str());
}

void SettingsDialog::btnGameFolderClick() {
    const std::optional<std::string> folder = gw::ChooseFolder(
        Handle(), "Choose the folder Battlefield 2 is installed in (the one with bf2.exe):",
        gw::WindowText(controls_.gameFolderLabel));
    if (folder && OnGameFolderChosen) OnGameFolderChosen(*folder);
}

void SettingsDialog::ShowGameFolder(const std::string& folder) {
    SetWindowTextA(controls_.gameFolderLabel, folder.c_str());
}

void SettingsDialog::btnSaveClick() {
    if (OnOk) OnOk(Values());
}

void SettingsDialog::btnCancelClick() { Close(); }

void SettingsDialog::OnCommunitySiteClicked() { gw::ShellOpen(GATEWRIGHT_COMMUNITY_SITE_URL); }

void SettingsDialog::OnProjectSiteClicked() { gw::ShellOpen(GATEWRIGHT_PROJECT_SITE_URL); }

void SettingsDialog::OnDonationClicked() { gw::ShellOpen(GATEWRIGHT_DONATION_URL); }

void SettingsDialog::OnLicenceClicked() { gw::ShellOpen(GATEWRIGHT_LICENCE_URL); }

}  // namespace gw::ui

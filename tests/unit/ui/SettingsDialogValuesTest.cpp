/*
 * Drives a SettingsDialog through its Windows controls and checks what it shows, what it hands
 * back and what reaches the settings file. Values go in either through the dialog's own Show calls
 * or, as a player's edits, straight into the controls with Put; they come out through Values, or
 * through ValuesOf, which reads the controls without the dialog's help. The sample settings feed
 * most of these round trips, and several tests reuse one dialog for sample after sample, so what
 * an earlier step left in the controls matters. The last test needs no dialog and checks stored
 * credentials alone.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "settings/Credential.h"
#include "settings/Settings.h"
#include "support/SettingsDialogProbe.h"
#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/FileSystem.h"

namespace gw::ui {

namespace {

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND box, bool checked) { SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

// The buffer takes 511 characters and its zero byte, so a longer text comes back cut. It starts
// zeroed, so a control without text gives an empty string.
std::string TextOf(HWND control) {
    char buffer[512] = {};
    GetWindowTextA(control, buffer, sizeof buffer);
    return buffer;
}

// Gives -1 (CB_ERR) when no entry is selected; the resolution tests count on that value.
int Selected(HWND list) { return static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)); }

bool Enabled(HWND control) { return IsWindowEnabled(control) != FALSE; }

// The controls' view of the eleven settings.
settings::SettingsValues ValuesOf(const SettingsDialog& d) {
    // Filled by position: the order must stay that of the fields in SettingsValues, as in the rows
    // of kSamples. Two swapped check boxes would still compile.
    return {
        Checked(ControlsOf(d).cbFullscreen), Selected(ControlsOf(d).resolutionBox), Checked(ControlsOf(d).cbNoMovie),
        Checked(ControlsOf(d).cbOwnPath),    TextOf(ControlsOf(d).ePath),           Checked(ControlsOf(d).cbCustomPara),
        TextOf(ControlsOf(d).ePara),         TextOf(ControlsOf(d).eUserName),       TextOf(ControlsOf(d).ePW),
        Checked(ControlsOf(d).cbAutoUpdate), Checked(ControlsOf(d).cbUTXT)};
}

// Writes to the controls behind the dialog's back. BM_SETCHECK sends the parent no click
// notification, so the enabling rules do not run here; a test that needs them calls the click
// handlers itself.
void Put(SettingsDialog& d, const settings::SettingsValues& v) {
    SetChecked(ControlsOf(d).cbFullscreen, v.Fullscreen);
    SendMessageA(ControlsOf(d).resolutionBox, CB_SETCURSEL, static_cast<WPARAM>(v.Resolution), 0);
    SetChecked(ControlsOf(d).cbNoMovie, v.SkipMovies);
    SetChecked(ControlsOf(d).cbOwnPath, v.UseOwnPath);
    SetWindowTextA(ControlsOf(d).ePath, v.OwnPath.c_str());
    SetChecked(ControlsOf(d).cbCustomPara, v.UseCustomCmd);
    SetWindowTextA(ControlsOf(d).ePara, v.CustomCmd.c_str());
    SetWindowTextA(ControlsOf(d).eUserName, v.UserName.c_str());
    SetWindowTextA(ControlsOf(d).ePW, v.UserPW.c_str());
    SetChecked(ControlsOf(d).cbAutoUpdate, v.AutoUpdate);
    SetChecked(ControlsOf(d).cbUTXT, v.SearchInsideUTXT);
}

// GoogleTest builds a new fixture for each test, so no control state passes from one test to
// another, only between the steps within one.
class SettingsDialogLogic : public ::testing::Test {
protected:
    // Must stay above path, whose initializer reads it: members are initialized in the order of
    // their declaration.
    gw::test::TestFolder folder;
    std::string path = folder.Path() + "\\settings.ini";
    SettingsDialog dialog;
};

// The order counts. Tests take [1] where they need a text in every box, and the last row where
// they check what is left after showing them all; its account texts are not empty, so they replace
// those of the row before.
const settings::SettingsValues kSamples[] = {
    // the first-start values
    {true, 0, false, false, "", false, "", "", "", true, true},
    // everything turned round, with texts in every box
    {false, 6, true, true, "C:\\Games\\BF2\\bf2_r.exe", true, "+multi 1 +szx 800", "Kestrel Ash", "s3cret pw!", false,
     false},
    // a mixed one
    {false, 3, false, true, "D:\\own.exe", false, "+playerName x", "a", "b", true, false},
};

TEST_F(SettingsDialogLogic, ShowingPutsEverySettingIntoItsControlAndAppliesTheRules) {
    // One dialog shows all rows in turn, so the rules must also undo themselves: the custom
    // parameter box goes from disabled to enabled and back to disabled.
    for (const settings::SettingsValues& sample : kSamples) {
        dialog.ShowValues(sample);
        settings::SettingsValues expected = sample;
        // Empty account settings leave the boxes as the previous sample left them.
        if (sample.UserName.empty()) expected.UserName = TextOf(ControlsOf(dialog).eUserName);
        if (sample.UserPW.empty()) expected.UserPW = TextOf(ControlsOf(dialog).ePW);
        EXPECT_EQ(ValuesOf(dialog), expected) << sample.OwnPath;
        EXPECT_EQ(Enabled(ControlsOf(dialog).resolutionBox), !sample.Fullscreen);
        EXPECT_EQ(Enabled(ControlsOf(dialog).lWinRes), !sample.Fullscreen);
        EXPECT_EQ(Enabled(ControlsOf(dialog).ePath), sample.UseOwnPath);
        EXPECT_EQ(Enabled(ControlsOf(dialog).btnOpen), sample.UseOwnPath);
        EXPECT_EQ(Enabled(ControlsOf(dialog).lPath), sample.UseOwnPath);
        EXPECT_EQ(Enabled(ControlsOf(dialog).ePara), sample.UseCustomCmd);
        EXPECT_EQ(Enabled(ControlsOf(dialog).customParaLabel), sample.UseCustomCmd);
    }
}

TEST_F(SettingsDialogLogic, EmptyStoredAccountLeavesTheBoxesAsTheyWere) {
    SetWindowTextA(ControlsOf(dialog).eUserName, "typed before cancel");
    SetWindowTextA(ControlsOf(dialog).ePW, "typed pw");
    settings::SettingsValues settings;
    dialog.ShowValues(settings);
    EXPECT_EQ(TextOf(ControlsOf(dialog).eUserName), "typed before cancel");
    EXPECT_EQ(TextOf(ControlsOf(dialog).ePW), "typed pw");
    // Only the name is stored now, which shows that the two boxes are judged separately: the name
    // is replaced and the typed password stays.
    settings.UserName = "stored name";
    dialog.ShowValues(settings);
    EXPECT_EQ(TextOf(ControlsOf(dialog).eUserName), "stored name");
    EXPECT_EQ(TextOf(ControlsOf(dialog).ePW), "typed pw");
}

TEST_F(SettingsDialogLogic, ResolutionOutsideTheListSelectsNothingAndStoresMinusOne) {
    // The samples select index 6, so 7 is the first one past the list. CB_SETCURSEL clears the
    // selection for an index out of range, and Values then reports -1 instead of the number it was
    // given.
    for (int stored : {7, 9, -1, 100}) {
        settings::SettingsValues settings{.Resolution = stored};
        dialog.ShowValues(settings);
        EXPECT_EQ(Selected(ControlsOf(dialog).resolutionBox), -1) << stored;
        EXPECT_EQ(dialog.Values().Resolution, -1) << stored;
    }
}

// OK hands over what the controls hold, whether or not their rule disabled them; the
// account texts as typed (the controller stores them encrypted).
TEST_F(SettingsDialogLogic, ValuesAreExactlyWhatTheControlsHold) {
    for (const settings::SettingsValues& sample : kSamples) {
        Put(dialog, sample);
        // The rules run as on a click; disabled controls keep and give their values.
        dialog.cbFullscreenClick();
        dialog.cbOwnPathClick();
        dialog.cbCustomParaClick();
        // The last sample has its custom parameters switched off, yet "+playerName x" must still
        // come back from the disabled box.
        EXPECT_EQ(dialog.Values(), sample) << sample.OwnPath;
    }
}

// The two boxes kept outside the eleven values: what the controller gives is shown,
// the player's click is what OK reads, and the eleven values neither set nor carry them.
TEST_F(SettingsDialogLogic, TheOnlineBoxesShowWhatTheyAreGivenAndGiveThePlayersChoice) {
    for (const bool showPlayers : {true, false}) {
        for (const bool joinLinks : {true, false}) {
            dialog.ShowShowPlayers(showPlayers);
            dialog.ShowJoinLinks(joinLinks);
            // Showing all samples after the two boxes were set would reveal an eleven-value field
            // that overwrites either of them.
            for (const settings::SettingsValues& sample : kSamples) dialog.ShowValues(sample);
            EXPECT_EQ(dialog.ShowPlayersWanted(), showPlayers);
            EXPECT_EQ(dialog.JoinLinksWanted(), joinLinks);
            // BM_CLICK acts like the mouse: it turns the box and notifies the dialog, where
            // BM_SETCHECK would only change the mark.
            SendMessageA(ControlsOf(dialog).cbShowPlayers, BM_CLICK, 0, 0);
            EXPECT_EQ(dialog.ShowPlayersWanted(), !showPlayers) << "a click turns it";
            EXPECT_EQ(dialog.JoinLinksWanted(), joinLinks);
            EXPECT_EQ(dialog.Values(), kSamples[std::size(kSamples) - 1]);
        }
    }
}

// The start at login is wanted only with the notification area: its box follows the
// alerts' box, which enables it, and unticking the alerts asks for it to go.
TEST_F(SettingsDialogLogic, TheStartAtLoginIsWantedOnlyWithTheNotificationArea) {
    // The first two fields are what the dialog is given, the next two what the player clicks, the
    // last three what must result.
    struct Case {
        bool alertsShown, autostartShown;
        bool clickAlerts, clickAutostart;
        bool alerts, autostartEnabled, autostart;
    };
    // In {true, true, true, false, ...} both boxes start ticked; the click on the alerts unticks
    // them, which disables the autostart box and makes AutostartWanted false.
    const Case cases[] = {
        {false, false, false, false, false, false, false}, {true, false, false, false, true, true, false},
        {true, true, false, false, true, true, true},      {true, true, true, false, false, false, false},
        {false, false, true, true, true, true, true},      {true, false, false, true, true, true, true},
        {true, true, false, true, true, true, false},      {false, true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string row = std::string("alerts ") + (c.alertsShown ? "on" : "off") + ", autostart " +
                                (c.autostartShown ? "ours" : "not") + (c.clickAlerts ? ", alerts clicked" : "") +
                                (c.clickAutostart ? ", autostart clicked" : "");
        dialog.ShowAlerts(c.alertsShown);
        dialog.ShowAutostart(c.autostartShown);
        for (const settings::SettingsValues& sample : kSamples) dialog.ShowValues(sample);
        // The alerts are clicked first, because in the row with both clicks this is what enables
        // the autostart box for the second one.
        if (c.clickAlerts) SendMessageA(ControlsOf(dialog).cbAlerts, BM_CLICK, 0, 0);
        if (c.clickAutostart) SendMessageA(ControlsOf(dialog).cbAutostart, BM_CLICK, 0, 0);
        EXPECT_EQ(dialog.AlertsWanted(), c.alerts) << row;
        EXPECT_EQ(IsWindowEnabled(ControlsOf(dialog).cbAutostart) != FALSE, c.autostartEnabled) << row;
        EXPECT_EQ(dialog.AutostartWanted(), c.autostart) << row;
        EXPECT_EQ(dialog.Values(), kSamples[std::size(kSamples) - 1]) << row;
    }
}

// An account text too long for the credential block (typed text stops at 127
// bytes; this one is set past the limit) cannot be stored: OK raises before
// anything is written.
TEST_F(SettingsDialogLogic, AnAccountTextThatCannotBeStoredIsRefused) {
    for (HWND account : {ControlsOf(dialog).eUserName, ControlsOf(dialog).ePW}) {
        // Fills both account boxes again in each round, so that just one text is too long and the
        // error can be put down to it.
        Put(dialog, kSamples[1]);
        SetWindowTextA(account, std::string(200, 'x').c_str());
        EXPECT_THROW((void)settings::WithStoredAccount(dialog.Values()), gw::Error);
    }
    // The same sample with texts that fit goes through, and both come back readable from their
    // encrypted form.
    Put(dialog, kSamples[1]);
    const settings::SettingsValues stored = WithStoredAccount(dialog.Values());
    EXPECT_EQ(settings::DecryptCredential(stored.UserName), kSamples[1].UserName);
    EXPECT_EQ(settings::DecryptCredential(stored.UserPW), kSamples[1].UserPW);
}

TEST_F(SettingsDialogLogic, StoredSettingsReadBackFromTheFile) {
    Put(dialog, kSamples[1]);
    {
        // The block ends this object before the file is read again, so the values compared below
        // come from the file. They equal the plain sample, so reading has to decrypt the account
        // texts.
        settings::Settings settings(path);
        settings.Save(settings::WithStoredAccount(dialog.Values()));
    }
    settings::Settings reread(path);
    EXPECT_EQ(reread.Values, kSamples[1]);
}

TEST_F(SettingsDialogLogic, CancelStoresNothingAndTheNextShowingShowsTheStoredValues) {
    settings::Settings settings(path);
    settings.Values = kSamples[2];
    settings.Save();
    std::string before = gw::ReadFileBytes(path);
    dialog.ShowValues(settings.Values);
    // Shown without being activated, so that the check for a hidden dialog after Cancel has
    // something to prove.
    ShowWindow(dialog.Handle(), SW_SHOWNA);
    Put(dialog, kSamples[1]);
    dialog.btnCancelClick();
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(settings.Values, kSamples[2]);
    EXPECT_EQ(gw::ReadFileBytes(path), before);
    // This sample has both account texts, so they replace the ones typed before Cancel; empty ones
    // would have left those standing.
    dialog.ShowValues(settings.Values);
    EXPECT_EQ(ValuesOf(dialog), kSamples[2]);
}

// Whatever closes the dialog gives the window that opened it back to the player.
TEST_F(SettingsDialogLogic, ClosingEnablesTheOwnerAgain) {
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    {
        // The inner block destroys the dialog before its owner, since DestroyWindow on an owner
        // takes the windows it owns with it.
        SettingsDialog owned(owner);
        EXPECT_EQ(GetWindow(owned.Handle(), GW_OWNER), owner);
        const std::pair<const char*, std::function<void()>> closings[] = {
            {"Cancel", [&] { owned.btnCancelClick(); }},
            {"the close box", [&] { SendMessageA(owned.Handle(), WM_CLOSE, 0, 0); }},
        };
        for (const auto& [name, close] : closings) {
            // Disabled anew in each round, as for a modal dialog, so the owner can only be enabled
            // again by the closing under test.
            EnableWindow(owner, FALSE);
            ShowWindow(owned.Handle(), SW_SHOWNA);
            close();
            EXPECT_FALSE(owned.Visible()) << name;
            EXPECT_TRUE(IsWindowEnabled(owner)) << name;
        }
    }
    DestroyWindow(owner);
}

TEST(CredentialReadsBack, AcceptsOnlyValuesThatGiveTheTrimmedTextBack) {
    const std::string name = "  Kestrel Ash ";
    // Encrypted with the blanks still around the name. The first two rows show that the text
    // matches this value with or without them.
    const std::string stored = settings::EncryptCredential(name);
    struct Case {
        std::string text;
        std::string stored;
        bool readsBack;
    };
    const Case cases[] = {
        {name, stored, true},
        {"Kestrel Ash", stored, true},                                 // the blanks at the ends are not kept
        {"Kestrel Oak", stored, false},                                // another text
        {name, stored.substr(0, 3), false},                            // cut before the text's zero byte
        {name, stored.substr(0, 5) + "\n" + stored.substr(5), false},  // would break the line
        {name, stored.substr(0, 5) + "\r" + stored.substr(5), false},
        {"", "", true},  // nothing stored for nothing
        {"x", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(settings::CredentialReadsBack(c.text, c.stored), c.readsBack) << c.text;
}

}  // namespace

}  // namespace gw::ui

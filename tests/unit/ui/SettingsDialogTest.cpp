#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "SkinLayout.h"
#include "Version.h"
#include "ui/settings/SettingsDialog.h"

namespace {

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::string TextOf(HWND control) {
    char buffer[512] = {};
    GetWindowTextA(control, buffer, sizeof buffer);
    return buffer;
}

// The rectangle of a control in the dialog's client coordinates.
RECT Bounds(const SettingsDialog& dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Clicks a control the way the mouse does, so the dialog's own routing runs.
void Click(HWND control) { SendMessageA(control, BM_CLICK, 0, 0); }

class SettingsDialogTest : public ::testing::Test {
protected:
    ::SettingsDialog dialog;
};

TEST_F(SettingsDialogTest, IsAFixedWindowOfTheDesignedSize) {
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    EXPECT_EQ(client.right, layout::DialogClient.Width);
    EXPECT_EQ(client.bottom, layout::DialogClient.Height);
    LONG_PTR style = GetWindowLongPtrA(dialog.Handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(TextOf(dialog.Handle()), "Settings");
    EXPECT_FALSE(dialog.Visible());
}

TEST_F(SettingsDialogTest, StartsWithTheDesignedState) {
    EXPECT_TRUE(Checked(dialog.cbFullscreen));
    EXPECT_FALSE(Checked(dialog.cbNoMovie));
    EXPECT_FALSE(Checked(dialog.cbOwnPath));
    EXPECT_FALSE(Checked(dialog.cbCustomPara));
    EXPECT_TRUE(Checked(dialog.cbAutoUpdate));
    EXPECT_TRUE(Checked(dialog.cbUTXT));
    EXPECT_EQ(SendMessageA(dialog.resolutionBox, CB_GETCURSEL, 0, 0), 2);
    for (HWND disabled : {dialog.lWinRes, dialog.resolutionBox, dialog.lPath, dialog.ePath, dialog.btnOpen,
                          dialog.customParaLabel, dialog.ePara})
        EXPECT_FALSE(IsWindowEnabled(disabled)) << TextOf(disabled);
    EXPECT_EQ(dialog.ActivePage(), SettingsDialog::pageAbout);
    EXPECT_EQ(TextOf(dialog.lDev), "Gatewright v" GATEWRIGHT_VERSION_TEXT);
}

TEST_F(SettingsDialogTest, ResolutionListHoldsTheSevenSizesAndAllowsNoTyping) {
    static constexpr const char* sizes[] = {"640x480",   "800x600",   "1024x768", "1152x864",
                                            "1280x1024", "1600x1200", "1920x1080"};
    ASSERT_EQ(SendMessageA(dialog.resolutionBox, CB_GETCOUNT, 0, 0), 7);
    for (int i = 0; i < 7; ++i) {
        char entry[32] = {};
        SendMessageA(dialog.resolutionBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entry, sizes[i]);
    }
    EXPECT_EQ(GetWindowLongPtrA(dialog.resolutionBox, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

TEST_F(SettingsDialogTest, AccountBoxesTakeAtMost127BytesAndHideThePassword) {
    for (HWND box : {dialog.eUserName, dialog.ePW}) {
        SetWindowTextA(box, std::string(200, 'a').c_str());
        SendMessageA(box, EM_SETSEL, 0, -1);
        SendMessageA(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(std::string(200, 'b').c_str()));
        EXPECT_EQ(GetWindowTextLengthA(box), 127);
    }
    EXPECT_NE(GetWindowLongPtrA(dialog.ePW, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(GetWindowLongPtrA(dialog.eUserName, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_NE(GetWindowLongPtrA(dialog.ePath, GWL_STYLE) & ES_READONLY, 0);
}

// Each check box decides alone over its own controls; unchecking keeps values.
TEST_F(SettingsDialogTest, CheckBoxesEnableTheirControlsWithoutClearingThem) {
    SetWindowTextA(dialog.ePath, "C:\\Games\\own.exe");
    SetWindowTextA(dialog.ePara, "+fullscreen 0");
    SendMessageA(dialog.resolutionBox, CB_SETCURSEL, 4, 0);
    struct Case {
        HWND SettingsDialog::*box;
        std::vector<HWND SettingsDialog::*> controls;
        bool enabledWhenChecked;
    };
    const Case cases[] = {
        {&SettingsDialog::cbFullscreen, {&SettingsDialog::lWinRes, &SettingsDialog::resolutionBox}, false},
        {&SettingsDialog::cbOwnPath, {&SettingsDialog::lPath, &SettingsDialog::ePath, &SettingsDialog::btnOpen}, true},
        {&SettingsDialog::cbCustomPara, {&SettingsDialog::customParaLabel, &SettingsDialog::ePara}, true},
    };
    for (const Case& c : cases) {
        HWND box = dialog.*c.box;
        for (int round = 0; round < 2; ++round) {
            Click(box);
            bool expected = Checked(box) == c.enabledWhenChecked;
            for (auto control : c.controls)
                EXPECT_EQ(IsWindowEnabled(dialog.*control) != FALSE, expected) << TextOf(box) << " round " << round;
        }
    }
    // The other rules' controls were left alone by each click.
    EXPECT_EQ(TextOf(dialog.ePath), "C:\\Games\\own.exe");
    EXPECT_EQ(TextOf(dialog.ePara), "+fullscreen 0");
    EXPECT_EQ(SendMessageA(dialog.resolutionBox, CB_GETCURSEL, 0, 0), 4);
}

TEST_F(SettingsDialogTest, OnlyTheActivePageShows) {
    const std::pair<SettingsDialog::Page, std::vector<HWND>> pages[] = {
        {SettingsDialog::pageAbout, {dialog.aboutGroup, dialog.lDev, dialog.lURL1, dialog.imgPaypal}},
        {SettingsDialog::pageBF2, {dialog.gameGroup, dialog.cbFullscreen, dialog.resolutionBox, dialog.ePara}},
        {SettingsDialog::pageMisc,
         {dialog.accountGroup, dialog.eUserName, dialog.ePW, dialog.launcherGroup, dialog.cbUTXT}},
    };
    for (const auto& [active, unused] : pages) {
        dialog.SetActivePage(active);
        EXPECT_EQ(SendMessageA(dialog.pageTabs, TCM_GETCURSEL, 0, 0), active);
        for (const auto& [page, controls] : pages)
            for (HWND control : controls)
                EXPECT_EQ((GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) != 0, page == active)
                    << "page " << page << " control " << TextOf(control) << " with page " << active << " active";
        for (HWND shared : {dialog.pageTabs, dialog.btnSave, dialog.btnCancel})
            EXPECT_NE(GetWindowLongPtrA(shared, GWL_STYLE) & WS_VISIBLE, 0);
    }
}

// Every control sits inside its group box, and the group boxes inside the tabs.
TEST_F(SettingsDialogTest, ControlsLieInsideTheirGroupBoxes) {
    const std::pair<HWND, std::vector<HWND>> groups[] = {
        {dialog.aboutGroup,
         {dialog.lDev, dialog.lDev2, dialog.lDev3, dialog.imgAbout, dialog.lURL1, dialog.projectSiteLink,
          dialog.aboutDivider, dialog.imgPaypal, dialog.licencePicture}},
        {dialog.gameGroup,
         {dialog.lWinRes, dialog.gameDivider, dialog.lPath, dialog.customParaLabel, dialog.cbFullscreen,
          dialog.cbNoMovie, dialog.cbOwnPath, dialog.cbCustomPara, dialog.resolutionBox, dialog.ePath, dialog.btnOpen,
          dialog.ePara}},
        {dialog.accountGroup,
         {dialog.accountNote, dialog.eUserNameLabel, dialog.eUserName, dialog.ePWLabel, dialog.ePW}},
        {dialog.launcherGroup, {dialog.searchNote, dialog.cbAutoUpdate, dialog.cbUTXT}},
    };
    RECT tabs = Bounds(dialog, dialog.pageTabs);
    for (const auto& [group, controls] : groups) {
        RECT outer = Bounds(dialog, group);
        EXPECT_TRUE(outer.left >= tabs.left && outer.top >= tabs.top && outer.right <= tabs.right &&
                    outer.bottom <= tabs.bottom)
            << TextOf(group);
        for (HWND control : controls) {
            RECT inner = Bounds(dialog, control);
            EXPECT_TRUE(inner.left > outer.left && inner.top > outer.top && inner.right < outer.right &&
                        inner.bottom < outer.bottom)
                << TextOf(control) << " in " << TextOf(group);
        }
    }
    // The designed offsets inside a group box: the check boxes 16 pixels in.
    RECT gb = Bounds(dialog, dialog.gameGroup);
    RECT fullscreen = Bounds(dialog, dialog.cbFullscreen);
    EXPECT_EQ(fullscreen.left - gb.left, 16);
    EXPECT_EQ(fullscreen.top - gb.top, 24);
    RECT ok = Bounds(dialog, dialog.btnSave);
    EXPECT_EQ(ok.left, 8);
    EXPECT_EQ(ok.top, 209);
}

// Tab walks the tabs, the page's controls in their order, then Ok and Cancel.
TEST_F(SettingsDialogTest, TabOrderFollowsTheDesign) {
    const std::pair<SettingsDialog::Page, std::vector<HWND>> orders[] = {
        {SettingsDialog::pageAbout, {dialog.pageTabs, dialog.btnSave, dialog.btnCancel}},
        {SettingsDialog::pageBF2,
         {dialog.pageTabs, dialog.cbFullscreen, dialog.cbNoMovie, dialog.cbOwnPath, dialog.cbCustomPara,
          dialog.resolutionBox, dialog.ePath, dialog.btnOpen, dialog.ePara, dialog.btnSave, dialog.btnCancel}},
        {SettingsDialog::pageMisc,
         {dialog.pageTabs, dialog.eUserName, dialog.ePW, dialog.cbAutoUpdate, dialog.cbUTXT, dialog.btnSave,
          dialog.btnCancel}},
    };
    // Every control takes part, as if its rule had enabled it.
    for (HWND box : {dialog.cbOwnPath, dialog.cbCustomPara, dialog.cbFullscreen}) Click(box);
    ShowWindow(dialog.Handle(), SW_SHOWNA);
    for (const auto& [page, order] : orders) {
        dialog.SetActivePage(page);
        HWND control = dialog.pageTabs;
        for (std::size_t i = 1; i <= order.size(); ++i) {
            control = GetNextDlgTabItem(dialog.Handle(), control, FALSE);
            EXPECT_EQ(control, order[i % order.size()]) << "page " << page << " step " << i;
        }
    }
    ShowWindow(dialog.Handle(), SW_HIDE);
}

}  // namespace

namespace {

TEST_F(SettingsDialogTest, MovedToAMonitorOfAnotherDpiItRescalesInPlace) {
    RECT suggested{40, 30, 40 + 870, 30 + 520};
    SendMessageA(dialog.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    EXPECT_EQ(client.right, 856);
    EXPECT_EQ(client.bottom, 484);
    RECT frame{};
    GetWindowRect(dialog.Handle(), &frame);
    EXPECT_EQ(frame.left, 40) << "at the suggested place";
    // Controls at the scaled edges of their places: Ok at 8, 209 (75 x 25), the
    // donation picture at 280, 110 (62 x 31) in its group box on the About page.
    RECT ok = Bounds(dialog, dialog.btnSave);
    EXPECT_EQ(ok.left, 16);
    EXPECT_EQ(ok.top, 418);
    EXPECT_EQ(ok.right, 166);
    EXPECT_EQ(ok.bottom, 468);
    RECT paypal = Bounds(dialog, dialog.imgPaypal);
    EXPECT_EQ(paypal.right - paypal.left, 124);
    EXPECT_EQ(paypal.bottom - paypal.top, 62);
    auto picture = reinterpret_cast<HBITMAP>(SendMessageA(dialog.imgPaypal, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bitmap{};
    ASSERT_NE(GetObjectA(picture, sizeof bitmap, &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, 124) << "the 200% picture";
    LOGFONTA font{};
    ASSERT_NE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog.lDev, WM_GETFONT, 0, 0)), sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, -22);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
}

}  // namespace

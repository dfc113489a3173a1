#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "SkinLayout.h"
#include "Version.h"
#include "support/SettingsDialogProbe.h"

namespace gw::ui {

namespace {

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Text longer than 511 bytes is cut to fit the buffer, and a control without text gives an empty
// string.
std::string TextOf(HWND control) {
    char buffer[512] = {};
    GetWindowTextA(control, buffer, sizeof buffer);
    return buffer;
}

// The rectangle of a control in the dialog's client coordinates.
RECT Bounds(const SettingsDialog& dialog, HWND control) {
    // GetWindowRect answers in screen coordinates. Mapping from nullptr, the screen, treats the
    // RECT as two points, hence the count of 2, and makes the result independent of where the
    // dialog stands.
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Clicks a control the way the mouse does, so the dialog's own routing runs.
void Click(HWND control) { SendMessageA(control, BM_CLICK, 0, 0); }

// GoogleTest constructs the fixture anew for each test, so clicks and texts from one test cannot
// reach the next.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialog dialog;
};

TEST_F(SettingsDialogTest, IsAFixedWindowOfTheDesignedSize) {
    RECT client{};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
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
    EXPECT_TRUE(Checked(ControlsOf(dialog).cbFullscreen));
    EXPECT_FALSE(Checked(ControlsOf(dialog).cbNoMovie));
    EXPECT_FALSE(Checked(ControlsOf(dialog).cbOwnPath));
    EXPECT_FALSE(Checked(ControlsOf(dialog).cbCustomPara));
    EXPECT_TRUE(Checked(ControlsOf(dialog).cbAutoUpdate));
    EXPECT_TRUE(Checked(ControlsOf(dialog).cbUTXT));
    EXPECT_EQ(SendMessageA(ControlsOf(dialog).resolutionBox, CB_GETCURSEL, 0, 0), 2);
    for (HWND disabled : {ControlsOf(dialog).lWinRes, ControlsOf(dialog).resolutionBox, ControlsOf(dialog).lPath,
                          ControlsOf(dialog).ePath, ControlsOf(dialog).btnOpen, ControlsOf(dialog).customParaLabel,
                          ControlsOf(dialog).ePara, ControlsOf(dialog).cbAutostart})
        EXPECT_FALSE(IsWindowEnabled(disabled)) << TextOf(disabled);
    EXPECT_FALSE(Checked(ControlsOf(dialog).cbAlerts));
    EXPECT_FALSE(Checked(ControlsOf(dialog).cbAutostart));
    // The Linux desktop has no Windows to start with.
    EXPECT_EQ(TextOf(ControlsOf(dialog).cbAutostart), "Start when I log in");
    EXPECT_EQ(dialog.ActivePage(), SettingsDialog::pageAbout);
    EXPECT_EQ(TextOf(ControlsOf(dialog).lDev), "Gatewright v" GATEWRIGHT_VERSION_TEXT);
}

TEST_F(SettingsDialogTest, ResolutionListHoldsTheSevenSizesAndAllowsNoTyping) {
    static constexpr const char* sizes[] = {"640x480",   "800x600",   "1024x768", "1152x864",
                                            "1280x1024", "1600x1200", "1920x1080"};
    ASSERT_EQ(SendMessageA(ControlsOf(dialog).resolutionBox, CB_GETCOUNT, 0, 0), 7);
    for (int i = 0; i < 7; ++i) {
        // CB_GETLBTEXT takes no buffer size, so the buffer must be large enough by itself; the
        // longest expected entry needs 10 bytes with its terminator.
        char entry[32] = {};
        SendMessageA(ControlsOf(dialog).resolutionBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entry, sizes[i]);
    }
    // The combo box kind is a value in the two lowest style bits, not a set of flags:
    // CBS_DROPDOWNLIST is 3 and CBS_DROPDOWN is 2. The whole field is therefore compared.
    EXPECT_EQ(GetWindowLongPtrA(ControlsOf(dialog).resolutionBox, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

TEST_F(SettingsDialogTest, AccountBoxesTakeAtMost127BytesAndHideThePassword) {
    for (HWND box : {ControlsOf(dialog).eUserName, ControlsOf(dialog).ePW}) {
        // An edit control's text limit does not bind SetWindowTextA, so this alone would not show
        // it. Selecting everything and replacing it goes the way of typed input, which is cut at
        // the limit: 200 bytes offered, 127 kept.
        SetWindowTextA(box, std::string(200, 'a').c_str());
        SendMessageA(box, EM_SETSEL, 0, -1);
        SendMessageA(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(std::string(200, 'b').c_str()));
        EXPECT_EQ(GetWindowTextLengthA(box), 127);
    }
    EXPECT_NE(GetWindowLongPtrA(ControlsOf(dialog).ePW, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(GetWindowLongPtrA(ControlsOf(dialog).eUserName, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_NE(GetWindowLongPtrA(ControlsOf(dialog).ePath, GWL_STYLE) & ES_READONLY, 0);
}

// Each check box decides alone over its own controls; unchecking keeps values.
TEST_F(SettingsDialogTest, CheckBoxesEnableTheirControlsWithoutClearingThem) {
    SetWindowTextA(ControlsOf(dialog).ePath, "C:\\Games\\own.exe");
    SetWindowTextA(ControlsOf(dialog).ePara, "+fullscreen 0");
    SendMessageA(ControlsOf(dialog).resolutionBox, CB_SETCURSEL, 4, 0);
    struct Case {
        HWND SettingsDialog::Controls::*box;
        std::vector<HWND SettingsDialog::Controls::*> controls;
        bool enabledWhenChecked;
    };
    const Case cases[] = {
        {&SettingsDialog::Controls::cbFullscreen,
         {&SettingsDialog::Controls::lWinRes, &SettingsDialog::Controls::resolutionBox},
         false},
        {&SettingsDialog::Controls::cbOwnPath,
         {&SettingsDialog::Controls::lPath, &SettingsDialog::Controls::ePath, &SettingsDialog::Controls::btnOpen},
         true},
        {&SettingsDialog::Controls::cbCustomPara,
         {&SettingsDialog::Controls::customParaLabel, &SettingsDialog::Controls::ePara},
         true},
        {&SettingsDialog::Controls::cbAlerts, {&SettingsDialog::Controls::cbAutostart}, true},
    };
    for (const Case& c : cases) {
        HWND box = ControlsOf(dialog).*c.box;
        for (int round = 0; round < 2; ++round) {
            Click(box);
            bool expected = Checked(box) == c.enabledWhenChecked;
            for (auto control : c.controls)
                EXPECT_EQ(IsWindowEnabled(ControlsOf(dialog).*control) != FALSE, expected)
                    << TextOf(box) << " round " << round;
        }
    }
    // The other rules' controls were left alone by each click.
    EXPECT_EQ(TextOf(ControlsOf(dialog).ePath), "C:\\Games\\own.exe");
    EXPECT_EQ(TextOf(ControlsOf(dialog).ePara), "+fullscreen 0");
    EXPECT_EQ(SendMessageA(ControlsOf(dialog).resolutionBox, CB_GETCURSEL, 0, 0), 4);
}

TEST_F(SettingsDialogTest, OnlyTheActivePageShows) {
    const std::pair<SettingsDialog::Page, std::vector<HWND>> pages[] = {
        {SettingsDialog::pageAbout,
         {ControlsOf(dialog).aboutGroup, ControlsOf(dialog).lDev, ControlsOf(dialog).lURL1,
          ControlsOf(dialog).imgPaypal}},
        {SettingsDialog::pageBF2,
         {ControlsOf(dialog).gameGroup, ControlsOf(dialog).cbFullscreen, ControlsOf(dialog).resolutionBox,
          ControlsOf(dialog).ePara}},
        {SettingsDialog::pageMisc,
         {ControlsOf(dialog).accountGroup, ControlsOf(dialog).eUserName, ControlsOf(dialog).ePW,
          ControlsOf(dialog).launcherGroup, ControlsOf(dialog).cbUTXT}},
        {SettingsDialog::pageOnline,
         {ControlsOf(dialog).onlineGroup, ControlsOf(dialog).cbShowPlayers, ControlsOf(dialog).cbJoinLinks,
          ControlsOf(dialog).cbAlerts, ControlsOf(dialog).cbAutostart}},
    };
    for (const auto& [active, unused] : pages) {
        dialog.SetActivePage(active);
        EXPECT_EQ(SendMessageA(ControlsOf(dialog).pageTabs, TCM_GETCURSEL, 0, 0), active);
        for (const auto& [page, controls] : pages)
            for (HWND control : controls)
                EXPECT_EQ((GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) != 0, page == active)
                    << "page " << page << " control " << TextOf(control) << " with page " << active << " active";
        for (HWND shared : {ControlsOf(dialog).pageTabs, ControlsOf(dialog).btnSave, ControlsOf(dialog).btnCancel})
            EXPECT_NE(GetWindowLongPtrA(shared, GWL_STYLE) & WS_VISIBLE, 0);
    }
}

// Every control sits inside its group box, and the group boxes inside the tabs.
TEST_F(SettingsDialogTest, ControlsLieInsideTheirGroupBoxes) {
    const std::pair<HWND, std::vector<HWND>> groups[] = {
        {ControlsOf(dialog).aboutGroup,
         {ControlsOf(dialog).lDev, ControlsOf(dialog).lDev2, ControlsOf(dialog).lDev3, ControlsOf(dialog).imgAbout,
          ControlsOf(dialog).lURL1, ControlsOf(dialog).projectSiteLink, ControlsOf(dialog).aboutDivider,
          ControlsOf(dialog).imgPaypal, ControlsOf(dialog).licencePicture}},
        {ControlsOf(dialog).gameGroup,
         {ControlsOf(dialog).lWinRes, ControlsOf(dialog).gameDivider, ControlsOf(dialog).lPath,
          ControlsOf(dialog).customParaLabel, ControlsOf(dialog).cbFullscreen, ControlsOf(dialog).cbNoMovie,
          ControlsOf(dialog).cbOwnPath, ControlsOf(dialog).cbCustomPara, ControlsOf(dialog).resolutionBox,
          ControlsOf(dialog).btnGameFolder, ControlsOf(dialog).ePath, ControlsOf(dialog).btnOpen,
          ControlsOf(dialog).ePara}},
        {ControlsOf(dialog).accountGroup,
         {ControlsOf(dialog).accountNote, ControlsOf(dialog).eUserNameLabel, ControlsOf(dialog).eUserName,
          ControlsOf(dialog).ePWLabel, ControlsOf(dialog).ePW}},
        {ControlsOf(dialog).launcherGroup,
         {ControlsOf(dialog).searchNote, ControlsOf(dialog).cbAutoUpdate, ControlsOf(dialog).cbUTXT}},
        {ControlsOf(dialog).onlineGroup,
         {ControlsOf(dialog).cbShowPlayers, ControlsOf(dialog).cbJoinLinks, ControlsOf(dialog).cbAlerts,
          ControlsOf(dialog).cbAutostart}},
    };
    RECT tabs = Bounds(dialog, ControlsOf(dialog).pageTabs);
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
    RECT gb = Bounds(dialog, ControlsOf(dialog).gameGroup);
    RECT fullscreen = Bounds(dialog, ControlsOf(dialog).cbFullscreen);
    EXPECT_EQ(fullscreen.left - gb.left, 16);
    EXPECT_EQ(fullscreen.top - gb.top, 24);
    RECT ok = Bounds(dialog, ControlsOf(dialog).btnSave);
    EXPECT_EQ(ok.left, 8);
    EXPECT_EQ(ok.top, 209);
}

// Tab walks the tabs, the page's controls in their order, then Ok and Cancel.
TEST_F(SettingsDialogTest, TabOrderFollowsTheDesign) {
    const std::pair<SettingsDialog::Page, std::vector<HWND>> orders[] = {
        {SettingsDialog::pageAbout,
         {ControlsOf(dialog).pageTabs, ControlsOf(dialog).btnSave, ControlsOf(dialog).btnCancel}},
        {SettingsDialog::pageBF2,
         {ControlsOf(dialog).pageTabs, ControlsOf(dialog).cbFullscreen, ControlsOf(dialog).cbNoMovie,
          ControlsOf(dialog).cbOwnPath, ControlsOf(dialog).cbCustomPara, ControlsOf(dialog).resolutionBox,
          ControlsOf(dialog).btnGameFolder, ControlsOf(dialog).ePath, ControlsOf(dialog).btnOpen,
          ControlsOf(dialog).ePara, ControlsOf(dialog).btnSave, ControlsOf(dialog).btnCancel}},
        {SettingsDialog::pageMisc,
         {ControlsOf(dialog).pageTabs, ControlsOf(dialog).eUserName, ControlsOf(dialog).ePW,
          ControlsOf(dialog).cbAutoUpdate, ControlsOf(dialog).cbUTXT, ControlsOf(dialog).btnSave,
          ControlsOf(dialog).btnCancel}},
        {SettingsDialog::pageOnline,
         {ControlsOf(dialog).pageTabs, ControlsOf(dialog).cbShowPlayers, ControlsOf(dialog).cbJoinLinks,
          ControlsOf(dialog).cbAlerts, ControlsOf(dialog).cbAutostart, ControlsOf(dialog).btnSave,
          ControlsOf(dialog).btnCancel}},
    };
    // Every control takes part, as if its rule had enabled it.
    for (HWND box : {ControlsOf(dialog).cbOwnPath, ControlsOf(dialog).cbCustomPara, ControlsOf(dialog).cbFullscreen,
                     ControlsOf(dialog).cbAlerts})
        Click(box);
    ShowWindow(dialog.Handle(), SW_SHOWNA);
    for (const auto& [page, order] : orders) {
        dialog.SetActivePage(page);
        HWND control = ControlsOf(dialog).pageTabs;
        for (std::size_t i = 1; i <= order.size(); ++i) {
            control = GetNextDlgTabItem(dialog.Handle(), control, FALSE);
            EXPECT_EQ(control, order[i % order.size()]) << "page " << page << " step " << i;
        }
    }
    ShowWindow(dialog.Handle(), SW_HIDE);
}

}  // namespace

namespace {

// Whatever face the system gives for the dialog's font, and at each scale, every
// label, check box and button shows its whole text, inside the window and clear of
// the controls beside it.
TEST_F(SettingsDialogTest, EveryTextFitsItsControlAtEachScale) {
    struct Shown {
        HWND control;
        std::string text;
        RECT rect;
    };
    for (const int dpi : {96, 144, 192}) {
        RECT suggested{0, 0, 800, 600};
        SendMessageA(dialog.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT client{};
        GetClientRect(dialog.Handle(), &client);
        for (const SettingsDialog::Page page : {SettingsDialog::pageAbout, SettingsDialog::pageBF2,
                                                SettingsDialog::pageMisc, SettingsDialog::pageOnline}) {
            dialog.SetActivePage(page);
            std::vector<Shown> shown;
            for (HWND child = GetWindow(dialog.Handle(), GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if ((GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE) == 0) continue;
                shown.push_back({child, TextOf(child), Bounds(dialog, child)});
            }
            for (const Shown& c : shown) {
                const std::string where = "at " + std::to_string(dpi) + " dpi, page " + std::to_string(page) + ": \"" +
                                          c.text + "\"";
                RECT inside{};
                IntersectRect(&inside, &c.rect, &client);
                EXPECT_TRUE(EqualRect(&inside, &c.rect)) << where << " inside the window";
                char className[32] = {};
                GetClassNameA(c.control, className, sizeof className);
                const LONG_PTR style = GetWindowLongPtrA(c.control, GWL_STYLE);
                const bool isStatic = lstrcmpiA(className, "Static") == 0;
                const bool isButton = lstrcmpiA(className, "Button") == 0;
                if (c.text.empty() || !(isStatic || isButton) || (isStatic && (style & SS_TYPEMASK) != SS_LEFT) ||
                    (style & SS_PATHELLIPSIS) == SS_PATHELLIPSIS)
                    continue;
                const DWORD kind = static_cast<DWORD>(style & BS_TYPEMASK);
                if (isButton && kind == BS_GROUPBOX) continue;
                HDC dc = GetDC(c.control);
                const HGDIOBJ old = SelectObject(dc,
                                                 reinterpret_cast<HFONT>(SendMessageA(c.control, WM_GETFONT, 0, 0)));
                RECT line{0, 0, 0, 0};
                DrawTextA(dc, c.text.c_str(), -1, &line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                RECT own{};
                GetClientRect(c.control, &own);
                RECT lines{0, 0, own.right, 0};
                DrawTextA(dc, c.text.c_str(), -1, &lines, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                SelectObject(dc, old);
                ReleaseDC(c.control, dc);
                // A check box draws its box and a space before the text.
                const int beside = isButton && kind == BS_AUTOCHECKBOX ? MulDiv(17, dpi, 96) : 0;
                if (lines.bottom > line.bottom)
                    EXPECT_LE(lines.bottom, own.bottom) << where << ": its lines within its height";
                else
                    EXPECT_LE(line.right + beside, own.right) << where << ": its text within its width";
            }
            // Side by side controls lie clear of one another; the group boxes and the
            // tabs hold the others.
            for (std::size_t a = 0; a < shown.size(); ++a) {
                for (std::size_t b = a + 1; b < shown.size(); ++b) {
                    auto holds = [&](HWND control) {
                        char className[32] = {};
                        GetClassNameA(control, className, sizeof className);
                        const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
                        return lstrcmpiA(className, WC_TABCONTROLA) == 0 ||
                               (lstrcmpiA(className, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX);
                    };
                    if (holds(shown[a].control) || holds(shown[b].control)) continue;
                    // A closed drop-down list's window is as high as its box.
                    const RECT ra = shown[a].rect;
                    const RECT rb = shown[b].rect;
                    RECT overlap{};
                    EXPECT_FALSE(IntersectRect(&overlap, &ra, &rb))
                        << "at " << dpi << " dpi: \"" << shown[a].text << "\" over \"" << shown[b].text << "\"";
                }
            }
        }
    }
}

TEST_F(SettingsDialogTest, MovedToAMonitorOfAnotherDpiItRescalesInPlace) {
    // WM_DPICHANGED carries the new DPI in wParam and a proposed window rectangle in lParam. 192
    // is twice the standard 96, so lengths double. SendMessageA returns only after the dialog has
    // handled the message, so the results can be read at once.
    RECT suggested{40, 30, 40 + 870, 30 + 520};
    SendMessageA(dialog.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    // The client area is checked, not the frame, whose 870 x 520 also includes borders and
    // caption.
    EXPECT_EQ(client.right, 856);
    EXPECT_EQ(client.bottom, 484);
    RECT frame{};
    GetWindowRect(dialog.Handle(), &frame);
    EXPECT_EQ(frame.left, 40) << "at the suggested place";
    // Controls at the scaled edges of their places: Ok at 8, 209 (75 x 25), the
    // donation picture at 280, 110 (62 x 31) in its group box on the About page.
    RECT ok = Bounds(dialog, ControlsOf(dialog).btnSave);
    // Edges are doubled: left 8 to 16, top 209 to 418, right 8 + 75 = 83 to 166, bottom 209 + 25 =
    // 234 to 468.
    EXPECT_EQ(ok.left, 16);
    EXPECT_EQ(ok.top, 418);
    EXPECT_EQ(ok.right, 166);
    EXPECT_EQ(ok.bottom, 468);
    RECT paypal = Bounds(dialog, ControlsOf(dialog).imgPaypal);
    EXPECT_EQ(paypal.right - paypal.left, 124);
    EXPECT_EQ(paypal.bottom - paypal.top, 62);
    // The control only hands out the handle of the bitmap it shows, so the test must not delete
    // it. The bitmap's own width tells a picture made for this scale from a small one in an
    // enlarged control.
    auto picture = reinterpret_cast<HBITMAP>(SendMessageA(ControlsOf(dialog).imgPaypal, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bitmap{};
    ASSERT_NE(GetObjectA(picture, sizeof bitmap, &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, 124) << "the 200% picture";
    LOGFONTA font{};
    // WM_GETFONT gives null for a control that was never given a font; GetObjectA then returns 0
    // and the test stops here.
    ASSERT_NE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(ControlsOf(dialog).lDev, WM_GETFONT, 0, 0)), sizeof font,
                         &font),
              0);
    // A negative lfHeight asks for a character height without internal leading, so -22 is 22
    // pixels, or 11 at 96 DPI. The weight shows that the rebuilt font stayed bold.
    EXPECT_EQ(font.lfHeight, -22);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
}

}  // namespace

}  // namespace gw::ui

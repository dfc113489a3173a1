// The settings dialog's controls: one table says where each lies, what it shows and
// what a click on it does. SettingsDialog.cpp builds and places them from it.
#include "ui/settings/SettingsDialogControls.h"

#include <commctrl.h>

#include <string_view>

#include "Version.h"
#include "system/Error.h"
#include "system/Wine.h"

namespace gw::ui {

namespace {

using T = SettingsDialog;
using C = SettingsDialog::Controls;
using Font = ControlRow::Font;

// Short names for the page column of the table. A row marked kEveryPage holds -1, which equals
// none of these four, so code that picks rows by page has to handle those rows separately.
constexpr auto About = T::pageAbout;
constexpr auto BF2 = T::pageBF2;
constexpr auto Misc = T::pageMisc;
constexpr auto Online = T::pageOnline;

// None of these style sets holds WS_VISIBLE: a control on a page is created hidden, and only the
// rows for every page (the tabs, Ok and Cancel) add the flag themselves. SS_LEFT breaks a long
// text into lines, which the two notes rely on, and SS_NOPREFIX shows an ampersand as typed
// instead of underlining the next letter.
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
// A static control reports clicks to its parent only with SS_NOTIFY. Without it the row's onClick
// would never be reached by the mouse, which is why the two clickable pictures add it too.
constexpr DWORD kLink = SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
constexpr DWORD kPicture = SS_BITMAP;
// Draws just an etched vertical line, so the divider rows are 2 wide and as tall as the line
// should be.
constexpr DWORD kBevel = SS_ETCHEDVERT;
// No WS_TABSTOP: the frame takes no input, so Tab passes over it.
constexpr DWORD kGroup = BS_GROUPBOX;
// The automatic kind flips its own mark before the parent hears of the click. The click handlers
// count on this: ApplyRule reads the mark with Checked and must find the new state, not the old
// one.
constexpr DWORD kCheck = WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
// Without ES_AUTOHSCROLL an edit box accepts only as much typing as fits its width, which would
// cut off long parameters or account names.
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
// An extended style, so it belongs in the exStyle column; the same bit among the ordinary styles
// would mean something else.
constexpr DWORD kEdge = WS_EX_CLIENTEDGE;
// The height of a drop-down list is that of its open list; the closed box takes
// its height from the font.
constexpr DWORD kList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// clang-format off
constexpr ControlRow kControls[] = {
    // First, so that it comes first in the tab order; it goes to the bottom of the
    // z-order once built, so that the pages' controls draw on top of it.
    {&C::pageTabs,     kEveryPage, nullptr, WC_TABCONTROLA, "", WS_VISIBLE | WS_TABSTOP, 0, 8, 8, 412, 193},

    {&C::lDev,           About, &C::aboutGroup, "STATIC", "Gatewright v" GATEWRIGHT_VERSION_TEXT, kLabel, 0, 16, 24, 0, 13, Font::bold},
    {&C::lDev2,          About, &C::aboutGroup, "STATIC", "Code - Tamsin Oakridge", kLabel, 0, 16, 51, 0, 13},
    {&C::lDev3,          About, &C::aboutGroup, "STATIC", "Skin   - Jorund Vale", kLabel, 0, 16, 70, 0, 13},
    {&C::imgAbout,       About, &C::aboutGroup, "STATIC", "IMGABOUT", kPicture, 0, 232, 20, 150, 44},
    {&C::lURL1,          About, &C::aboutGroup, "STATIC", GATEWRIGHT_COMMUNITY_SITE_URL, kLink, 0, 16, 110, 0, 13,
                         Font::link, &T::OnCommunitySiteClicked},
    {&C::projectSiteLink,         About, &C::aboutGroup, "STATIC", GATEWRIGHT_PROJECT_SITE_TEXT, kLink, 0, 16, 129, 0, 13,
                         Font::link, &T::OnProjectSiteClicked},
    {&C::aboutDivider,         About, &C::aboutGroup, "STATIC", "", kBevel, 0, 211, 20, 2, 122},
    {&C::imgPaypal,      About, &C::aboutGroup, "STATIC", "IMGPAYPAL", kPicture | SS_NOTIFY, 0, 280, 110, 62, 31,
                         Font::plain, &T::OnDonationClicked},
    {&C::licencePicture,         About, &C::aboutGroup, "STATIC", "IMAGE1", kPicture | SS_NOTIFY, 0, 266, 72, 88, 32,
                         Font::plain, &T::OnLicenceClicked},
    {&C::aboutGroup,        About, nullptr, "BUTTON", "About", kGroup, 0, 3, 3, 398, 159},

    {&C::cbFullscreen,   BF2, &C::gameGroup, "BUTTON", "Fullscreen", kCheck, 0, 16, 24, 65, 17,
                         Font::plain, &T::cbFullscreenClick},
    {&C::cbNoMovie,      BF2, &C::gameGroup, "BUTTON", "Skip Movies", kCheck, 0, 16, 55, 81, 17},
    {&C::cbOwnPath,      BF2, &C::gameGroup, "BUTTON", "Own Path", kCheck, 0, 16, 86, 81, 17,
                         Font::plain, &T::cbOwnPathClick},
    {&C::cbCustomPara,   BF2, &C::gameGroup, "BUTTON", "Custom Parameters", kCheck, 0, 16, 120, 121, 17,
                         Font::plain, &T::cbCustomParaClick},
    {&C::resolutionBox,          BF2, &C::gameGroup, WC_COMBOBOXA, "", kList | WS_DISABLED, 0, 264, 22, 121, 200},
    // The game's folder, for a game that has moved: the chooser, and the folder in use.
    {&C::btnGameFolder,  BF2, &C::gameGroup, "BUTTON", "Game folder...", kButton, 0, 163, 52, 0, 23,
                         Font::plain, &T::btnGameFolderClick},
    {&C::gameFolderLabel, BF2, &C::gameGroup, "STATIC", "", kLabel | SS_PATHELLIPSIS, 0, 251, 57, 134, 13},
    {&C::ePath,          BF2, &C::gameGroup, WC_EDITA, "", kEdit | ES_READONLY | WS_DISABLED, kEdge, 195, 84, 166, 21},
    {&C::btnOpen,        BF2, &C::gameGroup, "BUTTON", "...", kButton | WS_DISABLED, 0, 365, 84, 20, 21,
                         Font::plain, &T::btnOpenClick},
    {&C::ePara,          BF2, &C::gameGroup, WC_EDITA, "", kEdit | WS_DISABLED, kEdge, 267, 117, 118, 21},
    {&C::lWinRes,        BF2, &C::gameGroup, "STATIC", "Window Resolution:", kLabel | WS_DISABLED, 0, 163, 25, 0, 13},
    {&C::gameDivider,         BF2, &C::gameGroup, "STATIC", "", kBevel, 0, 149, 20, 2, 122},
    {&C::lPath,          BF2, &C::gameGroup, "STATIC", "Path:", kLabel | WS_DISABLED, 0, 163, 87, 0, 13},
    {&C::customParaLabel,         BF2, &C::gameGroup, "STATIC", "Custom Parameters:", kLabel | WS_DISABLED, 0, 163, 120, 0, 13},
    {&C::gameGroup,             BF2, nullptr, "BUTTON", "Battlefield 2", kGroup, 0, 3, 3, 398, 159},

    // An edit's label sits above it, 3 pixels apart.
    {&C::eUserNameLabel, Misc, &C::accountGroup, "STATIC", "Username", kLabel, 0, 16, 24, 48, 13},
    {&C::eUserName,      Misc, &C::accountGroup, WC_EDITA, "", kEdit, kEdge, 16, 40, 161, 21},
    {&C::ePWLabel,       Misc, &C::accountGroup, "STATIC", "Password", kLabel, 0, 16, 64, 46, 13},
    {&C::ePW,            Misc, &C::accountGroup, WC_EDITA, "", kEdit | ES_PASSWORD, kEdge, 16, 80, 161, 21},
    {&C::accountNote,         Misc, &C::accountGroup, "STATIC", "Note: Your data will be saved in encrypted form.", kLabel, 0,
                         16, 126, 161, 30},
    {&C::accountGroup,           Misc, nullptr, "BUTTON", "EA/BF2 Password", kGroup, 0, 3, 3, 198, 159},
    {&C::cbAutoUpdate,   Misc, &C::launcherGroup, "BUTTON", "Check for updates on startup", kCheck, 0, 16, 24, 175, 17},
    {&C::cbUTXT,         Misc, &C::launcherGroup, "BUTTON", "Search utxt files for MODDESC", kCheck, 0, 16, 47, 175, 17},
    {&C::searchNote,         Misc, &C::launcherGroup, "STATIC",
                         "Note: Searching for utxt files may increase the startup time of the launcher", kLabel, 0,
                         16, 78, 161, 44},
    {&C::launcherGroup,      Misc, nullptr, "BUTTON", "Launcher", kGroup, 0, 207, 3, 194, 159},

    {&C::cbShowPlayers,  Online, &C::onlineGroup, "BUTTON",
                         "Show who is playing (reads the public server list at start)", kCheck, 0, 16, 24, 360, 17},
    {&C::cbJoinLinks,    Online, &C::onlineGroup, "BUTTON", "Open bf2:// join links with Gatewright", kCheck, 0,
                         16, 47, 360, 17},
    // The start at login goes with the notification area: it is indented under it.
    {&C::cbAlerts,       Online, &C::onlineGroup, "BUTTON",
                         "Stay in the notification area and tell me when friends play", kCheck, 0, 16, 70, 360, 17,
                         Font::plain, &T::cbAlertsClick},
    {&C::cbAutostart,    Online, &C::onlineGroup, "BUTTON", "Start with Windows", kCheck | WS_DISABLED, 0,
                         32, 93, 344, 17, Font::plain, nullptr, "Start when I log in"},
    {&C::onlineGroup,        Online, nullptr, "BUTTON", "Online play", kGroup, 0, 3, 3, 398, 159},

    {&C::btnSave,        kEveryPage, nullptr, "BUTTON", "Ok", WS_VISIBLE | kButton, 0, 8, 209, 75, 25,
                         Font::plain, &T::btnSaveClick},
    {&C::btnCancel,      kEveryPage, nullptr, "BUTTON", "Cancel", WS_VISIBLE | kButton, 0, 96, 209, 75, 25,
                         Font::plain, &T::btnCancelClick},
};
// clang-format on

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it, or
// references to its rows.
std::span<const ControlRow> SettingsDialogControls() { return kControls; }

// Searches by member pointer, and the reference returned stays valid for the whole run. A null
// member matches no row and raises the error, so a row's `box` must be tested before it is passed
// here: group boxes and the controls of every page have none. For example, cbFullscreen lies at
// 16, 24 in gameGroup, whose row gives 3, 3, so its designed place on the page is 19, 27.
const ControlRow& RowOf(HWND C::*member) {
    for (const ControlRow& row : kControls)
        if (row.member == member) return row;
    // Every handle in Controls has a row at present. A handle added there without one ends up here
    // when it is looked up, at run time and not when compiling.
    throw gw::Error("The settings dialog has no such control");
}

// The condition groups as (has a wineText and runs under Wine), so Wine is asked about only for a
// row with a second text, which today is cbAutostart alone. For a picture the result is the name
// of its bitmap resource, not words to show or measure.
const char* TextOf(const ControlRow& row) {
    return row.wineText != nullptr && gw::RunningUnderWine() ? row.wineText : row.text;
}

// The string_view makes this compare characters; two plain pointers would compare addresses, and
// equal literals need not share one. Case counts here, though Windows ignores it in class names,
// so a row has to spell STATIC in capitals. Labels, links, dividers and pictures all pass.
bool IsStatic(const ControlRow& row) { return row.className == std::string_view("STATIC"); }

// The kind of a static control is a number in the low bits of its style, not a flag, so it is
// masked out and compared whole. A clickable picture has SS_BITMAP (0x0E) with SS_NOTIFY (0x100),
// together 0x10E; the mask 0x1F leaves 0x0E and it matches, while a divider leaves 0x11 and does
// not. The class is tested first because those bits mean other things for buttons, edits and
// lists.
bool IsPicture(const ControlRow& row) { return IsStatic(row) && (row.style & SS_TYPEMASK) == SS_BITMAP; }

}  // namespace gw::ui

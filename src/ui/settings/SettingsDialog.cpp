// The settings dialog as a window: its controls (one table says where each lies and
// what a click on it does), their fonts and pictures at the window's scale, its pages
// and its messages. SettingsDialogValues.cpp holds what the controls edit.
#include "ui/settings/SettingsDialog.h"

#include <commctrl.h>

#include <iterator>
#include <string>
#include <string_view>

#include "SkinLayout.h"
#include "Version.h"
#include "system/Error.h"
#include "text/TextOps.h"
#include "ui/Skin.h"
#include "window/Application.h"
#include "window/Gdi.h"

namespace gw::ui {

namespace {

using T = SettingsDialog;
using C = SettingsDialog::Controls;

constexpr int kClientWidth = layout::DialogClient.Width;
constexpr int kClientHeight = layout::DialogClient.Height;

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

// ---- the controls ---------------------------------------------------------------

// In the order of SettingsDialog::FontOfKind.
enum class Font { plain, bold, link };

// One control of the dialog. The rectangle is relative to `box` (a group box of
// the same page) when given, else to the page, or to the window for the controls
// shown with every page. A width of 0 sizes a label to its text; a picture's text
// names its bitmap resource. Rows run in creation order, which is also the tab
// order; a group box comes after the controls inside it, so that it lies below
// them.
struct ControlRow {
    HWND C::*member;
    T::Page page;
    HWND C::*box;
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
    Font font = Font::plain;
    void (T::*onClick)() = nullptr;
};

constexpr auto kEveryPage = static_cast<T::Page>(-1);
constexpr auto About = T::pageAbout;
constexpr auto BF2 = T::pageBF2;
constexpr auto Misc = T::pageMisc;
constexpr auto Online = T::pageOnline;

constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kLink = SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
constexpr DWORD kPicture = SS_BITMAP;
constexpr DWORD kBevel = SS_ETCHEDVERT;
constexpr DWORD kGroup = BS_GROUPBOX;
constexpr DWORD kCheck = WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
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
    {&C::onlineGroup,        Online, nullptr, "BUTTON", "Online play", kGroup, 0, 3, 3, 398, 159},

    {&C::btnSave,        kEveryPage, nullptr, "BUTTON", "Ok", WS_VISIBLE | kButton, 0, 8, 209, 75, 25,
                         Font::plain, &T::btnSaveClick},
    {&C::btnCancel,      kEveryPage, nullptr, "BUTTON", "Cancel", WS_VISIBLE | kButton, 0, 96, 209, 75, 25,
                         Font::plain, &T::btnCancelClick},
};
// clang-format on

const ControlRow& RowOf(HWND C::*member) {
    for (const ControlRow& row : kControls)
        if (row.member == member) return row;
    throw gw::Error("The settings dialog has no such control");
}

bool IsStatic(const ControlRow& row) { return row.className == std::string_view("STATIC"); }

bool IsPicture(const ControlRow& row) { return IsStatic(row) && (row.style & SS_TYPEMASK) == SS_BITMAP; }

}  // namespace

SettingsDialog::SettingsDialog(HWND owner) {
    gw::Application::Get().EnsureCommonControls();
    // The window class keeps the name other programs and the tests find the dialog by.
    Create({.className = "TfrmSettings",
            .title = "Settings",
            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
            // Keyboard navigation between the controls (Tab, arrows) is the
            // message loop's dialog handling, which looks for this style.
            .exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
            .clientWidth = kClientWidth,
            .clientHeight = kClientHeight,
            .owner = owner});
    // The layout is in pixels at 96 dpi; the dialog is drawn at its monitor's DPI.
    MakeFonts();

    exeChooser_.Title = "Executable Path";
    exeChooser_.Filter = std::string("*.exe\0*.exe\0", 12);
    exeChooser_.DefaultExt = "exe";
    exeChooser_.Options = OFN_EXPLORER | OFN_READONLY | OFN_HIDEREADONLY | OFN_ENABLESIZING;

    CreateControls();
    PlaceControls();
    SetDesignedState();
}

void SettingsDialog::MakeFonts() {
    // The new fonts go to the controls before the old ones are deleted.
    const int height = Scale().Length(11);
    std::array<gw::UniqueFont, 3> fonts{ui::MakeFont(height), ui::MakeFont(height, true),
                                        ui::MakeFont(height, false, true)};
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fonts[0].get()), FALSE);
    for (const ControlRow& row : kControls) {
        if (HWND control = controls_.*row.member) {
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[static_cast<int>(row.font)].get()), TRUE);
        }
    }
    fonts_ = std::move(fonts);
}

HWND SettingsDialog::Owner() const noexcept { return GetWindow(Handle(), GW_OWNER); }

// ---- building ---------------------------------------------------------------

int SettingsDialog::LabelWidth(const char* text, HFONT font) const {
    // Measured on the window's own device context, with some room to spare: under
    // Wine the drawn glyphs of bold text run a few pixels wider than measured.
    const gw::WindowDc dc(Handle());
    const gw::SelectScope selected(dc.Dc(), font);
    RECT size{0, 0, 0, 0};
    DrawTextA(dc.Dc(), text, -1, &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return size.right + size.right / 10 + 2;
}

void SettingsDialog::CreateControls() {
    for (const ControlRow& row : kControls) {
        // Only the active page's controls are visible. WS_CLIPSIBLINGS keeps the group
        // boxes and the tab control, which lie below in the z-order, from painting over
        // the controls inside them. PlaceControls gives each its place.
        DWORD style = WS_CLIPSIBLINGS | row.style | (row.page == activePage_ ? WS_VISIBLE : 0);
        controls_.*row.member = AddControl(row.className, IsPicture(row) ? "" : row.text, style, row.exStyle,
                                           FontOfKind(static_cast<int>(row.font)));
        if (row.member == &C::pageTabs) AddPages();
    }
    SetWindowPos(controls_.pageTabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    focus_ = controls_.pageTabs;
}

void SettingsDialog::AddPages() {
    const char* titles[] = {"About", "Battlefield 2", "Misc", "Online"};  // by Page
    for (int i = 0; i < static_cast<int>(std::size(titles)); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(titles[i]);
        SendMessageA(controls_.pageTabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

void SettingsDialog::PlaceControls() {
    const gw::Scaling scale = Scale();
    POINT page{0, 0};  // where the pages begin, known once the tab control has its place
    std::vector<gw::UniqueBitmap> pictures;
    for (const ControlRow& row : kControls) {
        POINT origin = row.page == kEveryPage ? POINT{0, 0} : page;
        if (row.box != nullptr) {
            const ControlRow& box = RowOf(row.box);
            origin.x += box.left;
            origin.y += box.top;
        }
        const POINT at{origin.x + row.left, origin.y + row.top};
        RECT device = scale.Rect({at.x, at.y, at.x + row.width, at.y + row.height});
        // A label without a width takes the width of its text in its font.
        if (row.width == 0) device.right = device.left + LabelWidth(row.text, FontOfKind(static_cast<int>(row.font)));
        HWND control = controls_.*row.member;
        if (IsPicture(row)) {
            // A picture missing from the resources shows nothing. Setting one resizes
            // the control to the bitmap; it keeps its designed size.
            gw::UniqueBitmap& bitmap = pictures.emplace_back(gw::LoadScaledBitmap(row.text, ui::Pictures, scale, at));
            SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
        }
        SetWindowPos(control, nullptr, device.left, device.top, device.right - device.left, device.bottom - device.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (row.member == &C::pageTabs) page = PageOrigin(at);
    }
    // The pictures of the old scale go once the controls show the new ones.
    pictures_ = std::move(pictures);
}

POINT SettingsDialog::PageOrigin(POINT tabs) const {
    // The pages fill the tab control's display area, which its font decides.
    RECT frame{};
    GetClientRect(controls_.pageTabs, &frame);
    RECT area = frame;
    SendMessageA(controls_.pageTabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    auto layout = [&](int device) { return MulDiv(device, gw::Scaling::LayoutDpi, Scale().Dpi()); };
    return {tabs.x + layout(area.left), tabs.y + layout(area.top)};
}

void SettingsDialog::OnScaleChanged() {
    MakeFonts();
    PlaceControls();
}

void SettingsDialog::SetActivePage(Page page) {
    activePage_ = page;
    SendMessageA(controls_.pageTabs, TCM_SETCURSEL, page, 0);
    for (const ControlRow& row : kControls)
        if (row.page != kEveryPage) ShowWindow(controls_.*row.member, row.page == page ? SW_SHOWNA : SW_HIDE);
    // The group boxes leave their inside to the window below them, so the whole
    // page area is painted anew rather than only where controls went away.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- messages -----------------------------------------------------------------

// The links and the clickable pictures: the static controls that handle a click.
bool SettingsDialog::IsLink(HWND control) const noexcept {
    if (control == nullptr) return false;
    for (const ControlRow& row : kControls)
        if (controls_.*row.member == control) return row.onClick != nullptr && IsStatic(row);
    return false;
}

void SettingsDialog::OnCommand(HWND control, UINT code) {
    if (control == nullptr) return;  // Enter and Escape (IDOK, IDCANCEL) do nothing here
    if (code != BN_CLICKED) return;  // also STN_CLICKED, which has the same value
    for (const ControlRow& row : kControls) {
        if (controls_.*row.member == control) {
            if (row.onClick != nullptr) (this->*row.onClick)();
            return;
        }
    }
}

LRESULT SettingsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->hwndFrom == controls_.pageTabs && header->code == TCN_SELCHANGE)
                SetActivePage(static_cast<Page>(SendMessageA(controls_.pageTabs, TCM_GETCURSEL, 0, 0)));
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            if (IsLink(reinterpret_cast<HWND>(lParam))) {
                auto dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, kLinkColour);
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        case WM_SETCURSOR:
            // The links and the clickable pictures show the hand.
            if (IsLink(reinterpret_cast<HWND>(wParam)) && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            // The focused control is kept across deactivation and hiding, as in
            // any dialog; a control of a page not shown gives way to the tabs.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(Handle(), focus)) focus_ = focus;
            } else {
                if (focus_ == nullptr || !IsWindowVisible(focus_) || !IsWindowEnabled(focus_))
                    focus_ = controls_.pageTabs;
                SetFocus(focus_);
            }
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        default:
            break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace gw::ui

#include "settings/TfrmSettings.h"

#include <commctrl.h>

#include <iterator>

#include "app/TfrmMain.h"
#include "text/TextOps.h"
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/Gdi.h"
#include "platform/Shell.h"
#include "settings/Credential.h"
#include "settings/Settings.h"

namespace {

constexpr int kClientWidth = 428;
constexpr int kClientHeight = 242;

// The window sizes the game can be started with, by the index stored as Resolution.
constexpr const char* kResolutions[] = {"640x480",   "800x600",   "1024x768", "1152x864",
                                        "1280x1024", "1600x1200", "1920x1080"};

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND box, bool checked) {
    SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string TextOf(HWND control) {
    int length = GetWindowTextLengthA(control);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    length = GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void EnableControl(HWND control, bool enabled) { EnableWindow(control, enabled ? TRUE : FALSE); }

// The stored form of one account text, checked to read back before anything changes.
std::string StoredCredential(const std::string& text, const char* what) {
    std::string stored = EncryptCredential(text);
    if (!CredentialReadsBack(text, stored))
        throw gw::Error(std::string("The ") + what +
                        " cannot be stored in encrypted form; the settings were not saved. Please change it");
    return stored;
}

}  // namespace

bool CredentialReadsBack(const std::string& text, const std::string& stored) {
    // A line break would end the value inside settings.ini, a zero byte the text.
    if (stored.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
    // An empty value in the file means no credential at all.
    if (stored.empty()) return Trim(text).empty();
    return DecryptCredential(stored) == Trim(text);
}

TfrmSettings::TfrmSettings() {
    Create({.className = "TfrmSettings",
            .title = "Settings",
            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
            // Keyboard navigation between the controls (Tab, arrows) is the
            // message loop's dialog handling, which looks for this style.
            .exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
            .clientWidth = kClientWidth,
            .clientHeight = kClientHeight,
            .owner = frmMain != nullptr ? frmMain->Handle() : nullptr});
    font_ = gw::MakeTahoma(11);
    boldFont_ = gw::MakeTahoma(11, true);
    linkFont_ = gw::MakeTahoma(11, false, true);
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

    ODPath.Title = "Executable Path";
    ODPath.Filter = std::string("*.exe\0*.exe\0", 12);
    ODPath.DefaultExt = "exe";
    ODPath.Options = OFN_EXPLORER | OFN_READONLY | OFN_HIDEREADONLY | OFN_ENABLESIZING;

    CreateControls();
}

// ---- building ---------------------------------------------------------------

HWND TfrmSettings::AddControl(Page page, const char* className, const char* text, DWORD style, DWORD exStyle,
                              int left, int top, int width, int height, HFONT font) {
    // WS_CLIPSIBLINGS keeps the group boxes and the tab control, which lie below
    // in the z-order, from painting over the controls inside them.
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, left, top, width,
                                   height, Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)),
                                   GetModuleHandleA(nullptr), nullptr);
    if (control == nullptr) throw gw::Error(gw::SystemErrorText(GetLastError()));
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    placed_.push_back({control, page});
    return control;
}

HWND TfrmSettings::AddPageControl(Page page, const char* className, const char* text, DWORD style, DWORD exStyle,
                                  int left, int top, int width, int height, HFONT font) {
    // Only the active page's controls are visible.
    if (page == activePage_) style |= WS_VISIBLE;
    return AddControl(page, className, text, style, exStyle, left, top, width, height, font);
}

HWND TfrmSettings::AddLabel(Page page, const char* text, int left, int top, HFONT font, DWORD style) {
    // Measured on the window's own device context, with some room to spare: under
    // Wine the drawn glyphs of bold text run a few pixels wider than measured.
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, font);
    RECT size{0, 0, 0, 0};
    DrawTextA(dc, text, -1, &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    return AddPageControl(page, "STATIC", text, SS_LEFT | SS_NOPREFIX | style, 0, left, top,
                          size.right + size.right / 10 + 2, 13, font);
}

HWND TfrmSettings::AddPicture(Page page, const char* resource, gw::UniqueBitmap& bitmap, int left, int top,
                              int width, int height, bool clickable) {
    HWND picture = AddPageControl(page, "STATIC", "", SS_BITMAP | (clickable ? SS_NOTIFY : 0), 0, left, top, width,
                                  height, font_.get());
    // A picture missing from the resources shows nothing.
    bitmap = gw::LoadBitmapResource(resource);
    if (bitmap) SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
    SetWindowPos(picture, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return picture;
}

void TfrmSettings::CreateControls() {
    // Created first so that it comes first in the tab order; moved to the bottom of
    // the z-order at the end so that the pages' controls draw on top of it.
    PCSettings = AddControl(pageAbout, WC_TABCONTROLA, "", WS_VISIBLE | WS_TABSTOP, 0, 8, 8, 412, 193, font_.get());
    placed_.pop_back();  // the tab control shows with every page
    const char* titles[] = {"About", "Battlefield 2", "Misc"};
    for (int i = 0; i < 3; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(titles[i]);
        SendMessageA(PCSettings, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // The pages fill the tab control's display area.
    RECT area{0, 0, 412, 193};
    SendMessageA(PCSettings, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    POINT page{8 + area.left, 8 + area.top};

    CreateAboutPage(page);
    CreateBF2Page(page);
    CreateMiscPage(page);

    btnSave = AddControl(pageAbout, "BUTTON", "Ok", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 8, 209, 75, 25,
                         font_.get());
    placed_.pop_back();
    btnCancel = AddControl(pageAbout, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 96, 209, 75,
                           25, font_.get());
    placed_.pop_back();

    SetWindowPos(PCSettings, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    focus_ = PCSettings;
}

// Each group box is created after the controls inside it, so that it lies below
// them in the z-order.

void TfrmSettings::CreateAboutPage(POINT page) {
    const Page p = pageAbout;
    const int x = page.x + 3, y = page.y + 3;  // GBAbout's origin
    lDev = AddLabel(p, "Gatewright v4.0.1.89", x + 16, y + 24, boldFont_.get());
    lDev2 = AddLabel(p, "Code - Tamsin Oakridge", x + 16, y + 51, font_.get());
    lDev3 = AddLabel(p, "Skin   - Jorund Vale", x + 16, y + 70, font_.get());
    imgAbout = AddPicture(p, "IMGABOUT", aboutBitmap_, x + 232, y + 20, 150, 44, false);
    lURL1 = AddLabel(p, GATEWRIGHT_COMMUNITY_SITE_URL, x + 16, y + 110, linkFont_.get(), SS_NOTIFY);
    Label1 = AddLabel(p, GATEWRIGHT_PROJECT_SITE_TEXT, x + 16, y + 129, linkFont_.get(), SS_NOTIFY);
    Bevel1 = AddPageControl(p, "STATIC", "", SS_ETCHEDVERT, 0, x + 211, y + 20, 2, 122, font_.get());
    imgPaypal = AddPicture(p, "IMGPAYPAL", paypalBitmap_, x + 280, y + 110, 62, 31, true);
    Image1 = AddPicture(p, "IMAGE1", licenceBitmap_, x + 266, y + 72, 88, 32, true);
    GBAbout = AddPageControl(p, "BUTTON", "About", BS_GROUPBOX, 0, page.x + 3, page.y + 3, 398, 159, font_.get());
}

void TfrmSettings::CreateBF2Page(POINT page) {
    const Page p = pageBF2;
    const int x = page.x + 3, y = page.y + 3;  // GB's origin
    const DWORD check = WS_TABSTOP | BS_AUTOCHECKBOX;
    cbFullscreen = AddPageControl(p, "BUTTON", "Fullscreen", check, 0, x + 16, y + 24, 65, 17,
                                  font_.get());
    SetChecked(cbFullscreen, true);
    cbNoMovie = AddPageControl(p, "BUTTON", "Skip Movies", check, 0, x + 16, y + 55, 81, 17, font_.get());
    cbOwnPath = AddPageControl(p, "BUTTON", "Own Path", check, 0, x + 16, y + 86, 81, 17, font_.get());
    cbCustomPara = AddPageControl(p, "BUTTON", "Custom Parameters", check, 0, x + 16, y + 120, 121, 17, font_.get());
    // The height of a drop-down list is that of its open list; the closed box takes
    // its height from the font.
    CBRes = AddPageControl(p, WC_COMBOBOXA, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | WS_DISABLED, 0,
                           x + 264, y + 22, 121, 200, font_.get());
    for (const char* size : kResolutions) SendMessageA(CBRes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    SendMessageA(CBRes, CB_SETCURSEL, 2, 0);
    ePath = AddPageControl(p, WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED,
                           WS_EX_CLIENTEDGE, x + 195, y + 84, 166, 21, font_.get());
    btnOpen = AddPageControl(p, "BUTTON", "O", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED, 0, x + 365, y + 84, 20, 21,
                             font_.get());
    ePara = AddPageControl(p, WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL | WS_DISABLED, WS_EX_CLIENTEDGE, x + 267,
                           y + 117, 118, 21, font_.get());
    lWinRes = AddLabel(p, "Window Resolution:", x + 163, y + 25, font_.get(), WS_DISABLED);
    Bevel2 = AddPageControl(p, "STATIC", "", SS_ETCHEDVERT, 0, x + 149, y + 20, 2, 122, font_.get());
    lPath = AddLabel(p, "Path:", x + 163, y + 87, font_.get(), WS_DISABLED);
    Label3 = AddLabel(p, "Custom Parameters:", x + 163, y + 120, font_.get(), WS_DISABLED);
    GB = AddPageControl(p, "BUTTON", "Battlefield 2", BS_GROUPBOX, 0, page.x + 3, page.y + 3, 398, 159, font_.get());
}

void TfrmSettings::CreateMiscPage(POINT page) {
    const Page p = pageMisc;
    int x = page.x + 3, y = page.y + 3;  // GBPW's origin
    // An edit with its label above it, 3 pixels apart.
    eUserNameLabel = AddPageControl(p, "STATIC", "Username", SS_LEFT | SS_NOPREFIX, 0, x + 16, y + 40 - 16, 48, 13,
                                    font_.get());
    eUserName = AddPageControl(p, WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, x + 16, y + 40, 161,
                               21, font_.get());
    ePWLabel = AddPageControl(p, "STATIC", "Password", SS_LEFT | SS_NOPREFIX, 0, x + 16, y + 80 - 16, 46, 13,
                              font_.get());
    ePW = AddPageControl(p, WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, WS_EX_CLIENTEDGE, x + 16,
                         y + 80, 161, 21, font_.get());
    // The bullet of the code page (0x95 in 1252), whatever the control's default is.
    SendMessageA(ePW, EM_SETPASSWORDCHAR, 0x95, 0);
    // A longer text would not fit the credential block with its closing zero byte.
    SendMessageA(eUserName, EM_LIMITTEXT, MaxCredentialLength, 0);
    SendMessageA(ePW, EM_LIMITTEXT, MaxCredentialLength, 0);
    Label4 = AddPageControl(p, "STATIC", "Note: Your data will be saved in encrypted form.", SS_LEFT | SS_NOPREFIX, 0,
                            x + 16, y + 126, 161, 30, font_.get());
    GBPW = AddPageControl(p, "BUTTON", "EA/BF2 Password", BS_GROUPBOX, 0, page.x + 3, page.y + 3, 198, 159,
                          font_.get());

    x = page.x + 207;  // GroupBox1's origin
    cbAutoUpdate = AddPageControl(p, "BUTTON", "Check for updates on startup", WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                                  x + 16, y + 24, 175, 17, font_.get());
    SetChecked(cbAutoUpdate, true);
    cbUTXT = AddPageControl(p, "BUTTON", "Search utxt files for MODDESC", WS_TABSTOP | BS_AUTOCHECKBOX, 0, x + 16,
                            y + 47, 175, 17, font_.get());
    SetChecked(cbUTXT, true);
    Label5 = AddPageControl(p, "STATIC",
                            "Note: Searching for utxt files may increase the startup time of the launcher",
                            SS_LEFT | SS_NOPREFIX, 0, x + 16, y + 112, 161, 44, font_.get());
    GroupBox1 =
        AddPageControl(p, "BUTTON", "Launcher", BS_GROUPBOX, 0, page.x + 207, page.y + 3, 194, 159, font_.get());
}

void TfrmSettings::SetActivePage(Page page) {
    activePage_ = page;
    SendMessageA(PCSettings, TCM_SETCURSEL, page, 0);
    for (const Placed& control : placed_)
        ShowWindow(control.handle, control.page == page ? SW_SHOWNA : SW_HIDE);
    // The group boxes leave their inside to the window below them, so the whole
    // page area is painted anew rather than only where controls went away.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- logic ------------------------------------------------------------------

void TfrmSettings::ShowSettings(const CSettings& settings) {
    SetChecked(cbFullscreen, settings.Fullscreen);
    SetChecked(cbNoMovie, settings.SkipMovies);
    SetChecked(cbOwnPath, settings.UseOwnPath);
    SetChecked(cbCustomPara, settings.UseCustomCmd);
    SetChecked(cbAutoUpdate, settings.AutoUpdate);
    // An index outside the list selects nothing (said explicitly: not every list
    // control clears its selection for an index past its end).
    bool listed = settings.Resolution >= 0 && settings.Resolution < static_cast<int>(std::size(kResolutions));
    SendMessageA(CBRes, CB_SETCURSEL, listed ? static_cast<WPARAM>(settings.Resolution) : static_cast<WPARAM>(-1), 0);
    SetChecked(cbUTXT, settings.SearchInsideUTXT);
    SetWindowTextA(ePara, settings.CustomCmd.c_str());
    SetWindowTextA(ePath, settings.OwnPath.c_str());
    // An empty account setting leaves what the box holds, such as a name typed
    // before a Cancel.
    if (!settings.UserName.empty()) SetWindowTextA(eUserName, settings.UserName.c_str());
    if (!settings.UserPW.empty()) SetWindowTextA(ePW, settings.UserPW.c_str());
    cbFullscreenClick();
    cbOwnPathClick();
    cbCustomParaClick();
}

void TfrmSettings::StoreSettings(CSettings& settings) const {
    // Both stored forms are made first, so that an account text that cannot be
    // stored leaves every setting as it was.
    std::string userName = StoredCredential(TextOf(eUserName), "user name");
    std::string password = StoredCredential(TextOf(ePW), "password");
    settings.Fullscreen = Checked(cbFullscreen);
    settings.SkipMovies = Checked(cbNoMovie);
    settings.UseOwnPath = Checked(cbOwnPath);
    settings.AutoUpdate = Checked(cbAutoUpdate);
    settings.CustomCmd = TextOf(ePara);
    settings.UseCustomCmd = Checked(cbCustomPara);
    settings.OwnPath = TextOf(ePath);
    settings.Resolution = static_cast<int>(SendMessageA(CBRes, CB_GETCURSEL, 0, 0));  // CB_ERR (-1) for none
    settings.SearchInsideUTXT = Checked(cbUTXT);
    settings.UserName = userName;
    settings.UserPW = password;
}

void TfrmSettings::Close() {
    FormClose();
    Hide();
}

// ---- event handlers -----------------------------------------------------------

void TfrmSettings::OnShow() { FormShow(); }

void TfrmSettings::FormShow() {
    if (frmMain != nullptr) CenterOver(frmMain->Handle());
    ShowSettings(GetSettings());
}

void TfrmSettings::FormClose() {
    if (frmMain != nullptr) frmMain->SetEnabled(true);
}

// Disabling a control never clears its value: OK stores it all the same.
void TfrmSettings::cbFullscreenClick() {
    bool windowed = !Checked(cbFullscreen);
    EnableControl(lWinRes, windowed);
    EnableControl(CBRes, windowed);
}

void TfrmSettings::cbOwnPathClick() {
    bool own = Checked(cbOwnPath);
    EnableControl(lPath, own);
    EnableControl(ePath, own);
    EnableControl(btnOpen, own);
}

void TfrmSettings::cbCustomParaClick() {
    bool custom = Checked(cbCustomPara);
    EnableControl(Label3, custom);
    EnableControl(ePara, custom);
}

void TfrmSettings::btnOpenClick() {
    if (ODPath.Execute(Handle())) SetWindowTextA(ePath, ODPath.FileName.c_str());
}

void TfrmSettings::btnSaveClick() {
    CSettings& settings = GetSettings();
    StoreSettings(settings);
    // A failed write raises here: no restart, and the dialog stays open.
    settings.Save();
    // The new launcher reads the file just written; this one ends once control
    // returns to the message loop.
    gw::ShellOpen(gw::Application::Get().ExeName());
    gw::Application::Get().Terminate();
    Close();
}

void TfrmSettings::btnCancelClick() { Close(); }

void TfrmSettings::lURL1Click() { gw::ShellOpen(GATEWRIGHT_COMMUNITY_SITE_URL); }

void TfrmSettings::Label1Click() { gw::ShellOpen(GATEWRIGHT_PROJECT_SITE_URL); }

void TfrmSettings::imgPaypalClick() { gw::ShellOpen(GATEWRIGHT_DONATION_URL); }

void TfrmSettings::Image1Click() { gw::ShellOpen(GATEWRIGHT_LICENCE_URL); }

// ---- messages -----------------------------------------------------------------

bool TfrmSettings::IsLink(HWND control) const noexcept {
    return control != nullptr && (control == lURL1 || control == Label1 || control == imgPaypal || control == Image1);
}

void TfrmSettings::OnCommand(HWND control, UINT code) {
    if (control == nullptr) return;  // Enter and Escape (IDOK, IDCANCEL) do nothing here
    if (code == BN_CLICKED) {  // also STN_CLICKED, which has the same value
        if (control == cbFullscreen) cbFullscreenClick();
        else if (control == cbOwnPath) cbOwnPathClick();
        else if (control == cbCustomPara) cbCustomParaClick();
        else if (control == btnOpen) btnOpenClick();
        else if (control == btnSave) btnSaveClick();
        else if (control == btnCancel) btnCancelClick();
        else if (control == lURL1) lURL1Click();
        else if (control == Label1) Label1Click();
        else if (control == imgPaypal) imgPaypalClick();
        else if (control == Image1) Image1Click();
    }
}

LRESULT TfrmSettings::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->hwndFrom == PCSettings && header->code == TCN_SELCHANGE)
                SetActivePage(static_cast<Page>(SendMessageA(PCSettings, TCM_GETCURSEL, 0, 0)));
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
                if (focus_ == nullptr || !IsWindowVisible(focus_) || !IsWindowEnabled(focus_)) focus_ = PCSettings;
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

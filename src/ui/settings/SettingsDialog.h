#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "window/Handles.h"
#include "window/OpenDialog.h"
#include "window/Window.h"

struct SettingsValues;

// The settings dialog: hidden at start, shown while its owner window is disabled
// (the main window's settings button does both). OK stores every setting, writes
// settings.ini and restarts the launcher; Cancel and the close box only hide it.
// Whatever closes it enables the owner again. It lives until the process ends and
// keeps its last page between showings.
class TfrmSettings : public gw::Window {
public:
    // `owner` is the window the dialog is centred over and enables when it closes.
    explicit TfrmSettings(HWND owner = nullptr);
    // The window goes first: its controls draw with the fonts and pictures below.
    ~TfrmSettings() override { Destroy(); }

    // Pages of PCSettings, in tab order.
    enum Page : int { pageAbout = 0, pageBF2 = 1, pageMisc = 2 };

    // ---- controls: all are children of the dialog window; the ones inside a group
    // box are placed relative to it, and the group box relative to its page ----
    HWND PCSettings = nullptr;
    // About
    HWND GBAbout = nullptr;
    HWND lDev = nullptr;
    HWND lDev2 = nullptr;
    HWND lDev3 = nullptr;
    HWND imgAbout = nullptr;
    HWND lURL1 = nullptr;
    HWND Label1 = nullptr;
    HWND Bevel1 = nullptr;
    HWND imgPaypal = nullptr;
    HWND Image1 = nullptr;
    // Battlefield 2
    HWND GB = nullptr;
    HWND lWinRes = nullptr;
    HWND Bevel2 = nullptr;
    HWND lPath = nullptr;
    HWND Label3 = nullptr;
    HWND cbFullscreen = nullptr;
    HWND cbNoMovie = nullptr;
    HWND cbOwnPath = nullptr;
    HWND cbCustomPara = nullptr;
    HWND CBRes = nullptr;
    HWND ePath = nullptr;
    HWND btnOpen = nullptr;
    HWND ePara = nullptr;
    // Misc
    HWND GBPW = nullptr;
    HWND Label4 = nullptr;
    HWND eUserNameLabel = nullptr;
    HWND eUserName = nullptr;
    HWND ePWLabel = nullptr;
    HWND ePW = nullptr;
    HWND GroupBox1 = nullptr;
    HWND Label5 = nullptr;
    HWND cbAutoUpdate = nullptr;
    HWND cbUTXT = nullptr;
    // on the window
    HWND btnSave = nullptr;
    HWND btnCancel = nullptr;

    // The file chooser of btnOpen.
    gw::OpenDialog ODPath;

    // ---- event handlers ----
    void FormShow();
    void FormClose();
    void cbFullscreenClick();
    void cbOwnPathClick();
    void cbCustomParaClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnCancelClick();
    void lURL1Click();
    void Label1Click();
    void imgPaypalClick();
    void Image1Click();

    // ---- the dialog's logic over its controls (the handlers use these) ----
    // Puts the settings into the controls and applies the three enabling rules.
    void ShowSettings(const SettingsValues& settings);
    // Copies the controls into the settings, the account texts in their stored
    // form. Raises an error, changing nothing, when an account text cannot be
    // stored so that it reads back.
    void StoreSettings(SettingsValues& settings) const;

    // Closes the dialog as OK, Cancel and the close box do: FormClose, then hidden.
    void Close();

    [[nodiscard]] Page ActivePage() const noexcept { return activePage_; }
    void SetActivePage(Page page);

protected:
    void OnShow() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Controls are made once and placed, with their fonts and pictures, for the
    // window's scale; again when it moves to a monitor of another DPI.
    void CreateControls();
    HWND AddControl(const char* className, const char* text, DWORD style, DWORD exStyle, HFONT font);
    // Gives the tab control its pages.
    void AddPages();
    void MakeFonts();
    void PlaceControls();
    void OnScaleChanged() override;
    // Where the pages begin, in layout units, once the tab control (at `tabs`) has
    // its place.
    POINT PageOrigin(POINT tabs) const;
    // The font of a kind the control table names: plain, bold or link.
    [[nodiscard]] HFONT FontOfKind(int kind) const { return fonts_.at(static_cast<std::size_t>(kind)).get(); }
    // The width a label takes for its text, in device pixels.
    int LabelWidth(const char* text, HFONT font) const;
    void SetDesignedState();
    // Enables or disables the controls that the check box's rule governs.
    void ApplyRule(HWND TfrmSettings::*box);
    [[nodiscard]] HWND Owner() const noexcept;

    void OnCommand(HWND control, UINT code);
    bool IsLink(HWND control) const noexcept;

    std::array<gw::UniqueFont, 3> fonts_;
    std::vector<gw::UniqueBitmap> pictures_;
    int nextId_ = 100;  // clear of IDOK and IDCANCEL, which Enter and Escape send
    Page activePage_ = pageAbout;
    HWND focus_ = nullptr;
};

// The longest account name or password, in bytes, that fits the credential block
// together with its closing zero byte.
constexpr int MaxCredentialLength = 127;

// True when `stored` lies within one line of settings.ini and decrypts to `text`
// without the blanks at its ends, i.e. when storing it loses nothing.
bool CredentialReadsBack(const std::string& text, const std::string& stored);

#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "settings/SettingsValues.h"
#include "window/Handles.h"
#include "window/OpenDialog.h"
#include "window/Window.h"

namespace gw::ui {

struct ControlRow;

// The settings dialog: hidden at start, shown while its owner window is disabled
// (the main window's settings button does both). It edits the values it is given
// (ShowValues) and hands what its controls hold to OnOk, the account in plain text;
// Cancel and the close box only hide it. Whatever closes it enables the owner again.
// It keeps its last page between showings.
class SettingsDialog : public gw::Window {
public:
    // `owner` is the window the dialog is centred over and enables when it closes.
    explicit SettingsDialog(HWND owner = nullptr);
    // The window goes first: its controls draw with the fonts and pictures below.
    ~SettingsDialog() override { Destroy(); }

    // Pages of pageTabs, in tab order.
    enum Page : int { pageAbout = 0, pageBF2 = 1, pageMisc = 2, pageOnline = 3 };

    // The controls: all are children of the dialog window; the ones inside a group
    // box are placed relative to it, and the group box relative to its page. Only the
    // dialog reaches them: the rest of the program sees its values.
    struct Controls {
        HWND pageTabs = nullptr;
        // About
        HWND aboutGroup = nullptr;
        HWND lDev = nullptr;
        HWND lDev2 = nullptr;
        HWND lDev3 = nullptr;
        HWND imgAbout = nullptr;
        HWND lURL1 = nullptr;
        HWND projectSiteLink = nullptr;
        HWND aboutDivider = nullptr;
        HWND imgPaypal = nullptr;
        HWND licencePicture = nullptr;
        // Battlefield 2
        HWND gameGroup = nullptr;
        HWND lWinRes = nullptr;
        HWND gameDivider = nullptr;
        HWND lPath = nullptr;
        HWND customParaLabel = nullptr;
        HWND cbFullscreen = nullptr;
        HWND cbNoMovie = nullptr;
        HWND cbOwnPath = nullptr;
        HWND cbCustomPara = nullptr;
        HWND resolutionBox = nullptr;
        HWND ePath = nullptr;
        HWND btnOpen = nullptr;
        HWND ePara = nullptr;
        HWND btnGameFolder = nullptr;
        HWND gameFolderLabel = nullptr;
        // Misc
        HWND accountGroup = nullptr;
        HWND accountNote = nullptr;
        HWND eUserNameLabel = nullptr;
        HWND eUserName = nullptr;
        HWND ePWLabel = nullptr;
        HWND ePW = nullptr;
        HWND launcherGroup = nullptr;
        HWND searchNote = nullptr;
        HWND cbAutoUpdate = nullptr;
        HWND cbUTXT = nullptr;
        // Online
        HWND onlineGroup = nullptr;
        HWND cbShowPlayers = nullptr;
        HWND cbJoinLinks = nullptr;
        HWND cbAlerts = nullptr;
        HWND cbAutostart = nullptr;
        // on the window
        HWND btnSave = nullptr;
        HWND btnCancel = nullptr;
    };

    // ---- event handlers ----
    void FormShow();
    void FormClose();
    void cbFullscreenClick();
    void cbOwnPathClick();
    void cbCustomParaClick();
    void cbAlertsClick();
    void btnOpenClick();
    void btnGameFolderClick();
    void btnSaveClick();
    void btnCancelClick();
    void OnCommunitySiteClicked();
    void OnProjectSiteClicked();
    void OnDonationClicked();
    void OnLicenceClicked();

    // What OK does with the values the controls hold (Values). An error it raises
    // goes to the error box and the dialog stays open.
    std::function<void(const settings::SettingsValues&)> OnOk;

    // The folder the player chose with "Game folder...": stored when it holds the game;
    // an error it raises (a folder without the game) goes to the error box.
    std::function<void(const std::string& folder)> OnGameFolderChosen;
    // Shows the game's folder in use beside "Game folder..." (empty: none found).
    void ShowGameFolder(const std::string& folder);

    // ---- the values the dialog edits ----
    // Puts the values into the controls and applies the three enabling rules. An
    // empty account text leaves its box as it is (a name typed before a Cancel).
    void ShowValues(const settings::SettingsValues& values);
    // The values the controls hold, the account texts as typed; a resolution that
    // selects nothing is -1.
    [[nodiscard]] settings::SettingsValues Values() const;
    // Whether bf2:// join links open with this launcher is no setting of the file but
    // the system's: the controller tells the box what the system holds before the
    // dialog shows, and reads the player's choice on OK.
    void ShowJoinLinks(bool ours);
    [[nodiscard]] bool JoinLinksWanted() const;
    // Whether the main window shows who is playing, which is kept beside the eleven
    // values ([Servers] ShowPlayers): given before the dialog shows, read on OK.
    void ShowShowPlayers(bool show);
    [[nodiscard]] bool ShowPlayersWanted() const;
    // Whether the launcher stays in the notification area and tells of friends playing
    // ([Servers] Alerts), kept beside the eleven values: given before the dialog
    // shows, read on OK.
    void ShowAlerts(bool on);
    [[nodiscard]] bool AlertsWanted() const;
    // Whether the launcher starts at login, which is the system's, not the file's (the
    // Run key, or the Linux desktop's autostart entry): the controller tells the box
    // whether the launcher's own entry is there. The box is enabled only while the
    // alerts' box is ticked, and wanted only while both are: unticking the alerts asks
    // for the start at login to go too.
    void ShowAutostart(bool ours);
    [[nodiscard]] bool AutostartWanted() const;

    // Closes the dialog as OK, Cancel and the close box do: FormClose, then hidden.
    void Close();

    [[nodiscard]] Page ActivePage() const noexcept { return activePage_; }
    void SetActivePage(Page page);

protected:
    void OnShow() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend struct SettingsDialogProbe;  // the tests' view of the controls

    Controls controls_;
    // The file chooser of btnOpen.
    gw::OpenDialog exeChooser_;

    // Controls are made once and placed, with their fonts and pictures, for the
    // window's scale; again when it moves to a monitor of another DPI.
    void CreateControls();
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
    // A text's width on one line, and its height broken into lines of `width`, in
    // `font`, in device pixels.
    int TextWidth(const char* text, HFONT font) const;
    int TextHeight(const char* text, HFONT font, int width) const;
    // The size of a control for its text in its font, at least its `designed` size
    // (device pixels).
    SIZE FittedSize(const ControlRow& row, SIZE designed) const;
    // Gives every control room for its text: a control that the one before it now
    // reaches moves right, each group box holds its controls, the tab control its
    // pages, and the controls below it move down with it. `places` are the controls'
    // rectangles in the window (device pixels, in the order of the control table);
    // returns the client size that holds them, at least the designed one.
    SIZE FitControls(std::vector<RECT>& places) const;
    void SetDesignedState();
    // Enables or disables the controls that the check box's rule governs.
    void ApplyRule(HWND Controls::*box);
    [[nodiscard]] HWND Owner() const noexcept;

    void OnCommand(HWND control, UINT code);
    bool IsLink(HWND control) const noexcept;

    std::array<gw::UniqueFont, 3> fonts_;
    std::vector<gw::UniqueBitmap> pictures_;
    Page activePage_ = pageAbout;
    HWND focus_ = nullptr;
};

}  // namespace gw::ui

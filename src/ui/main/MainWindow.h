#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Mod.h"
#include "servers/ModActivity.h"
#include "ui/main/RowMenu.h"
#include "window/Control.h"
#include "window/Form.h"
#include "window/Handles.h"
#include "window/Memo.h"
#include "window/PictureButton.h"

namespace gw::ui {

// Raises an event of the window's owner; an event left unset does nothing.
inline void Raise(const std::function<void()>& event) {
    if (event) event();
}

// The skin buttons of the main window.
enum class SkinButton {
    Close,
    Settings,
    Start,
    ModHP,
    DescScrollDown,
    DescScrollUp,
    ModListUp,
    ModListDown,
    FindServers
};
inline constexpr int SkinButtonCount = 9;

// One of the six list rows (row k: imgModListk, imgModListk_SEL, eModk and eModVk,
// and imgLivek on its tick). Its picture is a button, lit while the pointer is over it
// or its labels; the selection picture lies on it and the labels above both. The lamp
// on the tick left of it shows while its mod has players online.
struct ListRow {
    gw::PictureButton* Picture = nullptr;
    gw::Picture* Selection = nullptr;
    gw::Label* Title = nullptr;
    gw::Label* Version = nullptr;
    gw::Picture* Live = nullptr;
};

// The catalogue index that a key moves the selection to, among `count` mods of which
// `firstVisible` shows in the first row and `selected` is selected (-1: none); -1
// when the key moves nothing. Up and Down go one mod, Page Up and Page Down a page of
// six, Home and End to the ends; without a selection, Up, Down, Page Up and Page Down
// select the first mod shown.
int KeySelection(UINT key, int count, int firstVisible, int selected);

// The fonts of the main window, made for its scale. A base class of it, so that they
// are destroyed after it and its memo, which draw with them.
struct MainWindowFonts {
    void MakeFonts(gw::Scaling scale);
    gw::UniqueFont WindowFont;   // Tahoma 11: the window's own, the description lines and the memo
    gw::UniqueFont TitleFont;    // Tahoma 13 bold: mod titles
    gw::UniqueFont VersionFont;  // Tahoma 13: mod versions
};

// The launcher's skinned main window: its pictures, buttons and labels
// (MainLayout.cpp), what the buttons and the header do (SkinHandlers.cpp), the
// six-row mod list (ModList.cpp) and the description panel (DescriptionPanel.cpp).
// It shows the catalogue it is given and keeps its own view of it (the first row
// shown, the selection, the first description line); what the Start, Settings,
// homepage and close buttons do is up to the owner, through the events below.
class MainWindow : private MainWindowFonts, public gw::Form {
public:
    // The window's class: other programs, and a launcher waiting for its successor,
    // find the main window by it.
    static constexpr const char* ClassName = "TfrmMain";
    static constexpr int RowCount = 6;
    static constexpr int DescLineCount = 5;

    // Creates the window, hidden; the catalogue must outlive it.
    explicit MainWindow(const catalogue::ModCatalogue& catalogue);
    ~MainWindow() override;

    // The actions of the buttons imgStart, imgSettings, imgModHP and imgClose; the
    // system's close command (WM_CLOSE) also runs OnClose.
    std::function<void()> OnStart;
    std::function<void()> OnSettings;
    std::function<void()> OnHomepage;
    std::function<void()> OnClose;
    // The row menu's "Open mod folder" and "Create desktop shortcut", for the
    // selected mod.
    std::function<void()> OnOpenModFolder;
    std::function<void()> OnCreateShortcut;
    // The row menu's "Find servers", its skin button and Ctrl+F: the servers window, for the selected
    // mod (all installed mods while none is selected).
    std::function<void()> OnFindServers;
    // Whether the homepage button would open a mod's address: enables the row menu's
    // "Open homepage", and undims the button while that mod is selected. Unset, both
    // stay disabled for every mod. With no mod selected the button shows as the skin
    // draws it.
    std::function<bool(const catalogue::Mod&)> CanOpenHomepage;
    // The row menu's recent servers of a mod, newest first, as "Rejoin" names them; and
    // the choice of the one at this index of them, for the selected mod.
    std::function<std::vector<std::string>(const catalogue::Mod&)> RecentServersOf;
    std::function<void(std::size_t index)> OnRejoin;
    // Runs each time the window is about to become visible; an error it raises is
    // shown in the error box and the window is shown all the same.
    std::function<void()> OnShowing;
    // Runs once, when the window has first become visible and its messages are being
    // dispatched: what must not hold the window back (a warning) comes here.
    std::function<void()> OnShown;
    // Runs each time the window becomes the active one (the player comes back to it).
    std::function<void()> OnActivated;

    // ---- mod list ----
    // Refills the six rows from the catalogue, from the first visible mod on.
    void RefillRows();
    // Moves the list by one mod (+1 down: imgModListDown; -1 up: imgModListUp) when
    // it can, clearing the selection; refills the rows in every case.
    void StepList(int delta);
    // Selects the mod of row k (0-based): a click on imgModListk, eModk or eModVk. An
    // empty row changes nothing.
    void SelectRow(int row);
    // Selects the mod at a catalogue index as a click on its row would, first moving
    // the list as little as brings it into the six rows. An index outside the
    // catalogue changes nothing.
    void SelectMod(int index);
    // Shows the list from the mod at a catalogue index in row 1, or from the last six
    // mods when it lies among them, clearing the selection when the list moves, as a
    // step does. An index outside the catalogue changes nothing.
    void ShowFromMod(int index);
    // A key pressed while the window is active (repeat: held down): the list keys of
    // KeySelection move the selection, Enter starts the selected mod as Start does
    // (once, however long it is held), Ctrl+F raises OnFindServers. Nothing while the
    // window is disabled. Returns
    // whether the key was one of these.
    bool KeyDown(UINT key, bool repeat);
    // The wheel over the list: each notch is one step of the list, up when it turns
    // away from the player.
    void WheelList(int notches);
    // Tells in the description panel why the list is empty (the game was not found),
    // while the catalogue holds no mod; nothing once it holds one.
    void ShowEmptyListReason(const std::string& reason);

    // The catalogue index shown in row 1.
    [[nodiscard]] int FirstVisible() const noexcept { return firstVisible_; }
    // The catalogue index of the selected mod; -1 while none is.
    [[nodiscard]] int Selected() const noexcept { return selected_; }
    // The selected mod, or null while none is: what Start, the homepage button and
    // the row menu act on.
    [[nodiscard]] const catalogue::Mod* SelectedMod() const noexcept { return catalogue_.Find(selected_); }

    // ---- row menu ----
    // A right click on row k: selects its mod and opens its menu (RowMenuItems), then
    // runs the command chosen. An empty row has no menu.
    void OpenRowMenu(int row);
    // What choosing a command of the row menu does: Start and Open homepage raise
    // OnStart and OnHomepage, as their buttons do; the others raise their events.
    void RunRowCommand(RowCommand command);

    // ---- description panel ----
    // Shows `text` wrapped, from the first line shown on; an empty text blanks the
    // five lines and keeps the last text for the scroll buttons.
    void ShowDescription(std::string text);
    // The first of the wrapped description lines the panel shows.
    [[nodiscard]] int FirstDescriptionLine() const noexcept { return descLine_; }
    // `delta` lines down (+1: imgDescScrollDown, without limit) or up (-1:
    // imgDescScrollUp, down to line 0), over the last text shown.
    void ScrollDescription(int delta);
    // The wheel over the panel: each notch scrolls one line, up when it turns away
    // from the player.
    void WheelDescription(int notches);

    // ---- who is playing ----
    // What the server list says of each mod, by catalogue index; empty while nothing
    // is known (not read yet, or the list could not be read). It lights the lamp of
    // each row whose mod has players online, and the players line
    // (ModActivityText) tells the selected mod's; with nothing known, or no mod
    // selected, the lamps are off and the line is empty.
    void ShowActivity(std::vector<servers::ModActivity> byMod);
    // The line left of the Find servers button.
    [[nodiscard]] const gw::Label& PlayersLine() const { return *playersLine_; }

    // ---- skin ----
    // A press on the header (imgHeaderMouseDown): a left press drags the window,
    // translucent while it moves.
    void HeaderMouseDown(gw::MouseButton button);

    [[nodiscard]] const ListRow& Row(int row) const { return rows_.at(row); }
    [[nodiscard]] const gw::PictureButton& Button(SkinButton button) const {
        return *buttons_.at(static_cast<std::size_t>(button));
    }
    [[nodiscard]] gw::Label* DescLine(int line) const { return descLines_.at(line); }
    // The line wrapper: a memo never shown that breaks the start of the description
    // into the panel's lines. Made when first needed: an edit control loads the
    // common controls library, which a start that shows no description need not pay
    // for.
    [[nodiscard]] const gw::Memo& LineWrapper() { return Wrapper(); }

protected:
    void OnShow() override;
    void OnScaleChanged() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    gw::Memo& Wrapper();
    // Gives the labels and the memo the fonts of the window's scale, and the memo its
    // place.
    void ApplyScale();
    // Shows the list from catalogue index `first` on, without a selection; the rows
    // are refilled by the caller.
    void MoveList(int first);
    // What the description panel shows of a selected mod: its description, after its
    // whole version when the list's version column cannot show it whole.
    [[nodiscard]] std::string PanelText(const catalogue::Mod& mod) const;
    // Dims the homepage button while the selected mod has no address it would open.
    void ShowHomepageState();
    // What a click on a skin button does.
    void ClickButton(SkinButton button);
    void WheelOf(SkinButton button, gw::Control& control);
    void RowWide(int row, gw::Control& control);
    void RowLabel(int row, gw::Label& label);
    // The lamps of the rows shown and the selected mod's line, from activity_.
    void ShowRowsActivity();
    void ShowSelectedActivity();

    const catalogue::ModCatalogue& catalogue_;
    int firstVisible_ = 0;  // catalogue index shown in row 1
    int selected_ = -1;     // -1: no mod selected
    int descLine_ = 0;      // first wrapped description line shown in the panel
    std::array<gw::PictureButton*, SkinButtonCount> buttons_{};
    std::array<ListRow, RowCount> rows_{};
    std::array<gw::Label*, DescLineCount> descLines_{};
    std::unique_ptr<gw::Memo> lineWrapper_;       // holds the start of the description only; none until needed
    std::string description_;                     // the last non-empty description shown
    std::vector<servers::ModActivity> activity_;  // by catalogue index; empty: nothing known
    gw::Label* playersLine_ = nullptr;
    bool shownPosted_ = false;  // OnShown is on its way or has run
};

}  // namespace gw::ui

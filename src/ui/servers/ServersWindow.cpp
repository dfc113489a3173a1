// The servers window as a window: its controls and their places, and the filter they
// make. ServersWindowMessages.cpp takes its messages; ServersWindowRows.cpp fills the
// list and acts on its rows.
#include "ui/servers/ServersWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "ui/Skin.h"
#include "window/Application.h"
#include "window/Gdi.h"

namespace gw::ui {

namespace {

// The list's columns without the mod's, which is last.
constexpr int kColumnsWithoutMod = static_cast<int>(servers::Column::Mod);

// The combo box entry that lifts the choice of mod. SetMod adds it after the mod's title, or alone
// when there is no mod, so its index is 1 or 0; ChosenMod goes by the index and does not compare
// this text.
const char* const kScopeAll = "All installed mods";

// Asks the control itself: the boxes are BS_AUTOCHECKBOX and turn their own mark, so the window
// keeps no second copy of their state that could fall out of step.
bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

// An empty title stands for no mod and gives "Servers - all installed mods". SetMod relies on
// this, since it empties modTitle_ whenever the folder is empty.
std::string ServersWindowTitle(const std::string& modTitle) {
    return "Servers - " + (modTitle.empty() ? std::string("all installed mods") : modTitle);
}

// Builds the window in an order its steps depend on: the frame, its size on the screen, the fonts
// that AddControl hands out, the controls, the columns, then the contents, and the layout last.
ServersWindow::ServersWindow(HWND owner) {
    gw::Application::Get().EnsureCommonControls();
    Create({.className = "TfrmServers",
            .title = "Servers",
            .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
            // Tab moves between the controls, as in a dialog.
            .exStyle = WS_EX_CONTROLPARENT,
            .clientWidth = ServersClientSize.cx,
            .clientHeight = ServersClientSize.cy,
            .owner = owner});
    FitToScreen();
    // No control exists yet, so the null checks in MakeFonts pass over them all; this call only
    // fills the three font members, which the lines below need.
    MakeFonts();
    // The order of creation is also the order in which Tab goes through the controls, so a new
    // control belongs at its place in the sequence, not at the end.
    filterLabel_ = AddControl("STATIC", "Filter:", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
    filter_ = AddControl(WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    hideEmpty_ = AddControl("BUTTON", "Hide empty", WS_TABSTOP | BS_AUTOCHECKBOX);
    hideFull_ = AddControl("BUTTON", "Hide full", WS_TABSTOP | BS_AUTOCHECKBOX);
    favouritesOnly_ = AddControl("BUTTON", "Favourites only", WS_TABSTOP | BS_AUTOCHECKBOX);
    recentOnly_ = AddControl("BUTTON", "Recent", WS_TABSTOP | BS_AUTOCHECKBOX);
    friendsPlaying_ = AddControl("BUTTON", "Friends playing", WS_TABSTOP | BS_AUTOCHECKBOX);
    scope_ = AddControl(WC_COMBOBOXA, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    // LVS_OWNERDATA: the list stores no rows of its own and asks its parent for each cell it
    // draws. LVS_SHOWSELALWAYS keeps the selected server visible while the focus is elsewhere, as
    // in the filter field.
    list_ = AddControl(WC_LISTVIEWA, "", WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                       WS_EX_CLIENTEDGE);
    paneTitle_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS);
    // AddControl has just given the title the plain font, so the bold one is set over it.
    SendMessageA(paneTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    paneInfo_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX);
    // A static control lets mouse clicks fall through to its parent unless it has SS_NOTIFY, so
    // the links need that style to be clicked at all.
    for (HWND& link : paneLinks_) link = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_NOTIFY | SS_ENDELLIPSIS);
    paneNoteLabel_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX);
    // LVS_NOSORTHEADER: unlike those of the servers list, these headings do not work as buttons.
    players_ = AddControl(
        WC_LISTVIEWA, "",
        WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
        WS_EX_CLIENTEDGE);
    // The status line wraps where it has a row of its own (PlaceControls).
    statusLabel_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX);
    friendsButton_ = AddControl("BUTTON", "Friends...", WS_TABSTOP | BS_PUSHBUTTON);
    refresh_ = AddControl("BUTTON", "Refresh", WS_TABSTOP | BS_PUSHBUTTON);
    join_ = AddControl("BUTTON", "Join", WS_TABSTOP | BS_DEFPUSHBUTTON);
    close_ = AddControl("BUTTON", "Close", WS_TABSTOP | BS_PUSHBUTTON);

    // The first value is a mask: only these two style bits are touched, and others the control has
    // stay as they are.
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // The mod's column comes and goes with the mods in view (ShowModColumn).
    for (int i = 0; i < kColumnsWithoutMod; ++i) InsertServerColumn(i);
    SendMessageA(players_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int i = 0; i < PlayerColumnCount; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = i == static_cast<int>(PlayerColumn::Name) ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = Scale().Length(50);  // FitColumns sets the width
        // The field is not const because the same structure also serves to read a column back;
        // inserting only reads the text, so the cast does not let the title be written to.
        column.pszText = const_cast<char*>(PlayerColumnTitles[i]);
        SendMessageA(players_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    ShowPane();
    // Starts with no mod: the combo box holds the single entry for all mods and is disabled, and
    // the window gets its full title.
    SetMod({}, {});
    // Last, because the layout measures the texts of the labels, boxes and buttons and moves every
    // control, so all of them must exist by now.
    PlaceControls();
}

// The members are destroyed after this body has run, so the fonts outlive the controls only
// because the window is destroyed here.
ServersWindow::~ServersWindow() {
    // The window goes first: its controls draw with the font below.
    Destroy();
}

// Adds what all controls here share: they are visible and start with the plain font. MakeFonts
// must have run before, or font_ is still empty.
HWND ServersWindow::AddControl(const char* className, const char* text, DWORD style, DWORD exStyle) {
    return Window::AddControl(className, text, WS_VISIBLE | style, exStyle, font_.get());
}

// Makes the three fonts for the present scale and hands them out. WM_SETFONT passes a handle and
// not a copy, so the members must keep the fonts alive as long as the controls use them. Text
// widths change with the fonts, so a caller with controls in place has to lay them out again, as
// OnScaleChanged does.
void ServersWindow::MakeFonts() {
    // The new font goes to the controls before the old one is deleted.
    gw::UniqueFont font = ui::MakeFont(Scale().Length(11));
    gw::UniqueFont bold = ui::MakeFont(Scale().Length(12), true);
    gw::UniqueFont link = ui::MakeFont(Scale().Length(11), false, true);
    for (HWND control :
         {filterLabel_, filter_, hideEmpty_, hideFull_, favouritesOnly_, recentOnly_, friendsPlaying_, scope_, list_,
          paneInfo_, paneNoteLabel_, players_, statusLabel_, friendsButton_, refresh_, join_, close_})
        if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    if (paneTitle_ != nullptr) SendMessageA(paneTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(bold.get()), TRUE);
    for (HWND control : paneLinks_)
        if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(link.get()), TRUE);
    // Assigning deletes the font held until now; by this point no control in the lists above uses
    // it any more.
    font_ = std::move(font);
    boldFont_ = std::move(bold);
    linkFont_ = std::move(link);
}

// Measures in the control's own font, or in font_ when the control reports none. The result is
// widened by a twentieth and two pixels: a text measured at 100 gives 100 + 5 + 2 = 107.
int ServersWindow::TextWidth(HWND control, const std::string& text) const {
    const gw::WindowDc dc(Handle());
    const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    const gw::SelectScope selected(dc.Dc(), font != nullptr ? static_cast<HGDIOBJ>(font) : font_.get());
    RECT size{0, 0, 0, 0};
    // DT_CALCRECT only writes the size and draws nothing. DT_NOPREFIX counts an ampersand as a
    // character, as the labels with SS_NOPREFIX show it.
    DrawTextA(dc.Dc(), text.c_str(), -1, &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Some room to spare: under Wine the drawn glyphs can run wider than measured.
    return size.right + size.right / 20 + 2;
}

// The height of a line in the plain font only; LayOutPane gives the bold title a few pixels more
// on top of it.
int ServersWindow::LineHeight() const {
    const gw::WindowDc dc(Handle());
    const gw::SelectScope selected(dc.Dc(), font_.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.Dc(), &metrics);
    return metrics.tmHeight;
}

// Gathers all that the layout needs from the live window, so that LayOutServersWindow can work on
// numbers alone. Everything is in device pixels at the present scale.
ServersLayoutInput ServersWindow::LayoutInput() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    ServersLayoutInput input{.Scale = Scale(), .Client = {client.right, client.bottom}};
    input.FilterLabelText = TextWidth(filterLabel_, gw::WindowText(filterLabel_));
    // The order must be the same as in PlaceControls: index i carries a text's width into the
    // layout and brings that box's rectangle back. The same holds for the buttons below.
    const HWND boxes[] = {hideEmpty_, hideFull_, favouritesOnly_, recentOnly_, friendsPlaying_};
    for (std::size_t i = 0; i < input.BoxTexts.size(); ++i)
        input.BoxTexts[i] = TextWidth(boxes[i], gw::WindowText(boxes[i]));
    const HWND buttons[] = {friendsButton_, refresh_, join_, close_};
    for (std::size_t i = 0; i < input.ButtonTexts.size(); ++i)
        input.ButtonTexts[i] = TextWidth(buttons[i], gw::WindowText(buttons[i]));
    // Taken from status_, not read back from the label. This width decides whether the line fits
    // beside the buttons or gets a row of its own.
    input.StatusText = TextWidth(statusLabel_, status_);
    input.LineHeight = LineHeight();
    input.CheckWidth = GetSystemMetrics(SM_CXMENUCHECK) + Scale().Length(4);
    return input;
}

// Measures, computes the layout and moves the controls to it. Two results are kept:
// statusOnOwnRow_, and paneArea_, from which PlacePane can arrange the pane again without the
// rest.
void ServersWindow::PlaceControls() {
    const ServersLayout layout = LayOutServersWindow(LayoutInput());
    statusOnOwnRow_ = layout.StatusOnOwnRow;
    // SWP_NOZORDER makes the null second argument count for nothing and keeps the controls' order,
    // and with it the order of Tab.
    auto place = [](HWND control, const RECT& at) {
        SetWindowPos(control, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(filterLabel_, layout.FilterLabel);
    place(filter_, layout.Filter);
    const HWND boxes[] = {hideEmpty_, hideFull_, favouritesOnly_, recentOnly_, friendsPlaying_};
    for (std::size_t i = 0; i < layout.Boxes.size(); ++i) place(boxes[i], layout.Boxes[i]);
    // The height given to a drop-down combo box includes its opened list, hence the tall rectangle
    // from the layout; the closed box takes its height from its font.
    place(scope_, layout.Scope);
    const HWND buttons[] = {friendsButton_, refresh_, join_, close_};
    for (std::size_t i = 0; i < layout.Buttons.size(); ++i) place(buttons[i], layout.Buttons[i]);
    place(statusLabel_, layout.Status);
    place(list_, layout.List);
    paneArea_ = layout.Pane;
    PlacePane();
    // After both lists have their new sizes, since it reads their client areas.
    FitColumns();
}

// Shares each list's width out over its columns. At scale 1 the eight columns without the mod's
// want 822 pixels: with room for 800 the name gives up 22 and goes from 262 to 240. With the mod's
// column they want 942: with room for 780 the name falls to its least 120 and the map gives the
// last 20, from 150 to 130.
void ServersWindow::FitColumns() {
    RECT list{};
    GetClientRect(list_, &list);
    // The rows' room: the list's, less a scroll bar it may gain.
    const int room = list.right - GetSystemMetrics(SM_CXVSCROLL);
    const std::vector<int> widths = ServerColumnWidths(Scale(), room, modColumn_);
    // There are as many widths as columns, because modColumn_ says whether the ninth is there.
    // Widths that are already right are not set again, which spares the list needless redrawing.
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (SendMessageA(list_, LVM_GETCOLUMNWIDTH, i, 0) != widths[i])
            SendMessageA(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), widths[i]);
    RECT players{};
    GetClientRect(players_, &players);
    const std::vector<int> playerWidths = PlayerColumnWidths(Scale(), players.right - GetSystemMetrics(SM_CXVSCROLL));
    for (std::size_t i = 0; i < playerWidths.size(); ++i)
        if (SendMessageA(players_, LVM_GETCOLUMNWIDTH, i, 0) != playerWidths[i])
            SendMessageA(players_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), playerWidths[i]);
}

// The index is both the place in the list and the servers::Column value, so the columns must go in
// from 0 upwards and the mod's at the end. The columns of numbers are aligned right.
void ServersWindow::InsertServerColumn(int index) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    const auto kind = static_cast<servers::Column>(index);
    column.fmt = kind == servers::Column::Players || kind == servers::Column::Ping || kind == servers::Column::Friends
                     ? LVCFMT_RIGHT
                     : LVCFMT_LEFT;
    column.cx = Scale().Length(60);  // FitColumns sets the width
    column.pszText = const_cast<char*>(servers::ColumnTitles[index]);
    SendMessageA(list_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// The early return keeps a repeated call from inserting the column twice or deleting one that is
// not there. modColumn_ must change before FitColumns runs, which takes the number of columns from
// it.
void ServersWindow::ShowModColumn(bool shown) {
    if (shown == modColumn_) return;
    modColumn_ = shown;
    const int mod = static_cast<int>(servers::Column::Mod);
    if (shown)
        InsertServerColumn(mod);
    else
        SendMessageA(list_, LVM_DELETECOLUMN, static_cast<WPARAM>(mod), 0);
    // A list sorted by the mod goes back to the ping once the column is gone.
    if (!shown && order_.By == servers::Column::Mod) order_ = {};
    FitColumns();
}

void ServersWindow::FitToScreen() {
    // At a high DPI the window's usual size can be larger than the screen: it takes the
    // screen's work area then, and its controls share what there is. It is kept inside
    // the work area too (centred over a smaller window it could stand out of it).
    MONITORINFO monitor{};
    // The call below fails unless the structure's size is filled in first.
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT work = monitor.rcWork;
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    // The size is cut first so that the clamps below have a valid range: with a width no larger
    // than the work area's, the upper bound is never under the lower one. On a work area from 0 to
    // 1366, a window 900 wide at 1000 moves to 466.
    const int width = std::min(frame.right - frame.left, work.right - work.left);
    const int height = std::min(frame.bottom - frame.top, work.bottom - work.top);
    const int left = std::clamp(static_cast<int>(frame.left), static_cast<int>(work.left),
                                static_cast<int>(work.right) - width);
    const int top = std::clamp(static_cast<int>(frame.top), static_cast<int>(work.top),
                               static_cast<int>(work.bottom) - height);
    if (width != frame.right - frame.left || height != frame.bottom - frame.top || left != frame.left ||
        top != frame.top)
        SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE ServersWindow::WorkAreaClientRoom() const {
    // The client area that the monitor's work area leaves inside the window's frame.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // When the monitor cannot be read there is no limit: taken as the room in
    // LeastServersClientSize, LONG_MAX leaves the designed least size as it is.
    if (!GetMonitorInfoA(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor)) return {LONG_MAX, LONG_MAX};
    RECT frame{0, 0, 0, 0};
    // Growing an empty rectangle gives the frame alone: {-8, -31, 8, 8} means 16 pixels in width
    // and 39 in height, which leaves 1904 by 1001 of a work area of 1920 by 1040.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    return {monitor.rcWork.right - monitor.rcWork.left - (frame.right - frame.left),
            monitor.rcWork.bottom - monitor.rcWork.top - (frame.bottom - frame.top)};
}

// Arranges the pane inside paneArea_, which PlaceControls must have set. The header's height and
// the number of links depend on the server shown, so both are worked out anew on each call.
void ServersWindow::PlacePane() {
    const int links = static_cast<int>(std::count_if(paneLinkTargets_.begin(), paneLinkTargets_.end(),
                                                     [](const std::string& link) { return !link.empty(); }));
    // The same function gives LayOutPane its width, so the text is measured as wide as the control
    // will be and wraps at the same places.
    const int infoWidth = PaneInfoWidth(Scale(), paneArea_);
    // The header's text as it wraps at the pane's width.
    int infoHeight = 0;
    {
        const gw::WindowDc dc(Handle());
        const gw::SelectScope selected(dc.Dc(), font_.get());
        const std::string text = gw::WindowText(paneInfo_);
        RECT size{0, 0, infoWidth, 0};
        // With DT_WORDBREAK the width is kept and the bottom grows with the lines. An empty text
        // is not measured and leaves the height at 0.
        if (!text.empty()) DrawTextA(dc.Dc(), text.c_str(), -1, &size, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        infoHeight = size.bottom;
    }
    const PaneLayout pane = LayOutPane(Scale(), paneArea_, LineHeight(), infoHeight, links);
    auto place = [](HWND control, const RECT& at) {
        SetWindowPos(control, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(paneTitle_, pane.Title);
    place(paneInfo_, pane.Info);
    // Counts the links in use, so that those shown close up without gaps: with targets {"", "a",
    // "b"} the second control takes Links[0] and the third Links[1]. LayOutPane made one rectangle
    // for each target that is not empty, by the same test as here, so the index stays in range.
    std::size_t shown = 0;
    for (std::size_t i = 0; i < paneLinks_.size(); ++i) {
        const bool used = !paneLinkTargets_[i].empty();
        // SW_SHOWNA shows the link without activating it, so updating the pane does not take the
        // focus from the player.
        ShowWindow(paneLinks_[i], used ? SW_SHOWNA : SW_HIDE);
        if (used) place(paneLinks_[i], pane.Links[shown++]);
    }
    place(paneNoteLabel_, pane.Note);
    place(players_, pane.Players);
}

// Null is refused first: a link control that is not created yet would be null as well and would
// match.
bool ServersWindow::IsPaneLink(HWND control) const noexcept {
    return control != nullptr && std::find(paneLinks_.begin(), paneLinks_.end(), control) != paneLinks_.end();
}

// The fonts come first, because the layout measures the texts in the fonts the controls hold.
void ServersWindow::OnScaleChanged() {
    MakeFonts();
    PlaceControls();
}

// Sets the mod that the combo box offers beside all mods, and chooses it. The folder identifies
// the mod and the title is only shown; without a folder the title is dropped. Refill comes last,
// when modFolder_ and the combo box agree again, so that Filter gives the new choice.
void ServersWindow::SetMod(const std::string& folder, const std::string& title) {
    modFolder_ = folder;
    modTitle_ = folder.empty() ? std::string() : title;
    SendMessageA(scope_, CB_RESETCONTENT, 0, 0);
    // The mod must go in first: the box does not sort its entries, and ChosenMod takes index 0 for
    // the mod.
    if (!modFolder_.empty()) SendMessageA(scope_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(modTitle_.c_str()));
    SendMessageA(scope_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kScopeAll));
    // Index 0 exists in both cases. Selecting by message does not send the parent a notice of the
    // change, so the rows have to be refilled from here.
    SendMessageA(scope_, CB_SETCURSEL, 0, 0);
    // Without a mod there is nothing else to choose.
    EnableWindow(scope_, modFolder_.empty() ? FALSE : TRUE);
    SetWindowTextA(Handle(), ServersWindowTitle(modTitle_).c_str());
    Refill();
}

// The folder to filter by, or empty for all installed mods. With a mod set, index 0 is that mod;
// index 1, or no selection at all, gives the empty string.
std::string ServersWindow::ChosenMod() const {
    if (modFolder_.empty()) return {};
    return SendMessageA(scope_, CB_GETCURSEL, 0, 0) == 0 ? modFolder_ : std::string();
}

// Read from the controls on each call, so it is always what the player sees at that moment. The
// fields must stand in the order RowFilter declares them, as designated initialisers require.
servers::RowFilter ServersWindow::Filter() const {
    return {.Text = gw::WindowText(filter_),
            .HideEmpty = Checked(hideEmpty_),
            .HideFull = Checked(hideFull_),
            .FavouritesOnly = Checked(favouritesOnly_),
            .RecentOnly = Checked(recentOnly_),
            .FriendsPlaying = Checked(friendsPlaying_),
            .Mod = ChosenMod()};
}

}  // namespace gw::ui

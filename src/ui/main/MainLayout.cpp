#include "SkinLayout.h"
#include "Version.h"
#include "system/Phases.h"
#include "ui/Skin.h"
#include "ui/main/MainWindow.h"
#include "window/Gdi.h"

namespace ui {

namespace {

// What a control of the layout is to the window; it decides the control's kind, its
// events and whether it shows at start (twins and selection pictures do not).
enum class Role {
    Background,    // picture; entering it resets every hover
    Header,        // picture; the handle that drags the window
    ButtonNormal,  // picture of a skin button; index: the SkinButton
    ButtonHover,   // its mouse-over twin, hidden at start
    RowNormal,     // picture of a list row; index: the row, 0-based
    RowHover,      // its mouse-over twin, hidden at start
    RowSelection,  // its selection picture, hidden at start
    RowTitle,      // label: the row's mod title
    RowVersion,    // label: the row's mod version
    Panel,         // picture behind the description lines
    DescLine,      // label: one line of the description; index: the line, 0-based
};

struct ControlLayout {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    Role role;
    int index;
    const char* resource;  // the bitmap of a picture
};

constexpr int B(SkinButton button) { return static_cast<int>(button); }

// The window's controls, bottom to top: each later control is drawn over the earlier
// ones and alone receives the mouse where they overlap. The table is made of the
// skin's layout file at build time.
constexpr ControlLayout kLayout[] = {
#include "MainControls.inc"
};

// Every row, description line and skin button of the table has its place in the
// window's arrays.
constexpr bool IndicesFit() {
    for (const ControlLayout& c : kLayout) {
        const bool button = c.role == Role::ButtonNormal || c.role == Role::ButtonHover;
        const int count = button                     ? SkinButtonCount
                          : c.role == Role::DescLine ? MainWindow::DescLineCount
                                                     : MainWindow::RowCount;
        if (c.index < 0 || c.index >= count) return false;
    }
    return true;
}
static_assert(IndicesFit(), "a control of the layout has an index that the window has no place for");

// White on the dark stripes of rows 1, 3 and 5, black on the light ones.
COLORREF RowColor(int row) { return row % 2 == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0); }

// The line wrapper's place, in layout units.
constexpr RECT kLineWrapper{layout::LineWrapper.Left, layout::LineWrapper.Top,
                            layout::LineWrapper.Left + layout::LineWrapper.Width,
                            layout::LineWrapper.Top + layout::LineWrapper.Height};

}  // namespace

void MainWindowFonts::MakeFonts(gw::Scaling scale) {
    gw::PhaseScope phase("fonts");
    WindowFont = MakeFont(scale.Length(11));
    TitleFont = MakeFont(scale.Length(13), true);
    VersionFont = MakeFont(scale.Length(13));
}

MainWindow::MainWindow(const ModCatalogue& catalogue) : catalogue_(catalogue) {
    {
        gw::PhaseScope phase("window");
        CreateForm("TfrmMain", GATEWRIGHT_TITLE, layout::MainClient.Width, layout::MainClient.Height, MainWindowSkin);
    }
    MakeFonts(Scale());
    gw::PhaseScope phase("skin");
    BuildControls();
}

MainWindow::~MainWindow() = default;

// The wheel turns the list over its rows and step buttons, and the description over
// the panel and its scroll buttons.
void MainWindow::WheelOf(SkinButton button, gw::Control& control) {
    if (button == SkinButton::ModListUp || button == SkinButton::ModListDown)
        control.OnMouseWheel = [this](int notches) { WheelList(notches); };
    if (button == SkinButton::DescScrollUp || button == SkinButton::DescScrollDown)
        control.OnMouseWheel = [this](int notches) { WheelDescription(notches); };
}

// What every control of a row shares, whichever lies on top: the wheel turns the
// list, and a right click opens the row's menu.
void MainWindow::RowWide(int row, gw::Control& control) {
    control.OnMouseWheel = [this](int notches) { WheelList(notches); };
    control.OnRightClick = [this, row] { OpenRowMenu(row); };
}

void MainWindow::BuildControls() {
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont.get()), FALSE);

    for (const ControlLayout& c : kLayout) {
        const bool hidden = c.role == Role::ButtonHover || c.role == Role::RowHover || c.role == Role::RowSelection;
        auto picture = [&] { return Add<gw::Picture>(c.name, c.left, c.top, c.width, c.height, !hidden, c.resource); };
        auto label = [&](HFONT font, COLORREF color, bool ellipsis) {
            return Add<gw::Label>(c.name, c.left, c.top, c.width, c.height, true, font, color, ellipsis);
        };
        const int k = c.index;
        const auto button = static_cast<SkinButton>(c.index);
        switch (c.role) {
            case Role::Background:
                picture()->OnMouseEnter = [this] { ResetHover(); };
                break;
            case Role::Header: {
                gw::Picture* header = picture();
                header->OnMouseDown = [this](gw::MouseButton pressed, int, int) { HeaderMouseDown(pressed); };
                header->OnMouseEnter = [this] { ResetHover(); };
                break;
            }
            case Role::ButtonNormal:
                buttons_[k].Normal = picture();
                buttons_[k].Normal->OnMouseEnter = [this, button] { EnterButton(button); };
                WheelOf(button, *buttons_[k].Normal);
                break;
            case Role::ButtonHover:
                buttons_[k].Hover = picture();
                buttons_[k].Hover->OnClick = [this, button] { ClickButton(button); };
                buttons_[k].Hover->OnMouseLeave = [this, button] { LeaveButton(button); };
                WheelOf(button, *buttons_[k].Hover);
                break;
            case Role::RowNormal:
                rows_[k].Normal = picture();
                rows_[k].Normal->OnMouseEnter = [this, k] { HoverRow(k); };
                RowWide(k, *rows_[k].Normal);
                break;
            case Role::RowHover:
                rows_[k].Hover = picture();
                rows_[k].Hover->OnClick = [this, k] { SelectRow(k); };
                rows_[k].Hover->OnMouseLeave = [this, k] { LeaveRow(k); };
                RowWide(k, *rows_[k].Hover);
                break;
            case Role::RowSelection:
                rows_[k].Selection = picture();
                RowWide(k, *rows_[k].Selection);
                break;
            // A click on either label of a row selects it; entering either lights it.
            case Role::RowTitle:
                rows_[k].Title = label(TitleFont.get(), RowColor(k), true);
                rows_[k].Title->OnClick = [this, k] { SelectRow(k); };
                rows_[k].Title->OnMouseEnter = [this, k] { HoverRow(k); };
                RowWide(k, *rows_[k].Title);
                break;
            case Role::RowVersion:
                rows_[k].Version = label(VersionFont.get(), RowColor(k), true);
                rows_[k].Version->OnClick = [this, k] { SelectRow(k); };
                rows_[k].Version->OnMouseEnter = [this, k] { HoverRow(k); };
                RowWide(k, *rows_[k].Version);
                break;
            case Role::Panel:
                picture()->OnMouseWheel = [this](int notches) { WheelDescription(notches); };
                break;
            case Role::DescLine:
                descLines_[k] = label(WindowFont.get(), GetSysColor(COLOR_WINDOWTEXT), false);
                descLines_[k]->OnMouseWheel = [this](int notches) { WheelDescription(notches); };
                break;
        }
    }

    // Never shown: it only breaks descriptions into the panel's lines. It starts
    // empty, so scrolling before any selection shows nothing.
    const RECT memo = Scale().Rect(kLineWrapper);
    lineWrapper_ = std::make_unique<gw::Memo>(Handle(), memo.left, memo.top, memo.right - memo.left,
                                              memo.bottom - memo.top, WindowFont.get());

    OnMouseLeave = [this] { ResetHover(); };
}

void MainWindow::OnScaleChanged() {
    MakeFonts(Scale());
    ApplyScale();
}

void MainWindow::ApplyScale() {
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont.get()), FALSE);
    for (const ListRow& row : rows_) {
        row.Title->SetFont(TitleFont.get());
        row.Version->SetFont(VersionFont.get());
    }
    for (gw::Label* line : descLines_) line->SetFont(WindowFont.get());
    lineWrapper_->Place(Scale().Rect(kLineWrapper), WindowFont.get());
    // The memo wraps anew at its new size: the panel shows the lines it has now.
    bool shown = false;
    for (const gw::Label* line : descLines_) shown = shown || !line->Caption().empty();
    if (shown) ShowDescription(description_);
}

}  // namespace ui

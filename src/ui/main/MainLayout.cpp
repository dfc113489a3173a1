#include "SkinLayout.h"
#include "Version.h"
#include "system/Phases.h"
#include "ui/Skin.h"
#include "ui/main/MainWindow.h"
#include "window/Gdi.h"
#include "window/PictureButton.h"

namespace gw::ui {

namespace {

// What a control of the layout is to the window; it decides the control's kind, its
// events and whether it shows at start (selection pictures do not).
enum class Role {
    Background,    // picture
    Header,        // picture; the handle that drags the window
    Button,        // skin button (picture and hover picture); index: the SkinButton
    Row,           // a list row's button; index: the row, 0-based
    RowSelection,  // its selection picture, hidden at start
    RowTitle,      // label: the row's mod title
    RowVersion,    // label: the row's mod version
    Panel,         // picture behind the description lines
    DescLine,      // label: one line of the description; index: the line, 0-based
    RowLive,       // picture on a row's tick, shown while its mod has players; index: the row
    PlayersLine,   // label: who plays the selected mod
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
    const char* hover;     // the bitmap of a button or row while the pointer is over it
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
        const int count = c.role == Role::Button     ? SkinButtonCount
                          : c.role == Role::DescLine ? MainWindow::DescLineCount
                                                     : MainWindow::RowCount;
        if (c.index < 0 || c.index >= count) return false;
    }
    return true;
}
static_assert(IndicesFit(), "a control of the layout has an index that the window has no place for");

// The skin's light text on the plate, for the players line.
constexpr COLORREF kPlayersLineColor = RGB(226, 230, 222);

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

MainWindow::MainWindow(const catalogue::ModCatalogue& catalogue) : catalogue_(catalogue) {
    {
        gw::PhaseScope phase("window");
        CreateForm(ClassName, GATEWRIGHT_TITLE, layout::MainClient.Width, layout::MainClient.Height, MainWindowSkin);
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

// A row's labels lie on its picture and belong to it: a click on either selects the
// row, and the row is lit while the pointer is over either.
void MainWindow::RowLabel(int row, gw::Label& label) {
    RowWide(row, label);
    label.OnClick = [this, row] { SelectRow(row); };
    label.OnMouseEnter = [this, row] { rows_[row].Picture->SetLit(true); };
    label.OnMouseLeave = [this, row] { rows_[row].Picture->SetLit(false); };
}

void MainWindow::BuildControls() {
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont.get()), FALSE);

    for (const ControlLayout& c : kLayout) {
        auto picture = [&](bool visible) {
            return Add<gw::Picture>(c.name, c.left, c.top, c.width, c.height, visible, c.resource);
        };
        auto button = [&] {
            return Add<gw::PictureButton>(c.name, c.left, c.top, c.width, c.height, true, c.resource, c.hover);
        };
        auto label = [&](HFONT font, COLORREF color, bool ellipsis) {
            return Add<gw::Label>(c.name, c.left, c.top, c.width, c.height, true, font, color, ellipsis);
        };
        const int k = c.index;
        switch (c.role) {
            case Role::Background:
                picture(true);
                break;
            case Role::Header:
                picture(true)->OnMouseDown = [this](gw::MouseButton pressed, int, int) { HeaderMouseDown(pressed); };
                break;
            case Role::Button: {
                const auto which = static_cast<SkinButton>(k);
                buttons_[k] = button();
                buttons_[k]->OnClick = [this, which] { ClickButton(which); };
                WheelOf(which, *buttons_[k]);
                break;
            }
            case Role::Row:
                rows_[k].Picture = button();
                rows_[k].Picture->OnClick = [this, k] { SelectRow(k); };
                RowWide(k, *rows_[k].Picture);
                break;
            case Role::RowSelection:
                rows_[k].Selection = picture(false);
                RowWide(k, *rows_[k].Selection);
                break;
            case Role::RowTitle:
                rows_[k].Title = label(TitleFont.get(), RowColor(k), true);
                RowLabel(k, *rows_[k].Title);
                break;
            case Role::RowVersion:
                rows_[k].Version = label(VersionFont.get(), RowColor(k), true);
                RowLabel(k, *rows_[k].Version);
                break;
            case Role::Panel:
                picture(true)->OnMouseWheel = [this](int notches) { WheelDescription(notches); };
                break;
            case Role::DescLine:
                descLines_[k] = label(WindowFont.get(), GetSysColor(COLOR_WINDOWTEXT), false);
                descLines_[k]->OnMouseWheel = [this](int notches) { WheelDescription(notches); };
                break;
            case Role::RowLive:
                rows_[k].Live = picture(false);
                break;
            case Role::PlayersLine:
                playersLine_ = label(WindowFont.get(), kPlayersLineColor, true);
                break;
        }
    }
}

// Never shown: it only breaks descriptions into the panel's lines. It starts empty,
// so scrolling before any selection shows nothing.
gw::Memo& MainWindow::Wrapper() {
    if (!lineWrapper_) {
        const RECT memo = Scale().Rect(kLineWrapper);
        lineWrapper_ = std::make_unique<gw::Memo>(Handle(), memo.left, memo.top, memo.right - memo.left,
                                                  memo.bottom - memo.top, WindowFont.get());
    }
    return *lineWrapper_;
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
    playersLine_->SetFont(WindowFont.get());
    if (lineWrapper_) lineWrapper_->Place(Scale().Rect(kLineWrapper), WindowFont.get());
    // The memo wraps anew at its new size: the panel shows the lines it has now, and
    // the selected mod's version line as the new fonts need it.
    bool shown = false;
    for (const gw::Label* line : descLines_) shown = shown || !line->Caption().empty();
    if (const catalogue::Mod* mod = SelectedMod())
        if (std::string text = PanelText(*mod); !text.empty()) description_ = std::move(text);
    if (shown) ShowDescription(description_);
}

}  // namespace gw::ui

#include "Version.h"
#include "system/Phases.h"
#include "ui/Skin.h"
#include "ui/main/MainWindow.h"
#include "window/Gdi.h"

namespace ui {

namespace {

constexpr int kClientWidth = 432;
constexpr int kClientHeight = 449;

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
// ones and alone receives the mouse where they overlap.
constexpr ControlLayout kLayout[] = {
    {"imgBackground", 0, 32, 432, 417, Role::Background, 0, "IMGBACKGROUND"},
    {"imgHeader", 0, 0, 399, 34, Role::Header, 0, "IMGHEADER"},
    {"imgClose", 399, 0, 33, 34, Role::ButtonNormal, B(SkinButton::Close), "IMGCLOSE"},
    {"imgClose_MO", 399, 0, 33, 34, Role::ButtonHover, B(SkinButton::Close), "IMGCLOSE_MO"},
    {"imgSettings", 21, 397, 84, 30, Role::ButtonNormal, B(SkinButton::Settings), "IMGSETTINGS"},
    {"imgSettings_MO", 21, 397, 84, 30, Role::ButtonHover, B(SkinButton::Settings), "IMGSETTINGS_MO"},
    {"imgStart", 165, 378, 102, 49, Role::ButtonNormal, B(SkinButton::Start), "IMGSTART"},
    {"imgStart_MO", 165, 378, 102, 49, Role::ButtonHover, B(SkinButton::Start), "IMGSTART_MO"},
    {"imgModHP", 327, 397, 86, 30, Role::ButtonNormal, B(SkinButton::ModHP), "IMGMODHP"},
    {"imgModHP_MO", 327, 397, 86, 30, Role::ButtonHover, B(SkinButton::ModHP), "IMGMODHP_MO"},
    {"imgDescScrollDown", 352, 295, 24, 43, Role::ButtonNormal, B(SkinButton::DescScrollDown), "IMGDESCSCROLLDOWN"},
    {"imgDescScrollDown_MO", 352, 295, 24, 43, Role::ButtonHover, B(SkinButton::DescScrollDown),
     "IMGDESCSCROLLDOWN_MO"},
    {"imgDescScrollUp", 352, 253, 24, 43, Role::ButtonNormal, B(SkinButton::DescScrollUp), "IMGDESCSCROLLUP"},
    {"imgDescScrollUp_MO", 352, 253, 24, 43, Role::ButtonHover, B(SkinButton::DescScrollUp), "IMGDESCSCROLLUP_MO"},
    {"imgModList1", 75, 70, 256, 24, Role::RowNormal, 0, "ROWDARK"},
    {"imgModListUp", 331, 70, 26, 72, Role::ButtonNormal, B(SkinButton::ModListUp), "IMGMODLISTUP"},
    {"imgModListUp_MO", 331, 70, 26, 72, Role::ButtonHover, B(SkinButton::ModListUp), "IMGMODLISTUP_MO"},
    {"imgModListDown", 331, 142, 26, 72, Role::ButtonNormal, B(SkinButton::ModListDown), "IMGMODLISTDOWN"},
    {"imgModListDown_MO", 331, 142, 26, 72, Role::ButtonHover, B(SkinButton::ModListDown), "IMGMODLISTDOWN_MO"},
    // Rows 1, 3 and 5 lie on the dark stripe, rows 2, 4 and 6 on the light one.
    {"imgModList2", 75, 94, 256, 24, Role::RowNormal, 1, "ROWLIGHT"},
    {"imgModList4", 75, 142, 256, 24, Role::RowNormal, 3, "ROWLIGHT"},
    {"imgModList3", 75, 118, 256, 24, Role::RowNormal, 2, "ROWDARK"},
    {"imgModList6", 75, 190, 256, 24, Role::RowNormal, 5, "ROWLIGHT"},
    {"imgModList5", 75, 166, 256, 24, Role::RowNormal, 4, "ROWDARK"},
    {"imgModList1_MO", 75, 70, 256, 24, Role::RowHover, 0, "ROWDARK_MO"},
    {"imgModList3_MO", 75, 118, 256, 24, Role::RowHover, 2, "ROWDARK_MO"},
    {"imgModList5_MO", 75, 166, 256, 24, Role::RowHover, 4, "ROWDARK_MO"},
    {"imgModList2_MO", 75, 94, 256, 24, Role::RowHover, 1, "ROWLIGHT_MO"},
    {"imgModList4_MO", 75, 142, 256, 24, Role::RowHover, 3, "ROWLIGHT_MO"},
    {"imgModList6_MO", 75, 190, 256, 24, Role::RowHover, 5, "ROWLIGHT_MO"},
    {"imgModList1_SEL", 75, 70, 256, 24, Role::RowSelection, 0, "ROWSEL"},
    {"imgModList2_SEL", 75, 94, 256, 24, Role::RowSelection, 1, "ROWSEL"},
    {"imgModList3_SEL", 75, 118, 256, 24, Role::RowSelection, 2, "ROWSEL"},
    {"imgModList4_SEL", 75, 142, 256, 24, Role::RowSelection, 3, "ROWSEL"},
    {"imgModList5_SEL", 75, 166, 256, 24, Role::RowSelection, 4, "ROWSEL"},
    {"imgModList6_SEL", 75, 190, 256, 24, Role::RowSelection, 5, "ROWSEL"},
    {"eMod1", 88, 72, 193, 16, Role::RowTitle, 0, nullptr},
    {"eMod2", 88, 98, 193, 16, Role::RowTitle, 1, nullptr},
    {"eMod3", 88, 121, 193, 16, Role::RowTitle, 2, nullptr},
    {"eMod4", 88, 146, 193, 16, Role::RowTitle, 3, nullptr},
    {"eMod5", 88, 169, 193, 16, Role::RowTitle, 4, nullptr},
    {"eMod6", 88, 194, 193, 16, Role::RowTitle, 5, nullptr},
    {"eModV1", 297, 72, 29, 16, Role::RowVersion, 0, nullptr},
    {"eModV2", 297, 98, 29, 16, Role::RowVersion, 1, nullptr},
    {"eModV3", 297, 121, 29, 16, Role::RowVersion, 2, nullptr},
    {"eModV4", 297, 146, 29, 16, Role::RowVersion, 3, nullptr},
    {"eModV5", 297, 169, 29, 16, Role::RowVersion, 4, nullptr},
    {"eModV6", 297, 194, 29, 16, Role::RowVersion, 5, nullptr},
    {"imgDesc", 55, 253, 297, 85, Role::Panel, 0, "IMGDESC"},
    {"eDesc1", 64, 263, 282, 13, Role::DescLine, 0, nullptr},
    {"eDesc2", 64, 275, 282, 13, Role::DescLine, 1, nullptr},
    {"eDesc3", 64, 288, 282, 13, Role::DescLine, 2, nullptr},
    {"eDesc4", 64, 300, 282, 13, Role::DescLine, 3, nullptr},
    {"eDesc5", 64, 312, 282, 13, Role::DescLine, 4, nullptr},
};

// White on the dark stripes of rows 1, 3 and 5, black on the light ones.
COLORREF RowColor(int row) { return row % 2 == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0); }

// The memo's place, in layout units.
constexpr RECT kTempMemo{2, 8, 2 + 289, 8 + 70};

}  // namespace

void MainWindowFonts::MakeFonts(gw::Scaling scale) {
    gw::PhaseScope phase("fonts");
    WindowFont = MakeFont(scale.Length(11));
    TitleFont = MakeFont(scale.Length(13), true);
    VersionFont = MakeFont(scale.Length(13));
}

MainWindow::MainWindow(CModManager& catalogue) : catalogue_(catalogue) {
    {
        gw::PhaseScope phase("window");
        CreateForm("TfrmMain", GATEWRIGHT_TITLE, kClientWidth, kClientHeight, MainWindowSkin);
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
    const RECT memo = Scale().Rect(kTempMemo);
    tempMemo_ = std::make_unique<gw::Memo>(Handle(), memo.left, memo.top, memo.right - memo.left,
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
    tempMemo_->Place(Scale().Rect(kTempMemo), WindowFont.get());
    // The memo wraps anew at its new size: the panel shows the lines it has now.
    bool shown = false;
    for (const gw::Label* line : descLines_) shown = shown || !line->Caption().empty();
    if (shown) ShowDescription(description_);
}

}  // namespace ui

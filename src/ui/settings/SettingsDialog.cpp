// The settings dialog as a window: its controls (built from the table of
// SettingsDialogControls.cpp), their fonts and pictures at the window's scale, its pages
// and its messages. SettingsDialogValues.cpp holds what the controls edit.
#include "ui/settings/SettingsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "SkinLayout.h"
#include "system/Error.h"
#include "text/TextOps.h"
#include "ui/Skin.h"
#include "ui/settings/SettingsDialogControls.h"
#include "window/Application.h"
#include "window/Gdi.h"

namespace gw::ui {

namespace {

using T = SettingsDialog;
using C = SettingsDialog::Controls;

constexpr int kClientWidth = layout::DialogClient.Width;
constexpr int kClientHeight = layout::DialogClient.Height;

// The room a control takes beside its text, in layout units: a label of one line is
// at most this high; a check box's box and the space after it; a push button's
// edges; a group box's caption's indent and ends.
constexpr int kOneLine = 16;
constexpr int kCheckBoxRoom = 18;
constexpr int kButtonRoom = 12;
constexpr int kGroupCaptionRoom = 20;
// Between controls side by side; between a control and the frame of its group box or
// tab control; between the window's controls and its edges.
constexpr int kControlGap = 3;
constexpr int kFrameRoom = 3;
constexpr int kClientMargin = 8;

// The table of the controls (SettingsDialogControls.cpp).
const std::span<const ControlRow> kControls = SettingsDialogControls();
using Font = ControlRow::Font;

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

int SettingsDialog::TextWidth(const char* text, HFONT font) const {
    const gw::WindowDc dc(Handle());
    const gw::SelectScope selected(dc.Dc(), font);
    RECT size{0, 0, 0, 0};
    DrawTextA(dc.Dc(), text, -1, &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return size.right;
}

int SettingsDialog::TextHeight(const char* text, HFONT font, int width) const {
    const gw::WindowDc dc(Handle());
    const gw::SelectScope selected(dc.Dc(), font);
    RECT size{0, 0, width, 0};
    DrawTextA(dc.Dc(), text, -1, &size, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return size.bottom;
}

SIZE SettingsDialog::FittedSize(const ControlRow& row, SIZE designed) const {
    const gw::Scaling scale = Scale();
    const HFONT font = FontOfKind(static_cast<int>(row.font));
    const DWORD kind = row.style & (IsStatic(row) ? SS_TYPEMASK : BS_TYPEMASK);
    const bool button = row.className == std::string_view("BUTTON");
    SIZE size = designed;
    const char* text = TextOf(row);
    if (IsStatic(row) && kind == SS_LEFT && text[0] != '\0') {
        if (row.height <= kOneLine) {
            // Some room to spare: under Wine the drawn glyphs of bold text run a few
            // pixels wider than measured.
            const int width = TextWidth(text, font);
            const int spare = row.font == Font::bold ? width / 10 + 2 : 2;
            size.cx = row.width == 0 ? width + spare : std::max<int>(size.cx, width + spare);
        } else {
            size.cy = std::max<int>(size.cy, TextHeight(text, font, size.cx));
        }
    } else if (button && (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX)) {
        // The box, the space after it, and the text.
        size.cx = std::max<int>(size.cx, scale.Length(kCheckBoxRoom) + TextWidth(text, font));
    } else if (button && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)) {
        size.cx = std::max<int>(size.cx, scale.Length(kButtonRoom) + TextWidth(text, font));
    } else if (button && kind == BS_GROUPBOX) {
        size.cx = std::max<int>(size.cx, scale.Length(kGroupCaptionRoom) + TextWidth(text, font));
    }
    return size;
}

void SettingsDialog::CreateControls() {
    for (const ControlRow& row : kControls) {
        // Only the active page's controls are visible. WS_CLIPSIBLINGS keeps the group
        // boxes and the tab control, which lie below in the z-order, from painting over
        // the controls inside them. PlaceControls gives each its place.
        DWORD style = WS_CLIPSIBLINGS | row.style | (row.page == activePage_ ? WS_VISIBLE : 0);
        controls_.*row.member = AddControl(row.className, IsPicture(row) ? "" : TextOf(row), style, row.exStyle,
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
    std::vector<RECT> places;
    for (const ControlRow& row : kControls) {
        POINT origin = row.page == kEveryPage ? POINT{0, 0} : page;
        if (row.box != nullptr) {
            const ControlRow& box = RowOf(row.box);
            origin.x += box.left;
            origin.y += box.top;
        }
        const POINT at{origin.x + row.left, origin.y + row.top};
        RECT device = scale.Rect({at.x, at.y, at.x + row.width, at.y + row.height});
        const SIZE size = FittedSize(row, {device.right - device.left, device.bottom - device.top});
        device.right = device.left + size.cx;
        device.bottom = device.top + size.cy;
        places.push_back(device);
        if (row.member == &C::pageTabs) {
            // The pages fill the tab control's display area, which its font decides.
            SetWindowPos(controls_.pageTabs, nullptr, device.left, device.top, device.right - device.left,
                         device.bottom - device.top, SWP_NOZORDER | SWP_NOACTIVATE);
            page = PageOrigin(at);
        }
    }
    const SIZE client = FitControls(places);

    std::vector<gw::UniqueBitmap> pictures;
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const ControlRow& row = kControls[i];
        const RECT& device = places[i];
        HWND control = controls_.*row.member;
        if (IsPicture(row)) {
            // A picture missing from the resources shows nothing. Setting one resizes
            // the control to the bitmap; it keeps its designed size.
            const POINT at = scale.ToLayout(POINT{device.left, device.top});
            gw::UniqueBitmap& bitmap = pictures.emplace_back(gw::LoadScaledBitmap(row.text, ui::Pictures, scale, at));
            SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
        }
        SetWindowPos(control, nullptr, device.left, device.top, device.right - device.left, device.bottom - device.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The pictures of the old scale go once the controls show the new ones.
    pictures_ = std::move(pictures);
    SetClientSize(client.cx, client.cy);
}

SIZE SettingsDialog::FitControls(std::vector<RECT>& places) const {
    const gw::Scaling scale = Scale();
    const int gap = scale.Length(kControlGap);
    const int frame = scale.Length(kFrameRoom);
    const std::size_t count = std::size(kControls);
    auto indexOf = [](HWND C::*member) {
        for (std::size_t i = 0; i < std::size(kControls); ++i)
            if (kControls[i].member == member) return i;
        throw gw::Error("The settings dialog has no such control");
    };
    // A closed drop-down list reaches as far down as its box, not its list.
    auto bottomOf = [&](std::size_t i) {
        const bool list = kControls[i].className == std::string_view(WC_COMBOBOXA);
        return list ? std::min<LONG>(places[i].bottom, places[i].top + scale.Length(kOneLine + 8)) : places[i].bottom;
    };
    auto move = [&](std::size_t i, int dx, int dy) {
        OffsetRect(&places[i], dx, dy);
        // A group box takes the controls inside it along.
        for (std::size_t k = 0; k < count; ++k)
            if (kControls[k].box == kControls[i].member && kControls[i].box == nullptr) OffsetRect(&places[k], dx, dy);
    };
    // Controls side by side in one container: one that the control before it now
    // reaches moves right, and the controls after it with it.
    auto spread = [&](auto inContainer) {
        std::vector<std::size_t> side;
        for (std::size_t i = 0; i < count; ++i)
            if (inContainer(kControls[i])) side.push_back(i);
        std::stable_sort(side.begin(), side.end(),
                         [&](std::size_t a, std::size_t b) { return places[a].left < places[b].left; });
        for (std::size_t at = 0; at < side.size(); ++at) {
            const std::size_t b = side[at];
            int push = 0;
            for (std::size_t before = 0; before < at; ++before) {
                const std::size_t a = side[before];
                const bool besides = places[a].top < bottomOf(b) && places[b].top < bottomOf(a);
                if (besides && places[a].left < places[b].left)
                    push = std::max<int>(push, places[a].right + gap - places[b].left);
            }
            if (push > 0) move(b, push, 0);
        }
    };
    // Each group box holds its controls, and the pages' boxes lie side by side.
    for (const ControlRow& group : kControls) {
        if (group.box != nullptr || group.page == kEveryPage) continue;
        const std::size_t g = indexOf(group.member);
        spread([&](const ControlRow& row) { return row.box == group.member; });
        for (std::size_t k = 0; k < count; ++k) {
            if (kControls[k].box != group.member) continue;
            places[g].right = std::max<LONG>(places[g].right, places[k].right + frame);
            places[g].bottom = std::max<LONG>(places[g].bottom, bottomOf(k) + frame);
        }
    }
    for (const T::Page page : {T::pageAbout, T::pageBF2, T::pageMisc, T::pageOnline})
        spread([&](const ControlRow& row) { return row.box == nullptr && row.page == page; });
    // The tab control holds every page, and the controls below it move down with its
    // bottom; the window holds them all.
    const std::size_t tabs = indexOf(&C::pageTabs);
    const LONG designedBottom = places[tabs].bottom;
    for (std::size_t k = 0; k < count; ++k) {
        if (kControls[k].box != nullptr || kControls[k].page == kEveryPage) continue;
        places[tabs].right = std::max<LONG>(places[tabs].right, places[k].right + frame);
        places[tabs].bottom = std::max<LONG>(places[tabs].bottom, places[k].bottom + frame);
    }
    SIZE client{scale.Edge(kClientWidth), scale.Edge(kClientHeight)};
    const int margin = scale.Length(kClientMargin);
    for (std::size_t k = 0; k < count; ++k) {
        if (kControls[k].page != kEveryPage) continue;
        if (k != tabs && places[k].top >= designedBottom) move(k, 0, places[tabs].bottom - designedBottom);
        client.cx = std::max<LONG>(client.cx, places[k].right + margin);
        client.cy = std::max<LONG>(client.cy, places[k].bottom + margin);
    }
    return client;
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
        case WM_SETCURSOR:
            // The links are blue; they and the clickable pictures show the hand.
            if (const std::optional<LRESULT> answer = gw::ShowLinks(message, wParam, lParam,
                                                                    [this](HWND control) { return IsLink(control); }))
                return *answer;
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

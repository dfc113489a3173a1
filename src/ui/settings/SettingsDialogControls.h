#pragma once

#include <windows.h>

#include <span>

#include "ui/settings/SettingsDialog.h"

namespace gw::ui {

// One control of the dialog. The rectangle is relative to `box` (a group box of
// the same page) when given, else to the page, or to the window for the controls
// shown with every page. A width of 0 sizes a label to its text; a picture's text
// names its bitmap resource. The rectangle is the design in Tahoma; a control whose
// text needs more room in the font the system gives takes it (FitControls). Rows run
// in creation order, which is also the tab order; a group box comes after the
// controls inside it, so that it lies below them.
struct ControlRow {
    // In the order of SettingsDialog::FontOfKind.
    enum class Font { plain, bold, link };

    HWND SettingsDialog::Controls::*member;
    SettingsDialog::Page page;
    HWND SettingsDialog::Controls::*box;
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
    Font font = Font::plain;
    void (SettingsDialog::*onClick)() = nullptr;
    // The text under Wine, where it differs (the Linux desktop has no "Windows" to start with).
    const char* wineText = nullptr;
};

// The page of the controls shown with every page.
inline constexpr auto kEveryPage = static_cast<SettingsDialog::Page>(-1);

// The dialog's controls, in creation order.
std::span<const ControlRow> SettingsDialogControls();

// The row of `member`; raises a gw::Error when the table has none.
const ControlRow& RowOf(HWND SettingsDialog::Controls::*member);

// The text the control shows: its wineText under Wine, where it has one, else its text.
const char* TextOf(const ControlRow& row);

bool IsStatic(const ControlRow& row);
bool IsPicture(const ControlRow& row);

}  // namespace gw::ui

#pragma once

#include <windows.h>

#include <utility>

#include "window/Handles.h"
#include "window/Window.h"

namespace gw {

// A small window of our own run as a modal dialog: its loop (RunModal) goes on until
// End is called, the system's close command ends it as Cancel does, and its controls
// are placed in layout units in the dialog's font.
class ModalDialog : public Window {
protected:
    // Makes the dialog's window as every small dialog of ours is made: a captioned box
    // with a close button, its client area clientWidth x clientHeight layout units, over
    // `owner`, the common controls ready for the controls it adds.
    void CreateBox(const char* className, const char* title, int clientWidth, int clientHeight, HWND owner);
    // Shows the dialog with the keyboard at `focus` and returns once End was called.
    void RunUntilEnded(HWND focus);
    void End() noexcept { ended_ = true; }

    // The font of the controls added after it.
    void SetFont(UniqueFont font) noexcept { font_ = std::move(font); }
    // A visible control at x, y, w wide and h high in layout units, in the dialog's font.
    HWND Add(const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UniqueFont font_;
    bool ended_ = false;
};

}  // namespace gw

#pragma once

#include <windows.h>

#include <string>

#include "window/Handles.h"

namespace gw {

// A multi-line edit control that wraps its text at word boundaries to its own width,
// with a sunken border and no scroll bars. It wraps while hidden, so a form can use
// it to break text into lines for display elsewhere. Starts empty and hidden.
class Memo {
public:
    Memo(HWND parent, int left, int top, int width, int height, HFONT font);

    // Moves the memo (in its parent's device pixels) and gives it a font; it wraps
    // its text anew.
    void Place(const RECT& bounds, HFONT font);

    void SetText(const std::string& text);
    [[nodiscard]] std::string Text() const;

    // The wrapped lines; an empty last line (after a final line break) is not counted.
    [[nodiscard]] int LineCount() const;
    // The wrapped line at index; empty at or past LineCount.
    [[nodiscard]] std::string Line(int index) const;

    [[nodiscard]] HWND Handle() const noexcept { return handle_.get(); }

private:
    UniqueHwnd handle_;
};

}  // namespace gw

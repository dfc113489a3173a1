/*
 * Leaves line breaking to a system edit control: text and font go into it, and LineCount and Line
 * ask it for the wrapped lines. Nothing is cached here, so the answers follow the control's
 * current text, font and width.
 */
#include "window/Memo.h"

#include <algorithm>

#include "window/Window.h"

namespace gw {

Memo::Memo(HWND parent, int left, int top, int width, int height, HFONT font) {
    handle_.reset(CreateWindowOrThrow(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | ES_MULTILINE | ES_LEFT, left, top, width,
                                      height, parent));
    SendMessageA(handle_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Memo::Place(const RECT& bounds, HFONT font) {
    SendMessageA(handle_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(handle_.get(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Memo::SetText(const std::string& text) { SetWindowTextA(handle_.get(), text.c_str()); }

std::string Memo::Text() const { return WindowText(handle_.get()); }

int Memo::LineCount() const {
    auto count = static_cast<int>(SendMessageA(handle_.get(), EM_GETLINECOUNT, 0, 0));
    // The control counts the empty line after a final line break; a reader of the
    // text does not.
    auto lastStart = SendMessageA(handle_.get(), EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0);
    // EM_LINELENGTH takes a character index, not a line number, hence the EM_LINEINDEX first. An
    // empty control reports one line and so counts as 0; "a\r\nb\r\n" reports 3 and counts as 2.
    if (count > 0 && SendMessageA(handle_.get(), EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0) --count;
    return count;
}

std::string Memo::Line(int index) const {
    if (index < 0 || index >= LineCount()) return {};
    auto start = SendMessageA(handle_.get(), EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    auto length = static_cast<size_t>(SendMessageA(handle_.get(), EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    // A blank line between others ends here, with the same empty string as an index out of range.
    if (length == 0) return {};
    // EM_GETLINE reads the buffer's size from its first word and does not end the text.
    std::string line(std::max<size_t>(length, sizeof(WORD)), '\0');
    *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(line.size());
    auto copied = static_cast<size_t>(
        SendMessageA(handle_.get(), EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data())));
    // A line of one character got a two-byte buffer to fit the size word; this drops the spare
    // byte.
    line.resize(std::min(copied, length));
    return line;
}

}  // namespace gw

#include <algorithm>

#include "ui/main/MainWindow.h"

// The panel shows five of the description's wrapped lines from descLine_ on. The
// form keeps the last description shown, which the scroll buttons wrap again, and
// the hidden memo does the wrapping.

namespace {
// Wrapping a paragraph costs the memo time that grows with the square of its length
// (a few seconds for 64 KB under Wine, hours for a Mod.desc of megabytes on one
// line), and the panel shows only five lines: the memo gets the start of the text,
// twice as much each time, until it holds two lines more than those shown or the
// whole text. Most descriptions fit in the first part.
constexpr std::size_t kFirstPart = 4096;

// The first `size` bytes of the text, or up to the end of that line when it ends
// soon, since a paragraph cut short may wrap a little differently.
std::size_t PartEnd(const std::string& text, std::size_t size) {
    if (size >= text.size()) return text.size();
    std::size_t lineEnd = text.find('\n', size);
    return lineEnd < 2 * size ? lineEnd + 1 : size;
}
}  // namespace

namespace gw::ui {

void MainWindow::ShowDescription(std::string text) {
    for (gw::Label* line : descLines_) line->SetCaption("");
    if (text.empty()) return;
    description_ = std::move(text);
    gw::Memo& wrapper = Wrapper();
    const int wanted = descLine_ + DescLineCount + 2;
    for (std::size_t part = kFirstPart;; part *= 2) {
        const std::size_t end = PartEnd(description_, part);
        wrapper.SetText(description_.substr(0, end));
        if (end == description_.size() || wrapper.LineCount() >= wanted) break;
    }
    for (int i = 0; i < DescLineCount; ++i) {
        int n = wrapper.LineCount();
        int index = descLine_ + i;
        descLines_[i]->SetCaption(index < n ? wrapper.Line(index) : "");
    }
}

// Scrolling down has no limit: past the end the panel is simply empty.
void MainWindow::ScrollDescription(int delta) {
    if (delta < 0 && descLine_ <= 0) return;
    descLine_ = std::max(descLine_ + delta, 0);
    ShowDescription(description_);
}

void MainWindow::WheelDescription(int notches) { ScrollDescription(-notches); }

}  // namespace gw::ui

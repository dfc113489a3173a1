#include "ui/main/MainWindow.h"

// The panel shows five of the description's wrapped lines from DescLine on. The
// hidden memo does the wrapping and keeps the last description shown, which the
// scroll buttons wrap again.

namespace ui {

void MainWindow::ShowDescription(std::string text) {
    for (gw::Label* line : descLines_) line->SetCaption("");
    if (text.empty()) return;
    tempMemo_->SetText(text);
    for (int i = 0; i < DescLineCount; ++i) {
        int n = tempMemo_->LineCount();
        int index = catalogue_.DescLine + i;
        descLines_[i]->SetCaption(index < n ? tempMemo_->Line(index) : "");
    }
}

// Scrolling down has no limit: past the end the panel is simply empty.
void MainWindow::ScrollDescription(int delta) {
    if (delta < 0 && catalogue_.DescLine <= 0) return;
    catalogue_.DescLine += delta;
    ShowDescription(tempMemo_->Text());
}

}  // namespace ui

#include "app/TfrmMain.h"

// The panel shows five of the description's wrapped lines from DescLine on. The
// hidden memo does the wrapping and keeps the last description shown, which the
// scroll buttons wrap again.

void TfrmMain::ShowDescription(std::string text) {
    for (gw::Label* line : descLines_) line->SetCaption("");
    if (text.empty()) return;
    eTempMemo->SetText(text);
    for (int i = 0; i < static_cast<int>(descLines_.size()); ++i) {
        int n = eTempMemo->LineCount();
        int index = ModManager->DescLine + i;
        descLines_[i]->SetCaption(index < n ? eTempMemo->Line(index) : "");
    }
}

// Scrolling down has no limit: past the end the panel is simply empty.
void TfrmMain::imgDescScrollDown_MOClick() {
    ModManager->DescLine += 1;
    ShowDescription(eTempMemo->Text());
}

void TfrmMain::imgDescScrollUp_MOClick() {
    if (ModManager->DescLine <= 0) return;
    ModManager->DescLine -= 1;
    ShowDescription(eTempMemo->Text());
}

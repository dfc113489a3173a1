#include "app/TfrmMain.h"

// The list shows the catalogue six mods at a time; everything it remembers (first
// row, selection, description line) lives in the catalogue.

namespace {
constexpr int kRows = 6;
}  // namespace

void TfrmMain::Update() {
    for (int k = 0; k < kRows; ++k) {
        int i = ModManager->FirstVisible + k;
        bool filled = i < ModManager->Count;
        titles_[k]->SetCaption(filled ? ModManager->Mods[i]->Title : "");
        versions_[k]->SetCaption(filled ? ModManager->Mods[i]->Version : "");
    }
}

void TfrmMain::StepList(int delta) {
    CModManager& mods = *ModManager;
    bool moves = delta > 0 ? mods.Count > kRows && mods.FirstVisible + kRows < mods.Count : mods.FirstVisible > 0;
    if (moves) {
        // Each click moves the list by one mod; the selection goes with the old view.
        mods.FirstVisible += delta;
        mods.Selected = -1;
        mods.DescLine = 0;
        ShowDescription("");
        for (gw::Picture* selection : rowSelections_) selection->Hide();
    }
    Update();
}

void TfrmMain::imgModListDown_MOClick() { StepList(+1); }

void TfrmMain::imgModListUp_MOClick() { StepList(-1); }

void TfrmMain::SelectRow(int row) {
    CModManager& mods = *ModManager;
    int i = mods.FirstVisible + row;
    if (i >= mods.Count) return;  // an empty row
    mods.DescLine = 0;
    ShowDescription(mods.Mods[i]->Description);
    for (int k = 0; k < kRows; ++k) rowSelections_[k]->SetVisible(k == row);
    mods.Selected = i;
}

// Hover lights empty rows too and leaves the selection pictures alone.
void TfrmMain::HoverRow(int row) {
    rows_[row]->Hide();
    rowTwins_[row]->Show();
    for (int k = 0; k < kRows; ++k) {
        if (k != row) rowTwins_[k]->Hide();
    }
    for (int k = 0; k < kRows; ++k) {
        if (k != row) rows_[k]->Show();
    }
}

void TfrmMain::imgModList1MouseEnter() { HoverRow(0); }
void TfrmMain::imgModList1_MOClick() { SelectRow(0); }
void TfrmMain::imgModList1_MOMouseLeave() {
    imgModList1_MO->Hide();
    imgModList1->Show();
}
void TfrmMain::eMod1Click() { imgModList1_MOClick(); }
void TfrmMain::eModV1Click() { imgModList1_MOClick(); }
void TfrmMain::eMod1MouseEnter() { imgModList1MouseEnter(); }

void TfrmMain::imgModList2MouseEnter() { HoverRow(1); }
void TfrmMain::imgModList2_MOClick() { SelectRow(1); }
void TfrmMain::imgModList2_MOMouseLeave() {
    imgModList2_MO->Hide();
    imgModList2->Show();
}
void TfrmMain::eMod2Click() { imgModList2_MOClick(); }
void TfrmMain::eModV2Click() { imgModList2_MOClick(); }
void TfrmMain::eMod2MouseEnter() { imgModList2MouseEnter(); }

void TfrmMain::imgModList3MouseEnter() { HoverRow(2); }
void TfrmMain::imgModList3_MOClick() { SelectRow(2); }
void TfrmMain::imgModList3_MOMouseLeave() {
    imgModList3_MO->Hide();
    imgModList3->Show();
}
void TfrmMain::eMod3Click() { imgModList3_MOClick(); }
void TfrmMain::eModV3Click() { imgModList3_MOClick(); }
void TfrmMain::eMod3MouseEnter() { imgModList3MouseEnter(); }

void TfrmMain::imgModList4MouseEnter() { HoverRow(3); }
void TfrmMain::imgModList4_MOClick() { SelectRow(3); }
void TfrmMain::imgModList4_MOMouseLeave() {
    imgModList4_MO->Hide();
    imgModList4->Show();
}
void TfrmMain::eMod4Click() { imgModList4_MOClick(); }
void TfrmMain::eModV4Click() { imgModList4_MOClick(); }
void TfrmMain::eMod4MouseEnter() { imgModList4MouseEnter(); }

void TfrmMain::imgModList5MouseEnter() { HoverRow(4); }
void TfrmMain::imgModList5_MOClick() { SelectRow(4); }
void TfrmMain::imgModList5_MOMouseLeave() {
    imgModList5_MO->Hide();
    imgModList5->Show();
}
void TfrmMain::eMod5Click() { imgModList5_MOClick(); }
void TfrmMain::eModV5Click() { imgModList5_MOClick(); }
void TfrmMain::eMod5MouseEnter() { imgModList5MouseEnter(); }

void TfrmMain::imgModList6MouseEnter() { HoverRow(5); }
void TfrmMain::imgModList6_MOClick() { SelectRow(5); }
void TfrmMain::imgModList6_MOMouseLeave() {
    imgModList6_MO->Hide();
    imgModList6->Show();
}
void TfrmMain::eMod6Click() { imgModList6_MOClick(); }
void TfrmMain::eModV6Click() { imgModList6_MOClick(); }
void TfrmMain::eMod6MouseEnter() { imgModList6MouseEnter(); }

#include "ui/main/MainWindow.h"

// The list shows the catalogue six mods at a time; everything it remembers (first
// row, selection, description line) lives in the catalogue.

namespace ui {

void MainWindow::Update() {
    for (int k = 0; k < RowCount; ++k) {
        int i = catalogue_.FirstVisible + k;
        bool filled = i < catalogue_.Count;
        rows_[k].Title->SetCaption(filled ? catalogue_.Mods[i]->Title : "");
        rows_[k].Version->SetCaption(filled ? catalogue_.Mods[i]->Version : "");
    }
}

void MainWindow::StepList(int delta) {
    CModManager& mods = catalogue_;
    bool moves = delta > 0 ? mods.Count > RowCount && mods.FirstVisible + RowCount < mods.Count : mods.FirstVisible > 0;
    if (moves) {
        // Each click moves the list by one mod; the selection goes with the old view.
        mods.FirstVisible += delta;
        mods.Selected = -1;
        mods.DescLine = 0;
        ShowDescription("");
        for (const ListRow& row : rows_) row.Selection->Hide();
    }
    Update();
}

void MainWindow::SelectRow(int row) {
    CModManager& mods = catalogue_;
    int i = mods.FirstVisible + row;
    if (i >= mods.Count) return;  // an empty row
    mods.DescLine = 0;
    ShowDescription(mods.Mods[i]->Description);
    for (int k = 0; k < RowCount; ++k) rows_[k].Selection->SetVisible(k == row);
    mods.Selected = i;
}

// Hover lights empty rows too and leaves the selection pictures alone.
void MainWindow::HoverRow(int row) {
    rows_[row].Normal->Hide();
    rows_[row].Hover->Show();
    for (int k = 0; k < RowCount; ++k) {
        if (k != row) rows_[k].Hover->Hide();
    }
    for (int k = 0; k < RowCount; ++k) {
        if (k != row) rows_[k].Normal->Show();
    }
}

void MainWindow::LeaveRow(int row) {
    rows_[row].Hover->Hide();
    rows_[row].Normal->Show();
}

}  // namespace ui

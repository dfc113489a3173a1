#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ui/main/MainWindow.h"

// The list shows the catalogue six mods at a time; what it remembers (first row,
// selection, description line) is the window's own.

namespace gw::ui {

void MainWindow::RefillRows() {
    for (int k = 0; k < RowCount; ++k) {
        const catalogue::Mod* mod = catalogue_.Find(firstVisible_ + k);
        rows_[k].Title->SetCaption(mod ? mod->Title : "");
        rows_[k].Version->SetCaption(mod ? mod->Version : "");
    }
    ShowRowsActivity();
}

void MainWindow::ShowEmptyListReason(const std::string& reason) {
    // No row can be selected in an empty list, so nothing else takes the panel.
    if (!catalogue_.Empty()) return;
    descLine_ = 0;
    ShowDescription(reason);
}

void MainWindow::StepList(int delta) {
    const int count = catalogue_.Count();
    bool moves = delta > 0 ? count > RowCount && firstVisible_ + RowCount < count : firstVisible_ > 0;
    // Each click moves the list by one mod.
    if (moves) MoveList(firstVisible_ + delta);
    RefillRows();
}

void MainWindow::SelectRow(int row) {
    const int i = firstVisible_ + row;
    const catalogue::Mod* mod = catalogue_.Find(i);
    if (mod == nullptr) return;  // an empty row
    descLine_ = 0;
    ShowDescription(PanelText(*mod));
    for (int k = 0; k < RowCount; ++k) rows_[k].Selection->SetVisible(k == row);
    selected_ = i;
    ShowSelectedActivity();
    ShowHomepageState();
}

// The version column holds a few characters: a version it would cut ("5.5.614") is
// read whole at the top of the panel.
std::string MainWindow::PanelText(const catalogue::Mod& mod) const {
    if (mod.Version.empty() || rows_[0].Version->Fits(mod.Version)) return mod.Description;
    return "Version " + mod.Version + (mod.Description.empty() ? "" : "\r\n" + mod.Description);
}

// Greyed as the row menu greys its item: for a mod without an address it would open.
void MainWindow::ShowHomepageState() {
    const catalogue::Mod* mod = SelectedMod();
    const bool opens = mod == nullptr || (CanOpenHomepage && CanOpenHomepage(*mod));
    buttons_[static_cast<std::size_t>(SkinButton::ModHP)]->SetDimmed(!opens);
}

void MainWindow::SelectMod(int index) {
    if (catalogue_.Find(index) == nullptr) return;
    // The selection goes with the mod, so moving the list here clears nothing.
    const int first = std::clamp(firstVisible_, index - (RowCount - 1), index);
    if (first != firstVisible_) {
        firstVisible_ = first;
        RefillRows();
    }
    SelectRow(index - first);
}

// The selection goes with the old view.
void MainWindow::MoveList(int first) {
    firstVisible_ = first;
    selected_ = -1;
    descLine_ = 0;
    ShowDescription("");
    for (const ListRow& row : rows_) row.Selection->Hide();
    ShowSelectedActivity();
    ShowHomepageState();
}

void MainWindow::ShowFromMod(int index) {
    if (catalogue_.Find(index) == nullptr) return;
    const int first = std::min(index, std::max(catalogue_.Count() - RowCount, 0));
    if (first == firstVisible_) return;
    MoveList(first);
    RefillRows();
}

void MainWindow::ShowActivity(std::vector<servers::ModActivity> byMod) {
    activity_ = std::move(byMod);
    ShowRowsActivity();
    ShowSelectedActivity();
}

void MainWindow::ShowRowsActivity() {
    for (int k = 0; k < RowCount; ++k) {
        const auto i = static_cast<std::size_t>(firstVisible_ + k);
        rows_[k].Live->SetVisible(catalogue_.Find(firstVisible_ + k) != nullptr && i < activity_.size() &&
                                  activity_[i].Players > 0);
    }
}

void MainWindow::ShowSelectedActivity() {
    const bool known = selected_ >= 0 && static_cast<std::size_t>(selected_) < activity_.size();
    playersLine_->SetCaption(known ? servers::ModActivityText(activity_[static_cast<std::size_t>(selected_)]) : "");
}

int KeySelection(UINT key, int count, int firstVisible, int selected) {
    if (count <= 0) return -1;
    const int last = count - 1;
    auto by = [&](int delta) { return selected < 0 ? firstVisible : std::clamp(selected + delta, 0, last); };
    switch (key) {
        case VK_UP:
            return by(-1);
        case VK_DOWN:
            return by(+1);
        case VK_PRIOR:
            return by(-MainWindow::RowCount);
        case VK_NEXT:
            return by(+MainWindow::RowCount);
        case VK_HOME:
            return 0;
        case VK_END:
            return last;
        default:
            return -1;
    }
}

bool MainWindow::KeyDown(UINT key, bool repeat) {
    // While the settings dialog is open the window is disabled, and no key counts.
    if (!Enabled()) return false;
    if (key == VK_RETURN) {
        // A held Enter starts the game once, not once per repeat.
        if (!repeat && OnStart) OnStart();
        return true;
    }
    if (key == 'F' && GetKeyState(VK_CONTROL) < 0) {
        if (!repeat && OnFindServers) OnFindServers();
        return true;
    }
    const int index = KeySelection(key, catalogue_.Count(), firstVisible_, selected_);
    if (index < 0) return false;
    if (index != selected_) SelectMod(index);
    return true;
}

void MainWindow::WheelList(int notches) {
    for (int i = 0; i < std::abs(notches); ++i) StepList(notches > 0 ? -1 : +1);
}

}  // namespace gw::ui

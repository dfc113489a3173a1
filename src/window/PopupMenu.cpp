#include "window/PopupMenu.h"

#include "system/Error.h"
#include "window/Handles.h"

namespace gw {

namespace {

void Collect(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& choosable) {
    for (const MenuItem& item : items) {
        if (!item.Submenu.empty())
            Collect(item.Submenu, choosable);
        else if (!item.IsSeparator() && item.Enabled)
            choosable.push_back(&item);
    }
}

[[noreturn]] void ThrowLastError() { throw Error(SystemErrorText(GetLastError())); }

// Fills `menu` with `items`; `next` is the identifier of the next choosable item, in
// the order of ChoosableItems.
void Fill(HMENU menu, const std::vector<MenuItem>& items, UINT& next) {
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            if (!AppendMenuA(menu, MF_SEPARATOR, 0, nullptr)) ThrowLastError();
            continue;
        }
        const std::string text = MenuText(item.Text);
        UINT flags = MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED) | (item.Checked ? MF_CHECKED : MF_UNCHECKED);
        if (!item.Submenu.empty()) {
            UniqueMenu submenu(CreatePopupMenu());
            if (!submenu) ThrowLastError();
            Fill(submenu.get(), item.Submenu, next);
            if (!AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.get()), text.c_str()))
                ThrowLastError();
            submenu.release();  // the menu owns it now
            continue;
        }
        const UINT id = item.Enabled ? next++ : 0;
        if (!AppendMenuA(menu, flags, id, text.c_str())) ThrowLastError();
        if (item.Default && id != 0) SetMenuDefaultItem(menu, id, FALSE);
    }
}

}  // namespace

std::string MenuText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            shown += "&&";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            shown += ' ';
        else
            shown += c;
    }
    return shown;
}

std::vector<const MenuItem*> ChoosableItems(const std::vector<MenuItem>& items) {
    std::vector<const MenuItem*> choosable;
    Collect(items, choosable);
    return choosable;
}

void OpenPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at) {
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) ThrowLastError();
    UINT next = 1;
    Fill(menu.get(), items, next);
    const std::vector<const MenuItem*> choosable = ChoosableItems(items);
    SetForegroundWindow(owner);
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner,
                                       nullptr);
    // The system's advice for a menu of the notification area: a message to the owner
    // after it, so that the next click opens it again.
    PostMessageA(owner, WM_NULL, 0, 0);
    if (chosen == 0 || chosen > choosable.size()) return;
    // What is chosen may change the items the menu was made of: the action is kept first.
    const std::function<void()> choose = choosable[chosen - 1]->Choose;
    if (choose) choose();
}

}  // namespace gw

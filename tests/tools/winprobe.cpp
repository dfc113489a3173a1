// Test tool: prints every top-level window of the Wine session as one JSON array,
// so end-to-end tests can see what the launcher shows (title, class, state,
// position, layered attributes and the texts of child controls). Windows come and
// go while they are read: one that is gone by the end of its reading is left out,
// as if the listing had been taken a moment later, and the tool still succeeds.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "JsonText.h"

namespace {

std::string TextOf(HWND hwnd) {
    char buffer[4096] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

std::string ClassOf(HWND hwnd) {
    char buffer[256] = {};
    GetClassNameA(hwnd, buffer, sizeof buffer);
    return buffer;
}

std::string RectJson(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

struct Output {
    std::string json;
    bool first = true;
};

// The first rows of a list control in report view: "items", each a JSON array of its
// cells' texts, and "item_rects", each row's place on the screen. The control is
// another process's: what it gives is asked for into memory taken in that process and
// read from there. Empty when it cannot be read.
std::string ListItemsJson(HWND list) {
    constexpr int kMostRows = 100;
    constexpr int kTextRoom = 512;
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return "\"items\":[],\"item_rects\":[]";
    std::string json = "[";
    std::string rects = "[";
    void* remote = VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kTextRoom, MEM_COMMIT, PAGE_READWRITE);
    DWORD_PTR rows = 0, columns = 0, header = 0;
    if (remote != nullptr && SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 500, &rows) &&
        SendMessageTimeoutA(list, LVM_GETHEADER, 0, 0, SMTO_ABORTIFHUNG, 500, &header) && header != 0 &&
        SendMessageTimeoutA(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 500, &columns)) {
        auto* text = static_cast<char*>(remote) + sizeof(LVITEMA);
        for (int row = 0; row < static_cast<int>(rows) && row < kMostRows; ++row) {
            json += row > 0 ? ",[" : "[";
            for (int column = 0; column < static_cast<int>(columns); ++column) {
                LVITEMA item{};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = kTextRoom;
                char cell[kTextRoom] = {};
                DWORD_PTR length = 0;
                SIZE_T moved = 0;
                if (WriteProcessMemory(process, remote, &item, sizeof item, &moved) &&
                    SendMessageTimeoutA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                                        reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 500, &length))
                    ReadProcessMemory(process, text, cell, kTextRoom - 1, &moved);
                json += (column > 0 ? "," : "") + JsonString(cell);
            }
            json += "]";
            RECT place{LVIR_BOUNDS, 0, 0, 0};
            DWORD_PTR got = 0;
            SIZE_T moved = 0;
            if (WriteProcessMemory(process, remote, &place, sizeof place, &moved) &&
                SendMessageTimeoutA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote),
                                    SMTO_ABORTIFHUNG, 500, &got) &&
                got != 0 && ReadProcessMemory(process, remote, &place, sizeof place, &moved))
                MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&place), 2);
            else
                place = {};
            rects += (row > 0 ? "," : "") + RectJson(place);
        }
    }
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return "\"items\":" + json + "],\"item_rects\":" + rects + "]";
}

BOOL CALLBACK AddChild(HWND child, LPARAM param) {
    auto* children = reinterpret_cast<std::string*>(param);
    RECT rect{};
    GetWindowRect(child, &rect);
    // A check box's state; asked without waiting on a window that does not answer.
    DWORD_PTR check = BST_UNCHECKED;
    if (lstrcmpiA(ClassOf(child).c_str(), "Button") == 0)
        SendMessageTimeoutA(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 500, &check);
    std::string entry = "{\"class\":" + JsonString(ClassOf(child)) + ",\"text\":" + JsonString(TextOf(child)) +
                        ",\"checked\":" + (check == BST_CHECKED ? "true" : "false") +
                        ",\"id\":" + std::to_string(GetDlgCtrlID(child)) +
                        ",\"visible\":" + (IsWindowVisible(child) ? "true" : "false") +
                        ",\"enabled\":" + (IsWindowEnabled(child) ? "true" : "false") + ",\"rect\":" + RectJson(rect);
    // The rows of a list control, which tests read as they read the other texts.
    if (lstrcmpiA(ClassOf(child).c_str(), WC_LISTVIEWA) == 0) entry += "," + ListItemsJson(child);
    entry += "}";
    if (!IsWindow(child)) return TRUE;
    if (!children->empty()) *children += ",";
    *children += entry;
    return TRUE;
}

BOOL CALLBACK AddWindow(HWND hwnd, LPARAM param) {
    auto* out = reinterpret_cast<Output*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    LONG_PTR exStyle = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    bool layered = (exStyle & WS_EX_LAYERED) != 0 && GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
    std::string children;
    EnumChildWindows(hwnd, AddChild, reinterpret_cast<LPARAM>(&children));
    std::string entry = "{\"hwnd\":" + std::to_string(reinterpret_cast<UINT_PTR>(hwnd)) +
                        ",\"pid\":" + std::to_string(pid) + ",\"class\":" + JsonString(ClassOf(hwnd)) +
                        ",\"title\":" + JsonString(TextOf(hwnd)) +
                        ",\"visible\":" + (IsWindowVisible(hwnd) ? "true" : "false") +
                        ",\"enabled\":" + (IsWindowEnabled(hwnd) ? "true" : "false") + ",\"rect\":" + RectJson(rect) +
                        ",\"client_origin\":[" + std::to_string(origin.x) + "," + std::to_string(origin.y) + "]" +
                        ",\"client_size\":[" + std::to_string(client.right) + "," + std::to_string(client.bottom) +
                        "]" + ",\"style\":" + std::to_string(GetWindowLongPtrA(hwnd, GWL_STYLE)) +
                        ",\"exstyle\":" + std::to_string(exStyle) + ",\"layered\":" + (layered ? "true" : "false") +
                        ",\"alpha\":" + std::to_string(alpha) + ",\"layered_flags\":" + std::to_string(flags) +
                        ",\"colorkey\":" + std::to_string(key) + ",\"children\":[" + children + "]}";
    if (!IsWindow(hwnd)) return TRUE;
    if (!out->first) out->json += ",\n";
    out->first = false;
    out->json += entry;
    return TRUE;
}

}  // namespace

int main() {
    Output out;
    out.json = "[";
    EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&out));
    out.json += "]\n";
    std::fputs(out.json.c_str(), stdout);
    return 0;
}

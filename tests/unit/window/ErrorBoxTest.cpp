#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "system/Error.h"
#include "window/Application.h"

namespace gw {

namespace {

std::string BoxTextFor(auto error) {
    try {
        throw error;
    } catch (...) {
        return gw::ErrorBoxText(std::current_exception());
    }
}

TEST(ErrorBoxText, AppendsFullStopOnlyAfterCharactersAboveTheFullStop) {
    struct Case {
        const char* message;
        const char* shown;
    };
    static constexpr Case cases[] = {
        {"Mods folder not found", "Mods folder not found."},
        {"Already ends.", "Already ends."},
        {"Ends with a comma,", "Ends with a comma,"},  // ',' is below '.'
        {"Ends with a blank ", "Ends with a blank "},
        {"Cannot open file \"x\"", "Cannot open file \"x\""},  // '"' is below '.'
        {"Path C:\\Games\\", "Path C:\\Games\\."},
        {"Version 4", "Version 4."},  // digits are above '.'
        {"Ends with /", "Ends with /."},
        {"Umlaut \xe4", "Umlaut \xe4."},  // codes from 128 up are above '.'
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxTextFor(gw::Error(c.message)), c.shown) << c.message;
}

TEST(ErrorBoxText, OtherErrorKindsShowAnEmptyMessage) {
    EXPECT_EQ(BoxTextFor(std::runtime_error("not ours")), "");
    EXPECT_EQ(BoxTextFor(std::exception()), "");
    EXPECT_EQ(BoxTextFor(42), "");
}

// A box is as wide as its longest word: long unbroken runs are broken into lines.
TEST(BoxLines, BreaksLongRunsAfterASlashOrAtTheLineEnd) {
    struct Case {
        const char* name;
        const char* text;
        const char* shown;
    };
    static constexpr Case cases[] = {
        {"short words stay", "Cannot start C:\\a.exe now", "Cannot start C:\\a.exe now"},
        {"a run of exactly the line stays", "0123456789 x", "0123456789 x"},
        {"one longer breaks at the line's end", "0123456789a", "0123456789\na"},
        {"after a slash in the line's second half", "C:\\Games\\Bf2", "C:\\Games\\\nBf2"},
        {"a forward slash as well", "http://ab/cdefgh", "http://ab/\ncdefgh"},
        {"not after a slash in the first half", "C:\\abcdefghijkl", "C:\\abcdefg\nhijkl"},
        {"every line of a long run", "aaaaaaaaaabbbbbbbbbbcc", "aaaaaaaaaa\nbbbbbbbbbb\ncc"},
        {"blanks and line ends begin runs anew", "aaaaaaaaa\nbbbbbbbbb\tccccccccc", "aaaaaaaaa\nbbbbbbbbb\tccccccccc"},
        {"the words around stay", "In \"0123456789abc\".", "In \"012345678\n9abc\"."},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::BoxLines(c.text, 10), c.shown) << c.name;
}

TEST(BoxLines, APathOfAThousandCharactersKeepsEveryCharacterInShortLines) {
    std::string path = "C:\\";
    while (path.size() < 1010) path += "Folder" + std::to_string(path.size()) + "\\";
    const std::string text = "Cannot start \"" + path + "\": the file is missing.";
    const std::string shown = gw::BoxLines(text);
    std::string joined;
    std::size_t longest = 0;
    std::size_t line = 0;
    // The longest run of characters without a blank or a line break.
    for (char c : shown) {
        if (c == '\n' || c == ' ') {
            longest = std::max(longest, line);
            line = 0;
            if (c == '\n') continue;
        } else {
            ++line;
        }
        joined += c;
    }
    EXPECT_EQ(joined, text) << "only line breaks are added";
    EXPECT_LE(std::max(longest, line), std::size_t{64});
    EXPECT_GE(static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')), path.size() / 64);
}

// Key-downs posted to a box of this thread as the keyboard sends them, from another
// thread while the box is open: first `repeats` with the repeat bit (bit 30: the key
// was down already), then one fresh press. Whether the box is still open after the
// repeats is judged once its loop has taken a marker posted after them (seen by a hook
// of this thread's message retrieval), so a slow machine cannot hide a repeat that
// closed it. A box that the fresh press does not close is cancelled, so a failing test
// ends.
class HeldKeyOnABox {
public:
    HeldKeyOnABox(const char* caption, int repeats) : caption_(caption), repeats_(repeats) {
        marker_ = RegisterWindowMessageA("GwHeldKeyMarker");
        markerTaken_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        hook_ = SetWindowsHookExA(WH_GETMESSAGE, &SeeMarker, nullptr, GetCurrentThreadId());
        thread_ = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
    }
    HeldKeyOnABox(const HeldKeyOnABox&) = delete;
    HeldKeyOnABox& operator=(const HeldKeyOnABox&) = delete;
    ~HeldKeyOnABox() {
        Join();
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
        if (markerTaken_ != nullptr) CloseHandle(markerTaken_);
        markerTaken_ = nullptr;
    }

    [[nodiscard]] bool Started() const { return thread_ != nullptr && hook_ != nullptr && markerTaken_ != nullptr; }
    void Join() {
        if (thread_ == nullptr) return;
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }

    // Read after Join.
    bool found = false;
    bool openAfterRepeats = false;
    bool closedByPress = false;

private:
    static LRESULT CALLBACK SeeMarker(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && message->message == marker_) SetEvent(markerTaken_);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static DWORD WINAPI Run(void* self) {
        static_cast<HeldKeyOnABox*>(self)->Press();
        return 0;
    }

    // Until the box is gone, or `done` (when given) is set; false when time ran out.
    static bool WaitWhileOpen(HWND box, HANDLE done) {
        for (int i = 0; i < 600; ++i) {
            if (!IsWindow(box) || (done != nullptr && WaitForSingleObject(done, 0) == WAIT_OBJECT_0)) return true;
            Sleep(50);
        }
        return false;
    }

    void Press() {
        HWND box = nullptr;
        for (int i = 0; i < 600 && box == nullptr; ++i) {
            box = FindWindowA("#32770", caption_);
            if (box == nullptr) Sleep(50);
        }
        found = box != nullptr;
        if (!found) return;
        // The box has the focus once its loop runs: wait for a first marker.
        PostMessageA(box, marker_, 0, 0);
        WaitWhileOpen(box, markerTaken_);
        ResetEvent(markerTaken_);
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        const bool focused = GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) &&
                             info.hwndFocus != nullptr && IsChild(box, info.hwndFocus);
        HWND target = focused ? info.hwndFocus : box;
        const LPARAM press = 1 | (LPARAM{0x1c} << 16);  // once, with Enter's scan code
        for (int i = 0; i < repeats_; ++i) PostMessageA(target, WM_KEYDOWN, VK_RETURN, press | (LPARAM{1} << 30));
        PostMessageA(box, marker_, 0, 0);
        WaitWhileOpen(box, markerTaken_);
        openAfterRepeats = IsWindow(box) != FALSE;
        if (!openAfterRepeats) return;
        PostMessageA(target, WM_KEYDOWN, VK_RETURN, press);
        closedByPress = WaitWhileOpen(box, nullptr);
        if (!closedByPress) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    }

    static inline UINT marker_ = 0;
    static inline HANDLE markerTaken_ = nullptr;
    HHOOK hook_ = nullptr;
    const char* caption_;
    int repeats_;
    HANDLE thread_ = nullptr;
};

// Enter held after a failed start: the press started the game, and its auto-repeat
// must not press the error box's button, or the box closes unread. Only a fresh press
// answers a box; the error box and the other boxes take keys that way.
TEST(MessageBoxKeys, TakesAFreshPressButNotTheRepeatsOfAHeldKey) {
    gw::Application& application = gw::Application::Get();
    const std::string title = application.Title;
    application.Title = "GwErrorBoxKeys";
    struct Case {
        const char* what;
        int repeats;
        bool errorBox;
    };
    const Case cases[] = {
        {"a box, a fresh press", 0, false},
        {"a box, a held key", 15, false},
        {"the error box, a held key", 15, true},
    };
    for (const Case& c : cases) {
        const char* caption = c.errorBox ? "GwErrorBoxKeys" : "GwMessageBoxKeys";
        HeldKeyOnABox key(caption, c.repeats);
        ASSERT_TRUE(key.Started());
        int answer = IDOK;
        if (c.errorBox) {
            try {
                throw gw::Error("Cannot start the game");
            } catch (...) {
                application.ShowException(std::current_exception());
            }
        } else {
            answer = application.ShowMessageBox("Cannot start the game.", caption, MB_OKCANCEL | MB_ICONERROR);
        }
        key.Join();
        EXPECT_TRUE(key.found) << c.what;
        EXPECT_TRUE(key.openAfterRepeats) << c.what;
        EXPECT_TRUE(key.closedByPress) << c.what;
        EXPECT_EQ(answer, IDOK) << c.what;
    }
    application.Title = title;
}

}  // namespace

}  // namespace gw

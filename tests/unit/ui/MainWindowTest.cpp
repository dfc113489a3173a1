#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinLayout.h"
#include "ui/main/MainWindow.h"
#include "window/PictureButton.h"

namespace gw::ui {

namespace {

using Texts = std::vector<std::string>;

// The control of a window by its name in the layout.
gw::Control& Named(const ui::MainWindow& window, const std::string& name) {
    for (gw::Control* control : window.Controls()) {
        if (control->Name == name) return *control;
    }
    throw std::runtime_error("no control " + name);
}

Texts TitlesOf(const ui::MainWindow& window) {
    Texts titles;
    for (int k = 0; k < 6; ++k) titles.push_back(window.Row(k).Title->Caption());
    return titles;
}

// A hidden main window over a catalogue that the test fills, as the scan would.
class MainWindowTest : public ::testing::Test {
protected:
    void Fill(int count, const std::string& description = "") {
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            mods.Add(catalogue::Mod("Mod " + n, "mod" + n, description.empty() ? "About mod " + n : description,
                                    "http://mod" + n + ".invalid", "1." + n));
        }
        form.RefillRows();
    }

    Texts Titles() const { return TitlesOf(form); }
    Texts Panel() const {
        Texts lines;
        for (int i = 0; i < 5; ++i) lines.push_back(form.DescLine(i)->Caption());
        return lines;
    }
    // 1-based row whose selection picture shows; 0 for none; -1 for several.
    int SelectionShown() const {
        int shown = 0;
        for (int k = 0; k < 6; ++k) {
            if (form.Row(k).Selection->Visible()) shown = shown == 0 ? k + 1 : -1;
        }
        return shown;
    }
    // A click on a named control, as the window's mouse routing raises it.
    void Click(const std::string& name) { Fire(Named(form, name).OnClick); }
    static void Fire(const std::function<void()>& event) {
        if (event) event();
    }

    // Input as the system sends it: keys to the window, the wheel at a client point
    // (its message carries screen coordinates), a right click at a client point with
    // the keys that the menu it may open will get (Escape closes it in the end).
    LRESULT Key(UINT key, bool repeat = false) {
        return SendMessageA(form.Handle(), WM_KEYDOWN, key, repeat ? (1 << 30) | 1 : 1);
    }
    void Wheel(int x, int y, int delta) {
        POINT point{x, y};
        ClientToScreen(form.Handle(), &point);
        SendMessageA(form.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))),
                     MAKELPARAM(point.x, point.y));
    }
    void RightClick(int x, int y, std::initializer_list<UINT> menuKeys = {}) {
        // A menu chooses on the character of Enter, which a real key press brings too.
        for (UINT key : menuKeys) {
            if (key == VK_RETURN)
                PostMessageA(form.Handle(), WM_CHAR, '\r', 1);
            else
                PostMessageA(form.Handle(), WM_KEYDOWN, key, 1);
        }
        PostMessageA(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
        SendMessageA(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        SendMessageA(form.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        SendMessageA(form.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        // The keys that no menu took.
        MSG message;
        while (PeekMessageA(&message, form.Handle(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
    }
    // Client points: over a row's title, over the panel.
    static POINT RowPoint(int row) { return {200, 76 + 24 * (row - 1)}; }

    catalogue::ModCatalogue mods;
    ui::MainWindow form{mods};
};

Texts Rows(int first, int count) {
    Texts rows;
    for (int i = first; i < first + 6; ++i) rows.push_back(i < count ? "Mod " + std::to_string(i) : "");
    return rows;
}

TEST_F(MainWindowTest, StartsAsTheLayoutSays) {
    // Bottom to top: each later control covers the earlier ones.
    const Texts stacking = {"imgBackground",
                            "imgHeader",
                            "imgClose",
                            "imgSettings",
                            "imgStart",
                            "imgModHP",
                            "imgDescScrollDown",
                            "imgDescScrollUp",
                            "imgModList1",
                            "imgModListUp",
                            "imgModListDown",
                            "imgModList2",
                            "imgModList4",
                            "imgModList3",
                            "imgModList6",
                            "imgModList5",
                            "imgModList1_SEL",
                            "imgModList2_SEL",
                            "imgModList3_SEL",
                            "imgModList4_SEL",
                            "imgModList5_SEL",
                            "imgModList6_SEL",
                            "eMod1",
                            "eMod2",
                            "eMod3",
                            "eMod4",
                            "eMod5",
                            "eMod6",
                            "eModV1",
                            "eModV2",
                            "eModV3",
                            "eModV4",
                            "eModV5",
                            "eModV6",
                            "imgDesc",
                            "eDesc1",
                            "eDesc2",
                            "eDesc3",
                            "eDesc4",
                            "eDesc5",
                            "imgServers",
                            "imgLive1",
                            "imgLive2",
                            "imgLive3",
                            "imgLive4",
                            "imgLive5",
                            "imgLive6",
                            "ePlayers"};
    Texts names;
    for (gw::Control* control : form.Controls()) names.push_back(control->Name);
    EXPECT_EQ(names, stacking);
    EXPECT_EQ(form.Selected(), -1);
    EXPECT_EQ(Titles(), Texts(6, ""));
    EXPECT_EQ(Panel(), Texts(5, ""));
    EXPECT_EQ(SelectionShown(), 0);
    EXPECT_EQ(form.PlayersLine().Caption(), "");
    EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), nullptr) << "the line wrapper waits for a description";
    EXPECT_EQ(form.LineWrapper().Text(), "") << "nothing of the buffer may reach the panel";
    EXPECT_FALSE(form.AlphaBlend());
    EXPECT_FALSE(form.Visible());
    // A skin button and a row are one control each, which draws its own hover: only
    // the selection pictures and the lamps on the ticks start hidden, and nothing
    // starts lit.
    for (gw::Control* control : form.Controls()) {
        EXPECT_EQ(control->Visible(), !control->Name.ends_with("_SEL") && !control->Name.starts_with("imgLive"))
            << control->Name;
        const auto* button = dynamic_cast<const gw::PictureButton*>(control);
        EXPECT_FALSE(button != nullptr && button->Lit()) << control->Name;
    }
}

TEST_F(MainWindowTest, TheActionButtonsHandTheirClicksToTheOwner) {
    Fill(3);
    std::vector<std::string> fired;
    form.OnStart = [&] { fired.push_back("start"); };
    form.OnSettings = [&] { fired.push_back("settings"); };
    form.OnHomepage = [&] { fired.push_back("homepage"); };
    form.OnClose = [&] { fired.push_back("close"); };
    const std::pair<const char*, const char*> cases[] = {
        {"imgStart", "start"}, {"imgSettings", "settings"}, {"imgModHP", "homepage"}, {"imgClose", "close"}};
    for (const auto& [button, event] : cases) {
        fired.clear();
        Click(button);
        EXPECT_EQ(fired, std::vector<std::string>{event}) << button;
    }
    // The system's close command (Alt+F4, the task bar) closes as the button does.
    fired.clear();
    SendMessageA(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(fired, std::vector<std::string>{"close"});
    EXPECT_NE(form.Handle(), nullptr) << "the owner decides when the window goes";
    // The buttons the window handles itself raise none of the owner's events.
    fired.clear();
    Click("imgModListDown");
    Click("imgDescScrollDown");
    EXPECT_TRUE(fired.empty());
}

TEST_F(MainWindowTest, RefillRowsFillsTheRowsFromTheFirstVisibleMod) {
    struct Case {
        int count;
        int firstVisible;
    };
    static constexpr Case cases[] = {{0, 0}, {6, 0}, {7, 0}, {7, 1}, {20, 0}, {20, 14}};
    for (const Case& c : cases) {
        catalogue::ModCatalogue catalogue;
        ui::MainWindow window(catalogue);
        for (int i = 0; i < c.count; ++i) {
            catalogue.Add(catalogue::Mod("Mod " + std::to_string(i), "f", "d", "u", "v" + std::to_string(i)));
        }
        window.RefillRows();
        // The list shows a later mod first only after steps down.
        for (int step = 0; step < c.firstVisible; ++step) window.StepList(+1);
        ASSERT_EQ(window.FirstVisible(), c.firstVisible);
        Texts expected = Rows(c.firstVisible, c.count);
        EXPECT_EQ(TitlesOf(window), expected) << c.count << " mods from " << c.firstVisible;
        std::string lastVersion = c.firstVisible + 5 < c.count ? "v" + std::to_string(c.firstVisible + 5) : "";
        EXPECT_EQ(window.Row(5).Version->Caption(), lastVersion) << c.count << " mods from " << c.firstVisible;
    }
}

TEST_F(MainWindowTest, EachStepMovesTheListByOneModWithinItsEnds) {
    // Steps: 'd' down, 'u' up; the first visible mod after each.
    struct Case {
        int count;
        const char* steps;
        std::vector<int> firstVisible;
    };
    const Case cases[] = {
        {0, "du", {0, 0}},
        {6, "ddu", {0, 0, 0}},
        {7, "dddu", {1, 1, 1, 0}},
        {7, "uu", {0, 0}},
        {20, "ddddddddddddddddu", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14, 13}},
    };
    for (const Case& c : cases) {
        catalogue::ModCatalogue catalogue;
        ui::MainWindow window(catalogue);
        for (int i = 0; i < c.count; ++i) catalogue.Add(catalogue::Mod("Mod " + std::to_string(i), "", "", "", ""));
        window.RefillRows();
        std::vector<int> seen;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            Named(window, *step == 'd' ? "imgModListDown" : "imgModListUp").OnClick();
            seen.push_back(window.FirstVisible());
        }
        EXPECT_EQ(seen, c.firstVisible) << c.count << " mods, " << c.steps;
        EXPECT_EQ(TitlesOf(window), Rows(window.FirstVisible(), c.count)) << c.count << " mods, " << c.steps;
    }
}

TEST_F(MainWindowTest, StepsRefillTheRowsEvenWhenTheListCannotMove) {
    Fill(6);
    form.Row(2).Title->SetCaption("stale");
    Click("imgModListDown");
    EXPECT_EQ(Titles(), Rows(0, 6));
    form.Row(2).Title->SetCaption("stale");
    Click("imgModListUp");
    EXPECT_EQ(Titles(), Rows(0, 6));
}

TEST_F(MainWindowTest, ClickingARowSelectsItsModAndShowsItsDescription) {
    Fill(20);
    Click("imgModListDown");
    Click("imgModListDown");
    Click("imgModList3");
    EXPECT_EQ(form.Selected(), 4);
    EXPECT_EQ(SelectionShown(), 3);
    EXPECT_EQ(Panel(), (Texts{"About mod 4", "", "", "", ""}));

    // Both labels of a row select it as well.
    struct Case {
        const char* clicked;
        int row;
    };
    const Case cases[] = {
        {"eMod1", 1}, {"eModV2", 2}, {"eMod5", 5}, {"eModV6", 6}, {"eMod4", 4}, {"imgModList6", 6},
    };
    for (const Case& c : cases) {
        Click(c.clicked);
        EXPECT_EQ(form.Selected(), 2 + c.row - 1) << c.row;
        EXPECT_EQ(SelectionShown(), c.row);
        EXPECT_EQ(form.DescLine(0)->Caption(), "About mod " + std::to_string(2 + c.row - 1));
    }
}

TEST_F(MainWindowTest, ClicksOnEmptyRowsChangeNothing) {
    Fill(3, "Line one\r\nLine two\r\nLine three");
    Click("imgModList2");
    Click("imgDescScrollDown");
    Texts panel = Panel();
    ASSERT_EQ(panel[0], "Line two");
    for (const char* clicked : {"imgModList4", "eMod5", "eModV6"}) {
        Click(clicked);
        EXPECT_EQ(form.Selected(), 1);
        EXPECT_EQ(form.FirstDescriptionLine(), 1);
        EXPECT_EQ(SelectionShown(), 2);
        EXPECT_EQ(Panel(), panel);
    }

    catalogue::ModCatalogue none;
    ui::MainWindow empty(none);
    empty.RefillRows();
    for (const char* clicked : {"imgModList1", "eMod1", "eModV6"}) {
        Named(empty, clicked).OnClick();
        EXPECT_EQ(empty.Selected(), -1);
        EXPECT_FALSE(Named(empty, "imgModList1_SEL").Visible());
        EXPECT_EQ(empty.DescLine(0)->Caption(), "");
    }
}

TEST_F(MainWindowTest, AStepThatMovesTheListClearsTheSelectionAndOneAtAnEndKeepsIt) {
    Fill(7);
    Click("imgModList2");
    Click("imgDescScrollDown");
    Click("imgModListUp");  // already at the top
    EXPECT_EQ(form.Selected(), 1);
    EXPECT_EQ(form.FirstDescriptionLine(), 1);
    EXPECT_EQ(SelectionShown(), 2);

    Click("imgModList2");
    Click("imgModListDown");
    EXPECT_EQ(form.FirstVisible(), 1);
    EXPECT_EQ(form.Selected(), -1);
    EXPECT_EQ(form.FirstDescriptionLine(), 0);
    EXPECT_EQ(SelectionShown(), 0);
    EXPECT_EQ(Panel(), Texts(5, ""));

    Click("imgModList6");
    Click("imgModListDown");  // already at the bottom
    EXPECT_EQ(form.Selected(), 6);
    EXPECT_EQ(SelectionShown(), 6);
    EXPECT_EQ(form.DescLine(0)->Caption(), "About mod 6");

    Click("imgModListUp");
    EXPECT_EQ(form.Selected(), -1);
    EXPECT_EQ(SelectionShown(), 0);
    EXPECT_EQ(Panel(), Texts(5, ""));
}

// A skin button or row draws its hover itself, so the pointer lights exactly what it
// is over (a row also through its labels) and nothing is shown or hidden: no reset
// from the background or the header is needed, as no twin can be left showing.
TEST_F(MainWindowTest, ThePointerLightsTheButtonOrRowItIsOverAndNothingElse) {
    Fill(4);
    Click("imgModList3");
    auto visibility = [this] {
        std::vector<bool> shown;
        for (const gw::Control* control : form.Controls()) shown.push_back(control->Visible());
        return shown;
    };
    const std::vector<bool> before = visibility();
    struct Case {
        POINT at;         // client point in layout units; x < 0: the pointer left the window
        const char* lit;  // the one lit control; "" for none
    };
    const Case cases[] = {
        {{78, 73}, "imgModList1"},
        {{200, 148}, "imgModList4"},  // a row's picture, its title
        {{78, 193}, "imgModList6"},
        {{300, 196}, "imgModList6"},  // an empty row, its version
        {{200, 100}, "imgModList2"},
        {{78, 121}, ""},              // the selection covers row 3...
        {{200, 125}, "imgModList3"},  // ...but its title lights it below
        {{420, 10}, "imgClose"},
        {{30, 400}, "imgSettings"},
        {{200, 400}, "imgStart"},
        {{330, 400}, "imgModHP"},
        {{360, 320}, "imgDescScrollDown"},
        {{360, 260}, "imgDescScrollUp"},
        {{360, 295}, "imgDescScrollUp"},  // its control's last row, which the button below draws
        {{344, 100}, "imgModListUp"},
        {{344, 200}, "imgModListDown"},
        {{275, 225}, "imgServers"},
        {{200, 235}, ""},
        {{100, 10}, ""},
        {{100, 300}, ""},  // the background, the header, the panel
        {{420, 10}, "imgClose"},
        {{-1, 0}, ""},
    };
    for (const Case& c : cases) {
        if (c.at.x < 0)
            form.Mouse().MouseLeave();
        else
            form.Mouse().MouseMove(c.at);
        Texts lit;
        for (const gw::Control* control : form.Controls()) {
            const auto* button = dynamic_cast<const gw::PictureButton*>(control);
            if (button != nullptr && button->Lit()) lit.push_back(button->Name);
        }
        EXPECT_EQ(lit, *c.lit != '\0' ? Texts{c.lit} : Texts{}) << c.at.x << "," << c.at.y;
        EXPECT_EQ(visibility(), before) << c.at.x << "," << c.at.y;
    }
}

TEST_F(MainWindowTest, ThePanelShowsFiveWrappedLinesFromDescLine) {
    Fill(3, "First\r\nSecond\r\n\r\nFourth\r\nFifth\r\nSixth\r\nSeventh");
    Click("imgModList1");
    EXPECT_EQ(Panel(), (Texts{"First", "Second", "", "Fourth", "Fifth"}));
    Click("imgDescScrollDown");
    Click("imgDescScrollDown");
    EXPECT_EQ(form.FirstDescriptionLine(), 2);
    EXPECT_EQ(Panel(), (Texts{"", "Fourth", "Fifth", "Sixth", "Seventh"}));
    // Down has no limit: each click past the end costs one click up.
    for (int i = 0; i < 6; ++i) Click("imgDescScrollDown");
    EXPECT_EQ(form.FirstDescriptionLine(), 8);
    EXPECT_EQ(Panel(), Texts(5, ""));
    Click("imgDescScrollUp");
    EXPECT_EQ(Panel(), Texts(5, ""));
    Click("imgDescScrollUp");
    EXPECT_EQ(Panel(), (Texts{"Seventh", "", "", "", ""}));
    for (int i = 0; i < 10; ++i) Click("imgDescScrollUp");
    EXPECT_EQ(form.FirstDescriptionLine(), 0);
    EXPECT_EQ(Panel(), (Texts{"First", "Second", "", "Fourth", "Fifth"}));

    // Selecting again, the same row included, starts from the first line.
    Click("imgDescScrollDown");
    Click("eModV1");
    EXPECT_EQ(form.FirstDescriptionLine(), 0);
    EXPECT_EQ(form.DescLine(0)->Caption(), "First");
}

TEST_F(MainWindowTest, LongDescriptionsWrapAtWordsAcrossThePanel) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    text += "end";
    Fill(1, text);
    Click("imgModList1");
    std::string shown;
    int lines = form.LineWrapper().LineCount();
    ASSERT_GT(lines, 5);
    for (int i = 0; i < lines; ++i) {
        EXPECT_EQ(form.DescLine(0)->Caption(), form.LineWrapper().Line(i));
        shown += form.DescLine(0)->Caption();
        Click("imgDescScrollDown");
    }
    EXPECT_EQ(shown, text);
}

TEST_F(MainWindowTest, AVeryLongDescriptionScrollsThroughTheLinesOfTheWholeWrappedText) {
    // Paragraphs long and short, words of every length, blank lines: several times
    // what the memo gets at first.
    std::string text;
    for (int p = 0; p < 40; ++p) {
        for (int w = 0; w < (p % 5) * 30; ++w) text += std::string(1 + (p * 7 + w * 3) % 13, 'a' + w % 26) + " ";
        text += p % 9 == 4 ? std::string(90, 'W') : "end" + std::to_string(p);
        text += "\r\n";
        if (p % 6 == 0) text += "\r\n";
    }
    ASSERT_GT(text.size(), 12000u);
    // The whole text wrapped at once, by a memo of the window's memo's size and font.
    const HWND memo = form.LineWrapper().Handle();
    RECT box{};
    GetWindowRect(memo, &box);
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&box), 2);
    gw::Memo whole(form.Handle(), box.left, box.top, box.right - box.left, box.bottom - box.top,
                   reinterpret_cast<HFONT>(SendMessageA(memo, WM_GETFONT, 0, 0)));
    whole.SetText(text);
    Texts wrapped;
    for (int i = 0; i < whole.LineCount(); ++i) wrapped.push_back(whole.Line(i));

    auto expected = [&](std::size_t first) {
        Texts lines;
        for (std::size_t i = first; i < first + 5; ++i) lines.push_back(i < wrapped.size() ? wrapped[i] : "");
        return lines;
    };
    Fill(1, text);
    Click("imgModList1");
    EXPECT_EQ(Panel(), expected(0));
    // Every few lines to the end and past it (each wrap of a large part takes a while):
    // a jump of several lines, then a line down and up again.
    constexpr std::size_t kJump = 12;
    for (std::size_t first = 1; first < wrapped.size() + 2; first += kJump) {
        Click("imgDescScrollDown");
        ASSERT_EQ(Panel(), expected(first)) << "from line " << first;
        Click("imgDescScrollUp");
        ASSERT_EQ(Panel(), expected(first - 1)) << "from line " << first - 1;
        form.ScrollDescription(static_cast<int>(kJump));
        ASSERT_EQ(Panel(), expected(first - 1 + kJump)) << "from line " << first - 1 + kJump;
    }
}

TEST_F(MainWindowTest, ADescriptionOfMegabytesOnOneLineShowsAtOnce) {
    std::string text;
    while (text.size() < 4 * 1024 * 1024) text += "all on one line ";
    Fill(1, text);
    const DWORD start = GetTickCount();
    Click("imgModList1");
    // Line after line, nothing lost or doubled.
    std::string shown;
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(form.DescLine(4)->Caption().empty());
        shown += form.DescLine(0)->Caption();
        Click("imgDescScrollDown");
    }
    EXPECT_LT(GetTickCount() - start, 20000u) << "wrapping the whole text takes hours";
    EXPECT_EQ(shown, text.substr(0, shown.size()));
    EXPECT_GT(shown.size(), 60 * 30u);
}

TEST_F(MainWindowTest, AnEmptyDescriptionBlanksThePanelAndKeepsTheLastOneForScrolling) {
    mods.Add(catalogue::Mod("Full", "full", "One\r\nTwo\r\nThree", "", ""));
    mods.Add(catalogue::Mod("Empty", "empty", "", "", ""));
    form.RefillRows();
    Click("imgModList1");
    Click("imgModList2");
    EXPECT_EQ(form.Selected(), 1);
    EXPECT_EQ(Panel(), Texts(5, ""));
    Click("imgDescScrollUp");
    EXPECT_EQ(Panel(), Texts(5, "")) << "up at line 0 does nothing";
    Click("imgDescScrollDown");
    EXPECT_EQ(Panel(), (Texts{"Two", "Three", "", "", ""}));
}

TEST_F(MainWindowTest, AnEmptyListTellsWhyInThePanelAndAFilledOneDoesNot) {
    const std::string reason = "Battlefield 2 was not found. Choose its folder in the settings.";
    struct Case {
        int mods;
        std::string panel;  // the panel's lines, one after the other: wrapped at blanks
    };
    const Case cases[] = {
        {0, reason},
        {2, ""},
    };
    for (const Case& c : cases) {
        catalogue::ModCatalogue catalogue;
        for (int i = 0; i < c.mods; ++i) catalogue.Add(catalogue::Mod("Mod", "mod" + std::to_string(i), "", "", ""));
        ui::MainWindow window{catalogue};
        window.RefillRows();
        window.ShowEmptyListReason(reason);
        std::string panel;
        for (int i = 0; i < 5; ++i) panel += window.DescLine(i)->Caption();
        EXPECT_EQ(panel, c.panel) << c.mods << " mods";
        EXPECT_EQ(window.Selected(), -1) << c.mods << " mods";
    }
}

TEST_F(MainWindowTest, ShowingTheListFromAModMovesItAsFarAsItCan) {
    struct Case {
        int mods, from, current;  // the catalogue, the index asked for, the first row before
        int first;                // the first row after
    };
    const Case cases[] = {
        {20, 7, 0, 7}, {20, 19, 0, 14}, {20, 14, 3, 14}, {20, 0, 9, 0},
        {4, 3, 0, 0},  {20, 20, 5, 5},  {20, -1, 5, 5},  {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        catalogue::ModCatalogue catalogue;
        for (int i = 0; i < c.mods; ++i)
            catalogue.Add(catalogue::Mod("Mod " + std::to_string(i), "mod" + std::to_string(i), "About", "", ""));
        ui::MainWindow window{catalogue};
        window.RefillRows();
        window.ShowFromMod(c.current);
        ASSERT_EQ(window.FirstVisible(), c.current) << c.mods << " mods from " << c.current;
        window.SelectMod(c.current);
        window.ShowFromMod(c.from);
        const std::string row = std::to_string(c.mods) + " mods, from " + std::to_string(c.from);
        EXPECT_EQ(window.FirstVisible(), c.first) << row;
        EXPECT_EQ(TitlesOf(window), Rows(c.first, c.mods)) << row;
        // The selection stays only while the list stays.
        EXPECT_EQ(window.Selected(), c.first == c.current && c.mods > 0 ? c.current : -1) << row;
        // Then the mod is selected in view, where the player left it.
        if (c.from >= 0 && c.from < c.mods) {
            window.SelectMod(c.from);
            EXPECT_EQ(window.FirstVisible(), c.first) << row;
            EXPECT_EQ(window.Selected(), c.from) << row;
        }
    }
}

TEST_F(MainWindowTest, ScrollingBeforeAnyDescriptionShowsNothing) {
    Fill(2);
    Click("imgDescScrollDown");
    Click("imgDescScrollUp");
    EXPECT_EQ(Panel(), Texts(5, ""));
    EXPECT_EQ(form.FirstDescriptionLine(), 0);
}

TEST_F(MainWindowTest, AfterAStepBlankedThePanelScrollingShowsThePreviousDescription) {
    Fill(8, "A\r\nB\r\nC");
    Click("imgModList1");
    Click("imgModListDown");
    EXPECT_EQ(Panel(), Texts(5, ""));
    Click("imgDescScrollDown");
    EXPECT_EQ(Panel(), (Texts{"B", "C", "", "", ""}));
}

// 1-based rows whose lamp shows.
std::vector<int> LampsShown(const ui::MainWindow& window) {
    std::vector<int> shown;
    for (int k = 0; k < 6; ++k)
        if (window.Row(k).Live->Visible()) shown.push_back(k + 1);
    return shown;
}

TEST_F(MainWindowTest, TheListsCountsLightTheRowsOfModsWithPlayersAndTellTheSelectedOnesLine) {
    Fill(8);
    using A = servers::ModActivity;
    // Mods 0-7: players on 1, 3 and 7; servers without players for 2; nothing for the rest.
    form.ShowActivity({A{}, A{2, 30, 0}, A{4, 0, 0}, A{1, 1, 0}, A{}, A{}, A{}, A{9, 212, 0}});
    EXPECT_EQ(LampsShown(form), (std::vector<int>{2, 4}));
    EXPECT_EQ(form.PlayersLine().Caption(), "") << "no mod selected";

    // Each step, click or key: the lamps go with their mods, the line with the selection.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> lamps;
        const char* line;
    };
    const Step steps[] = {
        {"the second row", [&] { Click("imgModList2"); }, {2, 4}, "30 playing on 2 servers"},
        {"the third row's title", [&] { Click("eMod3"); }, {2, 4}, "4 servers, no one playing"},
        {"a mod no server runs", [&] { Click("eModV5"); }, {2, 4}, "No servers online"},
        {"a step down clears the selection", [&] { Click("imgModListDown"); }, {1, 3}, ""},
        {"End selects the last mod", [&] { Key(VK_END); }, {2, 6}, "212 playing on 9 servers"},
        {"nothing known any more", [&] { form.ShowActivity({}); }, {}, ""},
        {"the counts again",
         [&] {
             form.ShowActivity({A{}, A{2, 30, 0}, A{}, A{}, A{}, A{}, A{}, A{}});
         },
         {},
         "No servers online"},
        {"Home", [&] { Key(VK_HOME); }, {2}, "No servers online"},
        {"the mod with players", [&] { Click("eMod2"); }, {2}, "30 playing on 2 servers"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(LampsShown(form), step.lamps) << step.what;
        EXPECT_EQ(form.PlayersLine().Caption(), step.line) << step.what;
    }
}

TEST_F(MainWindowTest, CountsForFewerModsThanTheListShowsLightNoEmptyOrUncountedRow) {
    Fill(3);
    using A = servers::ModActivity;
    form.ShowActivity({A{1, 5, 0}, A{1, 5, 0}});
    EXPECT_EQ(LampsShown(form), (std::vector<int>{1, 2}));
    Click("eMod3");
    EXPECT_EQ(form.PlayersLine().Caption(), "") << "a mod the counts do not reach is not known";
}

TEST_F(MainWindowTest, WorkPostedFromAnotherThreadRunsOnTheWindowsThread) {
    const DWORD windowThread = GetCurrentThreadId();
    std::vector<DWORD> ranOn;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) form.Post([&] { ranOn.push_back(GetCurrentThreadId()); });
    }).join();
    EXPECT_TRUE(ranOn.empty()) << "run from the message loop, not at once";
    MSG message;
    while (PeekMessageA(&message, form.Handle(), 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    EXPECT_EQ(ranOn, std::vector<DWORD>(3, windowThread));
}

TEST_F(MainWindowTest, ActivatingTheWindowRaisesItsEvent) {
    int activated = 0;
    form.OnActivated = [&] { ++activated; };
    SendMessageA(form.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(activated, 0);
    // The system's own handling may activate the window once more: only whether it
    // is raised counts, which the owner's rule (a read older than a minute) decides on.
    SendMessageA(form.Handle(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_GE(activated, 1);
}

TEST(KeySelection, MovesByOneByAPageOrToAnEnd) {
    struct Case {
        UINT key;
        int count;
        int firstVisible;
        int selected;
        int expected;
    };
    const Case cases[] = {
        // Nothing to select.
        {VK_DOWN, 0, 0, -1, -1},
        {VK_HOME, 0, 0, -1, -1},
        {VK_END, 0, 0, -1, -1},
        // Without a selection the first mod shown is selected.
        {VK_DOWN, 10, 0, -1, 0},
        {VK_UP, 10, 0, -1, 0},
        {VK_DOWN, 10, 3, -1, 3},
        {VK_UP, 10, 3, -1, 3},
        {VK_NEXT, 10, 3, -1, 3},
        {VK_PRIOR, 10, 4, -1, 4},
        {VK_HOME, 10, 4, -1, 0},
        {VK_END, 3, 0, -1, 2},
        // One mod, a page of six, the ends; never past either end.
        {VK_DOWN, 10, 0, 4, 5},
        {VK_DOWN, 10, 4, 9, 9},
        {VK_UP, 10, 0, 4, 3},
        {VK_UP, 10, 0, 0, 0},
        {VK_NEXT, 10, 0, 1, 7},
        {VK_NEXT, 10, 4, 7, 9},
        {VK_PRIOR, 10, 4, 7, 1},
        {VK_PRIOR, 10, 0, 3, 0},
        {VK_HOME, 10, 4, 7, 0},
        {VK_END, 10, 0, 2, 9},
        {VK_DOWN, 1, 0, 0, 0},
        // Other keys move nothing.
        {VK_RETURN, 10, 0, 2, -1},
        {VK_LEFT, 10, 0, 2, -1},
        {VK_RIGHT, 10, 0, 2, -1},
        {VK_SPACE, 10, 0, 2, -1},
        {'A', 10, 0, 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::KeySelection(c.key, c.count, c.firstVisible, c.selected), c.expected)
            << "key " << c.key << ", " << c.count << " mods from " << c.firstVisible << ", selected " << c.selected;
    }
}

TEST_F(MainWindowTest, KeysMoveTheSelectionAndTheListFollowsIt) {
    Fill(20, "");
    // The key, then the selected mod and the first mod shown.
    struct Step {
        UINT key;
        int selected;
        int firstVisible;
    };
    const Step steps[] = {
        {VK_DOWN, 0, 0},  {VK_DOWN, 1, 0},  {VK_NEXT, 7, 2},  {VK_UP, 6, 2},      {VK_UP, 5, 2},
        {VK_PRIOR, 0, 0}, {VK_END, 19, 14}, {VK_UP, 18, 14},  {VK_PRIOR, 12, 12}, {VK_UP, 11, 11},
        {VK_HOME, 0, 0},  {VK_NEXT, 6, 1},  {VK_NEXT, 12, 7},
    };
    for (const Step& step : steps) {
        // Each selection shows its description from the first line, as a click does.
        Click("imgDescScrollDown");
        EXPECT_EQ(Key(step.key), 0) << "the window takes the key " << step.key;
        EXPECT_EQ(form.Selected(), step.selected) << "key " << step.key;
        EXPECT_EQ(form.FirstVisible(), step.firstVisible) << "key " << step.key;
        EXPECT_EQ(SelectionShown(), step.selected - step.firstVisible + 1) << "key " << step.key;
        EXPECT_EQ(Titles(), Rows(step.firstVisible, 20)) << "key " << step.key;
        EXPECT_EQ(form.FirstDescriptionLine(), 0);
        EXPECT_EQ(form.DescLine(0)->Caption(), "About mod " + std::to_string(step.selected));
    }

    // A key that cannot move the selection further leaves it and its description be.
    Key(VK_END);
    Click("imgDescScrollDown");
    Key(VK_DOWN);
    Key(VK_END);
    EXPECT_EQ(form.Selected(), 19);
    EXPECT_EQ(form.FirstDescriptionLine(), 1);

    // Without a selection (a step cleared it) Down selects the first mod shown.
    Click("imgModListUp");
    ASSERT_EQ(form.Selected(), -1);
    Key(VK_DOWN);
    EXPECT_EQ(form.Selected(), 13);
    EXPECT_EQ(SelectionShown(), 1);
}

TEST_F(MainWindowTest, EnterStartsAsTheStartButtonDoesOncePerPress) {
    Fill(3);
    int starts = 0;
    form.OnStart = [&] { ++starts; };
    Key(VK_DOWN);
    EXPECT_EQ(Key(VK_RETURN), 0);
    EXPECT_EQ(starts, 1);
    Key(VK_RETURN, true);
    Key(VK_RETURN, true);
    EXPECT_EQ(starts, 1) << "a held Enter starts once";
    Key(VK_RETURN);
    EXPECT_EQ(starts, 2);
    // Keys that are not the window's change nothing.
    for (UINT key : {UINT{VK_LEFT}, UINT{VK_SPACE}, UINT{'S'}, UINT{VK_F5}}) Key(key);
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_EQ(starts, 2);
}

TEST_F(MainWindowTest, TheFindServersButtonRaisesItsEvent) {
    Fill(3);
    int finds = 0;
    form.OnFindServers = [&] { ++finds; };
    Click("imgServers");
    EXPECT_EQ(finds, 1);
}

TEST_F(MainWindowTest, CtrlFFindsServersOncePerPress) {
    Fill(3);
    int finds = 0;
    form.OnFindServers = [&] { ++finds; };
    BYTE keys[256]{};
    ASSERT_TRUE(SetKeyboardState(keys));
    Key('F');
    EXPECT_EQ(finds, 0) << "F alone is not the window's";
    keys[VK_CONTROL] = 0x80;
    ASSERT_TRUE(SetKeyboardState(keys));
    EXPECT_EQ(Key('F'), 0);
    Key('F', true);
    EXPECT_EQ(finds, 1) << "a held Ctrl+F opens the window once";
    form.SetEnabled(false);
    Key('F');
    EXPECT_EQ(finds, 1) << "nothing while the window is disabled";
    form.SetEnabled(true);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

TEST_F(MainWindowTest, NoKeyCountsWhileTheWindowIsDisabled) {
    // As while the settings dialog is open.
    Fill(10);
    int starts = 0;
    form.OnStart = [&] { ++starts; };
    Key(VK_DOWN);
    form.SetEnabled(false);
    for (UINT key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_RETURN}) Key(key);
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_EQ(form.FirstVisible(), 0);
    EXPECT_EQ(starts, 0);
    form.SetEnabled(true);
    Key(VK_END);
    EXPECT_EQ(form.Selected(), 9);
}

TEST_F(MainWindowTest, TheWheelOverTheListStepsItAsItsButtonsDo) {
    Fill(10);
    Click("imgModList2");
    // At the top the list cannot move up: the selection stays.
    Wheel(200, 100, +120);
    EXPECT_EQ(form.Selected(), 1);
    EXPECT_EQ(SelectionShown(), 2);
    // A notch towards the player moves the list down one mod, clearing the selection.
    Wheel(200, 100, -120);
    EXPECT_EQ(form.FirstVisible(), 1);
    EXPECT_EQ(form.Selected(), -1);
    EXPECT_EQ(SelectionShown(), 0);
    EXPECT_EQ(Panel(), Texts(5, ""));
    EXPECT_EQ(Titles(), Rows(1, 10));
    // Over every part of the list: rows, labels, step buttons; several notches at once.
    struct Case {
        POINT at;
        int delta;
        int firstVisible;
    };
    const Case cases[] = {
        {{80, 210}, -120, 2},                        // row 6's picture
        {{300, 150}, -240, 4},                       // a version label: the list stops at its end
        {{344, 100}, +120, 3},                       // the up button
        {{344, 200}, +360, 0},                       // the down button
        {{100, 75}, -40, 0},                         // part of a notch...
        {{100, 75}, -40, 0},   {{100, 75}, -40, 1},  // ...and three of them make one
    };
    for (const Case& c : cases) {
        Wheel(c.at.x, c.at.y, c.delta);
        EXPECT_EQ(form.FirstVisible(), c.firstVisible) << c.at.x << "," << c.at.y << " " << c.delta;
    }
    // Over the selected row, whose selection picture lies on top.
    Click("imgModList1");
    Wheel(80, 75, +120);
    EXPECT_EQ(form.FirstVisible(), 0);
    EXPECT_EQ(form.Selected(), -1);
}

TEST_F(MainWindowTest, TheWheelOverThePanelScrollsItALineANotch) {
    Fill(3, "First\r\nSecond\r\nThird\r\nFourth\r\nFifth\r\nSixth\r\nSeventh");
    Click("imgModList1");
    struct Case {
        POINT at;
        int delta;
        const char* firstLine;
    };
    const Case cases[] = {
        {{100, 268}, -120, "Second"},                               // a line of the panel
        {{58, 334}, -240, "Fourth"},                                // the panel's edge
        {{364, 260}, -120, "Fifth"},                                // the scroll buttons
        {{364, 320}, +120, "Fourth"}, {{100, 300}, +600, "First"},  // up stops at the first line
        {{100, 300}, -60, "First"},   {{100, 300}, -60, "Second"},
    };
    for (const Case& c : cases) {
        Wheel(c.at.x, c.at.y, c.delta);
        EXPECT_EQ(form.DescLine(0)->Caption(), c.firstLine) << c.at.x << "," << c.at.y << " " << c.delta;
    }
    EXPECT_EQ(form.Selected(), 0) << "scrolling the text keeps the selection";
}

TEST_F(MainWindowTest, TheWheelElsewhereDoesNothing) {
    Fill(10, "A\r\nB\r\nC");
    Click("imgModList3");
    // The header, the background, the Start button, outside the window.
    for (POINT at : {POINT{100, 10}, POINT{200, 235}, POINT{210, 400}, POINT{-20, 100}, POINT{500, 300}}) {
        Wheel(at.x, at.y, -120);
        EXPECT_EQ(form.FirstVisible(), 0) << at.x << "," << at.y;
        EXPECT_EQ(form.Selected(), 2);
        EXPECT_EQ(form.FirstDescriptionLine(), 0);
    }
}

TEST(RowMenuItems, OffersTheHomepageOnlyWhereTheButtonWouldOpenIt) {
    const catalogue::Mod mod("Title", "folder", "", "http://mod.invalid", "1.0");
    using Items = std::vector<std::pair<std::string, bool>>;
    auto items = [&](const std::function<bool(const catalogue::Mod&)>& canOpenHomepage) {
        Items result;
        for (const ui::RowMenuItem& item : ui::RowMenuItems(mod, canOpenHomepage))
            result.emplace_back(item.Text, item.Enabled);
        return result;
    };
    const catalogue::Mod* asked = nullptr;
    EXPECT_EQ(items([&](const catalogue::Mod& m) {
                  asked = &m;
                  return true;
              }),
              (Items{{"Start", true},
                     {"Open homepage", true},
                     {"Open mod folder", true},
                     {"Create desktop shortcut", true},
                     {"Find servers", true}}));
    EXPECT_EQ(asked, &mod);
    EXPECT_EQ(items([](const catalogue::Mod&) { return false; }), (Items{{"Start", true},
                                                                         {"Open homepage", false},
                                                                         {"Open mod folder", true},
                                                                         {"Create desktop shortcut", true},
                                                                         {"Find servers", true}}));
    EXPECT_EQ(items(nullptr)[1], (std::pair<std::string, bool>{"Open homepage", false}));

    std::vector<ui::RowCommand> commands;
    for (const ui::RowMenuItem& item : ui::RowMenuItems(mod, nullptr)) commands.push_back(item.Command);
    EXPECT_EQ(commands, (std::vector<ui::RowCommand>{ui::RowCommand::Start, ui::RowCommand::OpenHomepage,
                                                     ui::RowCommand::OpenModFolder, ui::RowCommand::CreateShortcut,
                                                     ui::RowCommand::FindServers}));
}

TEST_F(MainWindowTest, EachRowMenuCommandRaisesItsEvent) {
    std::vector<std::string> fired;
    form.OnStart = [&] { fired.push_back("start"); };
    form.OnHomepage = [&] { fired.push_back("homepage"); };
    form.OnOpenModFolder = [&] { fired.push_back("folder"); };
    form.OnCreateShortcut = [&] { fired.push_back("shortcut"); };
    form.OnFindServers = [&] { fired.push_back("servers"); };
    for (ui::RowCommand command : {ui::RowCommand::Start, ui::RowCommand::OpenHomepage, ui::RowCommand::OpenModFolder,
                                   ui::RowCommand::CreateShortcut, ui::RowCommand::FindServers}) {
        form.RunRowCommand(command);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "homepage", "folder", "shortcut", "servers"}));
}

TEST_F(MainWindowTest, ARightClickOnAFilledRowSelectsItAndItsMenuRunsTheChoice) {
    Fill(8);
    std::vector<std::string> fired;
    form.OnStart = [&] { fired.push_back("start " + std::to_string(form.Selected())); };
    form.OnHomepage = [&] { fired.push_back("homepage"); };
    form.OnCreateShortcut = [&] { fired.push_back("shortcut " + std::to_string(form.Selected())); };
    form.OnFindServers = [&] { fired.push_back("servers " + std::to_string(form.Selected())); };
    form.CanOpenHomepage = [](const catalogue::Mod&) { return false; };
    Click("imgModListDown");

    // Closed without a choice: the row is selected all the same.
    POINT row = RowPoint(3);
    RightClick(row.x, row.y);
    EXPECT_EQ(form.Selected(), 3);
    EXPECT_EQ(SelectionShown(), 3);
    EXPECT_EQ(form.DescLine(0)->Caption(), "About mod 3");
    EXPECT_TRUE(fired.empty());

    // The first item, Start; then the last one, "Find servers", and the shortcut
    // before it, past the disabled homepage.
    row = RowPoint(5);
    RightClick(row.x, row.y, {VK_DOWN, VK_RETURN});
    EXPECT_EQ(fired, std::vector<std::string>{"start 5"});
    fired.clear();
    row = RowPoint(1);
    RightClick(row.x, row.y, {VK_UP, VK_RETURN});
    EXPECT_EQ(fired, std::vector<std::string>{"servers 1"});
    fired.clear();
    RightClick(row.x, row.y, {VK_UP, VK_UP, VK_RETURN});
    EXPECT_EQ(fired, std::vector<std::string>{"shortcut 1"});
    EXPECT_EQ(SelectionShown(), 1);

    // The homepage item can be chosen only where it is enabled.
    fired.clear();
    RightClick(row.x, row.y, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_TRUE(fired.empty());
    form.CanOpenHomepage = [](const catalogue::Mod&) { return true; };
    RightClick(row.x, row.y, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(fired, std::vector<std::string>{"homepage"});
}

TEST_F(MainWindowTest, ARightClickOnAnEmptyRowDoesNothing) {
    Fill(3);
    std::vector<std::string> fired;
    form.OnStart = [&] { fired.push_back("start"); };
    Click("imgModList2");
    for (int row : {4, 5, 6}) {
        const POINT at = RowPoint(row);
        RightClick(at.x, at.y, {VK_DOWN, VK_RETURN});
        EXPECT_EQ(form.Selected(), 1);
        EXPECT_EQ(SelectionShown(), 2);
    }
    EXPECT_TRUE(fired.empty());
}

}  // namespace

namespace {

// What a moved window gets from the system on a monitor of another DPI.
void MoveToDpi(HWND window, int dpi, RECT suggested) {
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

RECT ClientOf(HWND window, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(MainWindowTest, MovedToAMonitorOfAnotherDpiItRescalesInPlace) {
    const std::string description =
        "A description long enough to wrap onto a second line of the panel, and then onto a third one.";
    Fill(2, description);
    form.SelectRow(0);
    MoveToDpi(form.Handle(), 192, {100, 50, 100 + 870, 50 + 900});
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    EXPECT_EQ(frame.left, 100) << "at the suggested place";
    EXPECT_EQ(frame.top, 50);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 864) << "at the size the layout scales to";
    EXPECT_EQ(client.bottom, 898);
    EXPECT_EQ(form.Scale().Dpi(), 192);
    // The hidden memo wraps at its doubled width in the doubled font, and the panel
    // shows the lines it has now (a font's widths do not scale exactly, so they may
    // break elsewhere).
    RECT memo = ClientOf(form.Handle(), form.LineWrapper().Handle());
    EXPECT_EQ(memo.left, 4);
    EXPECT_EQ(memo.right - memo.left, 578);
    LOGFONTA font{};
    auto memoFont = reinterpret_cast<HFONT>(SendMessageA(form.LineWrapper().Handle(), WM_GETFONT, 0, 0));
    ASSERT_NE(GetObjectA(memoFont, sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, -22);
    const Texts lines = Panel();
    EXPECT_EQ(lines[0] + lines[1] + lines[2], description);
    EXPECT_EQ(lines[1], form.LineWrapper().Line(1));

    MoveToDpi(form.Handle(), 96, {0, 0, layout::MainClient.Width, layout::MainClient.Height});
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, layout::MainClient.Width);
    EXPECT_EQ(client.bottom, layout::MainClient.Height);
}

TEST_F(MainWindowTest, AtEveryScaleThePointerFindsTheControlDrawnUnderIt) {
    Fill(6);
    form.SelectRow(2);
    form.Mouse().MouseMove(RowPoint(5));
    const auto& controls = form.Controls();
    for (int dpi : {120, 144, 192}) {
        const gw::Scaling scale(dpi);
        const int width = scale.Edge(layout::MainClient.Width), height = scale.Edge(layout::MainClient.Height);
        int disagree = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Drawn: the topmost visible control whose scaled rectangle holds the pixel.
                const gw::Control* drawn = nullptr;
                for (const gw::Control* control : controls) {
                    RECT device = scale.Rect(control->Bounds);
                    if (control->Visible() && PtInRect(&device, POINT{x, y})) drawn = control;
                }
                if (form.Mouse().TopmostAt(scale.ToLayout(POINT{x, y})) != drawn) ++disagree;
            }
        }
        EXPECT_EQ(disagree, 0) << dpi;
    }
}

TEST_F(MainWindowTest, AVersionTheColumnCutsIsReadWholeAtTheTopOfThePanelAtEveryScale) {
    struct Case {
        const char* version;
        const char* description;
        bool cut;  // too long for the column's few characters
    };
    const Case cases[] = {
        {"1.5", "About the mod", false}, {"5.5.614", "About the mod", true}, {"1.9.0.1", "About the mod", true},
        {"1.9.0.1", "", true},           {"", "About the mod", false},       {"2", "", false},
    };
    for (const Case& c : cases) mods.Add(catalogue::Mod("Mod", "mod", c.description, "", c.version));
    form.RefillRows();
    for (const int dpi : {96, 192}) {
        if (dpi == 192) MoveToDpi(form.Handle(), 192, {100, 50, 100 + 870, 50 + 900});
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            const Case& c = cases[i];
            const std::string row = std::to_string(dpi) + " dpi, version \"" + c.version + "\"";
            form.SelectMod(i);
            const Texts panel = Panel();
            if (c.cut) {
                EXPECT_EQ(panel[0], std::string("Version ") + c.version) << row;
                EXPECT_EQ(panel[1], c.description) << row;
            } else {
                EXPECT_EQ(panel[0], c.description) << row;
            }
            // The column keeps the skin's size and shows what it can of the version.
            EXPECT_EQ(form.Row(i - form.FirstVisible()).Version->Caption(), c.version) << row;
        }
    }
    // Rescaled with a mod selected, the panel keeps its version line.
    form.SelectMod(1);
    MoveToDpi(form.Handle(), 96, {0, 0, layout::MainClient.Width, layout::MainClient.Height});
    EXPECT_EQ(Panel()[0], "Version 5.5.614");
}

TEST_F(MainWindowTest, TheHomepageButtonIsDimmedWhileTheSelectedModHasNoAddressItWouldOpen) {
    for (int i = 0; i < 8; ++i)
        mods.Add(catalogue::Mod("Mod", "mod" + std::to_string(i), "", i % 2 == 0 ? "http://mod.invalid/" : "", ""));
    form.CanOpenHomepage = [](const catalogue::Mod& mod) { return !mod.Url.empty(); };
    form.RefillRows();
    const gw::PictureButton& homepage = form.Button(SkinButton::ModHP);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool dimmed;
    };
    const Step steps[] = {
        {"nothing selected", [] {}, false},
        {"a mod with an address", [&] { Click("imgModList1"); }, false},
        {"a mod without one", [&] { Click("eMod2"); }, true},
        {"by a key", [&] { Key(VK_DOWN); }, false},
        {"by its menu's row", [&] { form.SelectMod(5); }, true},
        {"a step clears the selection", [&] { Click("imgModListDown"); }, false},
        {"selected again", [&] { Click("eModV1"); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(homepage.Dimmed(), step.dimmed) << step.what;
    }
    // Without a way to tell, no mod's address counts, as in the row menu.
    form.CanOpenHomepage = nullptr;
    Click("eMod2");
    EXPECT_TRUE(homepage.Dimmed());
}

}  // namespace

}  // namespace gw::ui

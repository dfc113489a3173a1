#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TfrmMain.h"

namespace {

// A hidden main window with a catalogue filled by the test, as the scan would.
class MainWindowTest : public ::testing::Test {
protected:
    void Fill(int count, const std::string& description = "") {
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            form.ModManager->AddMod(new CMod("Mod " + n, "mod" + n, description.empty() ? "About mod " + n : description,
                                             "http://mod" + n + ".invalid", "1." + n));
        }
        form.Update();
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (gw::Label* label : {form.eMod1, form.eMod2, form.eMod3, form.eMod4, form.eMod5, form.eMod6}) {
            titles.push_back(label->Caption());
        }
        return titles;
    }
    std::vector<std::string> Versions() const {
        std::vector<std::string> versions;
        for (gw::Label* label : {form.eModV1, form.eModV2, form.eModV3, form.eModV4, form.eModV5, form.eModV6}) {
            versions.push_back(label->Caption());
        }
        return versions;
    }
    std::vector<std::string> Panel() const {
        return {form.eDesc1->Caption(), form.eDesc2->Caption(), form.eDesc3->Caption(), form.eDesc4->Caption(),
                form.eDesc5->Caption()};
    }
    // 1-based row whose selection picture shows; 0 for none; -1 for several.
    int SelectionShown() const {
        gw::Picture* pictures[] = {form.imgModList1_SEL, form.imgModList2_SEL, form.imgModList3_SEL,
                                   form.imgModList4_SEL, form.imgModList5_SEL, form.imgModList6_SEL};
        int shown = 0;
        for (int k = 0; k < 6; ++k) {
            if (pictures[k]->Visible()) shown = shown == 0 ? k + 1 : -1;
        }
        return shown;
    }
    std::vector<gw::Picture*> RowPictures() const {
        return {form.imgModList1, form.imgModList2, form.imgModList3,
                form.imgModList4, form.imgModList5, form.imgModList6};
    }
    std::vector<gw::Picture*> RowTwins() const {
        return {form.imgModList1_MO, form.imgModList2_MO, form.imgModList3_MO,
                form.imgModList4_MO, form.imgModList5_MO, form.imgModList6_MO};
    }

    TfrmMain form;
};

using Texts = std::vector<std::string>;

Texts Rows(int first, int count) {
    Texts rows;
    for (int i = first; i < first + 6; ++i) rows.push_back(i < count ? "Mod " + std::to_string(i) : "");
    return rows;
}

TEST_F(MainWindowTest, StartsAsTheLayoutSays) {
    // Bottom to top: each later control covers the earlier ones.
    const Texts stacking = {"imgBackground", "imgHeader", "imgClose", "imgClose_MO", "imgSettings", "imgSettings_MO", "imgStart", "imgStart_MO", "imgModHP", "imgModHP_MO", "imgDescScrollDown", "imgDescScrollDown_MO", "imgDescScrollUp", "imgDescScrollUp_MO", "imgModList1", "imgModListUp", "imgModListUp_MO", "imgModListDown", "imgModListDown_MO", "imgModList2", "imgModList4", "imgModList3", "imgModList6", "imgModList5", "imgModList1_MO", "imgModList3_MO", "imgModList5_MO", "imgModList2_MO", "imgModList4_MO", "imgModList6_MO", "imgModList1_SEL", "imgModList2_SEL", "imgModList3_SEL", "imgModList4_SEL", "imgModList5_SEL", "imgModList6_SEL", "eMod1", "eMod2", "eMod3", "eMod4", "eMod5", "eMod6", "eModV1", "eModV2", "eModV3", "eModV4", "eModV5", "eModV6", "imgDesc", "eDesc1", "eDesc2", "eDesc3", "eDesc4", "eDesc5"};
    Texts names;
    for (gw::Control* control : form.Controls()) names.push_back(control->Name);
    EXPECT_EQ(names, stacking);
    EXPECT_EQ(form.ModManager->Selected, -1);
    EXPECT_EQ(Titles(), Texts(6, ""));
    EXPECT_EQ(Panel(), Texts(5, ""));
    EXPECT_EQ(SelectionShown(), 0);
    EXPECT_EQ(form.eTempMemo->Text(), "") << "nothing of the buffer may reach the panel";
    EXPECT_FALSE(form.AlphaBlend());
    EXPECT_FALSE(form.Visible());
    for (gw::Control* control : form.Controls()) {
        bool twin = control->Name.ends_with("_MO") || control->Name.ends_with("_SEL");
        EXPECT_EQ(control->Visible(), !twin) << control->Name;
    }
}

TEST_F(MainWindowTest, UpdateFillsTheRowsFromTheFirstVisibleMod) {
    struct Case {
        int count;
        int firstVisible;
    };
    static constexpr Case cases[] = {{0, 0}, {6, 0}, {7, 0}, {7, 1}, {20, 0}, {20, 14}};
    for (const Case& c : cases) {
        TfrmMain window;
        for (int i = 0; i < c.count; ++i) {
            window.ModManager->AddMod(new CMod("Mod " + std::to_string(i), "f", "d", "u", "v" + std::to_string(i)));
        }
        window.ModManager->FirstVisible = c.firstVisible;
        window.Update();
        Texts expected = Rows(c.firstVisible, c.count);
        Texts titles{window.eMod1->Caption(), window.eMod2->Caption(), window.eMod3->Caption(),
                     window.eMod4->Caption(), window.eMod5->Caption(), window.eMod6->Caption()};
        EXPECT_EQ(titles, expected) << c.count << " mods from " << c.firstVisible;
        std::string lastVersion = c.firstVisible + 5 < c.count ? "v" + std::to_string(c.firstVisible + 5) : "";
        EXPECT_EQ(window.eModV6->Caption(), lastVersion) << c.count << " mods from " << c.firstVisible;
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
        TfrmMain window;
        for (int i = 0; i < c.count; ++i) window.ModManager->AddMod(new CMod("Mod " + std::to_string(i), "", "", "", ""));
        window.Update();
        std::vector<int> seen;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'd') window.imgModListDown_MOClick();
            else window.imgModListUp_MOClick();
            seen.push_back(window.ModManager->FirstVisible);
        }
        EXPECT_EQ(seen, c.firstVisible) << c.count << " mods, " << c.steps;
        Texts titles{window.eMod1->Caption(), window.eMod2->Caption(), window.eMod3->Caption(),
                     window.eMod4->Caption(), window.eMod5->Caption(), window.eMod6->Caption()};
        EXPECT_EQ(titles, Rows(window.ModManager->FirstVisible, c.count)) << c.count << " mods, " << c.steps;
    }
}

TEST_F(MainWindowTest, StepsRefillTheRowsEvenWhenTheListCannotMove) {
    Fill(6);
    form.eMod3->SetCaption("stale");
    form.imgModListDown_MOClick();
    EXPECT_EQ(Titles(), Rows(0, 6));
    form.eMod3->SetCaption("stale");
    form.imgModListUp_MOClick();
    EXPECT_EQ(Titles(), Rows(0, 6));
}

TEST_F(MainWindowTest, ClickingARowSelectsItsModAndShowsItsDescription) {
    Fill(20);
    form.imgModListDown_MOClick();
    form.imgModListDown_MOClick();
    form.imgModList3_MOClick();
    EXPECT_EQ(form.ModManager->Selected, 4);
    EXPECT_EQ(SelectionShown(), 3);
    EXPECT_EQ(Panel(), (Texts{"About mod 4", "", "", "", ""}));

    // Both labels of a row select it as well.
    using Handler = void (TfrmMain::*)();
    struct Case {
        Handler click;
        int row;
    };
    const Case cases[] = {
        {&TfrmMain::eMod1Click, 1},  {&TfrmMain::eModV2Click, 2}, {&TfrmMain::eMod5Click, 5},
        {&TfrmMain::eModV6Click, 6}, {&TfrmMain::eMod4Click, 4},  {&TfrmMain::imgModList6_MOClick, 6},
    };
    for (const Case& c : cases) {
        (form.*c.click)();
        EXPECT_EQ(form.ModManager->Selected, 2 + c.row - 1) << c.row;
        EXPECT_EQ(SelectionShown(), c.row);
        EXPECT_EQ(form.eDesc1->Caption(), "About mod " + std::to_string(2 + c.row - 1));
    }
}

TEST_F(MainWindowTest, ClicksOnEmptyRowsChangeNothing) {
    Fill(3, "Line one\r\nLine two\r\nLine three");
    form.imgModList2_MOClick();
    form.imgDescScrollDown_MOClick();
    Texts panel = Panel();
    ASSERT_EQ(panel[0], "Line two");
    using Handler = void (TfrmMain::*)();
    for (Handler click : {&TfrmMain::imgModList4_MOClick, &TfrmMain::eMod5Click, &TfrmMain::eModV6Click}) {
        (form.*click)();
        EXPECT_EQ(form.ModManager->Selected, 1);
        EXPECT_EQ(form.ModManager->DescLine, 1);
        EXPECT_EQ(SelectionShown(), 2);
        EXPECT_EQ(Panel(), panel);
    }

    TfrmMain empty;
    empty.Update();
    for (Handler click : {&TfrmMain::imgModList1_MOClick, &TfrmMain::eMod1Click, &TfrmMain::eModV6Click}) {
        (empty.*click)();
        EXPECT_EQ(empty.ModManager->Selected, -1);
        EXPECT_FALSE(empty.imgModList1_SEL->Visible());
        EXPECT_EQ(empty.eDesc1->Caption(), "");
    }
}

TEST_F(MainWindowTest, AStepThatMovesTheListClearsTheSelectionAndOneAtAnEndKeepsIt) {
    Fill(7);
    form.imgModList2_MOClick();
    form.imgDescScrollDown_MOClick();
    form.imgModListUp_MOClick();  // already at the top
    EXPECT_EQ(form.ModManager->Selected, 1);
    EXPECT_EQ(form.ModManager->DescLine, 1);
    EXPECT_EQ(SelectionShown(), 2);

    form.imgModList2_MOClick();
    form.imgModListDown_MOClick();
    EXPECT_EQ(form.ModManager->FirstVisible, 1);
    EXPECT_EQ(form.ModManager->Selected, -1);
    EXPECT_EQ(form.ModManager->DescLine, 0);
    EXPECT_EQ(SelectionShown(), 0);
    EXPECT_EQ(Panel(), Texts(5, ""));

    form.imgModList6_MOClick();
    form.imgModListDown_MOClick();  // already at the bottom
    EXPECT_EQ(form.ModManager->Selected, 6);
    EXPECT_EQ(SelectionShown(), 6);
    EXPECT_EQ(form.eDesc1->Caption(), "About mod 6");

    form.imgModListUp_MOClick();
    EXPECT_EQ(form.ModManager->Selected, -1);
    EXPECT_EQ(SelectionShown(), 0);
    EXPECT_EQ(Panel(), Texts(5, ""));
}

TEST_F(MainWindowTest, HoveringARowLightsItAloneAndTheResetRestoresEveryButton) {
    Fill(2);
    using Handler = void (TfrmMain::*)();
    // Pictures and labels (title and version share one handler) of rows with and without mods.
    const std::pair<Handler, int> enters[] = {
        {&TfrmMain::imgModList1MouseEnter, 1}, {&TfrmMain::eMod4MouseEnter, 4}, {&TfrmMain::imgModList6MouseEnter, 6},
        {&TfrmMain::eMod2MouseEnter, 2},       {&TfrmMain::eMod6MouseEnter, 6}, {&TfrmMain::imgModList3MouseEnter, 3},
    };
    for (const auto& [enter, row] : enters) {
        (form.*enter)();
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(RowTwins()[k]->Visible(), k + 1 == row) << "row " << k + 1 << " after entering " << row;
            EXPECT_EQ(RowPictures()[k]->Visible(), k + 1 != row) << "row " << k + 1 << " after entering " << row;
        }
    }
    form.imgModList3_MOMouseLeave();
    EXPECT_TRUE(form.imgModList3->Visible());
    EXPECT_FALSE(form.imgModList3_MO->Visible());

    // Every skin button swaps on enter and back on its twin's leave.
    struct Button {
        gw::Picture* normal;
        gw::Picture* twin;
        Handler enter;
        Handler leave;
    };
    const Button buttons[] = {
        {form.imgClose, form.imgClose_MO, &TfrmMain::imgCloseMouseEnter, &TfrmMain::imgClose_MOMouseLeave},
        {form.imgSettings, form.imgSettings_MO, &TfrmMain::imgSettingsMouseEnter, &TfrmMain::imgSettings_MOMouseLeave},
        {form.imgStart, form.imgStart_MO, &TfrmMain::imgStartMouseEnter, &TfrmMain::imgStart_MOMouseLeave},
        {form.imgModHP, form.imgModHP_MO, &TfrmMain::imgModHPMouseEnter, &TfrmMain::imgModHP_MOMouseLeave},
        {form.imgDescScrollDown, form.imgDescScrollDown_MO, &TfrmMain::imgDescScrollDownMouseEnter,
         &TfrmMain::imgDescScrollDown_MOMouseLeave},
        {form.imgDescScrollUp, form.imgDescScrollUp_MO, &TfrmMain::imgDescScrollUpMouseEnter,
         &TfrmMain::imgDescScrollUp_MOMouseLeave},
        {form.imgModListUp, form.imgModListUp_MO, &TfrmMain::imgModListUpMouseEnter,
         &TfrmMain::imgModListUp_MOMouseLeave},
        {form.imgModListDown, form.imgModListDown_MO, &TfrmMain::imgModListDownMouseEnter,
         &TfrmMain::imgModListDown_MOMouseLeave},
    };
    for (const Button& b : buttons) {
        (form.*b.enter)();
        EXPECT_FALSE(b.normal->Visible()) << b.normal->Name;
        EXPECT_TRUE(b.twin->Visible()) << b.normal->Name;
        (form.*b.leave)();
        EXPECT_TRUE(b.normal->Visible()) << b.normal->Name;
        EXPECT_FALSE(b.twin->Visible()) << b.normal->Name;
    }

    // The reset from the background, the header or the window's own leave.
    form.imgModList1_MOClick();
    for (Handler reset : {&TfrmMain::imgBackgroundMouseEnter, &TfrmMain::imgHeaderMouseEnter, &TfrmMain::FormMouseLeave}) {
        for (const Button& b : buttons) (form.*b.enter)();
        form.imgModList5MouseEnter();
        (form.*reset)();
        for (gw::Control* control : form.Controls()) {
            bool twin = control->Name.ends_with("_MO");
            bool selection = control->Name == "imgModList1_SEL";
            EXPECT_EQ(control->Visible(), !twin && (selection || !control->Name.ends_with("_SEL"))) << control->Name;
        }
    }
}

TEST_F(MainWindowTest, ThePanelShowsFiveWrappedLinesFromDescLine) {
    Fill(3, "First\r\nSecond\r\n\r\nFourth\r\nFifth\r\nSixth\r\nSeventh");
    form.imgModList1_MOClick();
    EXPECT_EQ(Panel(), (Texts{"First", "Second", "", "Fourth", "Fifth"}));
    form.imgDescScrollDown_MOClick();
    form.imgDescScrollDown_MOClick();
    EXPECT_EQ(form.ModManager->DescLine, 2);
    EXPECT_EQ(Panel(), (Texts{"", "Fourth", "Fifth", "Sixth", "Seventh"}));
    // Down has no limit: each click past the end costs one click up.
    for (int i = 0; i < 6; ++i) form.imgDescScrollDown_MOClick();
    EXPECT_EQ(form.ModManager->DescLine, 8);
    EXPECT_EQ(Panel(), Texts(5, ""));
    form.imgDescScrollUp_MOClick();
    EXPECT_EQ(Panel(), Texts(5, ""));
    form.imgDescScrollUp_MOClick();
    EXPECT_EQ(Panel(), (Texts{"Seventh", "", "", "", ""}));
    for (int i = 0; i < 10; ++i) form.imgDescScrollUp_MOClick();
    EXPECT_EQ(form.ModManager->DescLine, 0);
    EXPECT_EQ(Panel(), (Texts{"First", "Second", "", "Fourth", "Fifth"}));

    // Selecting again, the same row included, starts from the first line.
    form.imgDescScrollDown_MOClick();
    form.eModV1Click();
    EXPECT_EQ(form.ModManager->DescLine, 0);
    EXPECT_EQ(form.eDesc1->Caption(), "First");
}

TEST_F(MainWindowTest, LongDescriptionsWrapAtWordsAcrossThePanel) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    text += "end";
    Fill(1, text);
    form.imgModList1_MOClick();
    std::string shown;
    int lines = form.eTempMemo->LineCount();
    ASSERT_GT(lines, 5);
    for (int i = 0; i < lines; ++i) {
        EXPECT_EQ(form.eDesc1->Caption(), form.eTempMemo->Line(i));
        shown += form.eDesc1->Caption();
        form.imgDescScrollDown_MOClick();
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
    form.eTempMemo->SetText(text);
    Texts wrapped;
    for (int i = 0; i < form.eTempMemo->LineCount(); ++i) wrapped.push_back(form.eTempMemo->Line(i));

    auto expected = [&](std::size_t first) {
        Texts lines;
        for (std::size_t i = first; i < first + 5; ++i) lines.push_back(i < wrapped.size() ? wrapped[i] : "");
        return lines;
    };
    Fill(1, text);
    form.imgModList1_MOClick();
    EXPECT_EQ(Panel(), expected(0));
    // Every few lines to the end and past it (each wrap of a large part takes a while).
    for (std::size_t first = 1; first < wrapped.size() + 2; first += 8) {
        form.ModManager->DescLine = static_cast<int>(first) - 1;
        form.imgDescScrollDown_MOClick();
        ASSERT_EQ(Panel(), expected(first)) << "from line " << first;
        form.imgDescScrollUp_MOClick();
        ASSERT_EQ(Panel(), expected(first - 1)) << "from line " << first - 1;
    }
}

TEST_F(MainWindowTest, ADescriptionOfMegabytesOnOneLineShowsAtOnce) {
    std::string text;
    while (text.size() < 4 * 1024 * 1024) text += "all on one line ";
    Fill(1, text);
    const DWORD start = GetTickCount();
    form.imgModList1_MOClick();
    // Line after line, nothing lost or doubled.
    std::string shown;
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(form.eDesc5->Caption().empty());
        shown += form.eDesc1->Caption();
        form.imgDescScrollDown_MOClick();
    }
    EXPECT_LT(GetTickCount() - start, 20000u) << "wrapping the whole text takes hours";
    EXPECT_EQ(shown, text.substr(0, shown.size()));
    EXPECT_GT(shown.size(), 60 * 30u);
}

TEST_F(MainWindowTest, AnEmptyDescriptionBlanksThePanelAndKeepsTheLastOneForScrolling) {
    form.ModManager->AddMod(new CMod("Full", "full", "One\r\nTwo\r\nThree", "", ""));
    form.ModManager->AddMod(new CMod("Empty", "empty", "", "", ""));
    form.Update();
    form.imgModList1_MOClick();
    form.imgModList2_MOClick();
    EXPECT_EQ(form.ModManager->Selected, 1);
    EXPECT_EQ(Panel(), Texts(5, ""));
    form.imgDescScrollUp_MOClick();
    EXPECT_EQ(Panel(), Texts(5, "")) << "up at line 0 does nothing";
    form.imgDescScrollDown_MOClick();
    EXPECT_EQ(Panel(), (Texts{"Two", "Three", "", "", ""}));
}

TEST_F(MainWindowTest, ScrollingBeforeAnyDescriptionShowsNothing) {
    Fill(2);
    form.imgDescScrollDown_MOClick();
    form.imgDescScrollUp_MOClick();
    EXPECT_EQ(Panel(), Texts(5, ""));
    EXPECT_EQ(form.ModManager->DescLine, 0);
}

TEST_F(MainWindowTest, AfterAStepBlankedThePanelScrollingShowsThePreviousDescription) {
    Fill(8, "A\r\nB\r\nC");
    form.imgModList1_MOClick();
    form.imgModListDown_MOClick();
    EXPECT_EQ(Panel(), Texts(5, ""));
    form.imgDescScrollDown_MOClick();
    EXPECT_EQ(Panel(), (Texts{"B", "C", "", "", ""}));
}

}  // namespace

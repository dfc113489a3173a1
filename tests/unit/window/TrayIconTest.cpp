#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "window/Messages.h"
#include "window/PopupMenu.h"
#include "window/TrayIcon.h"

namespace gw {

namespace {

TEST(MenuText, ShowsEveryNameLiterally) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Kestrel Ridge", "Kestrel Ridge"},
        {"Rock & Roll", "Rock && Roll"},
        {"&&", "&&&&"},
        {"Bob\ton the team", "Bob on the team"},  // a tab would start the shortcut's column
        {"two\r\nlines", "two  lines"},
        {std::string("a\x01"
                     "b\x7F"
                     "c"),
         "a b c"},
        {"\xE4\xF6\xFC", "\xE4\xF6\xFC"},  // the code page's letters stay
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuText(c.text), c.shown) << c.text;
}

TEST(ChoosableItems, NumberTheItemsThatCanBeChosenInTheMenusOrder) {
    MenuItem open{.Text = "Open"};
    MenuItem off{.Text = "Off", .Enabled = false};
    MenuItem inner{.Text = "Inner"};
    MenuItem innerOff{.Text = "Inner off", .Enabled = false};
    MenuItem sub{.Text = "Sub", .Submenu = {inner, MenuItem::Separator(), innerOff, inner}};
    MenuItem quit{.Text = "Quit"};
    struct Case {
        const char* name;
        std::vector<MenuItem> items;
        std::vector<std::string> choosable;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"flat", {open, MenuItem::Separator(), quit}, {"Open", "Quit"}},
        {"disabled left out", {off, open, off}, {"Open"}},
        {"submenu at its place", {open, sub, quit}, {"Open", "Inner", "Inner", "Quit"}},
        {"submenu inside a submenu", {MenuItem{.Text = "Outer", .Submenu = {sub}}, quit}, {"Inner", "Inner", "Quit"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const MenuItem* item : ChoosableItems(c.items)) texts.push_back(item->Text);
        EXPECT_EQ(texts, c.choosable) << c.name;
    }
}

TEST(CutToField, KeepsWhatTheFieldHoldsAndNeverHalfACharacter) {
    // Shift-JIS: 0x93 0xFA is one character.
    const std::string nichi = "\x93\xFA";
    struct Case {
        std::string text;
        std::size_t size;
        UINT codePage;
        std::string cut;
    };
    const Case cases[] = {
        {"Kestrel", 64, 1252, "Kestrel"},
        {"Kestrel", 8, 1252, "Kestrel"},  // seven bytes and the ending zero
        {"Kestrel", 7, 1252, "Kestre"},
        {"Kestrel", 1, 1252, ""},
        {"Kestrel", 0, 1252, ""},
        {"a" + nichi + nichi, 5, 932, "a" + nichi},  // the second character would leave no room for the zero
        {"a" + nichi + nichi, 6, 932, "a" + nichi + nichi},
        {"ab" + nichi, 4, 932, "ab"},
        {"a\x93", 8, 932, "a"},  // a lead byte with nothing after it is left out
        {"ab" + nichi, 4, 1252, "ab\x93"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToField(c.text, c.size, c.codePage), c.cut) << c.text << " in " << c.size << " bytes";
}

// The icon's reports reach its window as the system sends them, in the newer way: the
// event in the low word of lParam, the icon's number in the high word.
TEST(TrayIcon, RunsTheEventOfEachReportOfItsOwnIcon) {
    TrayIcon icon("Gatewright");
    std::vector<std::string> events;
    icon.OnDoubleClick = [&events] { events.push_back("double click"); };
    icon.OnBalloonClick = [&events] { events.push_back("balloon click"); };
    struct Case {
        UINT event;
        WORD iconId;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {WM_LBUTTONDBLCLK, 1, {"double click"}},
        {NIN_BALLOONUSERCLICK, 1, {"balloon click"}},
        {WM_LBUTTONDBLCLK, 2, {}},  // another icon's
        {NIN_BALLOONTIMEOUT, 1, {}},
        {WM_MOUSEMOVE, 1, {}},
        {NIN_SELECT, 1, {}},
    };
    for (const Case& c : cases) {
        events.clear();
        SendMessageA(icon.Handle(), AppMessage::TrayIcon, MAKEWPARAM(10, 10), MAKELPARAM(c.event, c.iconId));
        EXPECT_EQ(events, c.events) << "event " << c.event << " of icon " << c.iconId;
    }
}

TEST(TrayIcon, ShowsNoBalloonWithoutTheSystemsIcon) {
    TrayIcon icon("Gatewright");
    // Where the system took the icon the balloon follows; where it has no notification
    // area there is none to show.
    EXPECT_EQ(icon.ShowBalloon("Title", "Text"), icon.Shown());
}

}  // namespace

}  // namespace gw

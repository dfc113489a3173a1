/*
 * Checks the tray menu that TrayMenuItems builds from a TrayMenuContent and a set of
 * TrayMenuActions. Describe turns the item tree into lines of text, so layout, ticks and disabled
 * items are compared in one go. Recorder supplies actions that log their name and index, which
 * shows that choosing an item reaches the right entry.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/TrayMenu.h"

namespace gw::app {

namespace {

// The menu's lines as text: a submenu's items indented under it, a separator as "-",
// a disabled item in brackets and a ticked one with a "v" before it.
void Describe(const std::vector<MenuItem>& items, const std::string& indent, std::vector<std::string>& lines) {
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            lines.push_back(indent + "-");
            continue;
        }
        // The tick goes on before the brackets and the bold mark after them, so a ticked, disabled
        // default item would read "[v Text] (bold)".
        std::string line = (item.Checked ? "v " : "") + item.Text;
        if (!item.Enabled) line = "[" + line + "]";
        if (item.Default) line += " (bold)";
        lines.push_back(indent + line);
        // An item without a submenu adds nothing here, as the loop over its empty list ends at
        // once.
        Describe(item.Submenu, indent + "  ", lines);
    }
}

std::vector<std::string> Describe(const std::vector<MenuItem>& items) {
    std::vector<std::string> lines;
    Describe(items, "", lines);
    return lines;
}

// Actions that write down what they were asked.
struct Recorder {
    // The actions hold a pointer to this recorder, so it must outlive the menu items made from
    // them.
    std::vector<std::string> calls;
    TrayMenuActions Actions() {
        // Makes an action for a list entry: indexed("friend") called with 1 records "friend 1".
        auto indexed = [this](const char* name) {
            return [this, name](std::size_t i) { calls.push_back(std::string(name) + " " + std::to_string(i)); };
        };
        return {.Open = [this] { calls.push_back("open"); },
                .JoinFriend = indexed("friend"),
                .JoinWatched = indexed("watched"),
                .Rejoin = indexed("rejoin"),
                .OpenAlert = indexed("alert"),
                .ToggleAlerts = [this] { calls.push_back("toggle"); },
                .Quit = [this] { calls.push_back("quit"); }};
    }
};

TEST(TrayMenuItems, ListsWhatTheLauncherKnowsInTheMenusOrder) {
    TrayMenuContent full;
    // The second name begins with a dash and holds an ampersand; it must come out as an ordinary
    // item with its text unchanged, not as a separator.
    full.Friends = {{"Bob", "Kestrel Ridge"}, {"-Eve & Co", "Giarabub"}};
    // A player count of -1 is shown as a question mark while the size stays, so Tobruk reads
    // "(?/8)".
    full.WatchedFavourites = {{"Kestrel Ridge", 24, 20}, {"Tobruk", -1, 8}};
    full.RecentServers = {"Giarabub", "Tobruk"};
    full.RecentAlerts = {{"21:14", "Bob is playing"}};
    full.AlertsOn = true;
    // With its lists left empty, the friends give one disabled line, while the other three lists
    // keep a disabled submenu holding a disabled item of the same text.
    TrayMenuContent paused;
    paused.AlertsOn = false;
    struct Case {
        const char* name;
        TrayMenuContent content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing known, alerts paused",
         paused,
         {"Open Gatewright (bold)", "-", "[No friends playing]", "[Watched favourites]", "  [Watched favourites]",
          "[Recent servers]", "  [Recent servers]", "[Recent alerts]", "  [Recent alerts]", "-", "Alerts on", "-",
          "Quit"}},
        {"everything",
         full,
         {"Open Gatewright (bold)", "-", "Bob on Kestrel Ridge", "-Eve & Co on Giarabub", "Watched favourites",
          "  Kestrel Ridge (24/20)", "  Tobruk (?/8)", "Recent servers", "  Giarabub", "  Tobruk", "Recent alerts",
          "  21:14  Bob is playing", "-", "v Alerts on", "-", "Quit"}},
    };
    Recorder recorder;
    for (const Case& c : cases) EXPECT_EQ(Describe(TrayMenuItems(c.content, recorder.Actions())), c.lines) << c.name;
}

TEST(TrayMenuItems, EachItemDoesItsOwnActionForItsOwnEntry) {
    TrayMenuContent content;
    content.Friends = {{"Bob", "A"}, {"Ann", "B"}};
    content.WatchedFavourites = {{"C", 1, 2}};
    content.RecentServers = {"D", "E", "F"};
    content.RecentAlerts = {{"20:00", "G"}, {"20:01", "H"}};
    Recorder recorder;
    const std::vector<MenuItem> items = TrayMenuItems(content, recorder.Actions());
    std::vector<std::string> chosen;
    // Separators and the submenus' own titles are not among the choosable items; the entries
    // inside the submenus are, in menu order.
    for (const MenuItem* item : ChoosableItems(items)) {
        // Cleared for each item, so the count of one below proves that this choice made exactly
        // one call.
        recorder.calls.clear();
        ASSERT_TRUE(item->Choose) << item->Text;
        item->Choose();
        ASSERT_EQ(recorder.calls.size(), 1u) << item->Text;
        chosen.push_back(item->Text + " -> " + recorder.calls[0]);
    }
    // Indexes start again at 0 in each list, so "Ann on B" is friend 1 and "D" is rejoin 0.
    const std::vector<std::string> expected = {
        "Open Gatewright -> open", "Bob on A -> friend 0", "Ann on B -> friend 1", "C (1/2) -> watched 0",
        "D -> rejoin 0",           "E -> rejoin 1",        "F -> rejoin 2",        "20:00  G -> alert 0",
        "20:01  H -> alert 1",     "Alerts on -> toggle",  "Quit -> quit",
    };
    EXPECT_EQ(chosen, expected);
}

// The friend and the recent server are known here, but their actions are empty, so Quit is the one
// item left to choose.
TEST(TrayMenuItems, LeavesTheItemsOfAnUnsetActionDisabled) {
    TrayMenuContent content;
    content.Friends = {{"Bob", "A"}};
    content.RecentServers = {"D"};
    TrayMenuActions actions;
    actions.Quit = [] {};
    std::vector<std::string> enabled;
    for (const MenuItem* item : ChoosableItems(TrayMenuItems(content, actions))) enabled.push_back(item->Text);
    EXPECT_EQ(enabled, std::vector<std::string>{"Quit"});
}

}  // namespace

}  // namespace gw::app

/*
 * Checks how a notification becomes notify-send's command line and how that program's output
 * becomes the player's choice. Tables cover the text functions: cleaning, markup escaping,
 * building the arguments and reading the output. NotificationArguments applies cleaning and
 * escaping itself, so their effects show again in its table. The last two tests drive the object,
 * first without a program and then with real Unix ones, where the answer comes later and the order
 * of destruction matters.
 */
#include "desktop/LinuxNotification.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "system/TextConversion.h"
#include "system/UnixProgram.h"
#include "system/Wine.h"

namespace gw::desktop {

namespace {

// 64 bytes of UTF-8: "Ölgötz" and CJK, as a player's name may be.
const std::string kUtf8Name64 =
    "\xC3\x96lg\xC3\xB6tz "                                                     // 9 bytes
    "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87"  // 18
    "\xE5\x90\x8D\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97"  // 18
    "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97\xF0\x9F\x98\x80"          // 16
    "abc";                                                                      // 3

// The words of notify-send's command line as the startup code (Wine's for a Unix
// program splits them the same way) gives them back, after the program's own.
std::vector<std::string> AsSplitBack(const std::vector<std::string>& arguments) {
    // CommandLineToArgvW parses the first word by rules of its own, so a program path must lead;
    // the loop below starts at 1 to leave it out again.
    std::vector<std::wstring> words{L"/usr/bin/notify-send"};
    for (const std::string& argument : arguments) words.push_back(DecodeText(argument, CP_UTF8));
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(CommandLineOf(words).c_str(), &count);
    std::vector<std::string> back;
    for (int i = 1; i < count; ++i) back.push_back(EncodeText(split[i], CP_UTF8));
    LocalFree(split);
    return back;
}

}  // namespace

// Each control character gives one blank and blanks are not merged, so \r\n becomes two. U+0085
// and U+2028 take several bytes but also give one blank each. Bytes that are no valid UTF-8 are
// replaced one by one with U+FFFD: ED A0 80 gives three, the cut-off E4 B8 two.
TEST(CleanNotificationText, KeepsWhatANotificationCarriesAndCutsAtACharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxBytes;
        std::string clean;
    };
    // kUtf8Name64 has character borders at bytes 45, 48 and 57, and its four-byte character needs
    // 61. A limit of 47 therefore falls back to 45 and a limit of 58 to 57, while 63 drops just
    // the last ASCII letter.
    const Case cases[] = {
        {"plain", "Bob is playing", 256, "Bob is playing"},
        {"line breaks and tabs", "one\ntwo\r\nthree\tfour", 256, "one two  three four"},
        {"other control characters",
         std::string("a\x01"
                     "b\x7F"
                     "c\x1B[1m",
                     9),
         256, "a b c [1m"},
        {"C1 and the line separator",
         "a\xC2\x85"
         "b\xE2\x80\xA8"
         "c",
         256, "a b c"},
        {"bytes that are no UTF-8",
         "a\xFF"
         "b\xC0\xAF"
         "c",
         256,
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD"
         "c"},
        {"a surrogate's bytes", "a\xED\xA0\x80", 256, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a character cut off at the end", "ab\xE4\xB8", 256, "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"64 bytes of UTF-8 whole", kUtf8Name64, 64, kUtf8Name64},
        {"cut at a byte of ASCII", kUtf8Name64, 63, kUtf8Name64.substr(0, 63)},
        {"cut before a character that does not fit", kUtf8Name64, 47, kUtf8Name64.substr(0, 45)},
        {"cut inside the four-byte one", kUtf8Name64, 58, kUtf8Name64.substr(0, 45 + 12)},
        {"empty", "", 256, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanNotificationText(c.text, c.maxBytes), c.clean) << c.name;
    }
}

// Text that looks escaped already is escaped again, so the reader sees exactly what was passed in.
// Backslashes stay single here; their doubling belongs to NotificationArguments.
TEST(EscapeNotificationMarkup, WritesTheMarkupsCharactersAsTheyAre) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"Kestrel Ridge (31/64)", "Kestrel Ridge (31/64)"},
        {"<b>Bob</b>", "&lt;b&gt;Bob&lt;/b&gt;"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"&amp;", "&amp;amp;"},
        {"\"quoted\" 'and' \\", "\"quoted\" 'and' \\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeNotificationMarkup(c.text), c.escaped) << c.text;
    }
}

// Words after the bare -- are not read as options, so a title such as --app-name=x stays a title.
// The title is cleaned but not escaped; the text is also escaped as markup and has its backslashes
// doubled.
TEST(NotificationArguments, NeverGiveATitleOrTextAsAnOption) {
    struct Case {
        const char* name;
        std::string title;
        std::string text;
        std::string shownTitle;
        // nullopt means that no word follows the title, which differs from an empty word. An empty
        // title is replaced by a default instead.
        std::optional<std::string> shownText;
    };
    const Case cases[] = {
        {"plain", "Bob is playing", "Forgotten Hope 2 on Kestrel Ridge (31/64)", "Bob is playing",
         "Forgotten Hope 2 on Kestrel Ridge (31/64)"},
        {"a name beginning with -", "-Bob is playing", "--help on -w", "-Bob is playing", "--help on -w"},
        {"an option's whole form", "--app-name=x", "--action=join=Join", "--app-name=x", "--action=join=Join"},
        {"quotes", "\"Bob\" is playing", "say \"hi\" 'there'", "\"Bob\" is playing", "say \"hi\" 'there'"},
        {"backslashes, doubled in the text", "C:\\Bob\\ is playing\\", "\\\"\\\\n", "C:\\Bob\\ is playing\\",
         "\\\\\"\\\\\\\\n"},
        {"line breaks", "Bob\nis playing", "one\r\ntwo", "Bob is playing", "one  two"},
        {"markup in the text", "<i>Bob</i>", "<b>Kestrel</b> & co", "<i>Bob</i>",
         "&lt;b&gt;Kestrel&lt;/b&gt; &amp; co"},
        {"64 bytes of UTF-8", kUtf8Name64, kUtf8Name64, kUtf8Name64, kUtf8Name64},
        {"an empty title and text", "", "", "Gatewright", std::nullopt},
    };
    for (const Case& c : cases) {
        Notification notification;
        notification.Title = c.title;
        notification.Text = c.text;
        const std::vector<std::string> arguments = NotificationArguments(notification, std::chrono::minutes(1));
        const auto end = std::find(arguments.begin(), arguments.end(), "--");
        // Has to end the test on failure, because end + 1 below would step past the vector.
        ASSERT_NE(end, arguments.end()) << c.name;
        for (auto option = arguments.begin(); option != end; ++option)
            EXPECT_TRUE(option->size() > 2 && option->starts_with("--")) << c.name << ": " << *option;
        std::vector<std::string> after(end + 1, arguments.end());
        std::vector<std::string> expected{c.shownTitle};
        if (c.shownText) expected.push_back(*c.shownText);
        EXPECT_EQ(after, expected) << c.name;
        EXPECT_EQ(AsSplitBack(arguments), arguments) << c.name << ": the command line splits back into the words";
    }
}

// One join label serves two actions: default for a click on the notification itself, join for the
// button. Its line break becomes a blank, as in a title.
TEST(NotificationArguments, OfferJoinOnClickAndOnItsButtonAndOpenOnTheOther) {
    Notification notification;
    notification.Title = "Bob is playing";
    notification.JoinLabel = "Join\nnow";
    notification.OpenLabel = "Show -it";
    // The time goes out in milliseconds, so 90 seconds must read 90000.
    const std::vector<std::string> arguments = NotificationArguments(notification, std::chrono::seconds(90));
    const std::vector<std::string> wanted{
        "--app-name=Gatewright",  "--expire-time=90000",   "--print-id", "--wait", "--action=default=Join now",
        "--action=join=Join now", "--action=open=Show -it"};
    for (const std::string& option : wanted)
        EXPECT_NE(std::find(arguments.begin(), arguments.end(), option), arguments.end()) << option;
}

// Output that does not end in a line end gives nullopt, so a half-written word is not judged
// early. Once it does, the last line decides, and anything but default, join or open gives
// Nothing, even the id alone.
TEST(ChoiceFromOutput, ReadsTheActionAfterTheId) {
    using C = NotificationChoice;
    struct Case {
        const char* output;
        std::optional<C> choice;
    };
    const Case cases[] = {
        {"", std::nullopt},                                 // nothing written yet
        {"12", std::nullopt},                               // not all of it
        {"12\njoin", std::nullopt},                         // not all of it
        {"12\n", C::Nothing},                               // closed without a choice
        {"12\ndefault\n", C::Join},                         // the notification clicked
        {"12\njoin\n", C::Join},                            // its first button
        {"12\nopen\n", C::Open},                            // its second button
        {"12\r\nopen\r\n", C::Open},  {"join\n", C::Join},  // no id
        {"12\n1\n", C::Nothing},                            // an action by number, which is none of ours
        {"12\nJoin\n", C::Nothing},                         // names are compared exactly
        {"12\nopened\n", C::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoiceFromOutput(c.output), c.choice) << c.output;
    }
}

TEST(LinuxNotification, WithoutNotifySendIsNotAvailableAndShowsNothing) {
    LinuxNotification notifications(std::nullopt);
    EXPECT_FALSE(notifications.Available());
    bool told = false;
    // The exception is the whole report of the failure; calling back as well would tell the caller
    // twice.
    EXPECT_THROW(notifications.Show({.Title = "Bob is playing"}, [&told](NotificationChoice) { told = true; }),
                 std::exception);
    EXPECT_FALSE(told);
}

// Real Unix programs in notify-send's place: one that writes a line and ends, one that
// writes nothing. The watcher tells the end once, from what the output says, and stops
// at once, telling nothing, when the object goes.
TEST(LinuxNotification, TellsWhatTheOutputSaysAndStopsWhenItGoes) {
    // The paths below name Unix programs, which plain Windows cannot start.
    ASSERT_TRUE(RunningUnderWine());
    {
        // echo writes its words, none an id nor an action of ours.
        LinuxNotification notifications(std::string("/bin/echo"));
        ASSERT_TRUE(notifications.Available());
        // A second set_value would throw, so the promise also holds the callback to one call.
        std::promise<NotificationChoice> told;
        notifications.Show({.Title = "Bob is playing"}, [&told](NotificationChoice choice) { told.set_value(choice); });
        auto choice = told.get_future();
        // The limit keeps a lost answer from hanging the run: get would block, so the assertion
        // must leave first.
        ASSERT_EQ(choice.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(choice.get(), NotificationChoice::Nothing);
    }
    const auto start = std::chrono::steady_clock::now();
    // Declared outside the block to outlive the callbacks that refer to it. A plain int is enough
    // only if leaving the block has stopped the watchers before it is read.
    int told = 0;
    {
        LinuxNotification notifications(std::string("/bin/true"));
        notifications.Show({.Title = "Bob is playing"}, [&told](NotificationChoice) { ++told; });
        notifications.Show({.Title = "Alice is playing"}, [&told](NotificationChoice) { ++told; });
    }
    // Empty output reads as nullopt, so neither callback has an answer to pass on.
    EXPECT_EQ(told, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the watchers stopped late";
}

}  // namespace gw::desktop

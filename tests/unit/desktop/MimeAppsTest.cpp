/*
 * Checks reading, setting and removing the default program for a link type in the text of a
 * mimeapps.list. The functions take the text and return a value or a new text, so no file is
 * touched here. All three look only at the [Default Applications] group; the same key elsewhere is
 * neither read nor changed. The two that edit must leave every other byte alone, line ends
 * included.
 */
#include "desktop/MimeApps.h"

#include <gtest/gtest.h>

#include <string>

namespace gw::desktop {

namespace {

constexpr const char* kType = "x-scheme-handler/bf2";

// The key must match whole, so bf2x is not bf2, but blanks around the equals sign are dropped. The
// value comes back as it stands, with its list and last semicolon.
TEST(MimeApps, DefaultsAreReadFromTheirGroupOnly) {
    struct Case {
        std::string text;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"[Default Applications]\nx-scheme-handler/bf2=other.desktop\n", "other.desktop"},
        {"[Added Associations]\nx-scheme-handler/bf2=added.desktop;\n", std::nullopt},
        {"[Default Applications]\r\nx-scheme-handler/bf2 = a.desktop;b.desktop;\r\n", "a.desktop;b.desktop;"},
        {"[Default Applications]\n#x-scheme-handler/bf2=commented.desktop\n", std::nullopt},
        {"[Default Applications]\nx-scheme-handler/bf2x=near.desktop\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultApplication(c.text, kType), c.value) << c.text;
    // Picks one name out of such a raw value: what stands before the first semicolon, or the whole
    // text when there is none.
    EXPECT_EQ(FirstDesktopFile("a.desktop;b.desktop;"), "a.desktop");
    EXPECT_EQ(FirstDesktopFile("only.desktop"), "only.desktop");
    EXPECT_EQ(FirstDesktopFile(""), "");
}

// The first line of the key in the group is rewritten in place and later ones are dropped. Without
// one, the new line goes after the group's last key, before any blank line that follows, or right
// after the header of an empty group. Without the group, header and line are added at the end. New
// lines take the file's own line end, and a last line that lacks one gets it first, or the two
// would run together.
TEST(MimeApps, SettingTheDefaultKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    const Case cases[] = {
        {"missing or empty file", "", "[Default Applications]\nx-scheme-handler/bf2=gatewright-bf2.desktop\n"},
        {"no group, no line end at the end", "[Added Associations]\ntext/plain=gedit.desktop;",
         "[Added Associations]\ntext/plain=gedit.desktop;\n[Default Applications]\n"
         "x-scheme-handler/bf2=gatewright-bf2.desktop\n"},
        {"other handlers and comments kept, the line after the group's last key",
         "# mine\n[Default Applications]\ntext/html=firefox.desktop\n# note\nx-scheme-handler/http=firefox.desktop\n"
         "\n[Added Associations]\ntext/plain=gedit.desktop;\n",
         "# mine\n[Default Applications]\ntext/html=firefox.desktop\n# note\nx-scheme-handler/http=firefox.desktop\n"
         "x-scheme-handler/bf2=gatewright-bf2.desktop\n\n[Added Associations]\ntext/plain=gedit.desktop;\n"},
        {"another program's default replaced where it stands, CRLF kept",
         "[Default Applications]\r\nx-scheme-handler/bf2=other.desktop\r\ntext/html=firefox.desktop\r\n",
         "[Default Applications]\r\nx-scheme-handler/bf2=gatewright-bf2.desktop\r\ntext/html=firefox.desktop\r\n"},
        {"our own line already there", "[Default Applications]\nx-scheme-handler/bf2=gatewright-bf2.desktop\n",
         "[Default Applications]\nx-scheme-handler/bf2=gatewright-bf2.desktop\n"},
        {"a second line of the key goes",
         "[Default Applications]\nx-scheme-handler/bf2=a.desktop\nx-scheme-handler/bf2 = b.desktop\n",
         "[Default Applications]\nx-scheme-handler/bf2=gatewright-bf2.desktop\n"},
        {"an empty group gets the line after its header", "[Default Applications]\r\n[Added Associations]\r\n",
         "[Default Applications]\r\nx-scheme-handler/bf2=gatewright-bf2.desktop\r\n[Added Associations]\r\n"},
        {"the key in another group is not ours", "[Added Associations]\nx-scheme-handler/bf2=added.desktop;\n",
         "[Added Associations]\nx-scheme-handler/bf2=added.desktop;\n[Default Applications]\n"
         "x-scheme-handler/bf2=gatewright-bf2.desktop\n"},
        {"the group's last line without a line end", "[Default Applications]\ntext/html=firefox.desktop",
         "[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/bf2=gatewright-bf2.desktop\n"},
        {"non-ASCII kept as bytes", "# J\xc3\xbcrgen's\n[Default Applications]\ntext/html=\xc3\xa9.desktop\n",
         "# J\xc3\xbcrgen's\n[Default Applications]\ntext/html=\xc3\xa9.desktop\n"
         "x-scheme-handler/bf2=gatewright-bf2.desktop\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultApplication(c.before, kType, "gatewright-bf2.desktop"), c.after) << c.name;
}

// The header stays even when its group becomes empty, so setting and then removing the default on
// an empty text leaves "[Default Applications]\n". Text without the key comes back unchanged and
// gains no line end.
TEST(MimeApps, RemovingTheDefaultKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"only our line", "[Default Applications]\nx-scheme-handler/bf2=gatewright-bf2.desktop\n",
         "[Default Applications]\n"},
        {"CRLF, comments and others kept",
         "# c\r\n[Default Applications]\r\ntext/html=firefox.desktop\r\nx-scheme-handler/bf2=gatewright-bf2.desktop\r\n"
         "[Added Associations]\r\nx-scheme-handler/bf2=added.desktop;\r\n",
         "# c\r\n[Default Applications]\r\ntext/html=firefox.desktop\r\n"
         "[Added Associations]\r\nx-scheme-handler/bf2=added.desktop;\r\n"},
        {"no line of ours", "[Default Applications]\ntext/html=firefox.desktop",
         "[Default Applications]\ntext/html=firefox.desktop"},
    };
    // The call names only the type, not a program, so the function cannot tell whose default it
    // removes; a caller that cares has to look with DefaultApplication first.
    for (const Case& c : cases) EXPECT_EQ(WithoutDefaultApplication(c.before, kType), c.after) << c.name;
}

}  // namespace

}  // namespace gw::desktop

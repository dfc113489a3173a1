#include "desktop/LinuxLinkRegistration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopEntry.h"
#include "support/UnixHome.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/UnixFiles.h"

namespace gw::desktop {

namespace {

constexpr const char* kExe = "C:\\Games\\Gatewright\\Gatewright.exe";

// Reads both files back as they are on disk. A missing file gives nullopt, which the tests tell
// apart from an empty one.
struct LinuxHome : test::UnixHome {
    std::optional<std::string> MimeApps() const { return gw::ReadUnixFile(MimeAppsPath(side)); }
    std::optional<std::string> DesktopFile() const { return gw::ReadUnixFile(LinkDesktopFilePath(side)); }
};

TEST(LinuxLinkRegistration, TheDesktopFileStartsTheLauncherInItsPrefixWithTheLink) {
    LinuxHome home;
    // The path appears twice in different forms: with forward slashes in Exec, where a backslash
    // would act as an escape, and with doubled backslashes in X-Gatewright-Exe, where the escape
    // is undone on reading. With nothing replaced, no X-Gatewright-Replaced line is written.
    EXPECT_EQ(LinkDesktopEntry(home.side, kExe, ""),
              "[Desktop Entry]\nType=Application\nName=Gatewright join link\nNoDisplay=true\n"
              "MimeType=x-scheme-handler/bf2;\nExec=env WINEPREFIX=" +
                  home.side.Prefix + " /usr/lib/wine/wine64 C:/Games/Gatewright/Gatewright.exe %u\n" +
                  "X-Gatewright-Exe=C:\\\\Games\\\\Gatewright\\\\Gatewright.exe\n");
    EXPECT_TRUE(
        LinkDesktopEntry(home.side, kExe, "other.desktop;").ends_with("X-Gatewright-Replaced=other.desktop;\n"));
}

TEST(LinuxLinkRegistration, RegisteringAndRemovingPutsBackWhatWasThere) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        // `rival` is the program found before registering; the other two are the full text of
        // mimeapps.list after registering and after removing.
        std::string rival, registered, removed;
    };
    const std::string ours = "x-scheme-handler/bf2=gatewright-bf2.desktop";
    // Removing puts the replaced line back but leaves a group that registering had to add, so "no
    // file" ends as a file with an empty group. Line endings follow the file: CRLF stays CRLF,
    // also in added lines. The rival is the first name of the list, "other-bf2.desktop", yet the
    // whole list with "spare.desktop" comes back.
    const Case cases[] = {
        {"no file", std::nullopt, "", "[Default Applications]\n" + ours + "\n", "[Default Applications]\n"},
        {"empty file", "", "", "[Default Applications]\n" + ours + "\n", "[Default Applications]\n"},
        {"no group, CRLF", "# kept\r\n[Added Associations]\r\ntext/plain=gedit.desktop;\r\n", "",
         "# kept\r\n[Added Associations]\r\ntext/plain=gedit.desktop;\r\n[Default Applications]\r\n" + ours + "\r\n",
         "# kept\r\n[Added Associations]\r\ntext/plain=gedit.desktop;\r\n[Default Applications]\r\n"},
        {"another program's default",
         "[Default Applications]\r\ntext/html=firefox.desktop\r\nx-scheme-handler/bf2=other-bf2.desktop;spare.desktop;\r\n",
         "other-bf2.desktop", "[Default Applications]\r\ntext/html=firefox.desktop\r\n" + ours + "\r\n",
         "[Default Applications]\r\ntext/html=firefox.desktop\r\n"
         "x-scheme-handler/bf2=other-bf2.desktop;spare.desktop;\r\n"},
    };
    for (const Case& c : cases) {
        LinuxHome home;
        if (c.before) gw::WriteUnixFileAtomically(MimeAppsPath(home.side), *c.before);
        EXPECT_EQ(LinuxLinkRival(home.side), c.rival) << c.name;
        RegisterLinuxLinks(home.side, kExe);
        EXPECT_EQ(home.MimeApps(), c.registered) << c.name;
        // The launcher's own desktop file is no rival, so a second tick has nobody to ask about.
        EXPECT_EQ(LinuxLinkRival(home.side), "") << c.name;
        // Ticked again (our own line already there): what it replaced is still known.
        RegisterLinuxLinks(home.side, kExe);
        EXPECT_EQ(home.MimeApps(), c.registered) << c.name;
        const std::optional<std::string> desktopFile = home.DesktopFile();
        // Stops here when the file is missing, since the next check reads through the optional.
        ASSERT_TRUE(desktopFile) << c.name;
        EXPECT_EQ(DesktopEntryValue(*desktopFile, "Exec"),
                  "env WINEPREFIX=" + home.side.Prefix + " /usr/lib/wine/wine64 C:/Games/Gatewright/Gatewright.exe %u")
            << c.name;
        // Spelled in another letter case than at registration: removal must still recognise the
        // path as the launcher's own.
        UnregisterLinuxLinks(home.side, "c:\\games\\gatewright\\GATEWRIGHT.EXE");
        EXPECT_EQ(home.MimeApps(), c.removed) << c.name;
        EXPECT_EQ(home.DesktopFile(), std::nullopt) << c.name;
        // Nothing of ours left: removing again changes nothing.
        UnregisterLinuxLinks(home.side, kExe);
        EXPECT_EQ(home.MimeApps(), c.removed) << c.name;
    }
}

// The links are the launcher's on Linux only while both files say so, and only for the
// launcher whose path the desktop file names.
TEST(LinuxLinkRegistration, TheyNameTheLauncherOnlyWhileBothFilesAreItsOwn) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as none of the arranging lambdas captures anything.
        void (*arrange)(const gw::UnixSide& side);
        bool ours;
    };
    // Each false case breaks one condition: no files, another path in the desktop file, another
    // default in mimeapps.list, or no desktop file. A line in mimeapps.list that points to a
    // missing desktop file is therefore not enough.
    const Case cases[] = {
        {"nothing written", [](const gw::UnixSide&) {}, false},
        {"registered", [](const gw::UnixSide& side) { RegisterLinuxLinks(side, kExe); }, true},
        {"registered by another launcher",
         [](const gw::UnixSide& side) { RegisterLinuxLinks(side, "D:\\Other\\Gatewright.exe"); }, false},
        {"registered, then another program chosen",
         [](const gw::UnixSide& side) {
             RegisterLinuxLinks(side, kExe);
             gw::WriteUnixFileAtomically(MimeAppsPath(side),
                                         "[Default Applications]\nx-scheme-handler/bf2=b.desktop\n");
         },
         false},
        {"registered, then the desktop file gone",
         [](const gw::UnixSide& side) {
             RegisterLinuxLinks(side, kExe);
             gw::RemoveUnixFile(LinkDesktopFilePath(side));
         },
         false},
        {"registered, then removed",
         [](const gw::UnixSide& side) {
             RegisterLinuxLinks(side, kExe);
             UnregisterLinuxLinks(side, kExe);
         },
         false},
    };
    for (const Case& c : cases) {
        LinuxHome home;
        c.arrange(home.side);
        EXPECT_EQ(LinuxLinksNameLauncher(home.side, kExe), c.ours) << c.what;
        // Letter case and the kind of slash do not make another launcher.
        EXPECT_EQ(LinuxLinksNameLauncher(home.side, "c:/games/gatewright/GATEWRIGHT.EXE"), c.ours) << c.what;
    }
}

// Both launchers use the same desktop file name, so the name proves nothing; the path written
// inside decides whose file it is.
TEST(LinuxLinkRegistration, AnotherLaunchersFilesAreNotOursToRemove) {
    LinuxHome home;
    RegisterLinuxLinks(home.side, "D:\\Other\\Gatewright.exe");
    const std::optional<std::string> mimeApps = home.MimeApps(), desktopFile = home.DesktopFile();
    UnregisterLinuxLinks(home.side, kExe);
    EXPECT_EQ(home.MimeApps(), mimeApps);
    EXPECT_EQ(home.DesktopFile(), desktopFile);
    // A desktop file of that name that the launcher never wrote is kept too.
    gw::WriteUnixFileAtomically(LinkDesktopFilePath(home.side), "[Desktop Entry]\nExec=something\n");
    // The path given is the one that registered, but the file no longer carries it, so the file
    // stays.
    UnregisterLinuxLinks(home.side, "D:\\Other\\Gatewright.exe");
    EXPECT_EQ(home.DesktopFile(), std::optional<std::string>("[Desktop Entry]\nExec=something\n"));
}

// The replaced default is put back only while the line in mimeapps.list is still the launcher's.
// Here "a.desktop" was noted at registration, but "b.desktop" is there at removal and must not be
// overwritten; the launcher's desktop file goes all the same.
TEST(LinuxLinkRegistration, ALineOfOursLeftWhenTheUserChoseAnotherProgramStaysTheirs) {
    LinuxHome home;
    gw::WriteUnixFileAtomically(MimeAppsPath(home.side), "[Default Applications]\nx-scheme-handler/bf2=a.desktop\n");
    RegisterLinuxLinks(home.side, kExe);
    // The player picks another program later; removing the links keeps that choice.
    gw::WriteUnixFileAtomically(MimeAppsPath(home.side), "[Default Applications]\nx-scheme-handler/bf2=b.desktop\n");
    UnregisterLinuxLinks(home.side, kExe);
    EXPECT_EQ(home.MimeApps(), std::optional<std::string>("[Default Applications]\nx-scheme-handler/bf2=b.desktop\n"));
    EXPECT_EQ(home.DesktopFile(), std::nullopt);
}

// The choice as the settings dialog's OK applies it: another program's links are asked
// about first, a No leaves both files as they were, and only the launcher's own go.
TEST(LinuxLinkRegistration, TheChoiceAsksBeforeTakingOverAndSaysWhatItDid) {
    const std::string rivals = "[Default Applications]\nx-scheme-handler/bf2=other-bf2.desktop;\n";
    struct Case {
        const char* what;
        std::optional<std::string> before;  // mimeapps.list
        const char* registeredBy;           // a launcher's files written first, when not null
        bool wanted, answer;
        std::string question;  // empty when nothing is asked
        LinkChange change;
        bool ours;
    };
    // Where no question is expected, `answer` is false, so a wrongly asked question would end in
    // Declined as well. Unlike in the registry, ticking again reports Registered and not
    // Unchanged, and another copy of the launcher is taken over without a question.
    const Case cases[] = {
        {"wanted, nobody's", std::nullopt, nullptr, true, false, "", LinkChange::Registered, true},
        {"wanted, another program's, No", rivals, nullptr, true, false,
         "bf2:// join links are opened by \"other-bf2.desktop\" on Linux now. Open them with Gatewright instead?",
         LinkChange::Declined, false},
        {"wanted, another program's, Yes", rivals, nullptr, true, true,
         "bf2:// join links are opened by \"other-bf2.desktop\" on Linux now. Open them with Gatewright instead?",
         LinkChange::Registered, true},
        {"wanted, ours already", std::nullopt, kExe, true, false, "", LinkChange::Registered, true},
        {"wanted, another launcher's", std::nullopt, "D:\\Other\\Gatewright.exe", true, false, "",
         LinkChange::Registered, true},
        {"not wanted, ours", rivals, kExe, false, false, "", LinkChange::Unregistered, false},
        {"not wanted, nobody's", std::nullopt, nullptr, false, false, "", LinkChange::Unchanged, false},
        {"not wanted, another launcher's", std::nullopt, "D:\\Other\\Gatewright.exe", false, false, "",
         LinkChange::Unchanged, false},
    };
    for (const Case& c : cases) {
        LinuxHome home;
        // The order matters: registering after the rival's line is written makes the launcher note
        // that rival as replaced.
        if (c.before) gw::WriteUnixFileAtomically(MimeAppsPath(home.side), *c.before);
        if (c.registeredBy) RegisterLinuxLinks(home.side, c.registeredBy);
        // Taken after the set-up, so it includes what `registeredBy` wrote, and what is compared
        // below is the effect of the choice alone.
        const std::optional<std::string> mimeApps = home.MimeApps(), desktopFile = home.DesktopFile();
        std::vector<std::string> asked;
        const LinkChange change = ApplyLinuxLinkRegistration(home.side, c.wanted, kExe,
                                                             [&](const std::string& question) {
                                                                 asked.push_back(question);
                                                                 return c.answer;
                                                             });
        EXPECT_EQ(change, c.change) << c.what;
        EXPECT_EQ(asked, c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question})
            << c.what;
        EXPECT_EQ(LinuxLinksNameLauncher(home.side, kExe), c.ours) << c.what;
        // With these two results both files must be the same to the byte, and a file that was
        // missing must still be missing.
        if (change == LinkChange::Declined || change == LinkChange::Unchanged) {
            EXPECT_EQ(home.MimeApps(), mimeApps) << c.what;
            EXPECT_EQ(home.DesktopFile(), desktopFile) << c.what;
        }
    }
    // The rival's name is UTF-8 on the Linux side, and the question shows it in the ANSI
    // code page.
    EXPECT_EQ(LinuxTakeOverQuestion("spiel-\xc3\xa4.desktop"),
              "bf2:// join links are opened by \"spiel-\xe4.desktop\" on Linux now. Open them with Gatewright "
              "instead?");
}

TEST(LinuxLinkRegistration, AFileThatCannotBeWrittenIsNamedAndMimeAppsKept) {
    LinuxHome home;
    // The folder of mimeapps.list holds a folder of that name: it can be neither read nor replaced.
    home.folder.WriteFile(".config\\mimeapps.list\\inside", "x");
    try {
        RegisterLinuxLinks(home.side, kExe);
        ADD_FAILURE() << "no error";
    } catch (const gw::Error& error) {
        // The message has to name the file, so that the user can tell which of the two could not
        // be handled.
        EXPECT_NE(std::string(error.what()).find("mimeapps.list"), std::string::npos) << error.what();
    }
    // The folder in the way and its content must survive the failed attempt.
    EXPECT_EQ(gw::ReadFileBytes(home.folder.Path() + "\\.config\\mimeapps.list\\inside"), "x");
    // The data folder is a file: the desktop file cannot be written, and mimeapps.list
    // is left as it was.
    LinuxHome other;
    gw::WriteUnixFileAtomically(MimeAppsPath(other.side), "[Default Applications]\ntext/html=firefox.desktop\n");
    other.folder.WriteFile(".local\\share", "a file");
    // A default that names a desktop file which was not written would leave the links with nothing
    // to open them, so this failure must not reach mimeapps.list.
    EXPECT_THROW(RegisterLinuxLinks(other.side, kExe), gw::Error);
    EXPECT_EQ(other.MimeApps(), std::optional<std::string>("[Default Applications]\ntext/html=firefox.desktop\n"));
}

}  // namespace

}  // namespace gw::desktop

/*
 * Checks the desktop entry that starts a mod under Linux through Wine. PlanLinuxShortcut works out
 * the text and its two paths without writing, ForeignLinuxShortcuts compares what stands at those
 * paths with the plan, and WriteLinuxShortcut puts the text at both. Paths[0] is the desktop's
 * file and Paths[1] the menu's, an order the tests rely on.
 */
#include "desktop/LinuxShortcut.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopEntry.h"
#include "support/CodePage.h"
#include "support/UnixHome.h"
#include "system/UnixFiles.h"

namespace gw::desktop {

namespace {

// A home whose desktop's name has a blank, with a prefix elsewhere.
struct LinuxHome : test::UnixHome {
    // The three folders are given relative to the home. The fixed prefix makes the WINEPREFIX part
    // of the expected Exec line a constant.
    LinuxHome() : UnixHome({.DataHome = "share", .ConfigHome = "config", .Desktop = "Schreib tisch"}) {
        side.Prefix = "/home/p/.wine";
    }
};

TEST(LinuxShortcut, StartsTheModInThePrefixUnderTheShortcutsName) {
    LinuxHome linuxHome;
    catalogue::ModCatalogue mods;
    mods.Add({"Desert Combat", "dc", "", "", ""});
    mods.Add({"Desert Combat", "dc_final", "", "", ""});  // twins: each named with its folder
    // Title and folder go in as bytes of the code page, while the expected file name and text
    // below are UTF-8, so this mod also checks the conversion.
    mods.Add({test::Ansi(L"\u00dcber 100% $echt"), test::Ansi(L"\u00fcber"), "", "", ""});
    // The launcher's folder must exist for Wine to map it to Unix, as the real one does.
    const std::string exe = linuxHome.folder.Path() + "\\Gatewright.exe";
    std::string exeWithSlashes = exe;
    for (char& c : exeWithSlashes)
        if (c == '\\') c = '/';
    // Exec gets the launcher's path with forward slashes, because a backslash is an escape
    // character in a desktop entry.
    const std::string start = "env WINEPREFIX=/home/p/.wine /usr/lib/wine/wine64 " + exeWithSlashes + " --mod ";
    std::string owner;
    // The owner line keeps the Windows path instead, with each backslash doubled as the format's
    // escaping asks: C:\G is written C:\\G.
    for (const char c : exe) owner += c == '\\' ? std::string("\\\\") : std::string(1, c);
    struct Case {
        int mod;
        std::string fileName, name, exec;
    };
    const Case cases[] = {
        {0, "gatewright-dc.desktop", "Desert Combat (dc)", start + "dc"},
        {1, "gatewright-dc_final.desktop", "Desert Combat (dc_final)", start + "dc_final"},
        {2,
         "gatewright-\xc3\xbc"
         "ber.desktop",
         "\xc3\x9c"
         "ber 100% $echt",
         start + "\xc3\xbc"
                 "ber"},
    };
    for (const Case& c : cases) {
        const LinuxShortcut shortcut = PlanLinuxShortcut(linuxHome.side, mods, mods[c.mod], exe);
        EXPECT_EQ(shortcut.Paths, (std::vector<std::string>{linuxHome.home + "/Schreib tisch/" + c.fileName,
                                                            linuxHome.home + "/share/applications/" + c.fileName}));
        // Path is the Unix form of the folder that holds exe, which here is the home itself. The %
        // and $ of the third title stay as they are in Name; Exec carries the mod's folder, not
        // its title.
        EXPECT_EQ(shortcut.Text, "[Desktop Entry]\nType=Application\nName=" + c.name + "\nExec=" + c.exec + "\nPath=" +
                                     linuxHome.home + "\nCategories=Game;\n" + "X-Gatewright-Exe=" + owner + "\n")
            << c.name;
    }
}

TEST(LinuxShortcut, FilesTheLauncherDidNotWriteForTheModAreForeign) {
    const std::string exe = "C:\\Games\\Gatewright\\Gatewright.exe";
    catalogue::ModCatalogue mods;
    mods.Add({"Desert Combat", "dc", "", "", ""});
    struct Case {
        const char* name;
        std::optional<std::string> desktopFile;  // what stands on the desktop; nothing: no file
        bool foreign;
    };
    const Case cases[] = {
        {"none there", std::nullopt, false},
        {"our own", "", false},  // filled in below with what the launcher writes
        {"another launcher's", "[Desktop Entry]\nExec=x\nX-Gatewright-Exe=D:\\\\Other.exe\n", true},
        {"another program's", "[Desktop Entry]\nExec=steam steam://rungameid/1\n", true},
    };
    for (const Case& c : cases) {
        // A new home for each case, so that no file of an earlier case is still in the way.
        LinuxHome linuxHome;
        const LinuxShortcut shortcut = PlanLinuxShortcut(linuxHome.side, mods, mods[0], exe);
        if (c.desktopFile)
            gw::WriteUnixFileAtomically(shortcut.Paths[0], c.desktopFile->empty() ? shortcut.Text : *c.desktopFile);
        const std::vector<std::string> expected = c.foreign ? std::vector<std::string>{shortcut.Paths[0]}
                                                            : std::vector<std::string>{};
        EXPECT_EQ(ForeignLinuxShortcuts(shortcut, exe), expected) << c.name;
    }
    // Ours with other arguments (the player edited it) is not ours to replace unasked.
    LinuxHome linuxHome;
    const LinuxShortcut shortcut = PlanLinuxShortcut(linuxHome.side, mods, mods[0], exe);
    std::string edited = shortcut.Text;
    // The 8 is the length of "--mod dc". The owner line still names this launcher after the edit,
    // so that line alone must not make a file ours.
    edited.replace(edited.find("--mod dc"), 8, "--mod dc +fullscreen 0");
    gw::WriteUnixFileAtomically(shortcut.Paths[1], edited);
    EXPECT_EQ(ForeignLinuxShortcuts(shortcut, exe), std::vector<std::string>{shortcut.Paths[1]});
    // A folder in the way cannot be read: foreign as well, and the writing names it.
    linuxHome.folder.WriteFile("Schreib tisch\\gatewright-dc.desktop\\inside", "x");
    // Both are reported now, the folder and the edited menu file from before, in the order of
    // Paths.
    EXPECT_EQ(ForeignLinuxShortcuts(shortcut, exe), (std::vector<std::string>{shortcut.Paths[0], shortcut.Paths[1]}));
}

TEST(LinuxShortcut, WritesTheDesktopsFileAndTheMenusOne) {
    LinuxHome linuxHome;
    catalogue::ModCatalogue mods;
    mods.Add({"Desert Combat", "dc", "", "", ""});
    const LinuxShortcut shortcut = PlanLinuxShortcut(linuxHome.side, mods, mods[0], "C:\\Gatewright.exe");
    WriteLinuxShortcut(shortcut);
    // A missing file reads as nullopt, which differs from the text and fails the check.
    for (const std::string& path : shortcut.Paths) EXPECT_EQ(gw::ReadUnixFile(path), shortcut.Text) << path;
}

}  // namespace

}  // namespace gw::desktop

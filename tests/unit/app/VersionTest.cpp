/*
 * Checks that the version resource, the window title and the manifest agree with the
 * GATEWRIGHT_VERSION macros. The fixture loads the running exe's version block once per test and
 * the queries read from it; the other tests compare macros or read the manifest resource directly.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Version.h"
#include "app/UpdateAnswer.h"

namespace gw::app {

namespace {

// This exe is linked with the launcher's resource script, so it carries the same
// version resource and manifest as Gatewright.exe.
class VersionResource : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the queries do not see an empty
    // block.
    void SetUp() override {
        char exe[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        DWORD size = GetFileVersionInfoSizeA(exe, nullptr);
        ASSERT_NE(size, 0u) << "no version resource";
        info.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(exe, 0, size, info.data()));
    }

    std::string Text(const char* name) {
        char* value = nullptr;
        UINT length = 0;
        std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
        if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) return "<none>";
        return std::string(value);
    }

    // Holds the whole version block; the pointers VerQueryValueA gives point into it, so it must
    // not be resized while they are in use.
    std::vector<char> info;
};

TEST_F(VersionResource, CarriesTheProjectVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, hence minor before major: version 5.2 would give
    // 0x00050002.
    const DWORD high = MAKELONG(GATEWRIGHT_VERSION_MINOR, GATEWRIGHT_VERSION_MAJOR);
    const DWORD low = MAKELONG(GATEWRIGHT_VERSION_TWEAK, GATEWRIGHT_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(Text("FileVersion"), GATEWRIGHT_VERSION_TEXT);
    EXPECT_EQ(Text("ProductVersion"), GATEWRIGHT_VERSION_TEXT);
}

TEST(Version, TextTitleAndUpdateThresholdFollowTheNumbers) {
    EXPECT_EQ(std::string(GATEWRIGHT_VERSION_TEXT),
              std::to_string(GATEWRIGHT_VERSION_MAJOR) + "." + std::to_string(GATEWRIGHT_VERSION_MINOR) + "." +
                  std::to_string(GATEWRIGHT_VERSION_PATCH) + "." + std::to_string(GATEWRIGHT_VERSION_TWEAK));
    // The launcher's own version is the major number alone, so a change of minor, patch or tweak
    // alters neither it nor the title.
    EXPECT_EQ(app::LauncherVersion, GATEWRIGHT_VERSION_MAJOR);
    EXPECT_EQ(std::string(GATEWRIGHT_TITLE), "Pellworth Gatewright v" + std::to_string(app::LauncherVersion));
}

TEST(Version, ManifestNamesTheProjectVersion) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    // Resource bytes have no closing NUL to rely on, so the length comes from SizeofResource.
    std::string manifest(bytes, SizeofResource(nullptr, found));
    // The search text is joined at compile time, so GATEWRIGHT_VERSION_TEXT must stay a string
    // literal, and the manifest must keep name and version side by side with one space between.
    EXPECT_NE(manifest.find("name=\"Pellworth.Gatewright\" version=\"" GATEWRIGHT_VERSION_TEXT "\""), std::string::npos)
        << manifest;
}

}  // namespace

}  // namespace gw::app

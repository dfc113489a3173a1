#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "servers/JoinLink.h"
#include "support/CodePage.h"
#include "system/Error.h"
#include "system/TextConversion.h"

// A link's mod folder under the system's code page: the suites run once more under
// each double-byte one.
namespace gw::servers {

namespace {

std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const gw::Error& e) {
        return e.what();
    }
    return "no error";
}

std::string PercentEncoded(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) text += std::string("%") + kHex[c >> 4] + kHex[c & 15];
    return text;
}

// A letter of the ANSI code page beyond ASCII, whose bytes are no UTF-8: under a
// double-byte code page a double-byte one, its second byte a backslash where the code
// page has such letters.
std::wstring CodePageLetter() {
    if (gw::test::ExpectedCodePage() == 1252) return L"\u00E9";
    std::wstring any;
    // A first byte of 0x80-0xBF never begins UTF-8.
    for (int lead = 0x81; lead <= 0xBF; ++lead) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(lead))) continue;
        for (int trail : {0x5C, 0xA1}) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::wstring letter = gw::test::Wide(bytes);
            if (letter.size() != 1 || letter == L"?" || gw::test::Ansi(letter) != bytes) continue;
            if (trail == 0x5C) return letter;
            if (any.empty()) any = letter;
        }
    }
    return any;
}

TEST(JoinLinkCodePage, ReadsTheFolderAsUtf8ElseAsAnsiBytes) {
    const std::wstring letter = CodePageLetter();
    ASSERT_FALSE(letter.empty());
    const std::string ansi = gw::test::Ansi(letter);
    const std::string expected = "x" + ansi + "y";
    const std::string utf8Link = "bf2://1.2.3.4:16567?mod=x" + PercentEncoded(gw::EncodeText(letter, CP_UTF8)) + "y";
    EXPECT_EQ(servers::ParseJoinLink(utf8Link).ModFolder, expected) << utf8Link;
    // An older link escaped in ANSI; a second byte that is a backslash is no backslash.
    const std::string ansiLink = "bf2://1.2.3.4:16567?mod=x" + PercentEncoded(ansi) + "y";
    EXPECT_EQ(servers::ParseJoinLink(ansiLink).ModFolder, expected) << ansiLink;
    // Decoded once: an escaped percent stays a percent.
    EXPECT_EQ(servers::ParseJoinLink("bf2://1.2.3.4:16567?mod=a%2541").ModFolder, "a%41");
}

TEST(JoinLinkCodePage, RefusesAFolderWithLettersTheCodePageLacks) {
    std::wstring lacking;
    for (const wchar_t* letter : {L"\u0E01", L"\u0531", L"\u10D0", L"\u1780"})
        if (gw::test::Wide(gw::test::Ansi(letter)) != letter) {
            lacking = letter;
            break;
        }
    if (lacking.empty()) GTEST_SKIP() << "this code page has every letter tried";
    const std::string link = "bf2://1.2.3.4:16567?mod=" + PercentEncoded(gw::EncodeText(lacking, CP_UTF8));
    EXPECT_EQ(ErrorOf([&] { servers::ParseJoinLink(link); }),
              "The join link \"" + link +
                  "\" names a mod folder with letters that this system's code page does not have: no mod folder "
                  "here can have that name.");
}

}  // namespace

}  // namespace gw::servers

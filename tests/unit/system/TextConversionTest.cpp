#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "system/TextConversion.h"

namespace gw {

namespace {

constexpr unsigned kUtf8 = 65001;

// Every conversion with the code page named, as a system whose ANSI code page is
// UTF-8 would give it (Wine cannot give a process that code page): CJK text takes
// three bytes a unit there, and a character beyond the BMP four bytes for two units.
TEST(TextConversion, SizesTheTextFromTheSystemsAnswerInEveryCodePage) {
    struct Case {
        const char* what;
        unsigned codePage;
        std::wstring text;
        std::string bytes;
        bool readsBack;
    };
    const Case cases[] = {
        {"CJK in UTF-8", kUtf8, L"\x4e2d\x6587", "\xe4\xb8\xad\xe6\x96\x87", true},
        {"CJK after ASCII in UTF-8", kUtf8, L"Mod \x30c6\x30b9\x30c8", "Mod \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88",
         true},
        {"a surrogate pair in UTF-8", kUtf8, L"\xd83d\xde00!", "\xf0\x9f\x98\x80!", true},
        {"umlauts in UTF-8", kUtf8, L"gr\x00f6\x00df", "gr\xc3\xb6\xc3\x9f", true},
        {"katakana in Shift-JIS", 932, L"\x30c6\x30b9\x30c8", "\x83\x65\x83\x58\x83\x67", true},
        {"umlauts in 1252", 1252,
         L"\x00dc"
         L"ber",
         "\xdc"
         "ber",
         true},
        {"CJK in 1252, replaced", 1252, L"\x4e2d\x6587", "??", false},
        {"nothing", kUtf8, L"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gw::EncodeText(c.text, c.codePage), c.bytes) << c.what;
        if (c.readsBack) {
            EXPECT_EQ(gw::DecodeText(c.bytes, c.codePage), c.text) << c.what;
        }
    }
}

// A buffer kept from call to call (as the localization search keeps one per folder)
// grows to what each text needs, and a short text after a long one is not padded.
TEST(TextConversion, AReusedBufferTakesEachTextWhole) {
    const std::wstring cjk(50'000, L'\x6587');
    std::string expected;
    for (std::size_t i = 0; i < cjk.size(); ++i) expected += "\xe6\x96\x87";
    std::string buffer;
    for (const auto& [text, bytes] : {std::pair<std::wstring, std::string>{L"short", "short"},
                                      {cjk, expected},
                                      {L"x", "x"},
                                      {cjk + L"\xd83d\xde00", expected + "\xf0\x9f\x98\x80"}}) {
        ASSERT_TRUE(gw::EncodeTextInto(text, kUtf8, buffer));
        EXPECT_EQ(buffer.size(), bytes.size());
        EXPECT_EQ(buffer, bytes);
    }
    EXPECT_EQ(gw::DecodeText(expected, kUtf8), cjk);
}

TEST(TextConversion, ACodePageThatRefusesTheTextGivesNothing) {
    std::string buffer = "old";
    // No such code page.
    EXPECT_FALSE(gw::EncodeTextInto(L"text", 12345, buffer));
    EXPECT_EQ(buffer, "");
    EXPECT_EQ(gw::EncodeText(L"text", 12345), "");
    EXPECT_EQ(gw::DecodeText("text", 12345), L"");
}

// The exact conversion gives nothing where the plain one would replace a letter or
// give it a look-alike; UTF-8 lacks no letter (a UTF-8 system's links and names).
TEST(TextConversion, TheExactConversionRefusesWhatTheCodePageLacks) {
    struct Case {
        const char* what;
        unsigned codePage;
        std::wstring text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"umlauts in 1252", 1252,
         L"Gr\x00fc\x00df"
         L"e",
         "Gr\xfc\xdf"
         "e"},
        {"CJK in 1252", 1252, L"\x4e2d", std::nullopt},
        {"a look-alike in 1252 (A with macron)", 1252, L"\x0100", std::nullopt},
        {"katakana in Shift-JIS", 932, L"\x30c6\x30b9\x30c8", "\x83\x65\x83\x58\x83\x67"},
        {"umlauts in Shift-JIS", 932, L"\x00fc", std::nullopt},
        {"CJK in UTF-8", kUtf8, L"Mod \x4e2d\x6587", "Mod \xe4\xb8\xad\xe6\x96\x87"},
        {"a surrogate pair in UTF-8", kUtf8, L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
        {"a broken surrogate in UTF-8", kUtf8, L"a\xd83d", std::nullopt},
        {"nothing", kUtf8, L"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::EncodeTextExactly(c.text, c.codePage), c.bytes) << c.what;
}

// Without a code page named, the conversions are the system's ANSI ones.
TEST(TextConversionCodePage, TakesTheAnsiCodePageByDefault) {
    const std::wstring text = L"Mod \x00e4\x4e2d";
    std::string ansi(16, '\0');
    ansi.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), 16, nullptr, nullptr)));
    EXPECT_EQ(gw::EncodeText(text), ansi);
    EXPECT_EQ(gw::DecodeText(ansi), gw::DecodeText(ansi, GetACP()));
}

}  // namespace

}  // namespace gw

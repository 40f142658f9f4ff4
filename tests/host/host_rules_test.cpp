// The host's pure decisions: arguments, DPI scaling and the title bar.
#include "host_rules.h"

#include <gtest/gtest.h>

using namespace host;

// The first element, the program's own name, is dropped; the remaining arguments keep their count
// and order, and an empty argument is kept as an empty string.
TEST(HostArguments, KeepCountAndOrderAndEmptyArguments)
{
    const char* none[] = { "tavlorin" };
    EXPECT_TRUE(applicationArguments(1, none).empty());

    const char* two[] = { "tavlorin", "--level", "3" };
    EXPECT_EQ(applicationArguments(3, two), (std::vector<std::string> { "--level", "3" }));

    const char* emptyQuoted[] = { "tavlorin", "" };
    EXPECT_EQ(applicationArguments(2, emptyQuoted), (std::vector<std::string> { "" }));

    // Invalid UTF-8 becomes an empty string in its own place.
    const char* broken[] = { "tavlorin", "a", "\xC3\x28", "b" };
    EXPECT_EQ(applicationArguments(4, broken), (std::vector<std::string> { "a", "", "b" }));
}

// Any unpaired surrogate, whether before, after or instead of other text, empties the whole
// argument rather than only its own unit.
TEST(HostArguments, Utf16Conversion)
{
    struct Case {
        std::u16string input;
        std::string expected;
    } cases[] = {
        { u"", "" },
        { u"plain", "plain" },
        { u"\u00e9t\u00e9 \u4e2d\u6587", "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87" },
        { u"\U0001F3B2", "\xF0\x9F\x8E\xB2" }, // a surrogate pair
        { std::u16string(1, char16_t(0xD83C)) + u"x", "" }, // unpaired high surrogate
        { u"x" + std::u16string(1, char16_t(0xDC00)), "" }, // unpaired low surrogate
        { std::u16string(1, char16_t(0xD83C)), "" }, // high surrogate at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8FromUtf16Argument(c.input), c.expected);

    // Input longer than kMaxArgumentUnits is cut to that length, not rejected: 40000 'a' units
    // come out as exactly kMaxArgumentUnits bytes.
    EXPECT_EQ(utf8FromUtf16Argument(std::u16string(40000, u'a')).size(), kMaxArgumentUnits);
}

// A valid four-byte sequence passes unchanged, while each malformed sequence below yields an empty
// string.
TEST(HostArguments, Utf8Validation)
{
    EXPECT_EQ(validatedUtf8Argument("\xF0\x9F\x8E\xB2"), "\xF0\x9F\x8E\xB2");
    for (const char* bad : { "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\xFF" })
        EXPECT_EQ(validatedUtf8Argument(bad), "") << bad;
}

// The rectangle is scaled by dpi / 96, origin included: 120 gives 1.25, so 1280 becomes 1600 and
// 10 becomes 12.
TEST(HostDpi, ScalesOriginAndSizeTruncated)
{
    const PixelRect mainWindow { 10, 10, 1280, 720 };
    EXPECT_EQ(scaleToDpi(mainWindow, 96), (PixelRect { 10, 10, 1280, 720 }));
    EXPECT_EQ(scaleToDpi(mainWindow, 120), (PixelRect { 12, 12, 1600, 900 }));
    EXPECT_EQ(scaleToDpi(mainWindow, 144), (PixelRect { 15, 15, 1920, 1080 }));
    // 10 × 1.75 = 17.5 truncates to 17.
    EXPECT_EQ(scaleToDpi(mainWindow, 168), (PixelRect { 17, 17, 2240, 1260 }));
}

// Only a value of 0 means dark, any nonzero value means light, and a missing value gives no
// answer.
TEST(HostTitleBar, DarkExactlyWhenAppsUseDark)
{
    EXPECT_EQ(darkTitleBarFromAppsUseLightTheme(0u), true);
    EXPECT_EQ(darkTitleBarFromAppsUseLightTheme(1u), false);
    EXPECT_EQ(darkTitleBarFromAppsUseLightTheme(7u), false);
    EXPECT_EQ(darkTitleBarFromAppsUseLightTheme(std::nullopt), std::nullopt);

    // The text is quoted and ends in a newline; only prefer-dark means dark, and empty text gives
    // no answer.
    EXPECT_EQ(darkFromColorScheme("'prefer-dark'\n"), true);
    EXPECT_EQ(darkFromColorScheme("'prefer-light'\n"), false);
    EXPECT_EQ(darkFromColorScheme("'default'\n"), false);
    EXPECT_EQ(darkFromColorScheme(""), std::nullopt);
}

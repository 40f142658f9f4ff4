// Every character of every locale's texts and share texts can be drawn by an installed font.
#include "core/share/share_copy.h"
#include "l10n/app_localizations.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace tavlorin;
using namespace tavlorin::l10n;

namespace {

// The fonts that draw a locale's own script; Latin, Greek and Cyrillic come from Noto Sans.
const std::map<std::string, std::vector<QString>> kScriptFamilies {
    { "ar", { "Noto Sans Arabic", "Noto Naskh Arabic" } },
    { "he", { "Noto Sans Hebrew" } },
    { "hi", { "Noto Sans Devanagari" } },
    { "th", { "Noto Sans Thai" } },
    { "ja", { "Noto Sans CJK JP" } },
    { "ko", { "Noto Sans CJK KR" } },
    { "zh", { "Noto Sans CJK SC" } },
    { "zh_Hant", { "Noto Sans CJK TC" } },
};
// Fonts every locale falls back to for Latin, emoji and symbols.
const std::vector<QString> kCommonFamilies { "Noto Sans", "Noto Color Emoji", "Noto Sans Symbols",
    "Noto Sans Symbols2", "Noto Sans Math" };

// Characters that shape or select but draw nothing of their own.
bool drawsNothing(char32_t c)
{
    // Format characters such as joiners, the variation selectors U+FE00 to U+FE0F, white space and
    // controls are skipped, since no font needs a glyph for them; for example, a U+FE0F after an
    // emoji only picks its presentation.
    return QChar::category(c) == QChar::Other_Format || (c >= 0xFE00 && c <= 0xFE0F) || QChar::isSpace(c)
        || QChar::category(c) == QChar::Other_Control;
}

// Whether one family, without falling back to others, has a glyph for a character.
class Coverage {
public:
    // Builds one QFontMetrics per family on the first ask and reuses it for every later character.
    // NoFontMerging keeps Qt from borrowing a glyph from another family, so inFontUcs4 answers for
    // this family alone.
    bool has(const QString& family, char32_t c)
    {
        auto it = metrics_.find(family);
        if (it == metrics_.end()) {
            QFont font(family);
            font.setStyleStrategy(QFont::NoFontMerging);
            it = metrics_.emplace(family, std::make_unique<QFontMetrics>(font)).first;
        }
        return it->second->inFontUcs4(c);
    }

private:
    // Keyed by family name and filled lazily by has; nothing is ever removed while the Coverage
    // lives.
    std::map<QString, std::unique_ptr<QFontMetrics>> metrics_;
};

// For one character: every locale whose texts hold it, and the first text it was seen in, which is
// quoted in the output.
struct Use {
    std::set<std::string> locales;
    std::string example; // where the character first showed up
};

// Decodes the UTF-8 text to code points and records each drawable one. chars[c] creates an empty
// Use on first sight, and the set absorbs repeats of a locale, so a character used many times
// still costs one check per locale.
void collect(std::map<char32_t, Use>& chars, const std::string& locale, const std::string& where, std::string_view text)
{
    for (const char32_t c : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
        if (drawsNothing(c))
            continue;
        Use& use = chars[c];
        // The example is only set while it is still empty, so the first text met keeps its place
        // and later texts never overwrite it.
        if (use.example.empty())
            use.example = where + ": " + std::string(text);
        use.locales.insert(locale);
    }
}

// Zero-pads to at least four hex digits and upper-cases them: 0xE01 gives "U+0E01", 0x4E00 gives
// "U+4E00", and 0x1F600 keeps all five digits.
std::string hex(char32_t c) { return QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar('0')).toUpper().toStdString(); }

class Glyphs : public ::testing::Test {
protected:
    // The font database needs a QGuiApplication. argc and argv are static because Qt requires them
    // to stay valid for the application's whole life.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "l10n_glyph_test";
        static char* argv[] = { name, nullptr };
        app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

private:
    static QGuiApplication* app_;
};

QGuiApplication* Glyphs::app_ = nullptr;

// A family that is not installed makes Qt pick another one, so the resolved family name differs
// from the one asked for.
TEST_F(Glyphs, TheFontsOfEveryScriptAreInstalled)
{
    std::set<QString> wanted(kCommonFamilies.begin(), kCommonFamilies.end());
    for (const auto& [locale, families] : kScriptFamilies)
        wanted.insert(families.begin(), families.end());
    for (const QString& family : wanted) {
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        EXPECT_EQ(QFontInfo(font).family(), family) << "not installed (scripts/setup-deps)";
    }
    // The check asks one font at a time: a Thai font has no Han character, whatever else is installed.
    Coverage coverage;
    EXPECT_TRUE(coverage.has("Noto Sans CJK SC", U'\u4E00'));
    // If merging leaked through, the Thai font would claim Han and the main test would miss
    // missing glyphs.
    EXPECT_FALSE(coverage.has("Noto Sans Thai", U'\u4E00'));
    EXPECT_TRUE(coverage.has("Noto Sans Thai", U'\u0E01'));
}

TEST_F(Glyphs, EveryTextOfEveryLocaleCanBeDrawn)
{
    std::map<char32_t, Use> chars;
    for (const Locale& locale : supportedLocales()) {
        const std::string name = locale.name();
        const auto table = lookupAppLocalizations(locale);
        // Every index below kTextKeyCount is a key, and each is labelled as, for example, "de
        // gamePausedTitle".
        for (std::size_t k = 0; k < kTextKeyCount; ++k)
            collect(chars, name, name + " " + std::string(keyName(TextKey(k))), table->text(TextKey(k)));

        const Locale& tag = locale;
        const ShareCopy& copy = ShareCopy::of(tag);
        for (const std::string_view text : { copy.sheetTitle, copy.sheetSubtitle, copy.shareImageLabel,
                 copy.copyLinkLabel, copy.linkCopiedMessage, copy.scanToPlay, copy.tagline, copy.liveMatchTag,
                 copy.victoryTag, copy.matchResultTag, copy.favoritesTag, copy.achievementsTag, copy.scoreLabel,
                 copy.levelLabel, copy.newBestLabel })
            collect(chars, name, name + " share text", text);
        // Each chip the locale shows, in that locale's order, is checked as well.
        for (const SharePlatformPreset preset : orderedFor(tag))
            collect(chars, name, name + " share chip", presetChipText(preset, tag));
    }
    // Guards against a vacuous pass: with empty tables or a broken loop, the coverage loop below
    // would find nothing to fail on.
    ASSERT_GT(chars.size(), 1000u);

    Coverage coverage;
    const QStringList installed = QFontDatabase::families();
    std::size_t fallbacks = 0;
    // Each locale using the character tries its script fonts first and then the common ones. A
    // locale with no entry in kScriptFamilies, such as "en", tries only the common fonts.
    for (const auto& [c, use] : chars) {
        // The locale's own fonts should draw it; another installed font is a fallback worth knowing of.
        std::vector<std::string> uncovered;
        for (const std::string& locale : use.locales) {
            std::vector<QString> families = kCommonFamilies;
            if (auto it = kScriptFamilies.find(locale); it != kScriptFamilies.end())
                families.insert(families.begin(), it->second.begin(), it->second.end());
            bool drawn = false;
            for (const QString& family : families)
                drawn = drawn || coverage.has(family, c);
            if (!drawn)
                uncovered.push_back(locale);
        }
        if (uncovered.empty())
            continue;
        QString other;
        // Takes the first family in QFontDatabase order that has the glyph, with no preference
        // among them.
        for (const QString& family : installed) {
            if (coverage.has(family, c)) {
                other = family;
                break;
            }
        }
        // Only a character that no installed font can draw fails the test; a fallback is printed
        // but passes.
        if (other.isEmpty()) {
            ADD_FAILURE() << hex(c) << " can be drawn by no installed font; first in " << use.example;
            continue;
        }
        ++fallbacks;
        std::cout << hex(c) << " is drawn by " << other.toStdString() << " for";
        for (const std::string& locale : uncovered)
            std::cout << " " << locale;
        std::cout << "; first in " << use.example << "\n";
    }
    std::cout << chars.size() << " characters, " << fallbacks << " drawn by a font outside their locale's own\n";
}

} // namespace

// Tests of the locale tables, the loader, locale resolution and text-key resolution.
#include "l10n/app_localizations.h"
#include "l10n/game_catalog_l10n.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tavlorin::l10n;

namespace {

// Parses the tag and loads its table; a language without a table throws UnsupportedLocaleError, as
// the refusal test shows.
std::unique_ptr<AppLocalizations> table(std::string_view tag) { return lookupAppLocalizations(Locale::parse(tag)); }

TEST(Locale, ParsesTagsOfTheSystemAndTheSettings)
{
    struct Case {
        const char* tag;
        Locale expected;
        const char* name;
    };
    // Either '_' or '-' separates the parts. The language is lower-cased, the script title-cased
    // and the country upper-cased, an encoding after '.' is dropped, and a numeric region such as
    // 419 is kept. name() joins the non-empty parts with '_', so "zh-hant-tw" gives "zh_Hant_TW".
    const Case cases[] = {
        { "zh_Hant", { "zh", "Hant", "" }, "zh_Hant" },
        { "zh-hant-tw", { "zh", "Hant", "TW" }, "zh_Hant_TW" },
        { "de_DE.UTF-8", { "de", "", "DE" }, "de_DE" },
        { "pt-BR", { "pt", "", "BR" }, "pt_BR" },
        { "es-419", { "es", "", "419" }, "es_419" },
        { "EN", { "en", "", "" }, "en" },
        { "", { "", "", "" }, "" },
    };
    for (const Case& c : cases) {
        const Locale locale = Locale::parse(c.tag);
        EXPECT_EQ(locale, c.expected) << c.tag;
        EXPECT_EQ(locale.name(), c.name) << c.tag;
    }
}

TEST(Lookup, PicksTheTableByCanonicalLanguageAndTheHantScriptOnly)
{
    // The old codes iw, in and mo map to he, id and ro, and the country is dropped. Only the
    // script Hant picks a separate table: zh_TW and zh_Hans both fall to zh.
    const std::map<std::string, std::string> cases {
        { "zh_Hant", "zh_Hant" }, { "zh_Hant_TW", "zh_Hant" }, { "zh", "zh" }, { "zh_TW", "zh" }, { "zh_HK", "zh" },
        { "zh_Hans", "zh" }, { "iw", "he" }, { "iw_IL", "he" }, { "in", "id" }, { "mo", "ro" }, { "pt_BR", "pt" },
        { "en_GB", "en" }, { "fil", "fil" }, { "nb_NO", "nb" }, { "ar_EG", "ar" },
    };
    for (const auto& [tag, name] : cases) {
        const auto t = table(tag);
        EXPECT_EQ(t->localeName(), name) << tag;
    }
    EXPECT_NE(dynamic_cast<AppLocalizationsZhHant*>(table("zh_Hant").get()), nullptr);
    // The Hant table is also a Zh, so the cast to the simplified class succeeds on it.
    EXPECT_NE(dynamic_cast<AppLocalizationsZh*>(table("zh_Hant").get()), nullptr);
    EXPECT_EQ(dynamic_cast<AppLocalizationsZhHant*>(table("zh_TW").get()), nullptr);
    EXPECT_NE(dynamic_cast<AppLocalizationsHe*>(table("iw").get()), nullptr);
}

TEST(Lookup, RefusesLanguagesWithoutATable)
{
    // "no" and "tl" are refused even though nb and fil have tables. A script and a country do not
    // rescue the unknown language xx.
    for (const char* tag : { "no", "tl", "sw", "xx_Hant_TW" }) {
        EXPECT_FALSE(AppLocalizations::delegate.isSupported(Locale::parse(tag))) << tag;
        try {
            table(tag);
            ADD_FAILURE() << tag;
        } catch (const UnsupportedLocaleError& e) {
            const std::string expected
                = "AppLocalizations.delegate failed to load unsupported locale \"" + Locale::parse(tag).name() + "\". ";
            // Only the prefix is compared, so the message may carry further text after the quoted
            // name.
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
        }
    }
    for (const char* tag : { "iw", "in", "mo", "nb", "fil", "zh_Hant_TW", "en_GB" })
        EXPECT_TRUE(AppLocalizations::delegate.isSupported(Locale::parse(tag))) << tag;
    EXPECT_FALSE(AppLocalizations::delegate.shouldReload(AppLocalizations::delegate));
    EXPECT_EQ(AppLocalizations::delegate.load(Locale::parse("de"))->localeName(), "de");
}

TEST(SupportedLocales, AreTheThirtyTablesInOrder)
{
    const std::vector<Locale>& locales = supportedLocales();
    ASSERT_EQ(locales.size(), 30u);
    EXPECT_EQ(locales.front().name(), "ar");
    EXPECT_EQ(locales[5].name(), "en");
    EXPECT_EQ(locales[28].name(), "zh");
    EXPECT_EQ(locales.back().name(), "zh_Hant");
    for (const Locale& locale : locales) {
        EXPECT_TRUE(locale.country.empty());
        // Only the last entry, zh_Hant, may carry a script; every other entry must have none.
        EXPECT_EQ(locale.script.empty(), &locale != &locales.back());
        EXPECT_EQ(lookupAppLocalizations(locale)->localeName(), locale.name());
    }
}

TEST(ResolveLocale, MatchesThePreferredLocalesAgainstTheSupportedList)
{
    struct Case {
        std::vector<const char*> preferred;
        const char* expected;
    };
    // The first preferred locale whose language has a table wins, so fr_CA beats en. When nothing
    // matches, and likewise for an empty list, the first supported locale, ar, is used.
    const Case cases[] = {
        { { "sw" }, "ar" },
        { {}, "ar" },
        { { "sw", "de_AT" }, "de" },
        { { "zh_Hant_TW" }, "zh_Hant" },
        { { "zh_TW" }, "zh" },
        { { "zh_Hans_CN" }, "zh" },
        { { "iw_IL" }, "he" },
        { { "no", "tl" }, "ar" },
        { { "no", "nb" }, "nb" },
        { { "fr_CA", "en" }, "fr" },
    };
    for (const Case& c : cases) {
        std::vector<Locale> preferred;
        for (const char* tag : c.preferred)
            preferred.push_back(Locale::parse(tag));
        EXPECT_EQ(resolveLocale(preferred, supportedLocales()).name(), c.expected) << c.expected;
    }
}

TEST(Tables, HoldTheTextsOfTheirLocale)
{
    struct Case {
        const char* locale;
        TextKey key;
        const char* text;
    };
    // The Hant cases show inherited texts staying in their simplified form, such as difficultyHard
    // and gameWait, while replaced ones are traditional, such as difficultyEasy.
    const Case cases[] = {
        { "pl", TextKey::gamePausedTitle, "Game Paused" },
        { "sv", TextKey::gamePausedTitle, "Game Paused" },
        { "vi", TextKey::gamePausedTitle, "Game Paused" },
        { "de", TextKey::gamePausedTitle, "Pausiert" },
        { "zh_Hant", TextKey::gamePausedTitle, "遊戲已暫停" },
        { "zh_Hant", TextKey::difficultyHard, "困难" },
        { "zh_Hant", TextKey::difficultyNormal, "普通" },
        { "zh_Hant", TextKey::difficultyEasy, "簡單" },
        { "zh", TextKey::difficultyEasy, "简单" },
        { "zh_Hant", TextKey::gameWait, "请等待..." },
        { "zh_Hant", TextKey::settingsThemeDark, "深色模式" },
        { "zh_Hant", TextKey::settingsThemeLight, "淺色模式" },
        { "en", TextKey::navAchievements, "Awards" },
        { "en", TextKey::achievementsTitle, "Achievements" },
        { "en", TextKey::settingsAbout, "Offline-first • No ads • No account required" },
        { "en", TextKey::hudSyncOffline, "Offline — saved locally" },
        { "ar", TextKey::hudSyncOffline, "دون نت — محفوظ محلياً" },
        { "zh", TextKey::gamePass, "过牌" },
        { "zh", TextKey::hudPassTurn, "不出" },
        { "zh", TextKey::hudCheck, "过牌" },
        { "vi", TextKey::gamePass, "Bỏ lượt" },
        { "vi", TextKey::hudPassTurn, "Bỏ" },
        { "de", TextKey::gamePass, "Passen" },
        { "zh", TextKey::gameMovesLeft, "剩余步数" },
        { "ar", TextKey::game2048Title, "2048" },
        { "ja", TextKey::gameSudokuTitle, "数独" },
        { "ja", TextKey::gameSudokuDesc, "Fill the 9x9 grid so every row, column, and 3x3 box holds 1-9." },
        { "vi", TextKey::gameChessTitle, "Cờ vua" },
        { "hi", TextKey::gameLudoTitle, "लूडो" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(table(c.locale)->text(c.key), c.text) << c.locale << " " << keyName(c.key);
    // The named accessors return the same texts that text(TextKey) gives.
    EXPECT_EQ(table("en")->gameUndo(), "Undo");
    EXPECT_EQ(table("zh")->modeVsAi(), "人机");
}

TEST(Tables, KeepTheRulesThatHoldInEveryLocale)
{
    const auto en = table("en");
    const std::string_view syncTitle = en->hudSyncTitle();
    // The tail is taken from the last " (" of the English sync title. If there were no " (", rfind
    // would give npos and substr would throw std::out_of_range.
    const std::string_view hostSuffix = syncTitle.substr(syncTitle.rfind(" ("));
    ASSERT_TRUE(hostSuffix.ends_with(")"));
    for (const Locale& locale : supportedLocales()) {
        const auto t = lookupAppLocalizations(locale);
        SCOPED_TRACE(locale.name());
        EXPECT_EQ(t->appTitle(), "Tavlorin");
        EXPECT_EQ(t->navAchievements(), t->achievementsTab());
        EXPECT_EQ(t->settingsTitle(), t->navSettings());
        EXPECT_TRUE(t->hudSyncTitle().ends_with(hostSuffix));
        // No locale may leave any key empty.
        for (std::size_t k = 0; k < kTextKeyCount; ++k)
            EXPECT_FALSE(t->text(TextKey(k)).empty());
    }
}

TEST(Tables, GermanShowsEnglishGameTextsExceptThreeTitles)
{
    const auto de = table("de");
    const auto en = table("en");
    std::vector<std::string> own;
    // Counts from game2048Title to the end, so every key from that index on is treated as a game
    // text.
    for (std::size_t k = static_cast<std::size_t>(TextKey::game2048Title); k < kTextKeyCount; ++k)
        if (de->text(TextKey(k)) != en->text(TextKey(k)))
            own.push_back(std::string(keyName(TextKey(k))) + "=" + std::string(de->text(TextKey(k))));
    EXPECT_EQ(own, (std::vector<std::string> { "gameChessTitle=Schach", "gameSolitaireTitle=Solitär",
                       "gameCheckersTitle=Dame" }));
}

TEST(Tables, TraditionalChineseSharesTheInheritedTextsOfSimplified)
{
    const auto zh = table("zh");
    const auto hant = table("zh_Hant");
    // Inherited texts are the very same constants, replaced ones are not.
    EXPECT_EQ(hant->difficultyHard().data(), zh->difficultyHard().data());
    EXPECT_EQ(hant->gameSokobanTitle().data(), zh->gameSokobanTitle().data());
    EXPECT_NE(hant->difficultyEasy(), zh->difficultyEasy());
    EXPECT_NE(hant->gameYouWin(), zh->gameYouWin());
    // Texts are constants: every read returns the same storage.
    EXPECT_EQ(zh->gameUndo().data(), table("zh")->gameUndo().data());
}

// Clears the remote source after each test, because the lambda below captures a local vector by
// reference and must not outlive the test.
class ResolveKey : public ::testing::Test {
protected:
    void TearDown() override { setRemoteTextSource(nullptr); }
};

TEST_F(ResolveKey, AsksTableThenCatalogueThenGivesTheKey)
{
    struct Case {
        const char* locale;
        const char* key;
        const char* text;
    };
    // The last cases show that lookup is case-sensitive. A key found nowhere comes back unchanged,
    // the empty key included. Even the table keys difficultyEasy and gamePausedTitle come back as
    // given, so resolveKey does not reach every table text.
    const Case cases[] = {
        { "en", "game2048Title", "2048" },
        { "zh", "game2048Title", "2048 数字合并" },
        { "zh_Hant", "gameDouDizhuTitle", "鬥地主" },
        { "zh", "gameDouDizhuTitle", "斗地主" },
        { "ja", "gameDouDizhuTitle", "Dou Dizhu" },
        { "ar", "gameDouDizhuTitle", "Dou Dizhu" },
        { "ar", "gameHexMinesTitle", "Hex Minesweeper" },
        { "de", "pf_space_invaders_t", "Space Invaders" },
        { "zh_Hant", "gameSokobanTitle", "推箱子" },
        { "zh_Hant", "gameTicTacToeRule3", "专家难度采用完备 Minimax 算法。" },
        { "ar", "gameJigsawRule1", "اضغط على قطعة ثم قطعة أخرى لتبديل موقعهما." },
        { "en", "achMasterTitle", "Tavlorin Legend" },
        { "zh", "achMasterTitle", "Tavlorin 传奇" },
        { "en", "categoryCasual", "categoryCasual" },
        { "en", "difficultyEasy", "difficultyEasy" },
        { "de", "gamePausedTitle", "gamePausedTitle" },
        { "en", "GAME2048TITLE", "GAME2048TITLE" },
        { "en", "game2048title", "game2048title" },
        { "en", "remote_puzzle_x_title", "remote_puzzle_x_title" },
        { "en", "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(table(c.locale)->resolveKey(c.key), c.text) << c.locale << " " << c.key;
}

TEST_F(ResolveKey, RemoteTextsComeAfterTheTableAndBeforeTheCatalogue)
{
    std::vector<std::string> asked;
    // The source is called with the table's locale name, here "zh_Hant", not the tag asked for.
    setRemoteTextSource([&](std::string_view key, std::string_view localeName) -> std::optional<std::string> {
        asked.push_back(std::string(key) + "@" + std::string(localeName));
        if (key == "gameChessTitle" || key == "gameDouDizhuTitle" || key == "remote_kite_title")
            return "remote " + std::string(key);
        return std::nullopt;
    });
    const auto hant = table("zh_Hant");
    EXPECT_EQ(hant->resolveKey("gameChessTitle"), "國際象棋");
    EXPECT_EQ(hant->resolveKey("gameDouDizhuTitle"), "remote gameDouDizhuTitle");
    EXPECT_EQ(hant->resolveKey("remote_kite_title"), "remote remote_kite_title");
    EXPECT_EQ(hant->resolveKey("pd_bj_r2"), "在不超过 21 點的前提下點數高于庄家即可赢下本局。");
    EXPECT_EQ(hant->resolveKey("remote_other_title"), "remote_other_title");
    // gameChessTitle is missing from this list: the table answered it, so the source was never
    // asked. Where the source answers, it beats the catalogue. Where it gives nullopt, as for
    // pd_bj_r2, the catalogue answers, and failing that the key itself.
    EXPECT_EQ(asked, (std::vector<std::string> { "gameDouDizhuTitle@zh_Hant", "remote_kite_title@zh_Hant",
                         "pd_bj_r2@zh_Hant", "remote_other_title@zh_Hant" }));

    // The resolver is a callable bound to the zh table. The remote source set above still runs for
    // it, but it returns nothing for pd_bj_r2, so the catalogue answers.
    const auto resolve = table("zh")->keyResolver();
    EXPECT_EQ(resolve("pd_bj_r2"), "在不超过 21 点的前提下点数高于庄家即可赢下本局。");
}

TEST(Labels, NameTheCategoriesAndDifficulties)
{
    const auto en = table("en");
    const auto zh = table("zh");
    // The ids are lower-case. An id of the other kind ("hard" as a category) or in another case
    // ("Expert") comes back unchanged.
    EXPECT_EQ(en->categoryLabel("party"), "Party & 2P");
    EXPECT_EQ(en->categoryLabel("casual"), "Casual");
    EXPECT_EQ(en->categoryLabel("card"), "Card & Mahjong");
    EXPECT_EQ(zh->categoryLabel("party"), "双人派对");
    EXPECT_EQ(en->difficultyLabel("expert"), "Expert");
    EXPECT_EQ(zh->difficultyLabel("hard"), "困难");
    EXPECT_EQ(en->categoryLabel("hard"), "hard");
    EXPECT_EQ(en->difficultyLabel("Expert"), "Expert");
}

TEST(GameCatalog, ReadsTheSetOfTheLocaleNameThenEnglish)
{
    struct Case {
        const char* locale;
        const char* key;
        std::optional<std::string_view> text;
    };
    // The locale name is matched case-sensitively, so "ZH_HANT" gets English. The result is
    // nullopt when neither set holds the key, as for the table-only key gameChessTitle, unknown
    // remote keys and the empty key.
    const Case cases[] = {
        { "zh_Hant", "pd_bj_r2", "在不超过 21 點的前提下點數高于庄家即可赢下本局。" },
        { "zh", "pd_bj_r2", "在不超过 21 点的前提下点数高于庄家即可赢下本局。" },
        { "ko", "pd_bj_r2", "Beat the dealer's hand total without exceeding 21." },
        { "ZH_HANT", "pd_bj_r2", "Beat the dealer's hand total without exceeding 21." },
        { "zh_CN", "gameGoldMinerTitle", "黄金矿工" },
        { "fil", "gameGoldMinerTitle", "Gold Miner Claw" },
        { "en", "pe_idiom_chain_t", "Idiom Chain" },
        { "zh", "pe_idiom_chain_t", "成语接龙" },
        { "zh_Hant", "pe_idiom_chain_t", "成語接龍" },
        { "zh_Hant", "pf_wave_r3", "在基地失守 3 次前达到 800 分即可获胜。" },
        { "en", "pb_cluster_r1", "Tap any group of 2 or more matching adjacent tiles to clear them." },
        { "en", "gameChessTitle", std::nullopt },
        { "zh", "remote_kite_title", std::nullopt },
        { "en", "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameCatalogL10n::resolve(c.locale, c.key), c.text) << c.locale << " " << c.key;
}

TEST(CurrentLocale, IsSetByTheShellAndReadByViews)
{
    // The current locale is process-wide, so this first check holds only while nothing earlier in
    // the process has set it.
    EXPECT_THROW(AppLocalizations::of(), std::logic_error);
    setCurrentLocale(Locale::parse("iw"));
    EXPECT_EQ(AppLocalizations::of().localeName(), "he");
    // A refused locale throws and leaves the previous table, he, in place.
    EXPECT_THROW(setCurrentLocale(Locale::parse("sw")), UnsupportedLocaleError);
    EXPECT_EQ(AppLocalizations::of().localeName(), "he");
    setCurrentLocale(Locale::parse("zh_Hant"));
    EXPECT_EQ(AppLocalizations::of().gameYouWin(), "恭喜通關！");
}

} // namespace

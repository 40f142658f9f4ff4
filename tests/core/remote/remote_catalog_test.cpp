// Reading, writing and round trips of the remote catalogue document, and the remote texts table.
#include "core/remote/remote_catalog.h"
#include "core/remote/remote_l10n_registry.h"

#include <gtest/gtest.h>

namespace tavlorin {
namespace {

    // Both helpers parse with RemoteJson first, so these tests exercise only the lenient field
    // readers on well-formed JSON; refusal of malformed text is covered through tryDecode further
    // down.
    RemoteCatalogSnapshot read(const char* text) { return RemoteCatalogSnapshot::fromJson(RemoteJson::parse(text)); }

    RemoteGameSpec readGame(const char* text) { return RemoteGameSpec::fromJson(RemoteJson::parse(text)); }

    TEST(RemoteCatalogDocument, EmptyObjectIsTheEmptySnapshot)
    {
        // Every missing field takes its default, so an empty object equals empty(); version 0 and
        // "1.0.0" are what a caller sees before any download.
        const RemoteCatalogSnapshot snapshot = read("{}");
        EXPECT_EQ(snapshot, RemoteCatalogSnapshot::empty());
        EXPECT_EQ(snapshot.version, 0);
        EXPECT_EQ(snapshot.minAppVersion, "1.0.0");
    }

    TEST(RemoteCatalogDocument, IntegerRule)
    {
        // Version comes from a number or a string. A string is trimmed and may be hex with "0x"
        // ("0x1F" gives 31), and fractions are cut toward zero (12.9 gives 12, -12.9 gives -12).
        // Anything else, whether a boolean, trailing letters or a value past the 64-bit range such
        // as 1e300 or 2^64-1, gives 0 rather than a clamped value.
        const std::pair<const char*, std::int64_t> cases[] = {
            { R"({"version":"12"})", 12 },
            { R"({"version":" -7 "})", -7 },
            { R"({"version":"0x1F"})", 31 },
            { R"({"version":12.9})", 12 },
            { R"({"version":-12.9})", -12 },
            { R"({"version":true})", 0 },
            { R"({"version":"12abc"})", 0 },
            { R"({"version":"99999999999999999999"})", 0 },
            { R"({"version":1e300})", 0 },
            { R"({"version":18446744073709551615})", 0 },
        };
        for (const auto& [text, expected] : cases)
            EXPECT_EQ(read(text).version, expected) << text;
    }

    TEST(RemoteCatalogDocument, PreferredKeyShadowsAliasEvenWithWrongType)
    {
        const RemoteCatalogSnapshot shadowed
            = read(R"({"level_overrides":"x","levelOverrides":{"g":{"1":{"seed_offset":4}}},
                       "updated_at":null,"updatedAt":"2024-01-01","min_app_version":[],"minAppVersion":"9"})");
        // The snake_case key is present, though as a string, so the camelCase alias holding a
        // valid object is never consulted.
        EXPECT_TRUE(shadowed.levelOverrides.empty());
        EXPECT_EQ(shadowed.updatedAt, "2024-01-01"); // null counts as absent, so the alias is read
        EXPECT_EQ(shadowed.minAppVersion, "1.0.0"); // present with a wrong type: the default
    }

    TEST(RemoteCatalogDocument, GameFieldsAreReadLeniently)
    {
        const RemoteGameSpec spec = readGame(R"({"id":" abc ","family":" Ball_Rally ","category":"SPORTS ",
            "i18n":{"EN":{"title":"T","rules":["a"," ",3]},"zh_Hant":{"title":3.0},"xx":"bad"},
            "config":{"speed":2,"nested":{"a":[1]}},"accentColors":["#0F172A","zz",4282090230],
            "icon":"bolt","badgeText":"NEW","is_featured":"true","isFeatured":true,"tags":[" ","",3]})");
        // Ids are trimmed. Family is also lower-cased, and category is matched regardless of case
        // and surrounding spaces.
        EXPECT_EQ(spec.id, "abc");
        EXPECT_EQ(spec.family, "ball_rally");
        EXPECT_EQ(spec.category, GameCategory::sports);
        // The "xx" entry is not an object and is dropped. The remaining two locale keys are
        // lower-cased and kept in document order.
        ASSERT_EQ(spec.i18n.size(), 2u);
        EXPECT_EQ(spec.i18n[0].first, "en");
        // Rules keep even a lone space, and the number 3 becomes text; a numeric title likewise
        // becomes "3.0".
        EXPECT_EQ(spec.i18n[0].second.rules, (std::vector<std::string> { "a", " ", "3" }));
        EXPECT_EQ(spec.i18n[1].first, "zh_hant");
        EXPECT_EQ(spec.i18n[1].second.title, "3.0");
        EXPECT_EQ(spec.config["nested"]["a"][0], 1);
        // "zz" is skipped. 4282090230 is 0xFF3B82F6 written in decimal, so the two valid entries
        // remain.
        EXPECT_EQ(spec.accentColors, (std::vector<std::int64_t> { 0xFF0F172A, 0xFF3B82F6 }));
        EXPECT_EQ(spec.iconKey, "bolt");
        EXPECT_EQ(spec.badgeText, "NEW");
        // is_featured shadows isFeatured, and its string "true" reads as true; the bare game below
        // shows that the number 1 does not.
        EXPECT_TRUE(spec.isFeatured);
        // Unlike rules, tags drop the empty string but keep a blank one, and they convert the
        // number.
        EXPECT_EQ(spec.tags, (std::vector<std::string> { " ", "3" }));
        // Text keys are built from the id, and rule keys are numbered from 1, so three rules end
        // at "remote_abc_r3".
        EXPECT_EQ(spec.titleKey(), "remote_abc_title");
        EXPECT_EQ(spec.ruleKeys().back(), "remote_abc_r3");

        const RemoteGameSpec bare = readGame(R"({"category":"chess","accent_colors":["#0F172A"],"is_featured":1})");
        // An unknown category falls back to casual, and a list holding a single colour gives the
        // default pair instead.
        EXPECT_EQ(bare.category, GameCategory::casual);
        EXPECT_EQ(bare.accentColors, (std::vector<std::int64_t> { 0xFF3B82F6, 0xFF6366F1 }));
        EXPECT_EQ(bare.iconKey, "star");
        EXPECT_FALSE(bare.badgeText.has_value());
        EXPECT_FALSE(bare.isFeatured);
    }

    TEST(RemoteCatalogDocument, BadGamesAreDroppedAndOrderKept)
    {
        // The following are dropped: a game without a family, a non-object, a blank family, and
        // ids with capitals, path characters, a space or too many characters. Survivors keep their
        // order, and the repeated id "b" stays twice.
        const RemoteCatalogSnapshot snapshot = read(R"({"games":[
            {"id":"b","family":"x"}, {"id":"nofamily"}, 7, {"id":"a","family":" "},
            {"id":"Caps","family":"x"}, {"id":"../x","family":"x"}, {"id":"a b","family":"x"},
            {"id":"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx","family":"x"},
            {"id":"a_1","family":"x"}, {"id":"b","family":"y"}]})");
        ASSERT_EQ(snapshot.games.size(), 3u);
        EXPECT_EQ(snapshot.games[0].id, "b");
        EXPECT_EQ(snapshot.games[1].id, "a_1");
        EXPECT_EQ(snapshot.games[2].family, "y");
    }

    TEST(RemoteCatalogDocument, LevelOverrides)
    {
        // A game whose value is not an object, a non-numeric level key and a level that is not an
        // object are each dropped, leaving only "g".
        const RemoteCatalogSnapshot snapshot = read(R"({"level_overrides":{
            "words":{"x":{"seed_offset":1}}, "strings":{"1":"no"}, "flat":3,
            "g":{"2":{}, "3":{"seedOffset":"5","target_score":10.5}, "03":{"max_moves":9}}}})");
        EXPECT_EQ(snapshot.levelOverrides.size(), 1u);
        const auto two = snapshot.levelOverrideFor("g", 2);
        ASSERT_TRUE(two.has_value());
        // An empty level object still counts as an override, with every field unset.
        EXPECT_FALSE(two->seedOffset.has_value());
        // "03" came later than "3", so it replaced it.
        EXPECT_EQ(snapshot.levelOverrideFor("g", 3), (RemoteLevelOverride { std::nullopt, std::nullopt, 9 }));
        // Game ids are case-sensitive when looking up overrides.
        EXPECT_FALSE(snapshot.levelOverrideFor("G", 2).has_value());
        EXPECT_FALSE(snapshot.levelOverrideFor("g", 4).has_value());
    }

    TEST(RemoteCatalogDocument, ColourAndCategoryParsers)
    {
        // A string is trimmed and must hold six or eight hex digits, optionally after "#" or a
        // lower-case "0x"; six digits get an opaque FF alpha. Three digits, non-hex characters,
        // "0X", a sign, fractions and booleans give nullopt, and an integer is taken as it is.
        const std::pair<RemoteJson, std::optional<std::int64_t>> colours[] = {
            { "0xFFEC4899", 0xFFEC4899 },
            { "ec4899", 0xFFEC4899 },
            { "#80ec4899", 0x80EC4899 },
            { " #FF3B82F6 ", 0xFF3B82F6 },
            { " #abc ", std::nullopt },
            { "#ggggggg", std::nullopt },
            { "0X3B82F6", std::nullopt },
            { "+3B82F6", std::nullopt },
            { 1.5, std::nullopt },
            { true, std::nullopt },
            { 4282090230, 4282090230 },
        };
        for (const auto& [value, expected] : colours)
            EXPECT_EQ(parseHexColorInt(value), expected) << value.dump();
        EXPECT_EQ(parseColorOr("#123456", 7), 0xFF123456u);
        EXPECT_EQ(parseColorOr("nope", 7), 7u);
        // The second argument is the fallback. An integer wider than 32 bits keeps only its low 32
        // bits, so 0x1FF123456 gives 0xFF123456.
        EXPECT_EQ(parseColorOr(0x1FF123456, 7), 0xFF123456u);
        EXPECT_EQ(parseGameCategory(" Party"), GameCategory::party);
        // An empty name gives casual, as an unknown one does.
        EXPECT_EQ(parseGameCategory(""), GameCategory::casual);
    }

    TEST(RemoteCatalogDocument, WritesKeysInOrderAndRoundTrips)
    {
        const char* source = R"({"games":[{"family":"grid","id":"g1","accent_colors":["#0A0B0C0D",4282090230],
            "i18n":{"zh_Hant":{"title":"t"}},"config":{"z":1,"a":[true]},"tags":["x"]}],
            "version":"4","featuredIds":["g1"],"level_overrides":{"g1":{"10":{"max_moves":3},"2":{}}}})";
        const RemoteCatalogSnapshot snapshot = read(source);
        // encode writes a fixed key order in snake_case, whatever the input order or alias, and
        // fills in every default. Version is written as a number even when read from "4". Levels
        // are sorted numerically ("2" before "10") and colours are written as upper-case
        // #AARRGGBB, while config keeps its members as given ("z" before "a").
        EXPECT_EQ(snapshot.encode(),
            R"({"version":4,"updated_at":"","min_app_version":"1.0.0","featured_ids":["g1"],"disabled_ids":[],)"
            R"("level_overrides":{"g1":{"2":{},"10":{"max_moves":3}}},"games":[{"id":"g1","family":"grid",)"
            R"("category":"casual","i18n":{"zh_hant":{"title":"t","description":"","rules":[]}},)"
            R"("config":{"z":1,"a":[true]},"accent_colors":["#0A0B0C0D","#FF3B82F6"],"icon":"star",)"
            R"("is_featured":false,"tags":["x"]}]})");
        EXPECT_EQ(RemoteCatalogSnapshot::tryDecode(snapshot.encode()), snapshot);
        RemoteGameSpec badged = snapshot.games[0];
        badged.badgeText = "";
        // An empty badge is still written, so a present but empty badge and an absent one stay
        // distinct across a round trip.
        EXPECT_TRUE(badged.toJson().contains("badge_text"));
    }

    TEST(RemoteCatalogDocument, TryDecodeRefusals)
    {
        // Blank text, a non-object top level, truncated JSON and characters after the object are
        // all refused rather than read as empty.
        for (const char* text : { "", "  \n", "[]", "null", "{\"version\":", "{\"a\":1}x" })
            EXPECT_FALSE(RemoteCatalogSnapshot::tryDecode(std::string(text)).has_value()) << text;
        EXPECT_FALSE(RemoteCatalogSnapshot::tryDecode(std::nullopt).has_value());
        EXPECT_EQ(RemoteCatalogSnapshot::tryDecode(std::string("{}")), RemoteCatalogSnapshot::empty());
        // A document nested beyond any catalogue's needs would overflow the writer's stack.
        const std::string deep = R"({"games":[{"id":"a","family":"b","config":{"x":)" + std::string(100000, '[')
            + std::string(100000, ']') + "}}]}";
        EXPECT_FALSE(RemoteCatalogSnapshot::tryDecode(deep).has_value());
        // Brackets and an escaped quote inside string values don't count as nesting, so this flat
        // object passes even with 1 as its limit.
        EXPECT_TRUE(jsonWithinLimits(R"({"a":"[[[[","b":"\"{{"})", 1));
    }

    // Each game covers one fallback: a has en, zh_Hant and a hyphenated pt-BR; j has only ja; fz
    // has fr before zh; fd has fr and the regional de_AT; p has three spellings of Portuguese; e
    // has only empty texts.
    RemoteCatalogSnapshot textsFixture()
    {
        return read(R"({"games":[
            {"id":"a","family":"f","i18n":{"en":{"title":"A-en","rules":["r1","r2"]},"zh_Hant":{"title":"A-zht"},
                                          "pt-BR":{"title":"A-br"}}},
            {"id":"j","family":"f","i18n":{"ja":{"title":"J-ja","description":"d"}}},
            {"id":"fz","family":"f","i18n":{"fr":{"title":"F-fr"},"zh":{"title":"F-zh"}}},
            {"id":"fd","family":"f","i18n":{"fr":{"title":"D-fr"},"de_AT":{"title":"D-at"}}},
            {"id":"p","family":"f","i18n":{"pt":{"title":"P-pt"},"PT_br":{"title":"P-br"},"pt-br":{"title":"P-br2"}}},
            {"id":"e","family":"f","i18n":{"en":{"title":"","description":""}}}]})");
    }

    TEST(RemoteL10nRegistry, ResolvesWithFallbacks)
    {
        // The table is shared state that replaceFromSnapshot swaps wholesale; the empty snapshot
        // at the end clears it so later tests start from nothing.
        RemoteL10nRegistry::replaceFromSnapshot(textsFixture());
        // Lookup tries the exact locale first, ignoring case and "-" versus "_", and the last of
        // several alike spellings wins (P-br2). It then tries the bare language (pt_PT gives pt),
        // then en, then zh ahead of an earlier fr, then the first locale present. A bare de is not
        // served by de_AT. Empty texts and missing rules count as absent.
        const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
            { "remote_a_title", "zh_Hant", "A-zht" },
            { "remote_a_title", "zh", "A-en" },
            { "remote_a_title", "fr", "A-en" },
            { "remote_a_title", "pt_BR", "A-br" },
            { "remote_a_title", "PT-br", "A-br" },
            { "remote_a_r2", "de", "r2" },
            { "remote_a_r3", "en", std::nullopt },
            { "remote_a_desc", "en", std::nullopt },
            { "remote_j_title", "en", "J-ja" },
            { "remote_fz_title", "de", "F-zh" },
            { "remote_fd_title", "es", "D-fr" },
            { "remote_fd_title", "de", "D-fr" },
            { "remote_fd_title", "de_AT", "D-at" },
            { "remote_p_title", "pt_BR", "P-br2" },
            { "remote_p_title", "pt_PT", "P-pt" },
            { "remote_e_title", "en", std::nullopt },
            { "REMOTE_A_TITLE", "en", std::nullopt },
        };
        for (const auto& [key, locale, expected] : cases)
            EXPECT_EQ(RemoteL10nRegistry::resolve(key, locale), expected) << key << " " << locale;

        RemoteL10nRegistry::replaceFromSnapshot(RemoteCatalogSnapshot::empty());
        EXPECT_FALSE(RemoteL10nRegistry::resolve("remote_a_title", "en").has_value());
    }

    TEST(RemoteL10nRegistry, LaterGameWithSameIdReplacesOnlyItsKeys)
    {
        RemoteL10nRegistry::replaceFromSnapshot(read(R"({"games":[
            {"id":"a","family":"f","i18n":{"en":{"title":"old","description":"kept"}}},
            {"id":"a","family":"g","i18n":{"fr":{"title":"new"}}}]})"));
        // The second game's title replaces the first's entirely, so the en request falls back to
        // its fr "new" rather than finding "old". The description, which the second game lacks,
        // keeps the first game's text.
        EXPECT_EQ(RemoteL10nRegistry::resolve("remote_a_title", "en"), "new");
        EXPECT_EQ(RemoteL10nRegistry::resolve("remote_a_desc", "en"), "kept");
    }

    TEST(RemoteCatalogDocument, TextsLoseTheFormatCharactersThatReorderOrHideThem)
    {
        // The raw side is JSON, escapes and all.
        const std::pair<const char*, const char*> cases[] = {
            { R"(\u202Eemag dab)", "emag dab" }, // right-to-left override
            { R"(a\u2066b\u2069c\u200Fd\u061C)", "abcd" }, // isolates and marks
            { R"(\uFEFFzero\u200Bwidth\u2060)", "zerowidth" },
            { R"(hid\uDB40\uDC41den)", "hidden" }, // a tag character (U+E0041)
            { R"(family \uD83D\uDC68\u200D\uD83D\uDC67)", "family \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA7" },
            { R"(\u05E9\u05DC\u05D5\u05DD \u00E9\u4E2D)", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xC3\xA9\xE4\xB8\xAD" },
        };
        for (const auto& [raw, shown] : cases) {
            // Parsing turns the escapes, surrogate pairs included, into real characters, so
            // stripping is tested on text as a download delivers it.
            const std::string text = RemoteJson::parse("\"" + std::string(raw) + "\"").get<std::string>();
            // fromJson builds the game even without a family. Badge, title, description and each
            // rule all get the same cleaning, while the last two cases keep every character.
            const RemoteGameSpec game = RemoteGameSpec::fromJson(RemoteJson { { "id", "a" }, { "badge_text", text },
                { "i18n", { { "en", { { "title", text }, { "description", text }, { "rules", { text } } } } } } });
            SCOPED_TRACE(raw);
            ASSERT_EQ(game.i18n.size(), 1u);
            EXPECT_EQ(game.i18n[0].second.title, shown);
            EXPECT_EQ(game.i18n[0].second.description, shown);
            EXPECT_EQ(game.i18n[0].second.rules, std::vector<std::string> { shown });
            EXPECT_EQ(game.badgeText, shown);
        }
    }

} // namespace
} // namespace tavlorin

// Mutation fuzzing of the readers of outside data: the remote catalogue and the downloaded sync copy.
#include "core/cloud/cloud_sync_service.h"
#include "core/remote/remote_catalog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace tavlorin {
namespace {

    // Covers aliases, string numbers, a zero-padded level key, mixed colour forms and a game with
    // bad colours, so edits start from text that reaches deep into the reader.
    const char* const kCatalogueSeed = R"({"version":7,"updated_at":"2024-05-01T00:00:00Z","min_app_version":"1.2.0",
        "featured_ids":["a1"],"disabledIds":["old"],"level_overrides":{"a1":{"1":{"seed_offset":3},"02":{"maxMoves":"9"}}},
        "games":[{"id":" a1 ","family":"Grid","category":"puzzle","i18n":{"en":{"title":"T","description":"D",
        "rules":["1","2","3","4"]},"zh_Hant":{"title":"t"}},"config":{"size":4,"colors":["#112233"]},
        "accent_colors":["#FF0000","0x8000FF00",4282090230],"icon":"star","badge_text":"NEW","is_featured":true,
        "tags":["x"," "]},{"id":"b","family":"memory","accentColors":[1,2.5,"zz"]}]})";

    // A sync copy with stats, favourites and an achievement holding nulls, used as the starting
    // text for readDownloadedCopy.
    const char* const kSnapshotSeed = R"({"snapshot":{"version":1,"exported_at":"2024-01-01T00:00:00.000Z",
        "stats":[{"game_id":"chess","play_count":3,"win_count":1,"best_score":10,"total_duration_ms":1000}],
        "favorites":["chess"],"achievements":[{"achievement_id":"a","game_id":null,"progress":1,"target":5,
        "unlocked_at":null}]}})";

    // One random edit of the kind that breaks parsers: a flipped byte, a JSON token, a cut, a repeat.
    void mutate(std::string& text, std::mt19937& random)
    {
        // Structural characters, a NUL escape, a byte never valid in UTF-8, numbers past the
        // double and 64-bit ranges, hex and colour prefixes, deep brackets and a repeated key.
        static const std::string tokens[] = { "{", "}", "[", "]", "\"", ",", ":", "null", "true", "-1", "1e999",
            "\\u0000", "\xff", "0x", "#", "[[[[[[[[", "{\"a\":", "18446744073709551616", "\"version\":" };
        // Picks a position from 0 to size inclusive, so inserts and cuts may land at the very end;
        // an empty text always gives 0.
        const auto at = [&](std::size_t size) { return size == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, size)(random); };
        switch (random() % 5) {
        case 0:
            if (!text.empty())
                text[at(text.size() - 1)] = static_cast<char>(random() & 0xFF);
            break;
        case 1:
            text.insert(at(text.size()), tokens[random() % std::size(tokens)]);
            break;
        case 2:
            // erase accepts a start equal to the size and clamps the count, so any pick is valid.
            text.erase(at(text.size()), random() % 16);
            break;
        case 3: {
            const std::size_t from = at(text.size());
            // Copies up to 64 bytes from one random place to another; substr clamps the length at
            // the end.
            text.insert(at(text.size()), text.substr(from, random() % 64));
            break;
        }
        default:
            text.resize(at(text.size()));
        }
    }

    // The fixed random seed makes every failure reproducible, and each run applies one to six
    // edits to a fresh copy of the starting text.
    template <typename Check> void fuzz(const char* seed, std::uint32_t randomSeed, Check check)
    {
        std::mt19937 random(randomSeed);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        int runs = 0;
        // Ends at 200000 runs or after 1.5 seconds, whichever comes first. Requiring more than 100
        // runs catches a reader that hangs or crawls.
        while (runs < 200000 && std::chrono::steady_clock::now() < deadline) {
            std::string text = seed;
            for (unsigned edits = 1 + random() % 6; edits > 0; --edits)
                mutate(text, random);
            check(text);
            ++runs;
        }
        ::testing::Test::RecordProperty("runs", runs);
        EXPECT_GT(runs, 100);
    }

    TEST(RemoteFuzz, CatalogueReaderSurvivesAndRereadsWhatItWrites)
    {
        int accepted = 0;
        fuzz(kCatalogueSeed, 20240501, [&](const std::string& text) {
            const auto snapshot = RemoteCatalogSnapshot::tryDecode(text);
            if (!snapshot)
                return;
            ++accepted;
            // What the cache holds reads back the same after one pass through the writer.
            const auto once = RemoteCatalogSnapshot::tryDecode(snapshot->encode());
            ASSERT_TRUE(once.has_value()) << text;
            EXPECT_EQ(RemoteCatalogSnapshot::tryDecode(once->encode()), once) << text;
        });
        ::testing::Test::RecordProperty("accepted", accepted);
        EXPECT_GT(accepted, 0);
    }

    TEST(RemoteFuzz, DownloadedCopyReaderSurvives)
    {
        // The charsets rotate with each input: none, UTF-8, Latin-1, UTF-16 and an unknown name.
        const QByteArray charsets[] = { "", "utf-8", "ISO-8859-1", "utf-16", "bogus" };
        std::uint32_t pick = 0;
        fuzz(kSnapshotSeed, 7, [&](const std::string& text) {
            const DownloadedCopy copy = readDownloadedCopy(QByteArray::fromStdString(text), charsets[pick++ % 5]);
            // Beyond not crashing, a snapshot must come only from valid JSON and must be an
            // object.
            if (copy.snapshot) {
                EXPECT_TRUE(copy.validJson);
                EXPECT_TRUE(copy.snapshot->is_object());
            }
        });
    }

} // namespace
} // namespace tavlorin

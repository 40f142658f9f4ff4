// Saves damaged at random: every reader either refuses them or gives an engine that plays and saves again.
#include "puzzle_players.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;
using games::Direction;
using nlohmann::json;

namespace {

json randomValue(SeededRandom& random)
{
    // Picks one of nine kinds evenly: null, bool, int from −5 to 14, 2^40 (beyond int), a
    // fraction, the string "4", an empty object, a short array or an empty array.
    switch (random.nextInt(9)) {
    case 0:
        return nullptr;
    case 1:
        return random.nextInt(2) == 1;
    case 2:
        return random.nextInt(20) - 5;
    case 3:
        return 1LL << 40;
    case 4:
        return random.nextDouble();
    case 5:
        return "4";
    case 6:
        return json::object();
    case 7:
        return json::array({ 0, 2, 0 });
    default:
        return json::array();
    }
}

// One to three damages: a field dropped or replaced, or an entry of a list replaced, dropped or added.
json damage(json save, SeededRandom& random)
{
    // 1 + nextInt(3) gives between one and three damages per copy.
    for (int damages = 1 + random.nextInt(3); damages > 0; --damages) {
        std::vector<std::string> keys;
        for (const auto& item : save.items())
            keys.push_back(item.key());
        // Stops early once every field has been erased.
        if (keys.empty())
            break;
        const std::string key = keys[static_cast<std::size_t>(random.nextInt(static_cast<int>(keys.size())))];
        json& value = save[key];
        // Kind 0 erases the field. Kind 1, or any field that is not an array or is an empty array,
        // replaces it. Kinds 2, 3 and 4 replace, erase or append an entry, and appends are ints
        // from −4 to 35.
        const int kind = random.nextInt(5);
        if (kind == 0) {
            save.erase(key);
        } else if (kind == 1 || !value.is_array() || value.empty()) {
            value = randomValue(random);
        } else {
            const auto at = static_cast<std::size_t>(random.nextInt(static_cast<int>(value.size())));
            if (kind == 2)
                value[at] = randomValue(random);
            else if (kind == 3)
                value.erase(at);
            else
                value.push_back(random.nextInt(40) - 4);
        }
    }
    return save;
}

// Reads damaged copies of `good`; each engine that comes back is played with `play` and must save a
// readable game again.
template <typename Read, typename Play>
void survivesDamage(const json& good, std::uint64_t seed, Read read, Play play)
{
    // All rounds draw from one generator, so the seed alone fixes the whole series of damaged
    // saves.
    constexpr int rounds = 400;
    SeededRandom random(seed);
    int restored = 0;
    for (int round = 0; round < rounds; ++round) {
        const json save = damage(good, random);
        auto engine = read(save);
        if (!engine)
            continue;
        ++restored;
        play(*engine);
        // A played engine must save JSON that the same reader accepts, and the damaged input is
        // printed if it does not.
        ASSERT_TRUE(read(engine->toJson())) << save.dump();
    }
    // Some damage must leave a readable save, or the loop tests nothing past the reader.
    EXPECT_GT(restored, rounds / 20);
    EXPECT_LT(restored, rounds);
}

} // namespace

TEST(DamagedSaves, Game2048)
{
    // The good save comes from seed 2, and the damage is drawn from seed 1.
    survivesDamage(
        Game2048Engine(Game2048Config::forDifficulty(Difficulty::normal), { .seed = 2 }).toJson(), 1,
        [](const json& save) { return Game2048Engine::fromJson(save); },
        [](Game2048Engine& engine) {
            for (Direction direction : { Direction::left, Direction::down, Direction::right, Direction::up })
                engine.move(direction);
            engine.undo();
        });
}

TEST(DamagedSaves, Sudoku)
{
    survivesDamage(
        SudokuEngine(Difficulty::normal, { .seed = 4 }).toJson(), 3,
        [](const json& save) { return SudokuEngine::fromJson(save, Difficulty::normal); },
        [](SudokuEngine& engine) {
            // Visits cells 0, 7, …, 77, twelve in all; cell%10 feeds values 0 to 9, so
            // out-of-range digits reach setNumber too, and the fourth argument alternates with
            // even and odd cells.
            for (int cell = 0; cell < 81; cell += 7) {
                engine.setNumber(cell / 9, cell % 9, cell % 10, cell % 2 == 0);
                engine.isConflict(cell / 9, cell % 9);
            }
            engine.applyHint();
        });
}

TEST(DamagedSaves, SlidingPuzzle)
{
    survivesDamage(
        SlidingPuzzleEngine(Difficulty::normal, { .seed = 6 }).toJson(), 5,
        [](const json& save) { return SlidingPuzzleEngine::fromJson(save, Difficulty::normal); },
        [](SlidingPuzzleEngine& engine) {
            for (Direction direction : { Direction::left, Direction::down, Direction::right, Direction::up })
                engine.slideDirection(direction);
            // Taps two opposite corners, whatever board size the damaged save left.
            engine.tapTile(0, 0);
            engine.tapTile(3, 3);
        });
}

TEST(SavedGames, KeepTheKeyOrderOfTheirSaveTables)
{
    // ordered_json keeps insertion order, so the names come out in the order each toJson writes
    // them.
    const auto keys = [](const nlohmann::ordered_json& save) {
        std::vector<std::string> names;
        for (const auto& [key, value] : save.items())
            names.push_back(key);
        return names;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keys(Game2048Engine(Game2048Config::forDifficulty(Difficulty::normal), { .seed = 2 }).toJson()),
        (Keys { "gridSize", "targetTile", "fourSpawnProbability", "board", "score", "hasWon" }));
    EXPECT_EQ(keys(SudokuEngine(Difficulty::normal, { .seed = 4 }).toJson()),
        (Keys { "difficulty", "board", "solution", "fixed", "mistakes" }));
    EXPECT_EQ(keys(SlidingPuzzleEngine(Difficulty::normal, { .seed = 6 }).toJson()), (Keys { "difficulty", "board", "moves" }));
}

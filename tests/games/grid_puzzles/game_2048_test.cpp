// The rules of 2048: merging, moving, spawning, undo, winning, losing and saves.
#include "puzzle_players.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;
using games::Direction;
using nlohmann::json;

namespace {

const Game2048Config normal = Game2048Config::forDifficulty(Difficulty::normal);

// Builds an engine from a given board, score and win flag, always with seed 1, so the tile a move
// spawns is the same on every run; a 16-cell board fits the default 4 × 4 config.
Game2048Engine engineWith(
    std::vector<int> board, int score = 0, bool hasWon = false, Game2048Config config = normal)
{
    return Game2048Engine(config,
        { .initialBoard = std::move(board), .initialScore = score, .initialHasWon = hasWon, .seed = 1 });
}

// The board after a move equals `expected` except for one new tile of 2 or 4 in a cell `expected` leaves
// empty.
void expectBoardPlusNewTile(const std::vector<int>& actual, const std::vector<int>& expected)
{
    // ASSERT stops the helper when the sizes differ, because the loop below indexes expected by
    // the length of actual and would read past its end.
    ASSERT_EQ(actual.size(), expected.size());
    int newTiles = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Unchanged cells are skipped; any other cell must be one the slide left empty that now
        // holds the spawned 2 or 4.
        if (actual[i] == expected[i])
            continue;
        EXPECT_EQ(expected[i], 0) << "cell " << i;
        EXPECT_TRUE(actual[i] == 2 || actual[i] == 4) << "cell " << i;
        ++newTiles;
    }
    // Exactly one changed cell, so a move that spawned no tile, or changed a second cell, fails
    // here.
    EXPECT_EQ(newTiles, 1);
}

int tileCount(const std::vector<int>& board)
{
    // Counts nonzero cells as the size minus the zeros, e.g. 16 cells with 14 zeros give 2.
    return static_cast<int>(board.size() - std::count(board.begin(), board.end(), 0));
}

} // namespace

// Each difficulty maps to a grid size, a target and a chance of spawning a 4, and a fresh engine's
// board must hold gridSize² cells, e.g. 25 on the 5 × 5 easy board.
TEST(Game2048, ConfigurationsByDifficulty)
{
    struct Case {
        Difficulty difficulty;
        int gridSize, targetTile;
        double four;
    };
    for (const Case& c :
        { Case { Difficulty::easy, 5, 1024, 0.10 }, Case { Difficulty::normal, 4, 2048, 0.10 },
            Case { Difficulty::hard, 4, 4096, 0.15 }, Case { Difficulty::expert, 4, 4096, 0.25 } }) {
        const Game2048Config config = Game2048Config::forDifficulty(c.difficulty);
        EXPECT_EQ(config.gridSize, c.gridSize);
        EXPECT_EQ(config.targetTile, c.targetTile);
        // The probability is a double, so it is compared within a few units in the last place
        // rather than exactly.
        EXPECT_DOUBLE_EQ(config.fourSpawnProbability, c.four);
        EXPECT_EQ(Game2048Engine(config).board().size(), static_cast<std::size_t>(c.gridSize * c.gridSize));
    }
}

// Each case gives the board right after the slide and before the spawn, and the points, which are
// the sum of the merged tiles: the last case gains 8 from 4 + 4, 32 from 16 + 16 and 64 from 32 +
// 32, which is 104, while the lone 2 and 8 only slide.
TEST(Game2048, MovesCollapseLinesFromTheLeadingEdge)
{
    struct Case {
        const char* name;
        Direction direction;
        std::vector<int> before, after;
        int points;
    };
    // clang-format off
    const std::vector<Case> cases {
        { "four equal merge pairwise", Direction::left,
          { 2, 2, 2, 2,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 },
          { 4, 4, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 }, 8 },
        { "three equal merge the leading pair", Direction::left,
          { 2, 2, 2, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 },
          { 4, 2, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 }, 4 },
        { "a merged tile does not merge again", Direction::left,
          { 4, 4, 8, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 },
          { 8, 8, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 }, 8 },
        { "right merges across gaps", Direction::right,
          { 0, 2, 0, 2,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 },
          { 0, 0, 0, 4,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0 }, 4 },
        { "down reads columns from the bottom", Direction::down,
          { 2, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  2, 0, 0, 0 },
          { 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  4, 0, 0, 0 }, 4 },
        { "up reads columns from the top", Direction::up,
          { 0, 0, 0, 8,  0, 0, 0, 8,  0, 0, 0, 8,  0, 0, 0, 2 },
          { 0, 0, 0, 16, 0, 0, 0, 8,  0, 0, 0, 2,  0, 0, 0, 0 }, 16 },
        { "every line moves at once", Direction::left,
          { 0, 0, 0, 2,  4, 0, 4, 0,  0, 8, 0, 0,  16, 16, 32, 32 },
          { 2, 0, 0, 0,  8, 0, 0, 0,  8, 0, 0, 0,  32, 64, 0, 0 }, 104 },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at score 10 shows that points are added to the running score rather than
        // replacing it, e.g. 10 + 104 = 114.
        Game2048Engine engine = engineWith(c.before, 10);
        const Game2048MoveResult result = engine.move(c.direction);
        EXPECT_TRUE(result.moved);
        EXPECT_EQ(result.scoreGained, c.points);
        EXPECT_FALSE(result.reachedTarget);
        EXPECT_FALSE(result.noMovesLeft);
        EXPECT_EQ(engine.score(), 10 + c.points);
        // The spawned tile's cell and value come from the generator, so only their shape is
        // checked, not an exact board.
        expectBoardPlusNewTile(engine.board(), c.after);
    }
}

// Left changes nothing here: row 0 is already packed as 2, 4 with no equal neighbours, and row 1
// holds one 8 at the edge.
TEST(Game2048, AMoveThatChangesNothingIsRefusedWhole)
{
    const std::vector<int> board { 2, 4, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    Game2048Engine engine = engineWith(board, 12);
    const Game2048MoveResult result = engine.move(Direction::left);
    EXPECT_FALSE(result.moved);
    EXPECT_EQ(result.scoreGained, 0);
    EXPECT_FALSE(result.noMovesLeft);
    // The board is identical, so a refused move spawns no tile, and canUndo below shows that it
    // recorded no undo step either.
    EXPECT_EQ(engine.board(), board);
    EXPECT_EQ(engine.score(), 12);
    EXPECT_FALSE(engine.canUndo());
}

TEST(Game2048, ANewGameHasTwoSmallTiles)
{
    // Fifty seeds check that every fresh deal places exactly two tiles, each a 2 or a 4.
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        const std::vector<int> board = Game2048Engine(normal, { .seed = seed }).board();
        EXPECT_EQ(tileCount(board), 2);
        for (int value : board)
            EXPECT_TRUE(value == 0 || value == 2 || value == 4);
    }
    // The four probability is compared strictly: 0 never makes a 4, 1 always does.
    for (double probability : { 0.0, 1.0 }) {
        // With probability 0 the larger tile must be 2, and with probability 1 it must be 4,
        // whatever cells the seed picks.
        const std::vector<int> board = Game2048Engine({ 4, 2048, probability }, { .seed = 3 }).board();
        EXPECT_EQ(*std::max_element(board.begin(), board.end()), probability == 0.0 ? 2 : 4);
        EXPECT_EQ(tileCount(board), 2);
    }
}

TEST(Game2048, GoldenSeedDealsTheSameGame)
{
    // A change here alters every daily-challenge board.
    Game2048Engine engine(normal, { .seed = 20261214 });
    // The opening board is pinned for this seed, and a second engine with the same seed must agree
    // after each of eight moves, so spawns depend only on the seed and the moves made.
    EXPECT_EQ(engine.board(), (std::vector<int> { 4, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    Game2048Engine twin(normal, { .seed = 20261214 });
    for (Direction direction : { Direction::up, Direction::left, Direction::down, Direction::right,
             Direction::up, Direction::left, Direction::down, Direction::right }) {
        engine.move(direction);
        twin.move(direction);
        ASSERT_EQ(engine.board(), twin.board());
    }
}

TEST(Game2048, UndoKeepsTheNewest25Moves)
{
    // On the 5 × 5 easy board, records the board and score before each accepted move; refused
    // moves record nothing, as the engine keeps no undo step for them.
    Game2048Engine engine(Game2048Config::forDifficulty(Difficulty::easy), { .seed = 5 });
    std::vector<std::vector<int>> boards;
    std::vector<int> scores;
    const Direction cycle[] { Direction::up, Direction::left, Direction::down, Direction::right };
    for (int turn = 0; boards.size() < 26; ++turn) {
        const std::vector<int> before = engine.board();
        const int score = engine.score();
        if (engine.move(cycle[turn % 4]).moved) {
            boards.push_back(before);
            scores.push_back(score);
        }
        // If too many moves are refused, the test fails here instead of looping forever.
        ASSERT_LT(turn, 200);
    }
    // After 26 accepted moves only the newest 25 can be undone, so the undos walk back from
    // boards[25] to boards[1], and boards[0], the state before the first move, stays out of reach.
    for (int i = 25; i >= 1; --i) {
        ASSERT_TRUE(engine.undo()) << "undo " << 26 - i;
        EXPECT_EQ(engine.board(), boards[static_cast<std::size_t>(i)]);
        EXPECT_EQ(engine.score(), scores[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(engine.canUndo());
    EXPECT_FALSE(engine.undo());
    EXPECT_EQ(engine.board(), boards[1]);
}

TEST(Game2048, UndoLeavesTheWinAndDrawsAFreshTileOnReplay)
{
    // 1024 + 1024 merge left into 2048, the normal target, from score 40.
    Game2048Engine engine = engineWith({ 1024, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 40);
    ASSERT_TRUE(engine.move(Direction::left).reachedTarget);
    const std::vector<int> afterWin = engine.board();
    ASSERT_TRUE(engine.undo());
    EXPECT_EQ(engine.board(), (std::vector<int> { 1024, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(engine.score(), 40);
    // Undo restores the board and score but not the win, so the replayed merge below reports no
    // new win.
    EXPECT_TRUE(engine.hasWon());
    // The repeated move neither reports the win again nor replays the same tile for sure; over several tries
    // the generator, not rewound, must place a different tile at least once.
    bool differed = false;
    for (int i = 0; i < 8; ++i) {
        const Game2048MoveResult again = engine.move(Direction::left);
        EXPECT_TRUE(again.moved);
        EXPECT_FALSE(again.reachedTarget);
        differed = differed || engine.board() != afterWin;
        // Undoing after each try makes every replay start from the same board and score, so only
        // the spawned tile can differ.
        engine.undo();
    }
    EXPECT_TRUE(differed);
}

TEST(Game2048, TheTargetWinsOnceEvenOnAFullBoard)
{
    struct Case {
        const char* name;
        std::vector<int> topRow; // the rest of the board is empty
        bool hasWon;
        bool reachedTarget;
    };
    // Each case moves left, and a win is reported when the board then holds a tile at or above the
    // target with no earlier win recorded; the 4096 case wins even though no merge makes it.
    const std::vector<Case> cases {
        { "a merge makes the target", { 1024, 1024, 0, 0 }, false, true },
        { "a tile above the target counts", { 4096, 2, 0, 2 }, false, true },
        { "a restored target tile wins on the next move", { 2048, 0, 2, 0 }, false, true },
        { "an earlier win is not reported again", { 1024, 1024, 0, 0 }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> board = c.topRow;
        // Pads the row with zeros to 16 cells, making it row 0 of the 4 × 4 board.
        board.resize(16, 0);
        Game2048Engine engine = engineWith(board, 0, c.hasWon);
        const Game2048MoveResult result = engine.move(Direction::left);
        EXPECT_TRUE(result.moved);
        EXPECT_EQ(result.reachedTarget, c.reachedTarget);
        EXPECT_TRUE(engine.hasWon());
        EXPECT_FALSE(engine.move(Direction::right).reachedTarget);
    }

    // The winning merge fills the last gap of a board without pairs: won and stuck at once.
    // clang-format off
    Game2048Engine full = engineWith({ 1024, 1024, 8, 16,  16, 32, 8, 16,  8, 16, 32, 8,  16, 8, 16, 32 });
    // clang-format on
    const Game2048MoveResult last = full.move(Direction::left);
    EXPECT_TRUE(last.reachedTarget);
    EXPECT_TRUE(last.noMovesLeft);
    // Row 0 slides to 2048, 8, 16, and the spawn must fill index 3, whose neighbours are 16 and
    // 16; no row or column holds an equal pair, so one move is both the win and the loss.
    EXPECT_EQ(full.board()[0], 2048);
}

// Moves are found through empty cells or equal neighbours both across rows and down columns; the
// third case has its only pair, 8 over 8, in column 3.
TEST(Game2048, MovesAvailableFindsGapsAndPairsBothWays)
{
    struct Case {
        const char* name;
        std::vector<int> board;
        bool available;
    };
    // clang-format off
    const std::vector<Case> cases {
        { "one gap", { 2, 4, 2, 4,  4, 2, 4, 2,  2, 4, 2, 4,  4, 2, 4, 0 }, true },
        { "a pair across a row", { 2, 4, 2, 4,  4, 2, 4, 2,  2, 4, 2, 4,  4, 2, 8, 8 }, true },
        { "a pair down the last column", { 2, 4, 2, 4,  4, 2, 4, 2,  2, 4, 2, 8,  4, 2, 4, 8 }, true },
        { "no gap and no pair", { 2, 4, 2, 4,  4, 2, 4, 2,  2, 4, 2, 4,  4, 2, 4, 2 }, false },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(engineWith(c.board).hasMovesAvailable(), c.available) << c.name;
}

TEST(Game2048, AMoveThatLeavesNoMoveLoses)
{
    // Only the bottom row can move; its new tile (2 or 4) sits between 8 and 32 and cannot pair.
    // clang-format off
    Game2048Engine engine = engineWith({ 8, 16, 8, 16,  16, 8, 16, 8,  8, 16, 8, 16,  32, 64, 32, 0 });
    // clang-format on
    const Game2048MoveResult result = engine.move(Direction::right);
    EXPECT_TRUE(result.moved);
    EXPECT_FALSE(result.reachedTarget);
    EXPECT_TRUE(result.noMovesLeft);
    EXPECT_FALSE(engine.hasMovesAvailable());
    // A move on a board already stuck is refused, yet it still reports noMovesLeft as true.
    const Game2048MoveResult refused = engine.move(Direction::left);
    EXPECT_FALSE(refused.moved);
    EXPECT_TRUE(refused.noMovesLeft);
}

TEST(Game2048, ScriptedPlayerWinsFromANearWinSave)
{
    for (Difficulty difficulty :
        { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        const Game2048Config config = Game2048Config::forDifficulty(difficulty);
        std::optional<Game2048Engine> engine = Game2048Engine::fromJson(players::game2048NearWinSave(config));
        ASSERT_TRUE(engine);
        const Game2048MoveResult result = engine->move(players::game2048WinningMove);
        EXPECT_TRUE(result.reachedTarget);
        EXPECT_FALSE(result.noMovesLeft);
        // Merging two halves gains the merged value, e.g. 1024 + 1024 adds 2048 on normal, and
        // that new tile is the highest on the board.
        EXPECT_EQ(result.scoreGained, config.targetTile);
        EXPECT_EQ(engine->highestTile(), config.targetTile);
    }
}

TEST(Game2048, SaveRoundTrips)
{
    Game2048Engine engine(Game2048Config::forDifficulty(Difficulty::hard), { .seed = 11 });
    for (Direction direction : { Direction::left, Direction::up, Direction::right, Direction::down })
        engine.move(direction);
    // The save holds these six keys and nothing else, and the probability is written as a float.
    const json save = engine.toJson();
    std::vector<std::string> keys;
    for (const auto& item : save.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys.size(), 6u);
    for (const char* key : { "gridSize", "targetTile", "fourSpawnProbability", "board", "score", "hasWon" })
        EXPECT_TRUE(save.contains(key)) << key;
    EXPECT_TRUE(save["fourSpawnProbability"].is_number_float());

    // Parsing the dumped text checks that the save survives a round trip through a string, not
    // only as an in-memory value.
    const std::optional<Game2048Engine> restored = Game2048Engine::fromJson(json::parse(save.dump()));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->board(), engine.board());
    EXPECT_EQ(restored->score(), engine.score());
    EXPECT_EQ(restored->hasWon(), engine.hasWon());
    EXPECT_EQ(restored->config().targetTile, 4096);
    EXPECT_DOUBLE_EQ(restored->config().fourSpawnProbability, 0.15);
    // Undo history is not saved, so a restored game starts with nothing to undo.
    EXPECT_FALSE(restored->canUndo());
    EXPECT_EQ(json(restored->toJson()), save);
}

TEST(Game2048, BrokenSavesGiveNothing)
{
    // The valid base save, with score 30 and won, from which each case changes or drops one field.
    const json good = engineWith({ 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8 }, 30, true).toJson();
    const auto with
        = [&](const char* key, json value) { return players::withField(good, key, std::move(value)); };
    const auto without = [&](const char* key) { return players::withoutField(good, key); };
    struct Case {
        const char* name;
        json save;
    };
    const std::vector<Case> cases {
        { "not an object", json::array({ good }) },
        { "null", json() },
        { "no grid size", without("gridSize") },
        { "no target", without("targetTile") },
        { "no four probability", without("fourSpawnProbability") },
        { "no board", without("board") },
        { "no score", without("score") },
        { "grid size as text", with("gridSize", "4") },
        { "grid size as a fraction", with("gridSize", 4.5) },
        { "grid size of another board", with("gridSize", 5) },
        { "grid size zero with an empty board",
            json { { "gridSize", 0 }, { "targetTile", 2048 }, { "fourSpawnProbability", 0.1 },
                { "board", json::array() }, { "score", 0 } } },
        { "negative grid size squaring to the board", with("gridSize", -4) },
        { "board of the wrong length", with("board", json::array({ 2, 4, 8 })) },
        { "board with a text entry",
            with("board", json { 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, "8" }) },
        { "board with a fraction", with("board", json { 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8.5 }) },
        { "board as an object", with("board", json::object()) },
        { "score as a fraction", with("score", 30.5) },
        { "score beyond an int", with("score", 1LL << 40) },
        { "won as a number", with("hasWon", 1) },
        { "probability as text", with("fourSpawnProbability", "0.1") },
    };
    // Every case must give no engine; a grid size of 0 or -4 is refused even though its square
    // matches the board length.
    for (const Case& c : cases)
        EXPECT_FALSE(Game2048Engine::fromJson(c.save)) << c.name;

    // A missing or null win flag, and a whole-number probability, are still readable.
    for (const json& save : { without("hasWon"), with("hasWon", nullptr) }) {
        const auto restored = Game2048Engine::fromJson(save);
        ASSERT_TRUE(restored);
        EXPECT_FALSE(restored->hasWon());
        EXPECT_EQ(restored->score(), 30);
    }
    // An integer 0 loads as the probability 0.0, even though toJson writes a float.
    const auto whole = Game2048Engine::fromJson(with("fourSpawnProbability", 0));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->config().fourSpawnProbability, 0.0);
}

// The rules of the sliding puzzle: dealing, taps, arrow slides, scores, winning and saves.
#include "puzzle_players.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace tavlorin;
using games::Difficulty;
using games::Direction;
using nlohmann::json;

namespace {


// Reads the board back from the save as a flat row-major list, with 0 for the blank.
std::vector<int> boardOf(const SlidingPuzzleEngine& engine)
{
    return engine.toJson()["board"].get<std::vector<int>>();
}

// A position can be solved exactly when the parity of the permutation (the blank counted as a tile) matches
// the parity of the blank's distance from its home cell: every slide flips both.
bool isSolvable(const std::vector<int>& board, int n)
{
    // Gives the blank the value n², so the list becomes a permutation of 1..n²; this expects each
    // of 0..n² − 1 exactly once.
    std::vector<int> order = board;
    const auto blank = static_cast<int>(std::find(order.begin(), order.end(), 0) - order.begin());
    order[static_cast<std::size_t>(blank)] = n * n;
    int swaps = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each swap sends the value at i to its home cell order[i] − 1, so the swap count has the
        // parity of the permutation, e.g. 2, 1, 3, … needs one swap.
        while (order[i] != static_cast<int>(i) + 1) {
            std::swap(order[i], order[static_cast<std::size_t>(order[i] - 1)]);
            ++swaps;
        }
    }
    // Rows plus columns between the blank and its home in the bottom-right corner, e.g. a blank at
    // index 4 of a 3 × 3 board gives 1 + 1 = 2.
    const int blankDistance = (n - 1 - blank / n) + (n - 1 - blank % n);
    return swaps % 2 == blankDistance % 2;
}

// A 3 × 3 easy engine built from a given board and move count.
SlidingPuzzleEngine easyWith(std::vector<int> board, int moves = 0)
{
    return SlidingPuzzleEngine(Difficulty::easy, { .initialBoard = std::move(board), .initialMoves = moves });
}

} // namespace

// For each of 300 seeds per difficulty, a deal must have the right size, be unsolved and solvable,
// hold each of 0..n² − 1 once (checked by sorting) and start at zero moves.
TEST(SlidingPuzzle, DealsAreNeverSolvedAndAlwaysSolvable)
{
    const std::pair<Difficulty, int> sizes[] { { Difficulty::easy, 3 }, { Difficulty::normal, 4 },
        { Difficulty::hard, 4 }, { Difficulty::expert, 5 } };
    for (const auto& [difficulty, n] : sizes) {
        for (std::uint64_t seed = 0; seed < 300; ++seed) {
            const SlidingPuzzleEngine engine(difficulty, { .seed = seed });
            ASSERT_EQ(engine.size(), n);
            std::vector<int> board = boardOf(engine);
            ASSERT_FALSE(engine.isWon()) << "seed " << seed;
            ASSERT_TRUE(isSolvable(board, n)) << "seed " << seed;
            std::sort(board.begin(), board.end());
            for (int i = 0; i < n * n; ++i)
                ASSERT_EQ(board[static_cast<std::size_t>(i)], i);
            ASSERT_EQ(engine.moves(), 0);
        }
    }
    // Checks the helper itself: one swapped pair with the blank at home gives odd parity against
    // distance 0.
    EXPECT_FALSE(isSolvable({ 2, 1, 3, 4, 5, 6, 7, 8, 0 }, 3));
}

TEST(SlidingPuzzle, GoldenSeedDealsTheSameBoard)
{
    // A change here alters every daily-challenge board.
    const SlidingPuzzleEngine engine(Difficulty::easy, { .seed = 20261214 });
    // The easy board for this seed is pinned exactly; for every difficulty, equal seeds must deal
    // equal saves.
    EXPECT_EQ(boardOf(engine), (std::vector<int> { 8, 7, 1, 4, 3, 0, 2, 5, 6 }));
    for (Difficulty difficulty : everyDifficulty)
        EXPECT_EQ(SlidingPuzzleEngine(difficulty, { .seed = 5 }).toJson(),
            SlidingPuzzleEngine(difficulty, { .seed = 5 }).toJson());
}

// A tap on a tile in the blank's row or column slides every tile between them one cell toward the
// blank as a single move; e.g. with the blank at (0, 0), tapping (2, 0) lifts 1 and 4 and leaves
// the blank at (2, 0).
TEST(SlidingPuzzle, TapsSlideTheLineBetweenTileAndBlank)
{
    struct Case {
        const char* name;
        std::vector<int> before;
        int row, col;
        std::vector<int> after; // empty: refused
    };
    // clang-format off
    const std::vector<Case> cases {
        { "neighbour to the left", { 1, 2, 3,  4, 5, 6,  7, 0, 8 }, 2, 0, { 1, 2, 3,  4, 5, 6,  0, 7, 8 } },
        { "two tiles to the right", { 1, 2, 3,  0, 4, 5,  6, 7, 8 }, 1, 2, { 1, 2, 3,  4, 5, 0,  6, 7, 8 } },
        { "two tiles above", { 1, 2, 3,  4, 5, 6,  8, 7, 0 }, 0, 2, { 1, 2, 0,  4, 5, 3,  8, 7, 6 } },
        { "two tiles below", { 0, 2, 3,  1, 5, 6,  4, 7, 8 }, 2, 0, { 1, 2, 3,  4, 5, 6,  0, 7, 8 } },
        { "diagonal to the blank", { 1, 2, 3,  4, 0, 6,  7, 5, 8 }, 0, 0, {} },
        { "the blank itself", { 1, 2, 3,  4, 0, 6,  7, 5, 8 }, 1, 1, {} },
        { "off the board", { 1, 2, 3,  4, 5, 6,  7, 0, 8 }, 2, 3, {} },
        { "a solved board", { 1, 2, 3,  4, 5, 6,  7, 8, 0 }, 2, 1, {} },
        { "a board without a blank", { 1, 2, 3,  4, 5, 6,  7, 8, 9 }, 2, 1, {} },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlidingPuzzleEngine engine = easyWith(c.before, 7);
        const bool accepted = engine.tapTile(c.row, c.col);
        EXPECT_EQ(accepted, !c.after.empty());
        EXPECT_EQ(boardOf(engine), accepted ? c.after : c.before);
        EXPECT_EQ(engine.moves(), accepted ? 8 : 7);
    }
    // Three tiles slide at once on the 5 × 5 board and count as one move.
    std::vector<int> board(25);
    std::iota(board.begin(), board.end(), 1);
    board[24] = 0;
    std::swap(board[23], board[24]);
    SlidingPuzzleEngine wide(Difficulty::expert, { .initialBoard = board });
    ASSERT_TRUE(wide.tapTile(4, 0));
    EXPECT_EQ(wide.blankPos(), (SlidingPuzzleEngine::Cell { 4, 0 }));
    EXPECT_EQ(wide.tileAt(4, 1), 21);
    EXPECT_EQ(wide.tileAt(4, 3), 23);
    EXPECT_EQ(wide.moves(), 1);
}

// The direction is the way a tile travels into the blank, so up pulls the tile below it;
// blankAfter is where the blank ends up, e.g. 4 up gives 7, and a direction with no tile on that
// side is refused.
TEST(SlidingPuzzle, ArrowsMoveTheTileOnTheFarSideOfTheBlank)
{
    struct Case {
        const char* name;
        std::vector<int> before;
        Direction direction;
        int blankAfter; // -1: refused
    };
    // clang-format off
    const std::vector<Case> cases {
        { "up takes the tile below", { 1, 2, 3,  4, 0, 6,  7, 5, 8 }, Direction::up, 7 },
        { "down takes the tile above", { 1, 2, 3,  4, 0, 6,  7, 5, 8 }, Direction::down, 1 },
        { "left takes the tile to the right", { 1, 2, 3,  4, 0, 6,  7, 5, 8 }, Direction::left, 5 },
        { "right takes the tile to the left", { 1, 2, 3,  4, 0, 6,  7, 5, 8 }, Direction::right, 3 },
        { "up from the bottom row", { 1, 2, 3,  4, 5, 6,  7, 0, 8 }, Direction::up, -1 },
        { "down from the bottom row", { 1, 2, 3,  4, 5, 6,  7, 0, 8 }, Direction::down, 4 },
        { "left from the right edge", { 1, 2, 0,  4, 5, 3,  7, 8, 6 }, Direction::left, -1 },
        { "right from the left edge", { 0, 1, 2,  4, 5, 3,  7, 8, 6 }, Direction::right, -1 },
        { "no blank", { 1, 2, 3,  4, 5, 6,  7, 8, 9 }, Direction::down, -1 },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlidingPuzzleEngine engine = easyWith(c.before);
        const int blankBefore = engine.blankIndex();
        EXPECT_EQ(engine.slideDirection(c.direction), c.blankAfter >= 0);
        EXPECT_EQ(engine.blankIndex(), c.blankAfter >= 0 ? c.blankAfter : blankBefore);
        if (c.blankAfter >= 0) {
            // The moved tile now sits where the blank was, e.g. the 5 from index 7 lands at index
            // 4.
            EXPECT_EQ(boardOf(engine)[static_cast<std::size_t>(blankBefore)],
                c.before[static_cast<std::size_t>(c.blankAfter)]);
        }
    }
}

// The score is n² × 80 minus 4 per move, floored at 100: easy starts at 720, 154 moves leave 720 −
// 616 = 104, and 155 moves reach 100 exactly, while 400 are floored there; normal and hard share
// 1280, so hard after 20 moves has 1200.
TEST(SlidingPuzzle, ScoreFallsFourPerMoveDownToAHundred)
{
    struct Case {
        Difficulty difficulty;
        int moves, score;
    };
    const Case cases[] {
        { Difficulty::easy, 0, 720 },
        { Difficulty::easy, 10, 680 },
        { Difficulty::easy, 154, 104 },
        { Difficulty::easy, 155, 100 },
        { Difficulty::easy, 400, 100 },
        { Difficulty::normal, 0, 1280 },
        { Difficulty::hard, 20, 1200 },
        { Difficulty::expert, 0, 2000 },
        { Difficulty::expert, 25, 1900 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlidingPuzzleEngine(c.difficulty, { .initialMoves = c.moves, .seed = 1 }).score(), c.score)
            << games::difficultyName(c.difficulty) << " " << c.moves;
    }
}

TEST(SlidingPuzzle, ScriptedPlayerSolvesFreshDeals)
{
    // The scripted plan must solve a fresh deal, with every step accepted on a board still
    // unsolved, so no step is left over after the win.
    for (Difficulty difficulty : everyDifficulty) {
        SCOPED_TRACE(std::string(games::difficultyName(difficulty)));
        SlidingPuzzleEngine engine(difficulty, { .seed = 31 });
        const std::vector<Direction> plan = players::slidingPuzzlePlan(engine);
        ASSERT_FALSE(plan.empty());
        for (Direction direction : plan) {
            ASSERT_FALSE(engine.isWon());
            ASSERT_TRUE(engine.slideDirection(direction));
        }
        EXPECT_TRUE(engine.isWon());
        EXPECT_EQ(engine.moves(), static_cast<int>(plan.size()));
        EXPECT_EQ(engine.score(), std::max(100, engine.size() * engine.size() * 80 - 4 * engine.moves()));
        // The solved board takes no more moves.
        EXPECT_FALSE(engine.slideDirection(Direction::down));
        // On a solved board this tile is in line with the blank, yet the tap is refused because
        // the puzzle is won.
        EXPECT_FALSE(engine.tapTile(engine.size() - 1, 0));
    }
}

TEST(SlidingPuzzle, SaveRoundTrips)
{
    SlidingPuzzleEngine engine(Difficulty::hard, { .seed = 12 });
    for (Direction direction : { Direction::up, Direction::left, Direction::down, Direction::right })
        engine.slideDirection(direction);
    const json save = engine.toJson();
    // Only the difficulty, board and move count are saved; the score is derived from them, so the
    // restored score matches.
    EXPECT_EQ(save.size(), 3u);
    for (const char* key : { "difficulty", "board", "moves" })
        EXPECT_TRUE(save.contains(key)) << key;
    // fromJson is given the difficulty the caller expects, and a save of another difficulty is
    // refused below.
    const auto restored = SlidingPuzzleEngine::fromJson(json::parse(save.dump()), Difficulty::hard);
    ASSERT_TRUE(restored);
    EXPECT_EQ(json(restored->toJson()), save);
    EXPECT_EQ(restored->score(), engine.score());
}

TEST(SlidingPuzzle, BrokenSavesGiveNothingOrAFreshPuzzle)
{
    // The valid base save: easy, blank at index 4, 9 moves.
    const json good = easyWith({ 1, 2, 3, 4, 0, 6, 7, 5, 8 }, 9).toJson();
    const auto with
        = [&](const char* key, json value) { return players::withField(good, key, std::move(value)); };
    struct Case {
        const char* name;
        json save;
    };
    const std::vector<Case> cases {
        { "not an object", json("easy") },
        { "another difficulty", with("difficulty", "normal") },
        { "no difficulty", players::withoutField(good, "difficulty") },
        { "no board", players::withoutField(good, "board") },
        { "board with a text tile", with("board", json { 1, 2, 3, 4, 0, 6, 7, "5", 8 }) },
        { "board as an object", with("board", json::object()) },
        { "moves as text", with("moves", "9") },
        { "moves as a boolean", with("moves", true) },
    };
    // Each must give no engine: wrong type, wrong or missing difficulty, a missing or non-array
    // board, a text tile, or moves that are not a number.
    for (const Case& c : cases)
        EXPECT_FALSE(SlidingPuzzleEngine::fromJson(c.save, Difficulty::easy)) << c.name;

    // Missing or null moves read as 0, while the saved board is kept with the blank at index 4.
    for (const json& save : { players::withoutField(good, "moves"), with("moves", nullptr) }) {
        const auto restored = SlidingPuzzleEngine::fromJson(save, Difficulty::easy);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->moves(), 0);
        EXPECT_EQ(restored->blankIndex(), 4);
    }

    // A board of the wrong length: a fresh puzzle that keeps the saved moves.
    const auto fresh = SlidingPuzzleEngine::fromJson(with("board", json { 1, 2, 0 }), Difficulty::easy);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->moves(), 9);
    EXPECT_EQ(boardOf(*fresh).size(), 9u);
    EXPECT_FALSE(fresh->isWon());

    // Values are not checked; a board without a blank is playable only in that nothing moves.
    const auto blankless
        = SlidingPuzzleEngine::fromJson(with("board", json { 1, 2, 3, 4, 5, 6, 7, 8, 9 }), Difficulty::easy);
    ASSERT_TRUE(blankless);
    // With no 0 on the board, the blank index is -1 and blankPos is empty.
    EXPECT_EQ(blankless->blankIndex(), -1);
    EXPECT_FALSE(blankless->blankPos());
    EXPECT_FALSE(blankless->isWon());
}

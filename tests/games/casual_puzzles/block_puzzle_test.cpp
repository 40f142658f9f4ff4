// The block puzzle: shapes and pools, placement and its refusals, line clears and their score, the tray's
// refill, the end of the game and saved games.
#include "casual_players.h"
#include "games/block_puzzle/logic/block_puzzle_engine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

using namespace tavlorin;
using games::Difficulty;
using nlohmann::json;

namespace {

using TrayIds = std::vector<std::optional<int>>;

// An 8 × 8 board with cells filled where `filled(row, col)` holds (colour 3).
template <class Filled> std::vector<int> boardWhere(Filled filled, int size = 8)
{
    // Row-major: index = row × size + col, with 0 for empty.
    std::vector<int> board(std::size_t(size * size), 0);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            if (filled(row, col))
                board[std::size_t(row * size + col)] = 3;
    return board;
}

// Empty cells only where row + col is a multiple of 3: none of them touch, every line keeps two or more.
std::vector<int> isolatedHoles()
{
    // Side neighbours differ by one in row + col, so no two holes share a side. The tray tests
    // rely on this to leave the single-cell shape as the only one that can be placed.
    return boardWhere([](int row, int col) { return (row + col) % 3 != 0; });
}

// Builds an engine from a fixed board, fixed tray ids and a starting score instead of a seed.
BlockPuzzleEngine engineWith(Difficulty difficulty, std::vector<int> board, TrayIds tray, int score = 0)
{
    return BlockPuzzleEngine(difficulty, { .initialBoard = std::move(board), .initialScore = score,
        .initialTrayIds = std::move(tray) });
}

std::optional<int> idAt(const BlockPuzzleEngine& engine, int slot)
{
    // Returns the id of the shape in tray slot `slot`, or none when the slot is empty.
    const auto& shape = engine.tray()[std::size_t(slot)];
    return shape ? std::optional<int>(shape->id) : std::nullopt;
}

int filledCells(const BlockPuzzleEngine& engine)
{
    // Counts every non-zero cell, whether it holds a placed colour or an obstacle.
    return int(std::count_if(engine.board().begin(), engine.board().end(), [](int v) { return v != 0; }));
}

} // namespace

TEST(BlockPuzzle, TheFourteenShapesHaveTheirBoxesAndColours)
{
    // Ten of the fourteen shapes are spot-checked for id, cell count, bounding box (rows × cols)
    // and colour.
    const auto& shapes = BlockShape::all();
    ASSERT_EQ(shapes.size(), 14u);
    const struct {
        int id, cells, rows, cols, color;
    } cases[] = { { 0, 1, 1, 1, 1 }, { 2, 2, 2, 1, 2 }, { 3, 3, 1, 3, 3 }, { 5, 4, 2, 2, 4 }, { 6, 3, 2, 2, 5 },
        { 9, 4, 4, 1, 6 }, { 10, 4, 2, 3, 7 }, { 11, 4, 3, 2, 8 }, { 12, 4, 2, 3, 1 }, { 13, 9, 3, 3, 4 } };
    for (const auto& c : cases) {
        const BlockShape& shape = shapes[std::size_t(c.id)];
        EXPECT_EQ(shape.id, c.id);
        EXPECT_EQ(int(shape.cells.size()), c.cells) << c.id;
        EXPECT_EQ(std::pair(shape.rows(), shape.cols()), std::pair(c.rows, c.cols)) << c.id;
        EXPECT_EQ(shape.colorIndex, c.color) << c.id;
    }
    // Shape 12's last cell sits at (1, 2), which fixes which corner of its 2 × 3 box it fills.
    EXPECT_EQ(shapes[12].cells.back(), (games::GridCell { 1, 2 }));
}

TEST(BlockPuzzle, FreshGamesDealFromTheirPoolAndExpertAddsFiveObstacles)
{
    // Each row gives a difficulty's board side, the highest shape id it deals and its obstacle
    // count; easy uses a 10 × 10 board and ids 0 to 9.
    const struct {
        Difficulty difficulty;
        int size, highestId, obstacles;
    } cases[] = { { Difficulty::easy, 10, 9, 0 }, { Difficulty::normal, 8, 12, 0 }, { Difficulty::hard, 8, 13, 0 },
        { Difficulty::expert, 8, 13, 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(games::difficultyName(c.difficulty).data());
        std::set<int> dealt;
        for (std::uint64_t seed = 0; seed < 200; ++seed) {
            const BlockPuzzleEngine engine(c.difficulty, { .seed = seed });
            ASSERT_EQ(engine.size(), c.size);
            for (int slot = 0; slot < 3; ++slot)
                dealt.insert(*idAt(engine, slot));
            ASSERT_EQ(filledCells(engine), c.obstacles);
            // Every filled cell of a fresh board is an obstacle, stored as 8, and expert has
            // exactly five.
            ASSERT_EQ(std::count(engine.board().begin(), engine.board().end(), 8), c.obstacles);
            EXPECT_EQ(engine.score(), 0);
        }
        EXPECT_EQ(*dealt.rbegin(), c.highestId);
        // The largest id equals highestId and the set holds highestId + 1 ids, so every id from 0
        // up was dealt in some slot over the 200 seeds.
        EXPECT_EQ(int(dealt.size()), c.highestId + 1);
    }
    // Two engines from seed 5 must save the same. Their tray and obstacles are then pinned: the
    // obstacles sit at cells (0, 4), (0, 5), (0, 7), (3, 2) and (7, 0).
    const BlockPuzzleEngine a(Difficulty::expert, { .seed = 5 }), b(Difficulty::expert, { .seed = 5 });
    EXPECT_EQ(a.toJson(), b.toJson());
    EXPECT_EQ(a.toJson()["tray"].dump(), "[1,1,6]");
    std::vector<int> obstacles;
    for (int i = 0; i < 64; ++i)
        if (a.board()[std::size_t(i)] == 8)
            obstacles.push_back(i);
    EXPECT_EQ(obstacles, (std::vector<int> { 4, 5, 7, 26, 56 }));
}

TEST(BlockPuzzle, PlacementsScoreTheirCellsAndTheSquareOfTheLinesCleared)
{
    // A placement scores 10 per cell placed plus 100 × lines². E.g. the 2 × 2 square (4 cells)
    // ending a row and a column gives 40 + 100 × 4 = 440, and the 3 × 3 ending three rows gives 90
    // + 900 = 990.
    const struct {
        const char* name;
        Difficulty difficulty;
        std::vector<int> board;
        int shape, row, col;
        int lines, score, filledAfter;
    } cases[] = {
        { "single cell, no line", Difficulty::normal, boardWhere([](int, int) { return false; }), 0, 4, 4, 0, 10, 1 },
        { "bar of three ends row 0", Difficulty::normal, boardWhere([](int r, int c) { return r == 0 && c >= 3; }), 3,
            0, 0, 1, 130, 0 },
        { "2 × 2 ends row 1 and column 0", Difficulty::normal,
            boardWhere([](int r, int c) { return (r == 1 && c >= 2) || (c == 0 && r >= 2); }), 5, 0, 0, 2, 440, 1 },
        { "3 × 3 ends three rows", Difficulty::hard, boardWhere([](int r, int c) { return r <= 2 && c >= 3; }), 13, 0,
            0, 3, 990, 0 },
        { "obstacles clear with their line", Difficulty::expert,
            boardWhere([](int r, int c) { return r == 7 && c != 7; }), 2, 6, 7, 1, 120, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from score 5, with its shape in slot 0 and shape 0 in slots 1 and 2.
        // The tray is never emptied, so no refill changes the check.
        auto engine = engineWith(c.difficulty, c.board, { c.shape, 0, 0 }, 5);
        const auto result = engine.place(0, c.row, c.col);
        EXPECT_EQ(result, (BlockPlacementResult { .placed = true, .linesCleared = c.lines }));
        EXPECT_EQ(engine.score(), 5 + c.score);
        // filledAfter counts what survives the clear, e.g. in the vertical two-cell case only (6,
        // 7) stays once row 7 goes.
        EXPECT_EQ(filledCells(engine), c.filledAfter);
        EXPECT_FALSE(engine.tray()[0]) << "the slot is emptied";
    }
    // The crossing cell of a cleared row and column goes, and so does the rest of both lines.
    auto engine = engineWith(Difficulty::normal, boardWhere([](int r, int c) { return (r == 1 && c >= 2) || (c == 0 && r >= 2); }),
        { 5, std::nullopt, std::nullopt });
    // The square at (0, 0) fills (0, 0)–(1, 1) and completes row 1 and column 0 at once. Both
    // lines clear, including the shared cell (1, 0).
    engine.place(0, 0, 0);
    EXPECT_EQ(engine.cellAt(0, 1), 4) << "the one cell of the square in neither line";
    // Removed with row 1.
    EXPECT_EQ(engine.cellAt(1, 1), 0);
    // Removed with column 0.
    EXPECT_EQ(engine.cellAt(5, 0), 0);
}

TEST(BlockPuzzle, PlacementsOffTheBoardOrOverFilledCellsAreRefused)
{
    // (3, 3) is filled and (5, 5) holds an obstacle; slot 0 has the 1 × 3 bar, slot 1 the 2 × 2
    // square and slot 2 nothing.
    auto board = boardWhere([](int r, int c) { return r == 3 && c == 3; });
    board[std::size_t(5 * 8 + 5)] = 8;
    auto engine = engineWith(Difficulty::expert, board, { 3, 5, std::nullopt }, 40);
    const auto before = engine.toJson();
    const struct {
        int slot, row, col;
    } refused[] = { { 0, 0, 6 }, { 0, 3, 2 }, { 1, 4, 4 }, { 1, 7, 0 }, { 1, -1, 0 }, { 2, 0, 0 }, { 3, 0, 0 },
        { -1, 0, 0 } };
    // Refused, in order: the bar running past column 7, the bar over (3, 3), the square over the
    // obstacle, the square past row 7, a negative row, the empty slot 2, and slots 3 and −1
    // outside the tray.
    for (const auto& r : refused) {
        EXPECT_FALSE(engine.place(r.slot, r.row, r.col).placed) << r.slot << ":" << r.row << "," << r.col;
        // The second call checks that a refused try does not report game over either.
        EXPECT_FALSE(engine.place(r.slot, r.row, r.col).gameOver);
    }
    // Comparing whole saves shows the refusals changed nothing: board, tray and the score of 40
    // are all the same.
    EXPECT_EQ(engine.toJson(), before);
}

TEST(BlockPuzzle, TheTrayRefillsOnlyWhenItsLastPieceIsPlaced)
{
    // Tray {0, 1, empty}: placing slot 0 leaves one piece, and that tray is not topped up.
    auto engine = engineWith(Difficulty::normal, boardWhere([](int, int) { return false; }), { 0, 1, std::nullopt });
    engine.place(0, 0, 0);
    EXPECT_EQ(std::tuple(idAt(engine, 0), idAt(engine, 1), idAt(engine, 2)),
        std::tuple(std::optional<int>(), std::optional<int>(1), std::optional<int>()))
        << "two left are never topped up";
    // Placing the last piece empties the tray, and only then are all three slots dealt again.
    engine.place(1, 2, 2);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(idAt(engine, slot)) << slot;

    // On a board of lone holes only the single cell fits; a tray dealt without one gets it in slot 0.
    int replaced = 0;
    for (std::uint64_t seed = 0; seed < 100; ++seed) {
        // Each tray is dealt on a board where only the single cell fits, so hasAnyValidMove must
        // hold for every seed.
        const BlockPuzzleEngine dealt(Difficulty::hard, { .initialBoard = isolatedHoles(), .seed = seed });
        ASSERT_TRUE(dealt.hasAnyValidMove());
        // When neither slot 1 nor slot 2 holds the single cell, slot 0 must. The count shows this
        // case comes up in more than half of the 100 seeds, so it is really exercised.
        const bool singleElsewhere = idAt(dealt, 1) == 0 || idAt(dealt, 2) == 0;
        if (!singleElsewhere) {
            EXPECT_EQ(idAt(dealt, 0), 0) << seed;
            ++replaced;
        }
    }
    EXPECT_GT(replaced, 50);
}

TEST(BlockPuzzle, TheGameEndsWhenNoPieceLeftInTheTrayFits)
{
    // A hard board of lone holes, with tray {single, square, bar} and score 100.
    auto engine = engineWith(Difficulty::hard, isolatedHoles(), { 0, 5, 3 }, 100);
    EXPECT_TRUE(engine.hasAnyValidMove());
    // The square fits nowhere but the single still does, so the refusal is a plain all-false
    // result, not game over.
    EXPECT_EQ(engine.place(1, 0, 0), (BlockPlacementResult {})) << "the square does not fit, a piece still does";
    // (0, 0) is a hole. Filling it completes no line and scores 10. The square and bar are left,
    // and neither fits, so this placement itself reports game over.
    EXPECT_EQ(engine.place(0, 0, 0), (BlockPlacementResult { .placed = true, .gameOver = true }));
    EXPECT_EQ(engine.score(), 110);
    EXPECT_FALSE(engine.hasAnyValidMove());
    // Once the game is over, placements are refused and the result repeats gameOver.
    EXPECT_EQ(engine.place(1, 0, 3), (BlockPlacementResult { .gameOver = true }));
}

TEST(BlockPuzzle, SavesRoundTripAndBrokenOnesGiveNothing)
{
    // Tray ids 15 and −1 lie outside 0..13. They are read modulo 14 as 1 and 13, and the save
    // keeps the reduced ids.
    auto engine = engineWith(Difficulty::normal, boardWhere([](int r, int) { return r == 7; }), { 15, std::nullopt, -1 }, 70);
    EXPECT_EQ(idAt(engine, 0), 1) << "ids are read modulo 14";
    EXPECT_EQ(idAt(engine, 2), 13);
    const json save = engine.toJson();
    EXPECT_EQ(save["tray"].dump(), "[1,null,13]");
    EXPECT_EQ(save["difficulty"], "normal");
    EXPECT_EQ(save["score"], 70);
    EXPECT_EQ(save["board"].size(), 64u);
    EXPECT_EQ(engine.toJson().dump().substr(0, 31), R"({"difficulty":"normal","board":)") << "keys in field order";
    const auto restored = BlockPuzzleEngine::fromJson(save, Difficulty::normal);
    ASSERT_TRUE(restored);
    // Restoring the save and saving again gives back the same JSON.
    EXPECT_EQ(json(restored->toJson()), save);

    const auto broken = [&](const char* key, json value) { return players::withField(save, key, std::move(value)); };
    // Refused: another difficulty, a missing or string score, a missing board, a 3-cell board, 64
    // string cells, a 2-slot tray, a string id, a missing tray and an empty object.
    const json cases[] = {
        broken("difficulty", "hard"),
        broken("score", json::value_t::discarded),
        broken("score", "70"),
        broken("board", json::value_t::discarded),
        broken("board", json::array({ 0, 0, 0 })), // another size
        broken("board", std::vector<json>(64, "0")),
        broken("tray", json::array({ 1, 2 })),
        broken("tray", json::array({ 1, "2", 3 })),
        broken("tray", json::value_t::discarded),
        json::object(),
    };
    for (const json& c : cases)
        EXPECT_FALSE(BlockPuzzleEngine::fromJson(c, Difficulty::normal)) << c.dump().substr(0, 80);
}

// Match-3 rules: the deal, swap acceptance, match shapes, cascade points, reshuffles and both ends.
#include "games/match_3/logic/match_3_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tavlorin;
using games::Difficulty;

namespace {

// A board without any line: kinds 4 to 6 cycling along rows and columns, with chosen cells overwritten.
std::vector<int> boardWith(std::initializer_list<std::tuple<int, int, int>> cells)
{
    std::vector<int> board(64);
    // The board is 8 by 8 and stored row by row, so cell (row, col) sits at index row * 8 + col.
    // For example, (7,3) is 59. Stepping one column adds 2 mod 3 and stepping one row adds 1 mod
    // 3, so no two neighbours in a row or column share a kind and no line can form. Row 0 reads 4,
    // 6, 5, 4, 6, 5, 4, 6.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            board[std::size_t(row * 8 + col)] = 4 + (row + 2 * col) % 3;
    // Kinds 1 to 3 never appear in the background, so any line comes only from these overwrites. A
    // cell listed twice keeps its last kind.
    for (const auto& [row, col, kind] : cells)
        board[std::size_t(row * 8 + col)] = kind;
    return board;
}

// The options arrive by value, so the caller's copy keeps its own board. Every engine made here
// plays normal difficulty, which starts with 25 moves and a target of 1800.
Match3Engine engineWith(std::vector<int> board, Match3Engine::Options options = Match3Engine::Options {})
{
    options.initialBoard = std::move(board);
    // A seed that tests false is replaced with 5, so engines built without one still get a fixed
    // seed.
    if (!options.seed)
        options.seed = 5;
    return Match3Engine(Difficulty::normal, options);
}

// A board has a line exactly when findMatches reports at least one cell.
bool hasLine(const std::vector<int>& board) { return !Match3Engine::findMatches(board).empty(); }

} // namespace

TEST(Match3Rules, DifficultyTables)
{
    // Each row reads difficulty, number of kinds, starting moves and target score.
    const std::tuple<Difficulty, int, int, int> rows[] = { { Difficulty::easy, 5, 30, 1200 },
        { Difficulty::normal, 6, 25, 1800 }, { Difficulty::hard, 6, 22, 2400 }, { Difficulty::expert, 7, 20, 3000 } };
    for (const auto& [difficulty, kinds, moves, target] : rows) {
        // Only seed 1 is dealt, so the table is checked for that seed alone.
        const Match3Engine engine(difficulty, { .seed = 1 });
        EXPECT_EQ(std::tuple(engine.colorCount(), engine.movesLeft(), engine.targetScore(), engine.score()),
            std::tuple(kinds, moves, target, 0));
    }
}

TEST(Match3Rules, EveryDealHasNoLineAMoveAndOnlyItsKinds)
{
    for (const Difficulty difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        // There are 150 seeds for each of four difficulties, 600 deals in all, and the failing
        // seed is printed.
        for (std::uint64_t seed = 0; seed < 150; ++seed) {
            const Match3Engine engine(difficulty, { .seed = seed });
            ASSERT_FALSE(hasLine(engine.board())) << seed;
            // findHint answers something that tests false when no swap makes a line, so this
            // demands at least one move on every fresh deal.
            ASSERT_TRUE(engine.findHint()) << seed;
            // Kinds run from 1 up to colorCount, so an empty cell (0) is not allowed in a deal.
            ASSERT_TRUE(std::all_of(engine.board().begin(), engine.board().end(),
                [&](int kind) { return kind >= 1 && kind <= engine.colorCount(); }));
        }
    }
}

TEST(Match3Rules, ASeedDealsTheSameBoardEverywhere)
{
    EXPECT_EQ(Match3Engine(Difficulty::normal, { .seed = 20261214 }).board(),
        Match3Engine(Difficulty::normal, { .seed = 20261214 }).board());
    // Pins the exact deal of this seed, so any change to the dealing sequence shows up here, not
    // only a loss of repeatability.
    const std::vector<int> golden = { 6, 1, 1, 4, 2, 2, 6, 6, 3, 5, 1, 2, 1, 2, 2, 5, 1, 2, 2, 5, 1, 5, 3, 4, 1, 3, 5, 6,
        4, 6, 2, 4, 2, 4, 2, 3, 3, 6, 5, 5, 2, 1, 4, 3, 6, 2, 1, 5, 6, 3, 2, 1, 4, 1, 1, 3, 3, 3, 6, 3, 2, 4, 6, 1 };
    EXPECT_EQ(Match3Engine(Difficulty::normal, { .seed = 20261214 }).board(), golden);
}

TEST(Match3Rules, OnlyNeighbouringSwapsThatMakeALineAreAccepted)
{
    // (7,2) with (7,3) lines up three 1s in the bottom row.
    const auto board = boardWith({ { 7, 0, 1 }, { 7, 1, 1 }, { 7, 2, 2 }, { 7, 3, 1 } });
    // Each case is a pair of cells and whether the engine should take the swap.
    struct Case {
        const char* name;
        int r1, c1, r2, c2;
        bool accepted;
    } cases[] = {
        { "making a line", 7, 2, 7, 3, true },
        { "the same pair backwards", 7, 3, 7, 2, true },
        { "the same cell", 7, 2, 7, 2, false },
        { "diagonal", 7, 2, 6, 3, false },
        { "two apart", 7, 1, 7, 3, false },
        { "off the board", 7, 7, 7, 8, false },
        { "no line", 0, 0, 0, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case means a refused swap is checked against the untouched board and
        // an accepted one cannot leak into the next case.
        Match3Engine engine = engineWith(board);
        const Match3SwapResult result = engine.swap(c.r1, c.c1, c.r2, c.c2);
        EXPECT_EQ(result.accepted, c.accepted);
        if (c.accepted) {
            // Normal difficulty starts at 25 moves, so one accepted swap leaves 24.
            EXPECT_EQ(engine.movesLeft(), 24);
            // The three 1s alone give 3 × 30 × round 1 = 90. Further cascade rounds can only add
            // to that.
            EXPECT_GE(engine.score(), 90);
        } else {
            EXPECT_EQ(engine.board(), board) << "a refused swap changes nothing";
            // A refused swap costs no move and scores nothing.
            EXPECT_EQ(std::tuple(engine.movesLeft(), engine.score()), std::tuple(25, 0));
        }
    }
}

// findMatches answers the indices of all matched cells in ascending order, listing a cell once
// even when a row and a column line share it.
TEST(Match3Rules, LineShapesCountEachCellOnce)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int>> cells;
        std::vector<int> matched;
    } cases[] = {
        { "row of three", { { 0, 0, 1 }, { 0, 1, 1 }, { 0, 2, 1 } }, { 0, 1, 2 } },
        { "column of four", { { 2, 5, 2 }, { 3, 5, 2 }, { 4, 5, 2 }, { 5, 5, 2 } }, { 21, 29, 37, 45 } },
        { "row ending at the edge", { { 3, 5, 1 }, { 3, 6, 1 }, { 3, 7, 1 } }, { 29, 30, 31 } },
        { "L of five", { { 0, 0, 1 }, { 1, 0, 1 }, { 2, 0, 1 }, { 2, 1, 1 }, { 2, 2, 1 } }, { 0, 8, 16, 17, 18 } },
        { "T of five", { { 0, 3, 2 }, { 0, 4, 2 }, { 0, 5, 2 }, { 1, 4, 2 }, { 2, 4, 2 } }, { 3, 4, 5, 12, 20 } },
        { "cross of five", { { 3, 3, 3 }, { 4, 2, 3 }, { 4, 3, 3 }, { 4, 4, 3 }, { 5, 3, 3 } }, { 27, 34, 35, 36, 43 } },
        { "two is no line", { { 6, 0, 1 }, { 6, 1, 1 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the lineless background, so only its own cells can match. In the
        // L, column 0 (0, 8, 16) and row 2 (16, 17, 18) share cell 16, which is listed once,
        // giving five cells.
        std::vector<int> board = boardWith({});
        for (const auto& [row, col, kind] : c.cells)
            board[std::size_t(row * 8 + col)] = kind;
        EXPECT_EQ(Match3Engine::findMatches(board), c.matched);
    }
    std::vector<int> withHoles = boardWith({});
    // Three 0s side by side would make a row of three if empty cells counted.
    withHoles[0] = withHoles[1] = withHoles[2] = 0;
    EXPECT_TRUE(Match3Engine::findMatches(withHoles).empty()) << "empty cells never form a line";
}

TEST(Match3Rules, AnLOfFiveScores150InTheFirstRound)
{
    // Swapping (2,2) and (2,3) brings a 1 into the corner of an L.
    Match3Engine engine
        = engineWith(boardWith({ { 0, 2, 1 }, { 1, 2, 1 }, { 2, 0, 1 }, { 2, 1, 1 }, { 2, 2, 3 }, { 2, 3, 1 } }));
    // After the swap, column 2 holds 1s at indices 2, 10 and 18, and row 2 holds them at 16, 17
    // and 18. The shared corner 18 counts once, so five cells clear.
    ASSERT_TRUE(engine.swap(2, 2, 2, 3).accepted);
    // Guards the index below, so an empty cascade fails here instead of reading past the end.
    ASSERT_FALSE(engine.lastCascade().empty());
    EXPECT_EQ(engine.lastCascade()[0].cleared, (std::vector<int> { 2, 10, 16, 17, 18 }));
    // 5 cells × 30 × round 1 = 150.
    EXPECT_EQ(engine.lastCascade()[0].points, 150);
}

TEST(Match3Rules, CascadeRoundsScoreCellsTimesThirtyTimesTheRound)
{
    // Clearing the bottom row's three 1s drops the 3s of row 5 beside the 3 at (6,3): a second round.
    Match3Engine engine = engineWith(
        boardWith({ { 7, 0, 1 }, { 7, 1, 1 }, { 7, 2, 2 }, { 7, 3, 1 }, { 6, 3, 3 }, { 5, 1, 3 }, { 5, 2, 3 } }));
    // The swap turns the bottom row into 1, 1, 1, 2.
    ASSERT_TRUE(engine.swap(7, 2, 7, 3).accepted);
    const auto& rounds = engine.lastCascade();
    // At least two rounds are needed, since the refill from above may cascade further.
    ASSERT_GE(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].cleared, (std::vector<int> { 56, 57, 58 }));
    EXPECT_EQ(rounds[0].points, 90);
    // Columns 0 to 2 drop one row, so the 3s from (5,1) and (5,2) land at indices 49 and 50. That
    // puts them next to the 3 at 51 in column 3, which did not move.
    EXPECT_EQ(rounds[1].cleared, (std::vector<int> { 49, 50, 51 }));
    // 3 cells × 30 × round 2 = 180.
    EXPECT_EQ(rounds[1].points, 180);
    int sum = 0;
    for (std::size_t k = 0; k < rounds.size(); ++k) {
        // Round k, counted from 1, scores cleared cells × 30 × k.
        EXPECT_EQ(rounds[k].points, int(rounds[k].cleared.size()) * 30 * int(k + 1));
        sum += rounds[k].points;
    }
    // The engine started at 0, so its score equals the sum of all rounds.
    EXPECT_EQ(engine.score(), sum);
    // The gems of columns 0 to 2 fell one row; the new gem of each came from above the top.
    EXPECT_EQ(rounds[0].fromRow[std::size_t(7 * 8 + 0)], 6);
    EXPECT_EQ(rounds[0].fromRow[0], -1);
    EXPECT_EQ(rounds[0].fromRow[std::size_t(7 * 8 + 3)], 7) << "an untouched column stays";
}

TEST(Match3Rules, PlayedMovesAlwaysLeaveAStableBoardWithAMoveOrAShuffle)
{
    // Many random games: every cascade's rounds score by the rule, and no board without a move stays.
    int rounds = 0, beyondFirst = 0;
    // There are 40 expert games, each played by taking the hint every turn until it is won or
    // lost.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Match3Engine engine(Difficulty::expert, { .seed = seed });
        // An accepted swap uses a move, as the swap cases above check, so every game ends within
        // expert's 20 moves.
        while (!engine.isWon() && !engine.isLost()) {
            const auto hint = engine.findHint();
            ASSERT_TRUE(hint);
            const int before = engine.score();
            // Any hint findHint gives must be a swap the engine accepts.
            ASSERT_TRUE(engine.swap(hint->first.row, hint->first.col, hint->second.row, hint->second.col).accepted);
            int sum = 0;
            for (std::size_t k = 0; k < engine.lastCascade().size(); ++k) {
                const auto& round = engine.lastCascade()[k];
                ASSERT_EQ(round.points, int(round.cleared.size()) * 30 * int(k + 1));
                sum += round.points;
                // Counts the rounds after the first, to prove these games really exercised
                // cascades.
                beyondFirst += k > 0;
            }
            // The total is only reported in the failure message.
            rounds += int(engine.lastCascade().size());
            ASSERT_EQ(engine.score(), before + sum);
            // After a cascade, no line may be left on the board.
            ASSERT_FALSE(hasLine(engine.board()));
            // While the game goes on, a move must exist, either left by the cascade or made by a
            // reshuffle.
            if (!engine.isWon() && !engine.isLost()) {
                ASSERT_TRUE(engine.findHint());
            }
        }
    }
    EXPECT_GT(beyondFirst, 0) << "some refills cascade (" << rounds << " rounds)";
}

TEST(Match3Rules, ShuffleKeepsTheGemsAndLeavesAMoveWithoutALine)
{
    // Two-by-two blocks of seven kinds: no swap can line anything up.
    std::vector<int> stuck(64);
    // Each 2 by 2 block gets kind 1 + (col/2 + 3 × row/2) mod 7. Row 0 reads 1, 1, 2, 2, 3, 3, 4,
    // 4, and row 2 begins 4, 4, 5, 5.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            stuck[std::size_t(row * 8 + col)] = 1 + ((col / 2) + 3 * (row / 2)) % 7;
    // Expert has 7 kinds, the same seven the blocks use.
    Match3Engine engine(Difficulty::expert, { .seed = 3, .initialBoard = stuck });
    // Confirms the board really has no move before shuffling, so the hint afterwards is the
    // shuffle's doing.
    ASSERT_FALSE(engine.findHint());
    engine.shuffle();
    EXPECT_FALSE(hasLine(engine.board()));
    EXPECT_TRUE(engine.findHint());
    // Equal multisets mean the same count of every kind before and after.
    std::multiset<int> a(stuck.begin(), stuck.end()), b(engine.board().begin(), engine.board().end());
    EXPECT_EQ(a, b) << "a reshuffle only rearranges";
}

TEST(Match3Rules, HintIsTheFirstSwapInReadingOrder)
{
    Match3Engine engine = engineWith(boardWith({ { 7, 0, 1 }, { 7, 1, 1 }, { 7, 2, 2 }, { 7, 3, 1 } }));
    const auto hint = engine.findHint();
    ASSERT_TRUE(hint);
    // Copied after findHint but before the swap, so it shows whether findHint itself changed the
    // board.
    const std::vector<int> before = engine.board();
    EXPECT_TRUE(engine.swap(hint->first.row, hint->first.col, hint->second.row, hint->second.col).accepted);
    EXPECT_EQ(before, boardWith({ { 7, 0, 1 }, { 7, 1, 1 }, { 7, 2, 2 }, { 7, 3, 1 } })) << "findHint left it";

    using Cell = games::GridCell;
    struct Case {
        const char* name;
        std::vector<int> board;
        std::pair<Cell, Cell> expected;
    };
    // From these cases, findHint scans cells row by row and left to right. From each cell it tries
    // the right neighbour before the one below, and answers the first swap that makes a line.
    const Case cases[] = {
        // (2, 6) <-> (2, 7) lines up 1s in row 2; (6, 2) <-> (6, 3) lines up 2s in row 6, in an earlier column.
        { "rows before columns",
            boardWith({ { 2, 4, 1 }, { 2, 5, 1 }, { 2, 7, 1 }, { 6, 0, 2 }, { 6, 1, 2 }, { 6, 3, 2 } }),
            { Cell { 2, 6 }, Cell { 2, 7 } } },
        // From (3, 3) both neighbours make a line: 1s along row 3, 2s down column 3.
        { "the right neighbour before the one below",
            boardWith({ { 3, 1, 1 }, { 3, 2, 1 }, { 3, 4, 1 }, { 1, 3, 2 }, { 2, 3, 2 }, { 4, 3, 2 } }),
            { Cell { 3, 3 }, Cell { 3, 4 } } },
    };
    for (const Case& c : cases) {
        // A fresh engine per case, all sharing the fixed seed.
        const auto found = engineWith(c.board).findHint();
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(std::tuple(found->first.row, found->first.col, found->second.row, found->second.col),
            std::tuple(c.expected.first.row, c.expected.first.col, c.expected.second.row, c.expected.second.col))
            << c.name;
    }
}

TEST(Match3Rules, TheLastMoveWinsOnTheTargetAndLosesBelowIt)
{
    const auto board = boardWith({ { 7, 0, 1 }, { 7, 1, 1 }, { 7, 2, 2 }, { 7, 3, 1 } });
    // The score starts 90 short of the normal target of 1800, so the three 1s alone reach it with
    // the last move.
    Match3Engine winner = engineWith(board, { .movesLeft = 1, .score = 1800 - 90 });
    const Match3SwapResult win = winner.swap(7, 2, 7, 3);
    EXPECT_TRUE(win.accepted && win.won && !win.lost);
    EXPECT_EQ(winner.movesLeft(), 0);

    // The same move from a score of 0 ends far below 1800 and uses the only move, so the game is
    // lost.
    Match3Engine loser = engineWith(board, { .movesLeft = 1 });
    const Match3SwapResult loss = loser.swap(7, 2, 7, 3);
    EXPECT_TRUE(loss.accepted && !loss.won && loss.lost);
    // The board still holds a move, so the refusal below comes from the ended game, not from the
    // board.
    const auto hint = loser.findHint();
    ASSERT_TRUE(hint);
    const Match3SwapResult after = loser.swap(hint->first.row, hint->first.col, hint->second.row, hint->second.col);
    // A swap after the end is refused, yet the result still reports the loss.
    EXPECT_TRUE(!after.accepted && after.lost) << "nothing is accepted after the end";
}

// Go: suicide refused unless it captures, captures scored by chain, the early ends and the count, the
// computer's preference for points next to the player's stones, and seeded repeats.
#include "games/go_baduk/logic/go_baduk_engine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tavlorin;

namespace {

// Rows of '.', 'X' (the player's stones) and 'O' (the computer's), top row first.
using Picture = std::vector<std::string>;

GoBadukEngine position(const Picture& rows, int humanCaptures = 0, int aiCaptures = 0, int humanMoves = 0, int score = 0)
{
    std::vector<int> board;
    for (const std::string& row : rows)
        for (char c : row)
            board.push_back(c == 'X' ? GoBadukEngine::human : c == 'O' ? GoBadukEngine::ai : GoBadukEngine::empty);
    auto engine = GoBadukEngine::fromJson({ { "board", board }, { "humanCaptures", humanCaptures }, { "aiCaptures", aiCaptures },
                                              { "humanMoves", humanMoves }, { "score", score } },
        1);
    EXPECT_TRUE(engine);
    return *engine;
}

int stones(const GoBadukEngine& engine, int player)
{
    int count = 0;
    for (int row = 0; row < GoBadukEngine::size; ++row)
        for (int col = 0; col < GoBadukEngine::size; ++col)
            count += engine.cell(row, col) == player;
    return count;
}

const Picture emptyBoard(9, std::string(9, '.'));

// Three lone stones of the player each with the centre as their last liberty: the computer's best point.
const Picture threeInAtari = {
    ".........",
    ".........",
    "....O....",
    "...OXO...",
    "..OX.....",
    "...OXO...",
    "....O....",
    ".........",
    ".........",
};

} // namespace

TEST(GoBaduk, RefusedPlacementsChangeNothing)
{
    struct Case {
        const char* name;
        Picture rows;
        int row, col;
    };
    const Case cases[] = {
        { "corner with no liberty", { ".O.......", "O........", ".........", ".........", ".........", ".........", ".........",
                                        ".........", "........." },
            0, 0 },
        { "edge eye", { "O.O......", ".O.......", ".........", ".........", ".........", ".........", ".........", ".........",
                          "........." },
            0, 1 },
        { "filling the last liberty of the own chain", { "XXO......", "X.O......", "OOO......", ".........", ".........",
                                                         ".........", ".........", ".........", "........." },
            1, 1 },
        { "occupied point", emptyBoard, -1, -1 },
        { "off the board", emptyBoard, 9, 0 },
        { "off the board to the left", emptyBoard, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture rows = c.rows;
        int row = c.row, col = c.col;
        if (row == -1) {
            rows[4][4] = 'O';
            row = col = 4;
        }
        GoBadukEngine engine = position(rows);
        const auto before = engine.toJson();
        EXPECT_FALSE(engine.playHuman(row, col));
        EXPECT_EQ(engine.toJson(), before);
    }
}

TEST(GoBaduk, CapturesRemoveWholeChainsAndScoreEveryStone)
{
    struct Case {
        const char* name;
        Picture rows;
        int row, col;
        int captured;
    };
    const Case cases[] = {
        // The point has no liberty of its own, yet the stone takes both neighbours and stays.
        { "capture by a stone with no liberty", { ".OX......", "OX.......", "X........", ".........", ".........", ".........",
                                                    ".........", ".........", "........." },
            0, 0, 2 },
        { "chain of three on the edge", { "OOO......", "XXX......", ".........", ".........", ".........", ".........",
                                            ".........", ".........", "........." },
            0, 3, 3 },
        // One chain touching the new stone on four sides is taken once; eight captures also end the game.
        { "ring touching on every side", { "...XXX...", "..XOOOX..", "..XO.OX..", "..XOOOX..", "...XXX...", ".........",
                                             ".........", ".........", "........." },
            2, 4, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoBadukEngine engine = position(c.rows);
        const int aiBefore = stones(engine, GoBadukEngine::ai);
        ASSERT_TRUE(engine.playHuman(c.row, c.col));
        EXPECT_EQ(engine.cell(c.row, c.col), GoBadukEngine::human);
        EXPECT_EQ(engine.humanCaptures(), c.captured);
        EXPECT_EQ(engine.humanMoves(), 1);
        const bool ends = c.captured >= GoBadukEngine::captureGoal;
        EXPECT_EQ(engine.score(), 20 + 120 * c.captured + (ends ? 400 : 0));
        EXPECT_EQ(engine.winner(), ends ? GoBadukEngine::human : 0);
        EXPECT_EQ(stones(engine, GoBadukEngine::ai), aiBefore - c.captured + (ends ? 0 : 1)) << "the computer's one stone";
    }
}

TEST(GoBaduk, AKoMayBeTakenBackAtOnce)
{
    // The player takes the stone at the middle-left; the computer's best point is to take the new stone back.
    GoBadukEngine engine = position({ ".........", ".........", ".........", "...XO....", "..XO.O...", "...XO....", ".........",
        ".........", "........." });
    ASSERT_TRUE(engine.playHuman(4, 4));
    EXPECT_EQ(engine.humanCaptures(), 1);
    EXPECT_EQ(engine.lastAiMove(), 4 * 9 + 3);
    EXPECT_EQ(engine.aiCaptures(), 1);
    EXPECT_EQ(engine.cell(4, 4), GoBadukEngine::empty);
    EXPECT_EQ(engine.score(), 140);
}

TEST(GoBaduk, TheFortiethStoneAndTheFifthCaptureEndWithoutAReply)
{
    GoBadukEngine fortieth = position(emptyBoard, 0, 0, 39, 780);
    ASSERT_TRUE(fortieth.playHuman(4, 4));
    EXPECT_EQ(stones(fortieth, GoBadukEngine::ai), 0) << "no reply to the last stone";
    EXPECT_EQ(fortieth.winner(), GoBadukEngine::human);
    EXPECT_EQ(fortieth.score(), 780 + 20 + 400);
    EXPECT_FALSE(fortieth.playHuman(0, 0)) << "the game is over";

    GoBadukEngine fifth = position({ "O........", "X........", ".........", ".........", ".........", "OOOO.....", "OOO......",
                                       ".........", "........." },
        4, 0, 9, 200);
    ASSERT_TRUE(fifth.playHuman(0, 1));
    EXPECT_EQ(fifth.humanCaptures(), 5);
    EXPECT_EQ(stones(fifth, GoBadukEngine::ai), 7) << "no reply";
    // Player: 2 stones + 2 × 5 = 12; computer: 7 stones.
    EXPECT_EQ(fifth.winner(), GoBadukEngine::human);
    EXPECT_EQ(fifth.score(), 200 + 140 + 400);
}

TEST(GoBaduk, TheComputerTakesThePointNextToThePlayersStonesAndItsFifthCaptureEndsTheGame)
{
    struct Case {
        const char* name;
        int humanCaptures;
        const char* extraRow; // the bottom row, extra stones of the player that swing the count
        int winner;
    };
    const Case cases[] = {
        // Player: 9 + 1 stones + 2 × 4 = 18; computer: 8 stones + 2 × 5 = 18. Ties go to the player.
        { "level count", 4, "XXXXXXXXX", GoBadukEngine::human },
        // Player: 1 stone; computer: 18.
        { "computer ahead", 0, ".........", GoBadukEngine::ai },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture rows = threeInAtari;
        rows[8] = c.extraRow;
        GoBadukEngine engine = position(rows, c.humanCaptures, 2, 10, 500);
        ASSERT_TRUE(engine.playHuman(0, 0));
        EXPECT_EQ(engine.lastAiMove(), 4 * 9 + 4);
        EXPECT_EQ(engine.aiCaptures(), 5);
        EXPECT_EQ(engine.cell(3, 4), GoBadukEngine::empty);
        EXPECT_EQ(engine.winner(), c.winner);
        EXPECT_EQ(engine.score(), 520 + (c.winner == GoBadukEngine::human ? 400 : 0));
        EXPECT_FALSE(engine.playHuman(0, 8));
    }
}

TEST(GoBaduk, TheComputerPassesOverASuicidePoint)
{
    // The eye in the middle weighs most for the computer but would be suicide there.
    Picture rows = emptyBoard;
    rows[3][4] = rows[5][4] = rows[4][3] = rows[4][5] = 'X';
    GoBadukEngine engine = position(rows);
    ASSERT_TRUE(engine.playHuman(8, 8));
    EXPECT_EQ(engine.cell(4, 4), GoBadukEngine::empty);
    EXPECT_EQ(stones(engine, GoBadukEngine::ai), 1);
    ASSERT_TRUE(engine.lastAiMove());
    EXPECT_NE(*engine.lastAiMove(), 4 * 9 + 4);
}

TEST(GoBaduk, ASeedRepeatsItsGameAndResetKeepsTheGenerator)
{
    const auto play = [](GoBadukEngine& engine) {
        std::vector<int> replies;
        for (int point = 0; point < 81 && engine.winner() == 0; ++point)
            if (engine.playHuman(point / 9, point % 9) && engine.lastAiMove())
                replies.push_back(*engine.lastAiMove());
        return replies;
    };
    GoBadukEngine first(2026), second(2026);
    const auto replies = play(first);
    EXPECT_EQ(play(second), replies);
    EXPECT_EQ(first.toJson(), second.toJson());
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies.front(), 3 * 9 + 4) << "golden: the first reply for seed 2026";
    EXPECT_NE(first.winner(), 0) << "played to its end";

    first.reset();
    EXPECT_EQ(first.toJson(), GoBadukEngine(5).toJson()) << "an empty board, every counter 0";
    EXPECT_EQ(first.humanMoves(), 0);
}

TEST(GoBaduk, SeededGamesReachBothEnds)
{
    int wins = 0, losses = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        GoBadukEngine engine(seed);
        // A greedy player: the point whose move (and the reply) leaves the best capture balance.
        while (engine.winner() == 0) {
            int best = -1, bestValue = -1000;
            for (int point = 0; point < 81; ++point) {
                GoBadukEngine trial = engine;
                if (!trial.playHuman(point / 9, point % 9))
                    continue;
                const int value = 3 * (trial.humanCaptures() - trial.aiCaptures()) + (trial.winner() == GoBadukEngine::human ? 50 : 0);
                if (value > bestValue) {
                    bestValue = value;
                    best = point;
                }
            }
            ASSERT_GE(best, 0) << "no point to play while the game goes on";
            ASSERT_TRUE(engine.playHuman(best / 9, best % 9));
        }
        EXPECT_LE(engine.humanMoves(), 40);
        (engine.winner() == GoBadukEngine::human ? wins : losses) += 1;
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

TEST(GoBaduk, TheLastTurnKeepsEachSidesPointAndWhatItTook)
{
    // The player takes the corner stone; the computer answers elsewhere.
    Picture corner = emptyBoard;
    corner[0] = "OX.......";
    GoBadukEngine taking = position(corner);
    ASSERT_TRUE(taking.playHuman(1, 0));
    EXPECT_EQ(taking.lastTurn().humanPoint, 9);
    EXPECT_EQ(taking.lastTurn().humanTook, std::vector<int> { 0 });
    ASSERT_TRUE(taking.lastTurn().aiPoint);
    EXPECT_EQ(taking.lastTurn().aiPoint, taking.lastAiMove());
    EXPECT_TRUE(taking.lastTurn().aiTook.empty());

    // The computer's answer in the middle takes the three stones in atari.
    GoBadukEngine taken = position(threeInAtari);
    ASSERT_TRUE(taken.playHuman(0, 0));
    EXPECT_TRUE(taken.lastTurn().humanTook.empty());
    EXPECT_EQ(taken.lastTurn().aiPoint, 4 * 9 + 4);
    std::vector<int> took = taken.lastTurn().aiTook;
    std::sort(took.begin(), took.end());
    EXPECT_EQ(took, (std::vector<int> { 3 * 9 + 4, 4 * 9 + 3, 5 * 9 + 4 }));

    // The fortieth stone ends the game before any answer; a refused stone keeps the record.
    GoBadukEngine last = position(emptyBoard, 0, 0, GoBadukEngine::humanMoveLimit - 1);
    ASSERT_TRUE(last.playHuman(4, 4));
    EXPECT_EQ(last.lastTurn().humanPoint, 40);
    EXPECT_FALSE(last.lastTurn().aiPoint);
    EXPECT_FALSE(last.playHuman(0, 0));
    EXPECT_EQ(last.lastTurn().humanPoint, 40);
    last.reset();
    EXPECT_EQ(last.lastTurn().humanPoint, -1);
}

// Reversi: the opening moves, turning in every closed direction, passes, the end with squares left, and the
// computer's weighing of turned discs against square values.
#include "games/reversi/logic/reversi_engine.h"
#include "pick_shares.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavlorin;
using games::Difficulty;
using Square = ReversiEngine::Square;

namespace {

// A position from eight rows of 'B', 'W' and '.', with `turn` to move.
ReversiEngine position(const std::array<const char*, 8>& rows, int turn, Difficulty difficulty = Difficulty::normal)
{
    std::vector<int> cells;
    for (const char* row : rows)
        for (int col = 0; col < 8; ++col)
            cells.push_back(row[col] == 'B' ? 1 : row[col] == 'W' ? 2 : 0);
    auto engine = ReversiEngine::fromJson({ { "difficulty", int(difficulty) }, { "cells", cells }, { "turn", turn } });
    EXPECT_TRUE(engine);
    return *engine;
}

} // namespace

TEST(Reversi, BlackOpensWithFourMovesAndRefusedMovesChangeNothing)
{
    ReversiEngine engine(Difficulty::normal, std::nullopt);
    EXPECT_EQ(engine.legalMoves(ReversiEngine::black), (std::vector<Square> { { 2, 3 }, { 3, 2 }, { 4, 5 }, { 5, 4 } }));
    const auto before = engine.toJson();
    for (const Square& refused : std::vector<Square> { { 3, 3 }, { 0, 0 }, { 2, 2 }, { -1, 0 }, { 8, 3 } })
        EXPECT_FALSE(engine.play(refused.first, refused.second)) << refused.first << "," << refused.second;
    EXPECT_EQ(engine.toJson(), before);
    ASSERT_TRUE(engine.play(2, 3));
    EXPECT_EQ(engine.countDiscs(ReversiEngine::black), 4);
    EXPECT_EQ(engine.countDiscs(ReversiEngine::white), 1);
    EXPECT_EQ(engine.turn(), ReversiEngine::white);
}

TEST(Reversi, AMoveTurnsEveryClosedDirection)
{
    auto engine = position({ "B..B..B.", ".W.W.W..", "..WWW...", "BWW.WWB.", "..WWW...", ".W.W.W..", "B..B..B.", "........" }, 1);
    EXPECT_EQ(engine.flippedBy(3, 3, ReversiEngine::black).size(), 16u);
    ASSERT_TRUE(engine.play(3, 3));
    EXPECT_EQ(engine.countDiscs(ReversiEngine::white), 0);
    EXPECT_EQ(engine.winner(), ReversiEngine::black) << "white is wiped out: neither can move";
    // An open line turns nothing.
    auto open = position({ "........", "........", "........", "...WW...", "........", "........", "........", "........" }, 1);
    EXPECT_TRUE(open.flippedBy(3, 5, ReversiEngine::black).empty());
}

TEST(Reversi, AColourWithoutAMovePassesAndTheGameEndsWhenNeitherCanMove)
{
    // White plays (0, 2), turning (0, 1); black then has no move, so white moves again.
    auto pass = position({ "WB......", "........", "........", "........", "........", "........", "........", "......BW" }, 2);
    EXPECT_EQ(pass.turn(), ReversiEngine::white);
    ASSERT_TRUE(pass.play(0, 2));
    EXPECT_EQ(pass.turn(), ReversiEngine::white) << "black passes";
    ASSERT_TRUE(pass.play(7, 5));
    EXPECT_EQ(pass.winner(), ReversiEngine::white) << "no black disc left";
    auto end = position({ "WW......", "........", "........", "........", "........", "........", "........", ".......B" }, 2);
    // White to move with nothing to turn and black cannot move either: over at once, squares left.
    EXPECT_EQ(end.winner(), ReversiEngine::white);
    // A full board split 32 : 32 is a draw.
    std::array<const char*, 8> full;
    full.fill("BBBBWWWW");
    EXPECT_EQ(position(full, 1).winner(), ReversiEngine::drawn);
}

TEST(Reversi, TheComputerWeighsTurnedDiscsAgainstSquareValues)
{
    // The corner (0, 0) turns one disc (key 102); (2, 7) on a square of value 10 turns ten (key 30).
    auto corner = position({ ".BW..W..", "......B.", "WBBBBBB.", "......B.", ".....B..", "....B...", "...W....", "........" }, 2);
    EXPECT_EQ(corner.moveKey(0, 0), 102);
    EXPECT_EQ(corner.flippedBy(2, 7, ReversiEngine::white).size(), 10u);
    EXPECT_EQ(corner.moveKey(2, 7), 30);
    EXPECT_EQ(corner.pickAiMove(), Square(0, 0));
    // Next to a corner on the diagonal, turning two discs: -40 + 4.
    auto xSquare = position({ "........", "........", "..B.....", "...B....", "....W...", "........", "........", "........" }, 2);
    EXPECT_EQ(xSquare.moveKey(1, 1), -36);
    // Equal keys: the first in board order.
    ReversiEngine start(Difficulty::hard, std::nullopt);
    ASSERT_TRUE(start.play(2, 3));
    const auto moves = start.legalMoves(ReversiEngine::white);
    int bestKey = -1000;
    Square expected;
    for (const auto& [r, c] : moves)
        if (start.moveKey(r, c) > bestKey) {
            bestKey = start.moveKey(r, c);
            expected = { r, c };
        }
    EXPECT_EQ(start.pickAiMove(), expected);
}

// Easy plays any legal square alike, where the others weigh them.
TEST(Reversi, TheEasyComputerPlaysEveryLegalSquareAlike)
{
    ReversiEngine engine(Difficulty::easy, 4);
    ASSERT_TRUE(engine.play(2, 3));
    test::expectUniformPicks(engine.legalMoves(ReversiEngine::white), [&] { return engine.pickAiMove(); }, 6000);
}

TEST(Reversi, AnEasySeededGameRepeats)
{
    const auto game = [](std::uint64_t seed) {
        ReversiEngine engine(Difficulty::easy, seed);
        for (int move = 0; move < 70 && engine.winner() == 0; ++move) {
            if (engine.turn() == ReversiEngine::black) {
                const auto moves = engine.legalMoves(ReversiEngine::black);
                EXPECT_TRUE(engine.play(moves.front().first, moves.front().second));
            } else {
                const auto reply = engine.pickAiMove();
                EXPECT_TRUE(reply && engine.play(reply->first, reply->second));
            }
        }
        EXPECT_NE(engine.winner(), 0);
        return engine.toJson();
    };
    EXPECT_EQ(game(3), game(3));
}

// Checkers: the opening steps, compulsory forward captures, crowning, a blocked side losing, kings that only
// walk about drawing, and the computer's preference for captures and the far row.
#include "games/checkers/logic/checkers_engine.h"
#include "pick_shares.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

namespace {

// A position from eight rows: 'r' red man, 'R' red king, 'd' dark man, 'D' dark king, '.' empty.
CheckersEngine position(const std::array<const char*, 8>& rows, int turn, Difficulty difficulty = Difficulty::normal)
{
    std::vector<int> cells;
    for (const char* row : rows)
        for (int col = 0; col < 8; ++col) {
            const char ch = row[col];
            cells.push_back(ch == 'r' ? 1 : ch == 'R' ? 2 : ch == 'd' ? -1 : ch == 'D' ? -2 : 0);
        }
    auto engine = CheckersEngine::fromJson({ { "difficulty", int(difficulty) }, { "cells", cells }, { "turn", turn } });
    EXPECT_TRUE(engine);
    return *engine;
}

CheckerMove move(int fr, int fc, int tr, int tc) { return { fr, fc, tr, tc, std::nullopt, std::nullopt }; }

} // namespace

TEST(Checkers, RedOpensWithSevenStepsFromRowFive)
{
    CheckersEngine engine(Difficulty::normal, std::nullopt);
    const auto moves = engine.legalMoves(CheckersEngine::red);
    ASSERT_EQ(moves.size(), 7u);
    for (const CheckerMove& m : moves) {
        EXPECT_EQ(m.fromRow, 5);
        EXPECT_EQ(m.toRow, 4);
        EXPECT_FALSE(m.isCapture());
    }
    const auto before = engine.toJson();
    EXPECT_FALSE(engine.applyMove(move(5, 0, 3, 2))) << "not a move";
    EXPECT_FALSE(engine.applyMove(move(2, 1, 3, 0))) << "dark is not to move";
    EXPECT_EQ(engine.toJson(), before);
    EXPECT_TRUE(engine.applyMove(move(5, 0, 4, 1)));
    EXPECT_EQ(engine.turn(), CheckersEngine::dark);
}

TEST(Checkers, CapturesAreCompulsoryForwardAndOneJumpLong)
{
    // Red man (5, 2) can jump (4, 3); red man (5, 6) could only step. A dark man behind (6, 1) is not jumped.
    auto engine = position({ "........", "........", "........", "........", "...d....", "..r...r.", ".d......", "........" }, 1);
    const auto moves = engine.legalMoves(CheckersEngine::red);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], (CheckerMove { 5, 2, 3, 4, 4, 3 }));
    EXPECT_FALSE(engine.applyMove(move(5, 6, 4, 5))) << "a step while a capture is open";
    ASSERT_TRUE(engine.applyMove(move(5, 2, 3, 4)));
    EXPECT_EQ(engine.piece(4, 3), 0);
    EXPECT_EQ(engine.turn(), CheckersEngine::dark);
    // A king jumps only an adjacent piece onto the square right behind it.
    auto king = position({ "........", "........", ".....d..", "........", "...R....", "........", "........", "d......." }, 1);
    for (const CheckerMove& m : king.legalMoves(CheckersEngine::red))
        EXPECT_FALSE(m.isCapture());
    EXPECT_EQ(king.legalMoves(CheckersEngine::red).size(), 4u);
}

TEST(Checkers, AManCrownedByAJumpEndsTheMove)
{
    // Red (2, 1) jumps (1, 2) to (0, 3) and is crowned; the turn passes though it could jump (1, 4) now.
    auto engine = position({ "........", "..d.d...", ".r......", "........", "........", "........", "......d.", "........" }, 1);
    ASSERT_TRUE(engine.applyMove(move(2, 1, 0, 3)));
    EXPECT_EQ(engine.piece(0, 3), CheckersEngine::redKing);
    EXPECT_EQ(engine.turn(), CheckersEngine::dark);
    // A dark man reaching row 7 is crowned too.
    auto darkSide = position({ "........", "........", "........", "........", "........", "........", "d.......", "...r...." }, -1);
    ASSERT_TRUE(darkSide.applyMove(move(6, 0, 7, 1)));
    EXPECT_EQ(darkSide.piece(7, 1), CheckersEngine::darkKing);
}

TEST(Checkers, ASideThatCannotMoveLoses)
{
    auto blocked = position({ "........", "........", "........", "........", "........", "........", "d.......", ".r......" }, -1);
    EXPECT_EQ(blocked.winner(), CheckersEngine::red) << "dark has a man but no move";
    auto wiped = position({ "........", "........", "........", "........", "...d....", "..r.....", "........", "........" }, 1);
    ASSERT_TRUE(wiped.applyMove(move(5, 2, 3, 4)));
    EXPECT_EQ(wiped.winner(), CheckersEngine::red);
    EXPECT_FALSE(wiped.applyMove(move(3, 4, 2, 3))) << "over";
}

TEST(Checkers, KingsThatOnlyWalkAboutDraw)
{
    // King against king in far corners: each side steps out and back. After 25 moves a side the game is drawn.
    auto kings = position({ ".......D", "........", "........", "........", "........", "........", "........", "R......." }, 1);
    const CheckerMove walk[4] = { move(7, 0, 6, 1), move(0, 7, 1, 6), move(6, 1, 7, 0), move(1, 6, 0, 7) };
    for (int ply = 0; ply < CheckersEngine::quietMovesToDraw; ++ply) {
        ASSERT_EQ(kings.winner(), 0) << "after " << ply << " moves";
        ASSERT_TRUE(kings.applyMove(walk[ply % 4]));
    }
    EXPECT_EQ(kings.winner(), CheckersEngine::drawn);
    EXPECT_FALSE(kings.applyMove(walk[2])) << "over";

    // A man's step starts the count again, and so does a king's capture; the count survives a save.
    auto men = position({ ".......D", "........", "........", "........", "........", "........", "..r.....", "R......." }, 1);
    for (int ply = 0; ply < CheckersEngine::quietMovesToDraw - 2; ++ply)
        ASSERT_TRUE(men.applyMove(walk[ply % 4]));
    EXPECT_EQ(men.quietMoves(), CheckersEngine::quietMovesToDraw - 2);
    const auto saved = CheckersEngine::fromJson(men.toJson());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->quietMoves(), men.quietMoves());
    ASSERT_TRUE(men.applyMove(move(6, 2, 5, 3)));
    EXPECT_EQ(men.winner(), 0);
    EXPECT_EQ(men.quietMoves(), 0);
    auto capture = position({ "........", "........", "........", "...d....", "..R.....", "........", "........", "......D." }, 1);
    ASSERT_TRUE(capture.applyMove(move(4, 2, 2, 4)));
    EXPECT_EQ(capture.quietMoves(), 0);

    // The quiet move that would draw but leaves the other side without a move wins.
    auto last = position({ "........", "........", "........", "........", "........", "........", "d.R.....", "........" }, 1);
    auto json = last.toJson();
    json["quietMoves"] = CheckersEngine::quietMovesToDraw - 1;
    last = *CheckersEngine::fromJson(json);
    ASSERT_TRUE(last.applyMove(move(6, 2, 7, 1)));
    EXPECT_EQ(last.winner(), CheckersEngine::red);
    json["quietMoves"] = CheckersEngine::quietMovesToDraw;
    EXPECT_FALSE(CheckersEngine::fromJson(json)) << "a count past the draw";
}

TEST(Checkers, TheComputerPrefersCapturesAndTheFarRow)
{
    // Two captures for dark: (2, 1) over (3, 2), and (5, 4) over (6, 5) onto row 7: the second wins.
    auto captures = position({ "........", "........", ".d......", "..r.....", "........", "....d...", ".....r..", "........" }, -1);
    EXPECT_EQ(captures.pickAiMove(), (CheckerMove { 5, 4, 7, 6, 6, 5 }));
    // Steps only: the one onto row 7 wins over the earlier ones.
    auto steps = position({ "........", ".d......", "........", "........", "........", "........", "....d...", "r......." }, -1);
    EXPECT_EQ(steps.pickAiMove(), move(6, 4, 7, 3));
    // A king's step onto row 7 counts the same as a man's.
    auto king = position({ "........", ".d......", "........", "........", "........", "........", "....D...", "r......." }, -1);
    EXPECT_EQ(king.pickAiMove(), move(6, 4, 7, 3));
    // Equal priorities: the first in board order.
    CheckersEngine start(Difficulty::hard, std::nullopt);
    ASSERT_TRUE(start.applyMove(move(5, 0, 4, 1)));
    EXPECT_EQ(start.pickAiMove(), start.legalMoves(CheckersEngine::dark).front());
}

// Easy plays any legal move alike, where the others take the first of the best priority.
TEST(Checkers, TheEasyComputerPlaysEveryLegalMoveAlike)
{
    CheckersEngine engine(Difficulty::easy, 6);
    ASSERT_TRUE(engine.applyMove(move(5, 0, 4, 1)));
    test::expectUniformPicks(engine.legalMoves(CheckersEngine::dark), [&] { return engine.pickAiMove(); }, 7000);
}

TEST(Checkers, AnEasySeededGameRepeats)
{
    const auto game = [](std::uint64_t seed) {
        CheckersEngine engine(Difficulty::easy, seed);
        for (int ply = 0; ply < 400 && engine.winner() == 0; ++ply) {
            const auto m = engine.turn() == CheckersEngine::red ? std::optional(engine.legalMoves(CheckersEngine::red).front()) : engine.pickAiMove();
            EXPECT_TRUE(m && engine.applyMove(*m));
        }
        return engine.toJson();
    };
    EXPECT_EQ(game(9), game(9));
}

// The board engines' state as JSON: a round trip keeps the game, and damaged state is refused.
#include "games/chess/logic/chess_engine.h"
#include "games/tic_tac_toe/logic/tic_tac_toe_engine.h"
#include "games/xiangqi/logic/xiangqi_engine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

TEST(TicTacToe, StateRoundTripsThroughJsonAndDamagedStateIsRefused)
{
    // X moves first, so after the centre, a corner and the opposite corner O is to move, and the
    // read state has to keep that turn.
    TicTacToeEngine engine(Difficulty::hard);
    for (int cell : { 4, 0, 8 })
        ASSERT_TRUE(engine.play(cell));
    const auto read = TicTacToeEngine::fromJson(engine.toJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cells(), engine.cells());
    EXPECT_EQ(read->turn(), engine.turn());
    EXPECT_EQ(read->difficulty(), Difficulty::hard);
    // Each refused state is off in one way: a two-cell grid, difficulty 9, a cell holding 5, and
    // an array in place of an object.
    for (const char* damaged : { R"({"difficulty":2,"cells":[0,0],"turn":1})", R"({"difficulty":9,"cells":[0,0,0,0,0,0,0,0,0],"turn":1})",
             R"({"difficulty":1,"cells":[0,0,0,0,5,0,0,0,0],"turn":1})", R"([1,2])" })
        EXPECT_FALSE(TicTacToeEngine::fromJson(nlohmann::json::parse(damaged))) << damaged;
}

TEST(Chess, StateRoundTripsThroughJson)
{
    ChessEngine engine(Difficulty::expert);
    ASSERT_TRUE(engine.makeMove({ 52, 36 })); // e2-e4
    const auto read = ChessEngine::fromJson(engine.toJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(chessSquaresToText(read->board()), chessSquaresToText(engine.board()));
    EXPECT_EQ(read->turn(), ChessColor::black);
    EXPECT_EQ(read->difficulty(), Difficulty::expert);
    // Refused here are a board text far too short, turn 3 with an empty board, and a bare string.
    for (const char* damaged : { R"({"difficulty":1,"turn":0,"board":"rnb"})", R"({"difficulty":1,"turn":3,"board":""})", R"("x")" })
        EXPECT_FALSE(ChessEngine::fromJson(nlohmann::json::parse(damaged))) << damaged;
}

TEST(Xiangqi, StateRoundTripsThroughJson)
{
    XiangqiEngine engine(5, true);
    // Red's soldier steps one row up and the computer replies within the same tap, so one tapped
    // move leaves a count of 2.
    ASSERT_TRUE(engine.tapCell(6, 4));
    ASSERT_TRUE(engine.tapCell(5, 4));
    EXPECT_EQ(engine.moveCount(), 2);
    const auto read = XiangqiEngine::fromJson(engine.toJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->board(), engine.board());
    EXPECT_EQ(read->moveCount(), 2);
    // A board given as a two-number list is refused.
    EXPECT_FALSE(XiangqiEngine::fromJson(nlohmann::json::parse(R"({"board":[1,2]})")));
}

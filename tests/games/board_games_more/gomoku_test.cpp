// Gomoku: five and more in a row, the full-board draw, the point values and the computer's choices.
#include "games/gomoku/logic/gomoku_engine.h"
#include "pick_shares.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Black's stones at `black` and white's at `white` in turn (black first, white answering far away when
// it runs out); every stone must be placed.
GomokuEngine played(const std::vector<std::pair<int, int>>& black, const std::vector<std::pair<int, int>>& white,
    Difficulty difficulty = Difficulty::normal)
{
    GomokuEngine engine(difficulty, 5);
    for (std::size_t i = 0; i < black.size() && engine.winner() == 0; ++i) {
        EXPECT_TRUE(engine.play(black[i].first, black[i].second));
        if (i < white.size() && engine.winner() == 0) {
            EXPECT_TRUE(engine.play(white[i].first, white[i].second));
        }
    }
    return engine;
}

std::vector<std::pair<int, int>> line(int row, int col, int dr, int dc, int length)
{
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < length; ++i)
        points.emplace_back(row + i * dr, col + i * dc);
    return points;
}

} // namespace

TEST(Gomoku, FiveOrMoreInEveryDirectionWins)
{
    const auto farWhite = line(14, 0, 0, 2, 6); // (14, 0), (14, 2), ... never a line
    const std::pair<const char*, std::vector<std::pair<int, int>>> cases[] = {
        { "across", line(3, 2, 0, 1, 5) },
        { "down", line(0, 9, 1, 0, 5) },
        { "diagonal", line(2, 2, 1, 1, 5) },
        { "anti-diagonal", line(2, 12, 1, -1, 5) },
    };
    for (const auto& [name, points] : cases) {
        auto engine = played(std::vector(points.begin(), points.end() - 1), farWhite);
        EXPECT_EQ(engine.winner(), 0) << name << ": four is not yet a win";
        ASSERT_TRUE(engine.play(points.back().first, points.back().second)) << name;
        EXPECT_EQ(engine.winner(), GomokuEngine::black) << name;
        EXPECT_EQ(engine.turn(), GomokuEngine::black) << name;
        EXPECT_EQ(engine.lastMove(), points.back().first * 15 + points.back().second);
        EXPECT_FALSE(engine.play(10, 10)) << name << ": over";
    }
    // Three and two joined by the middle stone: six.
    auto six = played({ { 5, 0 }, { 5, 1 }, { 5, 2 }, { 5, 4 }, { 5, 5 }, { 5, 3 } }, farWhite);
    EXPECT_EQ(six.winner(), GomokuEngine::black);
}

TEST(Gomoku, RefusedStonesChangeNothingAndAFullBoardWithoutFiveDraws)
{
    GomokuEngine engine(Difficulty::normal, std::nullopt);
    ASSERT_TRUE(engine.play(7, 7));
    const auto before = engine.toJson();
    for (const auto& [r, c] : std::vector<std::pair<int, int>> { { 7, 7 }, { -1, 0 }, { 0, 15 } })
        EXPECT_FALSE(engine.play(r, c));
    EXPECT_EQ(engine.toJson(), before);

    // Stripes two wide shifting by one column each row: no five anywhere. The last point left is black's.
    std::vector<int> cells;
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c)
            cells.push_back(1 + ((c + 2 * r) / 2) % 2);
    const int lastColour = cells.back();
    cells.back() = 0;
    auto full = GomokuEngine::fromJson({ { "difficulty", 1 }, { "cells", cells }, { "turn", lastColour }, { "winner", 0 } });
    ASSERT_TRUE(full);
    ASSERT_TRUE(full->play(14, 14));
    EXPECT_EQ(full->winner(), GomokuEngine::drawn);
    EXPECT_FALSE(full->pickAiMove());
}

TEST(Gomoku, PointValuesCountLengthAndOpenEnds)
{
    // Black's open three at (7, 5..7): (7, 4) and (7, 8) make an open four.
    auto engine = played({ { 7, 5 }, { 7, 6 }, { 7, 7 } }, { { 0, 0 }, { 0, 14 } });
    EXPECT_EQ(engine.scoreCell(7, 8, GomokuEngine::black), 15000);
    // A gap ends the walk: (7, 9) counts only itself.
    EXPECT_EQ(engine.scoreCell(7, 9, GomokuEngine::black), 0);
    // A two closed by the edge is worth nothing.
    EXPECT_EQ(engine.scoreCell(0, 1, GomokuEngine::white), 0);
    // A four closed at one end by white.
    auto closed = played({ { 3, 1 }, { 3, 2 }, { 3, 3 } }, { { 3, 0 }, { 14, 14 } });
    EXPECT_EQ(closed.scoreCell(3, 4, GomokuEngine::black), 3000);
}

TEST(Gomoku, TheComputerWinsBeforeItBlocksAndAnswersNearTheStones)
{
    // White has four at (1, 1..4) with (1, 0) and (1, 5) open; black has four at (5, 1..4), black just moved.
    auto engine = played({ { 5, 1 }, { 5, 2 }, { 5, 3 }, { 5, 4 }, { 12, 12 } }, line(1, 1, 0, 1, 4));
    // black's fifth stone went far away; white to move
    ASSERT_EQ(engine.turn(), GomokuEngine::white);
    EXPECT_GE(1.1 * engine.scoreCell(1, 5, GomokuEngine::white), 110000);
    EXPECT_GE(engine.scoreCell(5, 5, GomokuEngine::black), 100000);
    const auto win = engine.pickAiMove();
    ASSERT_TRUE(win);
    EXPECT_EQ(win->first, 1) << "white completes its own five";
    // Only black threatens: white blocks one end of the four.
    auto block = played({ { 5, 1 }, { 5, 2 }, { 5, 3 }, { 5, 4 } }, { { 0, 0 }, { 0, 14 }, { 14, 0 } });
    const auto stop = block.pickAiMove();
    ASSERT_TRUE(stop);
    EXPECT_TRUE(*stop == std::pair(5, 0) || *stop == std::pair(5, 5));
    for (int seed = 0; seed < 20; ++seed)
        for (const auto difficulty : { Difficulty::easy, Difficulty::hard }) {
            GomokuEngine first(difficulty, std::uint64_t(seed));
            ASSERT_TRUE(first.play(3, 11));
            const auto reply = first.pickAiMove();
            ASSERT_TRUE(reply);
            EXPECT_LE(std::abs(reply->first - 3), 2);
            EXPECT_LE(std::abs(reply->second - 11), 2);
        }
    EXPECT_EQ(GomokuEngine(Difficulty::hard, 1).toJson()["turn"], 1);
}

// Easy draws once a move: below 0.45 it plays a candidate near the stones chosen uniformly at random, else it
// scores them as every other difficulty does. Here the scoring always completes white's five at (1, 0) or
// (1, 5), so every other answer is a random candidate.
TEST(Gomoku, OnlyTheEasyComputerPlaysARandomCandidateFortyFivePercentOfTheTime)
{
    const std::vector<std::pair<int, int>> black { { 5, 1 }, { 5, 2 }, { 5, 3 }, { 5, 4 }, { 12, 12 } };
    for (const auto& [difficulty, share] : { std::pair(Difficulty::easy, 0.45), std::pair(Difficulty::normal, 0.0),
             std::pair(Difficulty::expert, 0.0) }) {
        auto engine = played(black, line(1, 1, 0, 1, 4), difficulty);
        int candidates = 0; // the empty points with a stone within two rows and two columns
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col) {
                bool near = false;
                for (int r = std::max(0, row - 2); r <= std::min(14, row + 2); ++r)
                    for (int c = std::max(0, col - 2); c <= std::min(14, col + 2); ++c)
                        near = near || engine.cell(r, c) != GomokuEngine::empty;
                candidates += near && engine.cell(row, col) == GomokuEngine::empty;
            }
        constexpr int trials = 10000;
        int random = 0;
        for (int i = 0; i < trials; ++i) {
            const auto reply = engine.pickAiMove();
            ASSERT_TRUE(reply);
            random += *reply != std::pair(1, 0) && *reply != std::pair(1, 5);
        }
        EXPECT_TRUE(test::isShare(random, trials, share * (candidates - 2) / candidates))
            << "difficulty " << int(difficulty) << ", " << candidates << " candidates";
    }
}

// A lone black stone in the corner leaves eight candidates worth nothing but their random share 3u, so the
// choice turns on the running best being rounded: after a value of 1.6 (best 2), a later 1.8 does not win.
TEST(Gomoku, TheRunningBestIsRoundedToTheNearestInteger)
{
    const std::vector<std::pair<int, int>> candidates { { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 2 } };
    const auto choose = [&](std::uint64_t seed, bool rounded) {
        SeededRandom random(seed);
        double best = -1;
        std::pair<int, int> choice = candidates.front();
        for (const auto& point : candidates)
            if (const double value = 3 * random.nextDouble(); value > best) {
                choice = point;
                best = rounded ? std::round(value) : std::floor(value);
            }
        return choice;
    };
    int decisive = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        GomokuEngine engine(Difficulty::normal, seed);
        ASSERT_TRUE(engine.play(0, 0));
        for (const auto& [row, col] : candidates)
            ASSERT_EQ(1.1 * engine.scoreCell(row, col, GomokuEngine::white) + engine.scoreCell(row, col, GomokuEngine::black), 0);
        EXPECT_EQ(engine.pickAiMove(), choose(seed, true)) << seed;
        decisive += choose(seed, true) != choose(seed, false);
    }
    EXPECT_GT(decisive, 0) << "some seed tells rounding from truncation";
}

TEST(Gomoku, ASeededGameRepeats)
{
    const auto game = [](std::uint64_t seed) {
        GomokuEngine engine(Difficulty::easy, seed);
        for (int move = 0; move < 100 && engine.winner() == 0; ++move) {
            // Black fills the board in reading order from the middle row.
            for (int i = 0; i < 225 && !engine.play((7 + i / 15) % 15, i % 15); ++i) { }
            if (const auto reply = engine.pickAiMove()) {
                EXPECT_TRUE(engine.play(reply->first, reply->second));
            }
        }
        return engine.toJson();
    };
    EXPECT_EQ(game(11), game(11));
}

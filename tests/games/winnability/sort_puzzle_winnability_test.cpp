// Water sort and ball sort deal anew for every game outside the daily challenge, so their check is every
// difficulty on the daily seeds and a plain run of seeds: a search over pours sorts each deal, and the
// pours played on the real engine (ball by ball in ball sort) solve it.
#include "games/ball_sort/logic/ball_sort_engine.h"
#include "games/water_sort/logic/water_sort_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using namespace tavlorin::winnability;

namespace {

TEST(Winnability, EveryWaterSortDealPoursSorted)
{
    for (const games::Difficulty difficulty : games::everyDifficulty)
        for (const Deal& deal : generatedDeals("water_sort", 200)) {
            SCOPED_TRACE(std::string(games::difficultyName(difficulty)) + " " + deal.name);
            WaterSortEngine engine(difficulty, { .seed = deal.seed });
            const auto pours = sortTubes(engine.tubes(), games::SortTubeBoard::capacity);
            ASSERT_TRUE(pours) << "no run of pours sorts the tubes";
            for (const auto& [from, to] : *pours)
                ASSERT_GT(engine.pour(from, to), 0);
            EXPECT_TRUE(engine.isSolved());
        }
}

TEST(Winnability, EveryBallSortDealSortsBallByBall)
{
    for (const games::Difficulty difficulty : games::everyDifficulty)
        for (const Deal& deal : generatedDeals("ball_sort", 200)) {
            SCOPED_TRACE(std::string(games::difficultyName(difficulty)) + " " + deal.name);
            BallSortEngine engine(difficulty, { .seed = deal.seed });
            const auto pours = sortTubes(engine.tubes(), games::SortTubeBoard::capacity);
            ASSERT_TRUE(pours) << "no run of moves sorts the tubes";
            // A pour moves the top run as far as it fits; ball sort lifts those balls one at a time.
            games::SortTubeBoard tubes(engine.tubes(), 0, 1);
            for (const auto& [from, to] : *pours)
                for (int ball = tubes.move(from, to, games::SortTubeBoard::capacity); ball > 0; --ball)
                    ASSERT_TRUE(engine.moveBall(from, to));
            EXPECT_TRUE(engine.isSolved());
        }
}

} // namespace

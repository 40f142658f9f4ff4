// The arcade games won by skill: every gold miner level falls to a player who launches at the moment that
// brings up the most, and every air hockey match ends with the puck on the table throughout.
#include "core/random/seeded_random.h"
#include "games/air_hockey/logic/air_hockey_engine.h"
#include "games/gold_miner/logic/gold_miner_engine.h"
#include "gold_miner_player.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using namespace tavlorin;
using namespace tavlorin::winnability;

namespace {

// ---- gold miner -----------------------------------------------------------------------------------------

TEST(Winnability, EveryGoldMinerLevelFallsToTheRichestPullEachTime)
{
    for (const Deal& deal : dealsOf("gold_miner")) {
        SCOPED_TRACE(deal.name);
        GoldMinerEngine engine(deal.level, deal.seed);
        while (!engine.won() && !engine.lost())
            players::bestPull(engine);
        EXPECT_TRUE(engine.won()) << engine.score() << " of " << engine.target();
    }
}

// The smallest haul of at most ten of the level's items that reaches its target, and the fewest items that
// can make a winning haul.
std::pair<int, int> winningHaul(int level)
{
    std::vector<int> values;
    for (const MinerKind kind : GoldMinerEngine::kindsOf(level))
        values.push_back(GoldMinerEngine::itemOf(kind, 0, 0).value);
    const int total = std::accumulate(values.begin(), values.end(), 0);
    std::vector<int> fewest(std::size_t(total + 1), GoldMinerEngine::claws + 1); // items that make each sum
    fewest[0] = 0;
    for (const int v : values)
        for (int sum = total; sum >= v; --sum)
            fewest[std::size_t(sum)] = std::min(fewest[std::size_t(sum)], fewest[std::size_t(sum - v)] + 1);
    std::pair haul { 0, GoldMinerEngine::claws + 1 };
    for (int sum = total; sum >= GoldMinerEngine::targetOf(level); --sum)
        if (fewest[std::size_t(sum)] <= GoldMinerEngine::claws) {
            haul.first = sum;
            haul.second = std::min(haul.second, fewest[std::size_t(sum)]);
        }
    return haul;
}

TEST(Winnability, EveryGoldMinerLevelAsksForMoreThanTheOneBefore)
{
    std::pair previous { 0, 0 };
    for (int level = 1; level <= GoldMinerEngine::maxLevel; ++level) {
        const auto haul = winningHaul(level);
        EXPECT_GT(haul.first, previous.first) << "level " << level << ": the level before's haul would win it";
        EXPECT_GE(haul.second, previous.second) << "level " << level << " needs fewer items than the one before";
        previous = haul;
    }
}

// ---- air hockey -----------------------------------------------------------------------------------------

// A seeded player: picks a spot at or just behind the puck in its half five times a second (a spot in front
// of its goal otherwise), moves its mallet there at a hand's pace, and draws back from a puck it holds
// against its walls.
class HockeyPlayer {
public:
    explicit HockeyPlayer(std::uint64_t seed)
        : random_(seed)
    {
    }

    void play(AirHockeyEngine& engine, int frame, double dt)
    {
        const double x = engine.puckX(), y = engine.puckY();
        const bool held = (y > AirHockeyEngine::height - 20 || x < 19 || x > AirHockeyEngine::width - 19)
            && std::hypot(x - engine.playerX(), y - engine.playerY()) < 45;
        if (held)
            aimX_ = AirHockeyEngine::width / 2, aimY_ = 400;
        else if (frame % 12 == 0) {
            const bool inMyHalf = y > AirHockeyEngine::height / 2;
            aimX_ = x + (random_.nextDouble() - 0.5) * (inMyHalf ? 30 : 60);
            aimY_ = inMyHalf ? y + 10 + random_.nextDouble() * 25 : 430 + random_.nextDouble() * 60;
        }
        const double dx = aimX_ - engine.playerX(), dy = aimY_ - engine.playerY(), d = std::hypot(dx, dy);
        const double move = std::min(d, 600 * dt);
        if (d > 0)
            engine.movePlayer(engine.playerX() + dx / d * move, engine.playerY() + dy / d * move);
    }

private:
    SeededRandom random_;
    double aimX_ = AirHockeyEngine::width / 2, aimY_ = 440;
};

TEST(Winnability, EveryAirHockeyMatchEndsWithThePuckOnTheTable)
{
    constexpr double dt = 1.0 / 60;
    constexpr int longestMatch = 30 * 60 * 60; // half an hour of frames
    for (const games::Difficulty difficulty : games::everyDifficulty) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(::testing::Message() << games::difficultyName(difficulty) << " seed " << seed);
            AirHockeyEngine engine(difficulty);
            HockeyPlayer player(seed);
            int frame = 0;
            for (; frame < longestMatch && !engine.isOver(); ++frame) {
                player.play(engine, frame, dt);
                engine.step(dt);
                if (engine.isOver())
                    break;
                const double r = AirHockeyEngine::puckRadius;
                ASSERT_TRUE(engine.puckX() >= r && engine.puckX() <= AirHockeyEngine::width - r && engine.puckY() >= r
                    && engine.puckY() <= AirHockeyEngine::height - r)
                    << "the puck left the table at " << engine.puckX() << ", " << engine.puckY() << " after " << frame
                    << " frames";
            }
            EXPECT_TRUE(engine.isOver()) << engine.playerGoals() << "-" << engine.aiGoals() << " after half an hour";
        }
    }
}

} // namespace

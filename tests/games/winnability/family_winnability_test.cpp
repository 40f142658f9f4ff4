// Every entry of the seeded families can be won at every level and on every daily seed checked: launch
// brick and blackjack by a search over the player's choices (blackjack on every restart too), rank-match
// tables by a search over takes and draws, mazes by a search over moves, and target aim by a player who
// allows for the wind.
#include "games/families/card_table/logic/card_table_engine.h"
#include "games/families/launch_brick/logic/launch_brick_engine.h"
#include "games/families/maze_path/logic/maze_path_engine.h"
#include "games/families/target_aim/logic/target_aim_engine.h"
#include "game_solvers.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <tuple>

using namespace tavlorin::families;
using namespace tavlorin::winnability;

namespace {

// ---- launch brick ---------------------------------------------------------------------------------------

// A run of launches that wins, tried on copies of the engine with the column whose lowest brick stands lowest
// first; a state (launches made and grid) that cannot win is not searched again.
class LaunchBrickSolver {
public:
    std::optional<std::vector<int>> solve(const LaunchBrickEngine& engine)
    {
        std::vector<int> launches;
        if (search(engine, launches))
            return launches;
        return std::nullopt;
    }

private:
    bool search(const LaunchBrickEngine& engine, std::vector<int>& launches)
    {
        if (engine.won())
            return true;
        if (engine.lost() || !failed_.insert({ engine.shots(), engine.hpGrid() }).second)
            return false;
        const auto& grid = engine.hpGrid();
        std::vector<std::pair<int, int>> order; // (lowest brick's row, column)
        for (int col = 0; col < engine.config().cols; ++col) {
            int lowest = -1;
            for (int row = 0; row < int(grid.size()); ++row)
                if (grid[std::size_t(row)][std::size_t(col)] > 0)
                    lowest = row;
            order.push_back({ lowest, col });
        }
        std::sort(order.rbegin(), order.rend());
        for (const auto& [lowest, col] : order) {
            LaunchBrickEngine next = engine;
            next.fireColumn(col);
            launches.push_back(col);
            if (search(next, launches))
                return true;
            launches.pop_back();
        }
        return false;
    }

    std::set<std::pair<int, std::vector<std::vector<int>>>> failed_;
};

// Every deal can be won, and no level asks less than the one before.
TEST(Winnability, EveryLaunchBrickEntryAndLevel)
{
    for (const FamilyEntry& entry : familyEntries("launch_brick")) {
        const LaunchBrickConfig config { .cols = entry.intField("cols"), .rows = entry.intField("rows"),
            .targetScore = entry.intField("targetScore") };
        int previousTarget = 0;
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            const LaunchBrickEngine engine(launchBrickForLevel(config, deal.level), deal.seed);
            if (!deal.name.starts_with("daily")) {
                EXPECT_GE(engine.config().targetScore, previousTarget) << "the level before asked more";
                previousTarget = engine.config().targetScore;
            }
            const auto launches = LaunchBrickSolver().solve(engine);
            ASSERT_TRUE(launches) << "no run of launches reaches " << engine.config().targetScore;
            LaunchBrickEngine replay(launchBrickForLevel(config, deal.level), deal.seed);
            for (const int col : *launches)
                ASSERT_TRUE(replay.fireColumn(col));
            EXPECT_TRUE(replay.won());
        }
    }
}

// ---- card table -----------------------------------------------------------------------------------------

// Whether the actions win the game, replayed on a copy.
bool winsWith(CardTableEngine game, const std::vector<bool>& stands)
{
    for (const bool stand : stands)
        if (!(stand ? game.stand() : game.hit()))
            return false;
    return game.won();
}

TEST(Winnability, EveryCardTableEntryAndLevel)
{
    int blackjackDeals = 0, rankMatchDeals = 0;
    for (const FamilyEntry& entry : familyEntries("card_table")) {
        const bool blackjack = entry.fields.at("mode") == "blackjack21";
        const CardTableConfig config { .mode = blackjack ? CardTableMode::blackjack21 : CardTableMode::rankMatchClear,
            .targetScore = entry.intField("targetScore") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            const CardTableEngine engine(cardTableForLevel(config, deal.level), deal.seed);
            if (blackjack) {
                const auto stands = tavlorin::solvers::blackjackActions(engine);
                EXPECT_TRUE(stands && winsWith(engine, *stands))
                    << "no play scores " << engine.config().targetScore << " in " << engine.config().hands << " hands";
                ++blackjackDeals;
            } else {
                EXPECT_TRUE(tavlorin::solvers::rankMatchActions(engine).has_value());
                ++rankMatchDeals;
            }
        }
    }
    EXPECT_GT(blackjackDeals, 0);
    EXPECT_GT(rankMatchDeals, 0);
}

// Blackjack is a game of chance, and a restart deals again from where the generator stands: each level's
// first game and the next 199 a player could restart into can all be won by a player who knew the cards.
TEST(Winnability, EveryBlackjackGameOfEveryLevelCanBeWon)
{
    const auto entries = familyEntries("card_table");
    const auto entry = *std::find_if(entries.begin(), entries.end(), [](const FamilyEntry& e) { return e.id == "blackjack_21"; });
    const CardTableConfig config { .mode = CardTableMode::blackjack21, .targetScore = entry.intField("targetScore") };
    int previousTarget = 0;
    for (const Deal& deal : dealsOf(entry.id)) {
        if (deal.name.starts_with("daily"))
            continue;
        CardTableEngine game(cardTableForLevel(config, deal.level), deal.seed);
        EXPECT_GT(game.config().targetScore, previousTarget) << deal.name;
        previousTarget = game.config().targetScore;
        int won = 0;
        for (int restart = 0; restart < 200; ++restart, game.reset()) {
            const auto stands = tavlorin::solvers::blackjackActions(game);
            EXPECT_TRUE(restart > 0 || stands) << deal.name << ": no play wins the first game";
            won += stands && winsWith(game, *stands);
        }
        EXPECT_EQ(won, 200) << deal.name << ": " << 200 - won << " of 200 games no play wins";
    }
}

// A remote game may ask up to 5,000 points at level 1, and its level copy up to 12,250 at level 30: 82 won
// hands. Every first deal of such a game, on every seed tried, can still be won by a player who knew the cards.
TEST(Winnability, EveryRemoteBlackjackTargetUpToTheLimitCanBeWon)
{
    struct Case {
        int targetScore, level;
    };
    for (const Case c : { Case { 3000, 1 }, Case { 5000, 1 }, Case { 3000, 30 }, Case { 5000, 30 } }) {
        const CardTableConfig config { .mode = CardTableMode::blackjack21, .targetScore = c.targetScore };
        int won = 0;
        constexpr int seeds = 12;
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            const CardTableEngine game(cardTableForLevel(config, c.level), seed);
            const auto stands = tavlorin::solvers::blackjackActions(game);
            won += stands && winsWith(game, *stands);
        }
        EXPECT_EQ(won, seeds) << "target " << c.targetScore << " at level " << c.level << ": " << seeds - won << " of "
                              << seeds << " games no play wins";
    }
}

// A game is dealt as it opens or restarts, on the thread that draws the window, and a deal no play wins is
// shuffled again, each shuffle checked by a search of the hands to come. At the remote limit (82 hands to win
// of 102) every deal of five hundred seeds, with all its shuffles, looks at no more positions than a few
// dozen searches that each look at every place a hand can be dealt from once.
TEST(Winnability, ARemoteBlackjackDealAtTheLimitLooksAtFewPositions)
{
    const CardTableConfig config = cardTableForLevel({ .mode = CardTableMode::blackjack21, .targetScore = 5000 }, 30);
    constexpr int seeds = 500;
    long long total = 0;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        const CardTableEngine game(config, seed);
        EXPECT_LE(game.positionsSearched(), 40'000) << "seed " << seed;
        total += game.positionsSearched();
    }
    EXPECT_LE(total / seeds, 4'000) << "positions a deal looks at, on average";
}

// ---- target aim -----------------------------------------------------------------------------------------

TEST(Winnability, EveryTargetAimEntryAndLevelFallsToBullseyes)
{
    for (const FamilyEntry& entry : familyEntries("target_aim")) {
        const TargetAimConfig config { .shots = entry.intField("shots"), .targetScore = entry.intField("targetScore") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            TargetAimEngine engine(targetAimForLevel(config, deal.level), deal.seed);
            EXPECT_LE(engine.config().targetScore, TargetAimEngine::bullseyePoints * engine.config().shots);
            // A player who aims upwind of the bullseye by the wind shown hits it every time.
            while (!engine.won() && !engine.lost())
                ASSERT_EQ(engine.shoot(engine.targetX() - engine.wind(), engine.targetY()), TargetAimEngine::bullseyePoints);
            EXPECT_TRUE(engine.won());
        }
    }
}

// ---- maze path ------------------------------------------------------------------------------------------

// Whether moves (slides on ice) reach the goal: a breadth-first search over copies of the engine.
bool mazeSolvable(const MazePathEngine& start)
{
    std::set<std::pair<int, int>> seen { { start.playerRow(), start.playerCol() } };
    std::deque<MazePathEngine> open { start };
    for (; !open.empty(); open.pop_front())
        for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
            MazePathEngine next = open.front();
            if (!next.move(dr, dc))
                continue;
            if (next.won())
                return true;
            if (seen.insert({ next.playerRow(), next.playerCol() }).second)
                open.push_back(std::move(next));
        }
    return false;
}

TEST(Winnability, EveryMazeEntryAndLevel)
{
    for (const FamilyEntry& entry : familyEntries("maze_path")) {
        const MazePathConfig config { .size = entry.intField("size"), .iceSlide = entry.boolField("iceSlide"),
            .fogRadius = entry.intField("fogRadius") };
        for (const Deal& deal : dealsOf(entry.id))
            EXPECT_TRUE(mazeSolvable(MazePathEngine(config, deal.seed))) << entry.id << " " << deal.name;
        // A plain run of seeds as well: a maze only one seed in a hundred deals must not hide between them.
        for (std::uint64_t seed = 1; seed <= 200; ++seed)
            EXPECT_TRUE(mazeSolvable(MazePathEngine(config, seed))) << entry.id << " seed " << seed;
    }
}

} // namespace

// Battleship: the fleet, the shot count by level, refused shots, the scores of hits and of the last hit, and
// the loss on the last shot.
#include "games/battleship/logic/battleship_engine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavlorin;

namespace {

// Collects the (row, column) of every ship cell on the 8x8 grid in reading order, so tests can aim
// shots; its size also detects overlap, since overlapping ships would leave fewer than twelve
// distinct cells.
std::vector<std::pair<int, int>> shipCells(const BattleshipEngine& engine)
{
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (engine.ships()[std::size_t(r)][std::size_t(c)])
                cells.emplace_back(r, c);
    return cells;
}

// The complement of shipCells, again in reading order: 64 - 12 = 52 water cells, enough for the 29
// misses used below.
std::vector<std::pair<int, int>> waterCells(const BattleshipEngine& engine)
{
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (!engine.ships()[std::size_t(r)][std::size_t(c)])
                cells.emplace_back(r, c);
    return cells;
}

} // namespace

TEST(Battleship, TheShotsFollowTheLevel)
{
    // Pairs of (level, shots): levels 1 and 2 both give 40, level 3 gives 39, and levels 60 and
    // 300 both give 24, so the count stops falling.
    const std::pair<int, int> cases[] = { { 1, 40 }, { 2, 40 }, { 3, 39 }, { 15, 35 }, { 30, 30 }, { 60, 24 }, { 300, 24 } };
    for (const auto& [level, shots] : cases) {
        EXPECT_EQ(BattleshipEngine::shotsForLevel(level), shots) << level;
        // A new engine at that level must start with the same number of shots.
        EXPECT_EQ(BattleshipEngine(level, 1).shotsLeft(), shots) << level;
    }
}

TEST(Battleship, TheFleetIsFourShipsOfTwelveCellsAndASeedRepeatsIt)
{
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        BattleshipEngine engine(1, seed);
        EXPECT_EQ(engine.shipCells(), 12) << seed;
        EXPECT_EQ(shipCells(engine).size(), 12u) << seed << ": no overlap";
        EXPECT_EQ(engine.ships(), BattleshipEngine(1, seed).ships()) << seed;
    }
    BattleshipEngine engine(1, 4);
    const auto first = engine.ships();
    engine.reset();
    EXPECT_NE(engine.ships(), first) << "a reset deals a new fleet from the running generator";
}

TEST(Battleship, PerfectPlayScoresAndRefusedShotsCostNothing)
{
    BattleshipEngine engine(1, 7);
    const auto cells = shipCells(engine);
    ASSERT_TRUE(engine.fire(cells[0].first, cells[0].second));
    EXPECT_EQ(engine.score(), 120);
    EXPECT_FALSE(engine.fire(cells[0].first, cells[0].second)) << "fired at before";
    EXPECT_FALSE(engine.fire(-1, 0));
    // Only the first hit used a shot; the two refused shots left the count at 40 - 1 = 39.
    EXPECT_EQ(engine.shotsLeft(), 39);
    for (std::size_t i = 1; i < cells.size(); ++i)
        ASSERT_TRUE(engine.fire(cells[i].first, cells[i].second));
    EXPECT_TRUE(engine.won());
    // Eleven hits at 120 and the sinking hit at 420, plus 25 for each unused shot: 40 - 12 = 28
    // left, so 1320 + 420 + 700 = 2440.
    EXPECT_EQ(engine.score(), 11 * 120 + 420 + 25 * 28);
    EXPECT_EQ(engine.score(), 2440);
    const auto water = waterCells(engine);
    EXPECT_FALSE(engine.fire(water[0].first, water[0].second)) << "over";
}

TEST(Battleship, TheLastShotWinsOnlyWhenItSinksTheFleet)
{
    // 28 misses, then 12 hits: the last shot sinks the fleet with nothing left over.
    BattleshipEngine winner(1, 2);
    // Both engines use seed 2, so they deal the same fleet, and these cells also serve the loser.
    const auto water = waterCells(winner), ships = shipCells(winner);
    for (int i = 0; i < 28; ++i)
        ASSERT_TRUE(winner.fire(water[std::size_t(i)].first, water[std::size_t(i)].second));
    for (const auto& [r, c] : ships)
        ASSERT_TRUE(winner.fire(r, c));
    EXPECT_TRUE(winner.won());
    EXPECT_EQ(winner.shotsLeft(), 0);
    // No shots are left, so the bonus is zero: 1320 + 420 = 1740.
    EXPECT_EQ(winner.score(), 11 * 120 + 420);
    // 29 misses, then 11 hits: the last shot hits but the fleet floats: lost.
    BattleshipEngine loser(1, 2);
    for (int i = 0; i < 29; ++i)
        ASSERT_TRUE(loser.fire(water[std::size_t(i)].first, water[std::size_t(i)].second));
    for (std::size_t i = 0; i < 11; ++i)
        ASSERT_TRUE(loser.fire(ships[i].first, ships[i].second));
    EXPECT_TRUE(loser.lost());
    EXPECT_FALSE(loser.won());
    // The eleven hits keep their 1320, but without the sinking score.
    EXPECT_EQ(loser.score(), 11 * 120);
    // Once the shots run out the game is over, so even a shot at the last ship cell is refused.
    EXPECT_FALSE(loser.fire(ships[11].first, ships[11].second));
}

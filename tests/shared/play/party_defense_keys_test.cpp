// The party duels and wheels, the tower defenses and whack-a-mole played by keys alone in the frame, each key
// sent to the focus widget as the window sends it: every game of the two families takes its keys, a duel is
// won and lost, and a tower defense is won with the cursor over the turrets.
#include "games/families/common/ui/family_catalog.h"
#include "games/families/party_duel/ui/party_duel_view.h"
#include "games/families/tower_defense/ui/tower_defense_view.h"
#include "games/whack_a_mole/ui/whack_a_mole_view.h"

#include "play_fixture.h"

#include <algorithm>

namespace tavlorin::play {
namespace {

using KeysPlay = PlayThrough;
using families::PartyDuelView;
using families::TowerDefenseView;

std::vector<const families::FamilyCatalogEntry*> entriesOf(std::string_view family)
{
    std::vector<const families::FamilyCatalogEntry*> entries;
    for (const families::FamilyCatalogEntry& entry : families::familyCatalogEntries())
        if (entry.enabled && entry.family == family && families::builtFamilyModule(entry.id))
            entries.push_back(&entry);
    return entries;
}

TEST_F(KeysPlay, EveryPartyGameTakesEachPlayersKey)
{
    const auto entries = entriesOf("party_duel");
    ASSERT_EQ(entries.size(), 14u);
    for (const families::FamilyCatalogEntry* entry : entries) {
        SCOPED_TRACE(std::string(entry->id));
        auto* view = open<PartyDuelView>(entry->id.data());
        ASSERT_NE(view, nullptr);
        const families::PartyDuelEngine& engine = view->engine();
        if (view->config().mode == families::PartyMode::partyWheel) {
            // Either key spins the wheel that is passed round.
            input().key(Qt::Key_Space);
            EXPECT_EQ(engine.spinCount(), 1);
            input().key(Qt::Key_Return);
            EXPECT_EQ(engine.spinCount(), 2);
            continue;
        }
        input().key(Qt::Key_Space);
        EXPECT_EQ(std::pair(engine.p1Points(), engine.p2Points()), std::pair(1, 0)) << "the bottom player's key";
        input().key(Qt::Key_Return);
        EXPECT_EQ(std::pair(engine.p1Points(), engine.p2Points()), std::pair(1, 1)) << "the top player's key";
        EXPECT_EQ(session().score(), 20);
    }
}

TEST_F(KeysPlay, TheDuelsKeysSplitBetweenTheBottomAndTopPlayers)
{
    auto* view = open<PartyDuelView>("p2_sumo_bump");
    ASSERT_NE(view, nullptr);
    const struct {
        Qt::Key key;
        int player; // 0: neither
    } cases[] = { { Qt::Key_W, 1 }, { Qt::Key_A, 1 }, { Qt::Key_S, 1 }, { Qt::Key_D, 1 }, { Qt::Key_Space, 1 },
        { Qt::Key_Up, 2 }, { Qt::Key_Down, 2 }, { Qt::Key_Left, 2 }, { Qt::Key_Right, 2 }, { Qt::Key_L, 2 },
        { Qt::Key_Return, 2 }, { Qt::Key_Enter, 2 }, { Qt::Key_Q, 0 }, { Qt::Key_1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        const int p1 = view->engine().p1Points(), p2 = view->engine().p2Points();
        input().key(c.key);
        EXPECT_EQ(view->engine().p1Points(), p1 + (c.player == 1));
        EXPECT_EQ(view->engine().p2Points(), p2 + (c.player == 2));
    }
    // Paused, no key counts.
    session().pause();
    input().key(Qt::Key_Space);
    input().key(Qt::Key_Return);
    EXPECT_EQ(view->engine().p1Points() + view->engine().p2Points(), 12);
}

TEST_F(KeysPlay, ADuelIsWonByTheBottomPlayersKeysAndLostToTheTopPlayers)
{
    auto* view = open<PartyDuelView>("p2_tank_duel");
    ASSERT_NE(view, nullptr);
    for (int tap = 0; tap < 25; ++tap)
        input().key(Qt::Key_Space);
    expectEnd(GameSessionStatus::won, 500);
    EXPECT_EQ(view->engine().winner(), 1);

    view = open<PartyDuelView>("p2_table_pong", QSize(420, 640));
    ASSERT_NE(view, nullptr);
    for (int tap = 0; tap < 25; ++tap) {
        input().key(Qt::Key_Return);
        if (tap % 3 == 1)
            input().key(Qt::Key_D);
    }
    // The score is the bottom player's taps.
    expectEnd(GameSessionStatus::lost, 8 * 20);
    input().key(Qt::Key_Space);
    EXPECT_EQ(view->engine().p1Points(), 8) << "no tap counts after the end";
}

TEST_F(KeysPlay, EveryTowerDefenseBuysATurretLevelByTheCursor)
{
    const auto entries = entriesOf("tower_defense");
    ASSERT_EQ(entries.size(), 6u);
    for (const families::FamilyCatalogEntry* entry : entries) {
        SCOPED_TRACE(std::string(entry->id));
        auto* view = open<TowerDefenseView>(entry->id.data());
        ASSERT_NE(view, nullptr);
        const families::TowerDefenseEngine& engine = view->engine();
        // Space buys nothing before the cursor shows; the first cursor key shows it on the middle lane.
        input().key(Qt::Key_Space);
        EXPECT_EQ(engine.gold(), 60);
        input().key(Qt::Key_Up);
        input().key(Qt::Key_W);
        input().key(Qt::Key_Return);
        EXPECT_EQ(engine.turretLevels(), (std::vector<int> { 0, 1, 1, 0, 0 }));
        EXPECT_EQ(engine.gold(), 30);
        // The cursor stops at the last lane.
        for (int press = 0; press < 6; ++press)
            input().key(Qt::Key_S);
        input().key(Qt::Key_Space);
        EXPECT_EQ(engine.turretLevels(), (std::vector<int> { 0, 1, 1, 0, 1 }));
        EXPECT_EQ(engine.gold(), 0);
        input().key(Qt::Key_Space);
        EXPECT_EQ(engine.turretLevels()[4], 1) << "no gold left";
    }
}

TEST_F(KeysPlay, ATowerDefenseIsWonByKeysAlone)
{
    auto* view = open<TowerDefenseView>("lane_tower_defense");
    ASSERT_NE(view, nullptr);
    const families::TowerDefenseEngine& engine = view->engine();
    // The first key shows the cursor on the middle lane and starts the waves.
    input().key(Qt::Key_Down);
    int cursor = engine.config().lanes / 2;
    for (int frame = 0; frame < 20000 && session().status() == GameSessionStatus::playing; ++frame) {
        // Buy the cheapest level of a lane that has enemies.
        int best = -1;
        for (const families::TdEnemy& enemy : engine.enemies()) {
            const int level = engine.turretLevels()[std::size_t(enemy.lane)];
            if (level < families::TowerDefenseEngine::maxTurretLevel
                && engine.gold() >= families::TowerDefenseEngine::priceOf(level)
                && (best < 0 || level < engine.turretLevels()[std::size_t(best)]))
                best = enemy.lane;
        }
        if (best >= 0) {
            for (; cursor != best; cursor += cursor < best ? 1 : -1)
                input().key(cursor < best ? Qt::Key_Down : Qt::Key_Up);
            const int level = engine.turretLevels()[std::size_t(best)];
            input().key(Qt::Key_Space);
            ASSERT_EQ(engine.turretLevels()[std::size_t(best)], level + 1);
        }
        play(16);
    }
    expectEnd(GameSessionStatus::won, engine.score());
    EXPECT_GE(engine.score(), engine.config().targetScore);
}

TEST_F(KeysPlay, WhackAMoleWhacksTheHoleUnderTheCursor)
{
    auto* view = open<WhackAMoleView>("whack_a_mole");
    ASSERT_NE(view, nullptr);
    // The first cursor key shows the cursor on the middle hole and starts the game.
    input().key(Qt::Key_Left);
    int cursor = 4;
    const auto mole = [&] {
        const auto& holes = view->engine().holes();
        const auto found = std::find_if(holes.begin(), holes.end(),
            [](HoleContent h) { return h == HoleContent::mole || h == HoleContent::goldenMole; });
        return found == holes.end() ? -1 : int(found - holes.begin());
    };
    for (int frame = 0; frame < 5000 && mole() < 0; ++frame)
        play(16);
    const int target = mole();
    ASSERT_GE(target, 0);
    for (; cursor % 3 != target % 3; cursor += cursor % 3 < target % 3 ? 1 : -1)
        input().key(cursor % 3 < target % 3 ? Qt::Key_D : Qt::Key_A);
    for (; cursor / 3 != target / 3; cursor += cursor / 3 < target / 3 ? 3 : -3)
        input().key(cursor / 3 < target / 3 ? Qt::Key_Down : Qt::Key_Up);
    input().key(Qt::Key_Space);
    EXPECT_GE(view->engine().score(), 20);
    EXPECT_EQ(session().score(), view->engine().score());
    EXPECT_EQ(view->engine().holes()[std::size_t(target)], HoleContent::empty);
}

} // namespace
} // namespace tavlorin::play

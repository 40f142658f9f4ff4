// The catalogue this build has: the lists as data, and the order in which they are assembled.
#include "shell/game_catalog.h"
#include "shell/hand_built_catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tavlorin;

namespace {

// Collects each module's metadata id in the order given, so a position in the assembled catalogue
// can be checked as an index into the list.
QStringList idsOf(const std::vector<GameModulePtr>& modules)
{
    QStringList ids;
    for (const auto& m : modules)
        ids << m->metadata().id;
    return ids;
}

} // namespace

TEST(CatalogLists, HoldTheRegistrationOrderAndNoIdTwice)
{
    const auto& table = handBuiltGameTable();
    // The category counts below add up to this total: 9 + 11 + 11 + 12 + 10 + 10 + 4 + 2 = 69.
    ASSERT_EQ(table.size(), 69u);
    EXPECT_EQ(table.front().gameId, "block_puzzle");
    EXPECT_EQ(table[10].gameId, "game_2048");
    EXPECT_EQ(table.back().gameId, "hex_minesweeper");
    std::map<std::string_view, int> perCategory;
    for (const auto& entry : table)
        ++perCategory[entry.category];
    const std::map<std::string_view, int> expected { { "casual", 9 }, { "puzzle", 11 }, { "arcade", 11 }, { "board", 12 },
        { "card", 10 }, { "sports", 10 }, { "word", 4 }, { "brain", 2 } };
    EXPECT_EQ(perCategory, expected);

    const auto& family = enabledCatalogGameIds();
    EXPECT_EQ(family.size(), 181u);
    // The set is filled with the hand-built ids first, so an insert that returns false names a
    // family id that repeats a hand-built one or an earlier family entry.
    std::set<std::string_view> ids;
    for (const auto& entry : table)
        ids.insert(entry.gameId);
    for (const auto& entry : family)
        EXPECT_TRUE(ids.insert(entry.gameId).second) << entry.gameId;
    EXPECT_EQ(family.front().gameId, "hexa_block_puzzle");
    EXPECT_EQ(family.back().gameId, "party_dice_cup");
}

TEST(CatalogAssembly, BuiltFamilyEntriesFollowTheHandBuiltGamesInListOrder)
{
    // An empty remote snapshot leaves only the default sources to decide the order.
    const QStringList ids = idsOf(assembleCatalog(defaultCatalogSources(), RemoteCatalogSnapshot::empty()));
    const auto hand = qsizetype(handBuiltModules().size());
    ASSERT_GT(ids.size(), hand);
    // The first family entry sits at index `hand`, right after the last hand-built game.
    EXPECT_EQ(ids.mid(hand, 3), (QStringList { "hexa_block_puzzle", "tile_triple_match", "coin_sort" }));
    EXPECT_FALSE(ids.contains("magnet_ball_pop")) << "left out by the allow-list";
    // 69 hand-built games plus 181 enabled family entries give 250.
    EXPECT_EQ(ids.size(), 250) << "every hand-built game and every enabled family entry";
    EXPECT_EQ(ids.back(), "party_dice_cup");
}

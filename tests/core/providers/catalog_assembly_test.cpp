// Catalogue assembly: the lists as data, order, disabled ids and remote games.
#include "core/providers/catalog_assembly.h"
#include "core/providers/hand_built_catalog.h"

#include <gtest/gtest.h>

#include "fake_game_module.h"
#include <map>
#include <set>

using namespace tavlorin;

namespace {

std::vector<GameModulePtr> fakes(std::initializer_list<const char*> ids) { return fixtures::fakeModules(ids); }

QStringList idsOf(const std::vector<GameModulePtr>& modules)
{
    QStringList ids;
    for (const auto& m : modules)
        ids << m->metadata().id;
    return ids;
}

RemoteGameSpec spec(const char* id, const char* family)
{
    RemoteGameSpec s;
    s.id = id;
    s.family = family;
    return s;
}

} // namespace

TEST(CatalogLists, HoldTheRegistrationOrderAndNoIdTwice)
{
    const auto& table = handBuiltGameTable();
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
    const QStringList ids = idsOf(assembleCatalog(defaultCatalogSources(), RemoteCatalogSnapshot::empty()));
    const auto hand = qsizetype(handBuiltModules().size());
    ASSERT_GT(ids.size(), hand);
    EXPECT_EQ(ids.mid(hand, 3), (QStringList { "hexa_block_puzzle", "tile_triple_match", "coin_sort" }));
    EXPECT_FALSE(ids.contains("magnet_ball_pop")) << "left out by the allow-list";
    EXPECT_EQ(ids.size(), 250) << "every hand-built game and every enabled family entry";
    EXPECT_EQ(ids.back(), "party_dice_cup");
}

TEST(CatalogAssembly, DisabledIdsAndRemoteGames)
{
    CatalogSources sources;
    sources.handBuilt = [] { return fakes({ "block_puzzle", "sudoku", "chess" }); };
    sources.familyEntries = [] { return fakes({ "coin_sort", "lights_out" }); };
    sources.remoteModule = [](const RemoteGameSpec& s) -> GameModulePtr {
        if (s.family != "known")
            return nullptr;
        return std::make_shared<const fixtures::FakeGameModule>(QString::fromStdString(s.id));
    };

    EXPECT_EQ(idsOf(assembleCatalog(sources, RemoteCatalogSnapshot::empty())),
        (QStringList { "block_puzzle", "sudoku", "chess", "coin_sort", "lights_out" }));

    RemoteCatalogSnapshot snapshot;
    snapshot.disabledIds = { "sudoku", "lights_out", "no_such_game", "disabled_remote", "chess" };
    snapshot.games = {
        spec("chess", "known"), // disabled: neither the built-in nor the remote one
        spec("block_puzzle", "known"), // taken by the built-in game
        spec("disabled_remote", "known"),
        spec("new_game", "unknown_family"), // skipped; the id stays free
        spec("new_game", "known"),
        spec("new_game", "known"), // the first accepted one keeps the id
        spec("other_game", "known"),
    };
    EXPECT_EQ(idsOf(assembleCatalog(sources, snapshot)),
        (QStringList { "block_puzzle", "coin_sort", "new_game", "other_game" }));
}

TEST(CatalogAssembly, RepeatedBuiltInIdFailsWithTheRegistryError)
{
    CatalogSources sources;
    sources.handBuilt = [] { return fakes({ "sudoku", "chess" }); };
    sources.familyEntries = [] { return fakes({ "sudoku" }); };
    try {
        assembleRegistry(sources, RemoteCatalogSnapshot::empty());
        FAIL() << "expected the duplicate error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Duplicate GameModule registration for id \"sudoku\".");
    }
}

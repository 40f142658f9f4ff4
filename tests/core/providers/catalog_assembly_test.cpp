// Catalogue assembly: order, disabled ids and remote games.
#include "core/providers/catalog_assembly.h"

#include <gtest/gtest.h>

#include "fake_game_module.h"

using namespace tavlorin;

namespace {

// Lets the tests list fake modules by their ids alone.
std::vector<GameModulePtr> fakes(std::initializer_list<const char*> ids) { return fixtures::fakeModules(ids); }

QStringList idsOf(const std::vector<GameModulePtr>& modules)
{
    QStringList ids;
    for (const auto& m : modules)
        ids << m->metadata().id;
    return ids;
}

// Builds a remote spec with only its id and family set.
RemoteGameSpec spec(const char* id, const char* family)
{
    RemoteGameSpec s;
    s.id = id;
    s.family = family;
    return s;
}

} // namespace

// With an empty snapshot, the hand-built games come first and the family entries follow, each in
// its source order. remoteModule yields a module only for the family "known", so a spec from any
// other family is dropped.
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
    // Disabled ids that name no game, such as no_such_game, have no effect; the rest remove
    // built-in and remote games alike.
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
    // Of the built-ins, sudoku, chess and lights_out are removed. The accepted remote games follow
    // in spec order, while disabled_remote, the taken id, the unknown family and the repeated
    // new_game are skipped.
    EXPECT_EQ(idsOf(assembleCatalog(sources, snapshot)),
        (QStringList { "block_puzzle", "coin_sort", "new_game", "other_game" }));
}

// An id that is repeated across the hand-built and family lists makes assembleRegistry throw the
// registry's logic_error naming that id.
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

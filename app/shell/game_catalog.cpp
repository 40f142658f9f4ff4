// The catalogue this build has.
#include "shell/game_catalog.h"

#include "games/families/common/ui/family_catalog.h"
#include "games/families/remote/remote_family_factory.h"
#include "shared/rendering/worker_pool.h"
#include "shell/hand_built_catalog.h"

namespace tavlorin {

CatalogSources defaultCatalogSources()
{
    CatalogSources sources;
    sources.handBuilt = handBuiltModules;
    // The allow-list's entries in its order (every family is built: the catalogue test pins all 181).
    sources.familyEntries = [] {
        std::vector<GameModulePtr> modules;
        for (const EnabledFamilyEntry& entry : enabledCatalogGameIds())
            if (auto module = families::builtFamilyModule(entry.gameId))
                modules.push_back(std::move(module));
        return modules;
    };
    sources.remoteModule = families::RemoteFamilyFactory::buildModule;
    return sources;
}

void prepareDefaultCatalog()
{
    // The table is a function-local static, so a caller that gets there first waits for this thread.
    workerPool().start([] { families::builtFamilyModule({}); });
}

} // namespace tavlorin

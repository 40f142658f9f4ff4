// Assembles the game registry.
#include "core/providers/catalog_assembly.h"

#include "core/providers/hand_built_catalog.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/remote/remote_family_factory.h"
#include "shared/rendering/worker_pool.h"

#include <QtCore/QSet>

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

std::vector<GameModulePtr> assembleCatalog(const CatalogSources& sources, const RemoteCatalogSnapshot& snapshot)
{
    QSet<QString> disabled;
    for (const auto& id : snapshot.disabledIds)
        disabled.insert(QString::fromStdString(id));

    std::vector<GameModulePtr> candidates = sources.handBuilt ? sources.handBuilt() : std::vector<GameModulePtr> {};
    if (sources.familyEntries) {
        auto family = sources.familyEntries();
        candidates.insert(candidates.end(), family.begin(), family.end());
    }
    std::vector<GameModulePtr> modules;
    QSet<QString> taken;
    for (auto& module : candidates) {
        if (!module)
            continue;
        const QString id = module->metadata().id;
        if (disabled.contains(id))
            continue;
        taken.insert(id);
        modules.push_back(std::move(module));
    }
    for (const RemoteGameSpec& spec : snapshot.games) {
        const QString id = QString::fromStdString(spec.id);
        if (disabled.contains(id) || taken.contains(id) || !sources.remoteModule)
            continue;
        GameModulePtr module = sources.remoteModule(spec);
        if (!module)
            continue;
        taken.insert(id);
        modules.push_back(std::move(module));
    }
    return modules;
}

std::shared_ptr<const GameRegistry> assembleRegistry(const CatalogSources& sources, const RemoteCatalogSnapshot& snapshot)
{
    return std::make_shared<const GameRegistry>(assembleCatalog(sources, snapshot));
}

} // namespace tavlorin

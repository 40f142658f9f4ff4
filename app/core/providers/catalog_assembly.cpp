// Assembles the game registry.
#include "core/providers/catalog_assembly.h"

#include <QtCore/QSet>

namespace tavlorin {

std::vector<GameModulePtr> assembleCatalog(const CatalogSources& sources, const RemoteCatalogSnapshot& snapshot)
{
    QSet<QString> disabled;
    // A disabled id removes a game whether it comes from the built-in lists or from a remote spec.
    for (const auto& id : snapshot.disabledIds)
        disabled.insert(QString::fromStdString(id));

    std::vector<GameModulePtr> candidates = sources.handBuilt ? sources.handBuilt() : std::vector<GameModulePtr> {};
    if (sources.familyEntries) {
        auto family = sources.familyEntries();
        candidates.insert(candidates.end(), family.begin(), family.end());
    }
    std::vector<GameModulePtr> modules;
    QSet<QString> taken;
    // Built-in candidates are not checked against taken, so an id repeated across the built-in
    // lists stays in the result twice. Null candidates are skipped.
    for (auto& module : candidates) {
        if (!module)
            continue;
        const QString id = module->metadata().id;
        if (disabled.contains(id))
            continue;
        taken.insert(id);
        modules.push_back(std::move(module));
    }
    // Remote specs are added after every built-in module, so a built-in game wins an id clash; for
    // example, a remote spec with a built-in game's id is skipped. A null module from remoteModule
    // leaves its id free for a later spec.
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

// Assembles the game registry from the sources the program gives: hand-built games, enabled family entries,
// the remote catalogue's changes.
#pragma once

#include "core/registry/game_registry.h"
#include "core/remote/remote_catalog.h"

#include <functional>
#include <memory>

namespace tavlorin {

struct CatalogSources {
    // The hand-built modules in registration order.
    std::function<std::vector<GameModulePtr>()> handBuilt;
    // The enabled family entries in registration order (those whose family is built).
    std::function<std::vector<GameModulePtr>()> familyEntries;
    // A module for a remote game spec, or null when its family is unknown.
    std::function<GameModulePtr(const RemoteGameSpec&)> remoteModule;
};

// The ordered module list for `snapshot`: hand-built then family entries, minus disabled ids, plus one
// module per remote spec whose id is free and whose family is known. Building a GameRegistry from it throws
// only when the built-in lists repeat an id.
std::vector<GameModulePtr> assembleCatalog(const CatalogSources& sources, const RemoteCatalogSnapshot& snapshot);
std::shared_ptr<const GameRegistry> assembleRegistry(const CatalogSources& sources, const RemoteCatalogSnapshot& snapshot);

} // namespace tavlorin

// The hand-built games in registration order and the enabled family entries, generated from data/catalog.
#pragma once

#include "core/registry/game_module.h"

#include <string_view>
#include <vector>

namespace tavlorin {

struct HandBuiltGameEntry {
    std::string_view moduleClass;
    std::string_view gameId;
    std::string_view category;
};

struct EnabledFamilyEntry {
    std::string_view familyList;
    std::string_view gameId;
};

// All 69 hand-built games of the catalogue, in registration order.
const std::vector<HandBuiltGameEntry>& handBuiltGameTable();
// A fresh module for each hand-built game this build has, in registration order. A game module's header
// offers `GameModulePtr make<ModuleClass>(std::string_view gameId)`.
std::vector<GameModulePtr> handBuiltModules();
// The family entries that the catalogue registers, grouped by family list in registration order.
const std::vector<EnabledFamilyEntry>& enabledCatalogGameIds();

} // namespace tavlorin

// The five built-in lists of family entries, generated from data/catalog/families, and the modules of the
// entries whose family this build has.
#pragma once

#include "core/registry/game_module.h"
#include "games/families/common/ui/family_game_module.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlorin::families {

constexpr unsigned modeBit(GameMode mode) { return 1u << static_cast<unsigned>(mode); }

struct FamilyCatalogEntry {
    std::string_view list; // "phaseBGameModules" ...
    std::string_view prefix; // "pb" ...: the text keys' prefix
    int position; // in its list, from 0
    std::string_view id;
    std::string_view family;
    std::string_view mode; // empty for a family of one mode
    GameCategory category;
    std::string_view icon;
    std::uint32_t color1;
    std::uint32_t color2;
    std::string_view ruleStem; // the rule keys are the stem with _r1, _r2 and _r3
    unsigned supportedModes; // modeBit of each
    bool enabled; // in the shell's allow-list
};

// All entries of the five lists, list after list, each in position order.
std::span<const FamilyCatalogEntry> familyCatalogEntries();
// A builder for every entry of a family this build has.
std::vector<std::pair<std::string_view, FamilyViewBuilder>> builtFamilyBuilders();

// Whether the views of a family (in `mode`, for a family of several) are played by keys as well.
bool familyPlaysByKeys(std::string_view family, std::string_view mode);

GameMetadata familyEntryMetadata(const FamilyCatalogEntry& entry);

// The module of an entry whose family this build has, made once and kept; null otherwise.
GameModulePtr builtFamilyModule(std::string_view id);
// The modules of one list whose family this build has, in list order.
std::vector<GameModulePtr> builtFamilyListModules(std::string_view list);

} // namespace tavlorin::families

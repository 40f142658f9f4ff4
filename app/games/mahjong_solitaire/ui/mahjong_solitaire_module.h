// The catalogue entry of mahjong solitaire.
#pragma once

#include "core/registry/game_module.h"

#include <string_view>

namespace tavlorin {

GameModulePtr makeMahjongSolitaireModule(std::string_view gameId);

} // namespace tavlorin

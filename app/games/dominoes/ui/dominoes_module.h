// The catalogue entry of dominoes.
#pragma once

#include "core/registry/game_module.h"

#include <string_view>

namespace tavlorin {

GameModulePtr makeDominoesModule(std::string_view gameId);

} // namespace tavlorin

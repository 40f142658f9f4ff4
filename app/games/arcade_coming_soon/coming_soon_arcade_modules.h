// The arcade and sports games whose play has not landed yet: their final catalogue entries with the "coming
// soon" view. A game that lands takes its factory out of here and registers its own.
#pragma once

#include "core/registry/game_module.h"

#include <string_view>

namespace tavlorin {

GameModulePtr makeFallingBlocksModule(std::string_view gameId);
GameModulePtr makeFruitSliceModule(std::string_view gameId);
GameModulePtr makeGoldMinerModule(std::string_view gameId);
GameModulePtr makeWhackAMoleModule(std::string_view gameId);
GameModulePtr makeReactionTestModule(std::string_view gameId);
GameModulePtr makePenaltyKickModule(std::string_view gameId);
GameModulePtr makeTowerStackModule(std::string_view gameId);
GameModulePtr makeSnakeModule(std::string_view gameId);

} // namespace tavlorin

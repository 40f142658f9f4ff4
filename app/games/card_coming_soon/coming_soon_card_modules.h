// The card and tile games whose play has not landed yet: their final catalogue entries with the "coming soon"
// view. A game that lands takes its factory out of here and registers its own.
#pragma once

#include "core/registry/game_module.h"

#include <string_view>

namespace tavlorin {

GameModulePtr makeTexasHoldemModule(std::string_view gameId);
GameModulePtr makeUnoModule(std::string_view gameId);
GameModulePtr makeWarCardModule(std::string_view gameId);
GameModulePtr makeSolitaireModule(std::string_view gameId);
GameModulePtr makeSpiderSolitaireModule(std::string_view gameId);
GameModulePtr makeMahjongSolitaireModule(std::string_view gameId);
GameModulePtr makeDominoesModule(std::string_view gameId);

} // namespace tavlorin

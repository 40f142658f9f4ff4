// The arcade and sports games whose play has not landed yet: their final catalogue entries with the "coming
// soon" view. A game that lands takes its factory out of here and registers its own.
#pragma once

#include "core/registry/game_module.h"

#include <string_view>

namespace tavlorin {

GameModulePtr makeTapBattleModule(std::string_view gameId);
GameModulePtr makeMiniRacingModule(std::string_view gameId);
GameModulePtr makeEightBallModule(std::string_view gameId);
GameModulePtr makeMiniGolfModule(std::string_view gameId);
GameModulePtr makeBowlingModule(std::string_view gameId);
GameModulePtr makeBasketballShotModule(std::string_view gameId);
GameModulePtr makeDinoRunModule(std::string_view gameId);
GameModulePtr makeFlyingBirdModule(std::string_view gameId);
GameModulePtr makePlatformJumpModule(std::string_view gameId);
GameModulePtr makeBrickBreakerModule(std::string_view gameId);
GameModulePtr makeBubbleShooterModule(std::string_view gameId);
GameModulePtr makeSpaceShooterModule(std::string_view gameId);

} // namespace tavlorin

// The arcade and sports games whose play has not landed yet.
#include "games/arcade_coming_soon/coming_soon_arcade_modules.h"

#include "games/common/ui/arcade_game_module.h"

namespace tavlorin {

// Each of these factories builds the shared arcade module from the id alone, with no view type.
// makeAirHockeyModule, by contrast, passes its view through makeArcadeGameModuleOf.
GameModulePtr makeTapBattleModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeMiniRacingModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeEightBallModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeMiniGolfModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeBowlingModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeBasketballShotModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
// All twelve factories take the same path and differ only in the id the caller passes.
GameModulePtr makeDinoRunModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeFlyingBirdModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makePlatformJumpModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeBrickBreakerModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeBubbleShooterModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeSpaceShooterModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }

} // namespace tavlorin

// The arcade and sports games whose play has not landed yet.
#include "games/arcade_coming_soon/coming_soon_arcade_modules.h"

#include "games/common/ui/arcade_game_module.h"

namespace tavlorin {

GameModulePtr makeFallingBlocksModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeFruitSliceModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeGoldMinerModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeWhackAMoleModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeReactionTestModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makePenaltyKickModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeTowerStackModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }
GameModulePtr makeSnakeModule(std::string_view gameId) { return makeArcadeGameModule(gameId); }

} // namespace tavlorin

// The card and tile games whose play has not landed yet.
#include "games/card_coming_soon/coming_soon_card_modules.h"

#include "games/common/ui/card_game_module.h"

namespace tavlorin {

GameModulePtr makeDouDizhuModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeRunFastModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeBigTwoModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeTractorModule(std::string_view gameId) { return makeCardGameModule(gameId); }

} // namespace tavlorin

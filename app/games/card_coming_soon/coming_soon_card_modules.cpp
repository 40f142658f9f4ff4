// The card and tile games whose play has not landed yet.
#include "games/card_coming_soon/coming_soon_card_modules.h"

#include "games/common/ui/card_game_module.h"

namespace tavlorin {

// Each of the seven factories here passes its id unchanged to makeCardGameModule, so they all
// build the same kind of module and differ only in the id; the function's name is the only thing
// tying an id to a game, and the id itself is not checked.
GameModulePtr makeTexasHoldemModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeUnoModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeWarCardModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeSolitaireModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeSpiderSolitaireModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeMahjongSolitaireModule(std::string_view gameId) { return makeCardGameModule(gameId); }
GameModulePtr makeDominoesModule(std::string_view gameId) { return makeCardGameModule(gameId); }

} // namespace tavlorin

// The catalogue entry of dominoes: its card-game row with the playing view.
#include "games/dominoes/ui/dominoes_module.h"

#include "games/common/ui/card_game_module.h"
#include "games/dominoes/ui/dominoes_view.h"

namespace tavlorin {

GameModulePtr makeDominoesModule(std::string_view gameId) { return makeCardGameModuleOf<DominoesView>(gameId); }

} // namespace tavlorin

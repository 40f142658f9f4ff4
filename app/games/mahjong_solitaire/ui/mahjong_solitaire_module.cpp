// The catalogue entry of mahjong solitaire: its card-game row with the playing view.
#include "games/mahjong_solitaire/ui/mahjong_solitaire_module.h"

#include "games/common/ui/card_game_module.h"
#include "games/mahjong_solitaire/ui/mahjong_solitaire_view.h"

namespace tavlorin {

GameModulePtr makeMahjongSolitaireModule(std::string_view gameId)
{
    return makeCardGameModuleOf<MahjongSolitaireView>(gameId);
}

} // namespace tavlorin

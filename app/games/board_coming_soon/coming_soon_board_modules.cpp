// The board games whose play has not landed yet.
#include "games/board_coming_soon/coming_soon_board_modules.h"

#include "games/common/ui/board_game_module.h"

namespace tavlorin {

} // namespace tavlorin

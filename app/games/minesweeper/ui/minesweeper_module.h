// The catalogue entry of minesweeper.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/minesweeper/ui/minesweeper_view.h"

#include <string_view>

namespace tavlorin {

// The view and icon come from the base template; this class supplies only the catalogue data.
class MinesweeperModule : public ViewGameModule<MinesweeperView, MinesweeperIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeMinesweeperModule(std::string_view gameId);

} // namespace tavlorin

// The catalogue entry of hex minesweeper.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/hex_minesweeper/ui/hex_minesweeper_view.h"

#include <string_view>

namespace tavlorin {

class HexMinesweeperModule : public ViewGameModule<HexMinesweeperView, HexMinesweeperIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeHexMinesweeperModule(std::string_view gameId);

} // namespace tavlorin

// The catalogue entry of the arrow puzzle.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/arrow_puzzle/ui/arrow_puzzle_view.h"

#include <string_view>

namespace tavlorin {

class ArrowPuzzleModule : public ViewGameModule<ArrowPuzzleView, ArrowPuzzleIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeArrowPuzzleModule(std::string_view gameId);

} // namespace tavlorin

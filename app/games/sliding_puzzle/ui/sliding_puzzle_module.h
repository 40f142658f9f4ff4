// The catalogue entry of the sliding puzzle.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/sliding_puzzle/ui/sliding_puzzle_view.h"

#include <string_view>

namespace tavlorin {

class SlidingPuzzleModule : public ViewGameModule<SlidingPuzzleView, SlidingPuzzleIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeSlidingPuzzleModule(std::string_view gameId);

} // namespace tavlorin

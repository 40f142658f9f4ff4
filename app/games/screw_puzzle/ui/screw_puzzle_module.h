// The catalogue entry of the screw puzzle.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/screw_puzzle/ui/screw_puzzle_view.h"

#include <string_view>

namespace tavlorin {

class ScrewPuzzleModule : public ViewGameModule<ScrewPuzzleView, ScrewPuzzleIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeScrewPuzzleModule(std::string_view gameId);

} // namespace tavlorin

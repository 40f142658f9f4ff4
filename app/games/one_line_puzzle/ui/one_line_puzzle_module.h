// The catalogue entry of the one-line puzzle.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/one_line_puzzle/ui/one_line_puzzle_view.h"

#include <string_view>

namespace tavlorin {

class OneLinePuzzleModule : public ViewGameModule<OneLinePuzzleView, OneLinePuzzleIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeOneLinePuzzleModule(std::string_view gameId);

} // namespace tavlorin

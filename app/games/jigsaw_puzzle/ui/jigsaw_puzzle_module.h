// The catalogue entry of the jigsaw puzzle.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/jigsaw_puzzle/ui/jigsaw_puzzle_view.h"

#include <string_view>

namespace tavlorin {

class JigsawPuzzleModule : public ViewGameModule<JigsawPuzzleView, JigsawPuzzleIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeJigsawPuzzleModule(std::string_view gameId);

} // namespace tavlorin

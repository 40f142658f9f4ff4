// The catalogue entry of the block puzzle.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/block_puzzle/ui/block_puzzle_view.h"

#include <string_view>

namespace tavlorin {

class BlockPuzzleModule : public ViewGameModule<BlockPuzzleView, BlockPuzzleIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeBlockPuzzleModule(std::string_view gameId);

} // namespace tavlorin

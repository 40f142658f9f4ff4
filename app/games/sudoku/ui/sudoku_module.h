// The catalogue entry of sudoku.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/sudoku/ui/sudoku_view.h"

#include <string_view>

namespace tavlorin {

class SudokuModule : public ViewGameModule<SudokuView, SudokuIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeSudokuModule(std::string_view gameId);

} // namespace tavlorin

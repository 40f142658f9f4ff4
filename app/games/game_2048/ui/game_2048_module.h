// The catalogue entry of 2048.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/game_2048/ui/game_2048_icon.h"
#include "games/game_2048/ui/game_2048_view.h"

#include <string_view>

namespace tavlorin {

// The view and icon types come in as template arguments. Only the metadata is defined here.
class Game2048Module : public ViewGameModule<Game2048View, Game2048Icon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeGame2048Module(std::string_view gameId);

} // namespace tavlorin

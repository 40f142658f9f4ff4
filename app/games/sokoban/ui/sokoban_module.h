// The catalogue entry of Sokoban.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/sokoban/ui/sokoban_view.h"

#include <string_view>

namespace tavlorin {

class SokobanModule : public ViewGameModule<SokobanView, SokobanIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeSokobanModule(std::string_view gameId);

} // namespace tavlorin

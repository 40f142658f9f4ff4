// The catalogue entry of the tower of Hanoi.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/tower_of_hanoi/ui/tower_of_hanoi_view.h"

#include <string_view>

namespace tavlorin {

class TowerOfHanoiModule : public ViewGameModule<TowerOfHanoiView, TowerOfHanoiIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeTowerOfHanoiModule(std::string_view gameId);

} // namespace tavlorin

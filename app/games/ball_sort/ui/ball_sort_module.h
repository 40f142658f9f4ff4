// The catalogue entry of ball sort.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/ball_sort/ui/ball_sort_view.h"

#include <string_view>

namespace tavlorin {

class BallSortModule : public ViewGameModule<BallSortView, BallSortIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeBallSortModule(std::string_view gameId);

} // namespace tavlorin

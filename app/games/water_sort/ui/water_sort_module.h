// The catalogue entry of water sort.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/water_sort/ui/water_sort_view.h"

#include <string_view>

namespace tavlorin {

class WaterSortModule : public ViewGameModule<WaterSortView, WaterSortIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeWaterSortModule(std::string_view gameId);

} // namespace tavlorin

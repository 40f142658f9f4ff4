// The catalogue entry of fruit merge.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/fruit_merge/ui/fruit_merge_view.h"

#include <string_view>

namespace tavlorin {

class FruitMergeModule : public ViewGameModule<FruitMergeView, FruitMergeIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeFruitMergeModule(std::string_view gameId);

} // namespace tavlorin

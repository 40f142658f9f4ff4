// The catalogue entry of match-3.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/match_3/ui/match_3_view.h"

#include <string_view>

namespace tavlorin {

class Match3Module : public ViewGameModule<Match3View, Match3Icon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeMatch3Module(std::string_view gameId);

} // namespace tavlorin

// The catalogue entry of memory match.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/memory_match/ui/memory_match_view.h"

#include <string_view>

namespace tavlorin {

class MemoryMatchModule : public ViewGameModule<MemoryMatchView, MemoryMatchIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeMemoryMatchModule(std::string_view gameId);

} // namespace tavlorin

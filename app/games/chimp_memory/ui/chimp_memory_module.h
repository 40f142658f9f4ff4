// The catalogue entry of the chimp memory test.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/chimp_memory/ui/chimp_memory_view.h"

#include <string_view>

namespace tavlorin {

class ChimpMemoryModule : public ViewGameModule<ChimpMemoryView, ChimpMemoryIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeChimpMemoryModule(std::string_view gameId);

} // namespace tavlorin

// The catalogue entry of Simon sequence.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/simon_sequence/ui/simon_sequence_view.h"

#include <string_view>

namespace tavlorin {

class SimonSequenceModule : public ViewGameModule<SimonSequenceView, SimonSequenceIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeSimonSequenceModule(std::string_view gameId);

} // namespace tavlorin

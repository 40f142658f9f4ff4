// The catalogue entry of parking jam.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/parking_jam/ui/parking_jam_view.h"

#include <string_view>

namespace tavlorin {

class ParkingJamModule : public ViewGameModule<ParkingJamView, ParkingJamIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeParkingJamModule(std::string_view gameId);

} // namespace tavlorin

// The catalogue entry of number connect.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/number_connect/ui/number_connect_view.h"

#include <string_view>

namespace tavlorin {

class NumberConnectModule : public ViewGameModule<NumberConnectView, NumberConnectIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeNumberConnectModule(std::string_view gameId);

} // namespace tavlorin

// The catalogue entry of hangman.
#pragma once

#include "games/common/ui/view_game_module.h"
#include "games/hangman/ui/hangman_view.h"

#include <string_view>

namespace tavlorin {

class HangmanModule : public ViewGameModule<HangmanView, HangmanIcon> {
public:
    GameMetadata metadata() const override;
};

GameModulePtr makeHangmanModule(std::string_view gameId);

} // namespace tavlorin

// The catalogue entries of the arcade and sports games: one module type whose constant metadata and icon
// tile come from a row of the arcade game table, with a view factory.
#pragma once

#include "games/common/ui/board_game_module.h"

namespace tavlorin {

// An arcade module by id (one of the table's rows; any other id throws std::invalid_argument).
GameModulePtr makeArcadeGameModule(std::string_view gameId, GameViewFactory makeView);

// The module of an arcade game whose view is `View(context, session)`.
template <class View> GameModulePtr makeArcadeGameModuleOf(std::string_view gameId)
{
    return makeArcadeGameModule(
        gameId, [](const GameBuildContext& context, GameSessionController& session) -> QWidget* { return new View(context, session); });
}

// The icon tile of an arcade game, 44 logical pixels square by default.
QWidget* makeArcadeGameIcon(std::string_view gameId, QWidget* parent, int size = 44);

} // namespace tavlorin

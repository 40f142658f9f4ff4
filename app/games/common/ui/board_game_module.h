// The catalogue entries of the board games: one module type whose constant metadata comes from a row of
// the board game table, with the game's icon tile and a view factory.
#pragma once

#include "core/registry/game_module.h"

#include <functional>
#include <string_view>

namespace tavlorin {

class GameSessionController;

using GameViewFactory = std::function<QWidget*(const GameBuildContext&, GameSessionController&)>;

// One row of a hand-built catalogue table: the game id, the Name of its text keys, its modes (names joined by
// ','), daily-eligible, featured, its tags (joined by '|') and whether it plays by keys.
struct CatalogGameRow {
    const char* id;
    const char* name;
    const char* modes;
    bool daily;
    bool featured;
    const char* tags;
    bool keys = false;
};

using GameIconMaker = QWidget* (*)(std::string_view gameId, QWidget* parent, int size);

// A canvas-tier module of every difficulty that saves no games, described by `row`, listed in `category`,
// with the icon of `makeIcon` and the view of `makeView`.
GameModulePtr makeCatalogRowModule(const CatalogGameRow& row, GameCategory category, GameIconMaker makeIcon,
    GameViewFactory makeView);

// A board game module by id (one of the table's rows; any other id throws std::invalid_argument).
GameModulePtr makeBoardGameModule(std::string_view gameId, GameViewFactory makeView);

// The module of a board game whose view is `View(context, session)`.
template <class View> GameModulePtr makeBoardGameModuleOf(std::string_view gameId)
{
    return makeBoardGameModule(
        gameId, [](const GameBuildContext& context, GameSessionController& session) -> QWidget* { return new View(context, session); });
}

// The icon tile of a board game, 44 logical pixels square by default.
QWidget* makeBoardGameIcon(std::string_view gameId, QWidget* parent, int size = 44);

} // namespace tavlorin

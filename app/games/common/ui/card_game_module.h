// The catalogue entries of the card and tile games: the board games' row module over the rows of the card
// game table, with the games' icon tiles.
#pragma once

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/game_icon_tile.h"

namespace tavlorin {

// A card or tile game module by id (one of the table's rows; any other id throws std::invalid_argument).
GameModulePtr makeCardGameModule(std::string_view gameId, GameViewFactory makeView);

// The module of a card game whose view is `View(context, session)`.
template <class View> GameModulePtr makeCardGameModuleOf(std::string_view gameId)
{
    return makeCardGameModule(
        gameId, [](const GameBuildContext& context, GameSessionController& session) -> QWidget* { return new View(context, session); });
}

// The icon tile of a card or tile game, 44 logical pixels square by default.
QWidget* makeCardGameIcon(std::string_view gameId, QWidget* parent, int size = 44);

#define TAVLORIN_CARD_ICON(Name)                                                                                   \
    class Name : public GameIconTile {                                                                             \
    public:                                                                                                        \
        explicit Name(int size = 44, QWidget* parent = nullptr);                                                  \
                                                                                                                   \
    protected:                                                                                                     \
        void paintGlyph(QPainter& painter, const QRectF& tile) const override;                                   \
    };

TAVLORIN_CARD_ICON(SolitaireIcon)
TAVLORIN_CARD_ICON(SpiderSolitaireIcon)
TAVLORIN_CARD_ICON(MahjongSolitaireIcon)
TAVLORIN_CARD_ICON(DominoesIcon)
#undef TAVLORIN_CARD_ICON

} // namespace tavlorin

// The icon tiles of the board games. Seven games have an icon type of their own; battleship, go, mancala
// and xiangqi are built as a tile with a painted glyph by makeBoardGameIcon.
#pragma once

#include "games/common/ui/game_icon_tile.h"

#include <functional>

namespace tavlorin {

// A tile whose glyph is a painting function.
class PaintedIconTile : public GameIconTile {
public:
    using Painter = std::function<void(QPainter&, const QRectF& tile)>;
    PaintedIconTile(QColor from, QColor to, bool leftToRight, Painter paint, int size, QWidget* parent);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override { paint_(painter, tile); }

private:
    Painter paint_;
};

#define TAVLORIN_BOARD_ICON(Name)                                                                                  \
    class Name : public GameIconTile {                                                                             \
    public:                                                                                                        \
        explicit Name(int size = 44, QWidget* parent = nullptr);                                                  \
                                                                                                                   \
    protected:                                                                                                     \
        void paintGlyph(QPainter& painter, const QRectF& tile) const override;                                   \
    };

TAVLORIN_BOARD_ICON(ChessIcon)
TAVLORIN_BOARD_ICON(CheckersIcon)
TAVLORIN_BOARD_ICON(FourInARowIcon)
TAVLORIN_BOARD_ICON(GomokuIcon)
TAVLORIN_BOARD_ICON(LudoIcon)
TAVLORIN_BOARD_ICON(ReversiIcon)
TAVLORIN_BOARD_ICON(TicTacToeIcon)
#undef TAVLORIN_BOARD_ICON

} // namespace tavlorin

// The catalogue icon of 2048.
#include "games/game_2048/ui/game_2048_icon.h"

namespace tavlorin {

// The two colours are handed to GameIconTile along with the size.
Game2048Icon::Game2048Icon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFFF59E0B), QColor::fromRgba(0xFFEA580C), size, parent)
{
}

void Game2048Icon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // The text height is 0.3 of the tile's width.
    paintTileText(painter, tile, QStringLiteral("2048"), tile.width() * 0.3, QFont::Black, Qt::white, -0.5);
}

} // namespace tavlorin

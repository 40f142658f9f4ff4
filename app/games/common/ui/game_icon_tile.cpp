// The catalogue icon tile shared by the games.
#include "games/common/ui/game_icon_tile.h"

#include "shared/rendering/cartoon_style.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

namespace tavlorin {

GameIconTile::GameIconTile(QColor from, QColor to, int size, QWidget* parent)
    : QWidget(parent)
    , from_(from)
    , to_(to)
    , size_(size)
{
    setFixedSize(size, size);
}

void GameIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, size_, size_);
    QLinearGradient gradient(tile.topLeft(), leftToRight_ ? tile.topRight() : tile.bottomRight());
    gradient.setColorAt(0, from_);
    gradient.setColorAt(1, to_);
    painter.fillPath(roundedRectPath(tile, size_ * cornerFraction), gradient);
    paintGlyph(painter, tile);
}

void paintTileText(QPainter& painter, const QRectF& box, const QString& text, double pixelSize, int weight,
    const QColor& color, double letterSpacing)
{
    QFont font = cartoonFont(pixelSize, static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace tavlorin

// The catalogue icon tile shared by the games.
#include "games/common/ui/game_icon_tile.h"

#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {

// The widget is fixed at size × size, so the tile is always square.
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
    // Horizontal wins when both flags are set; vertical comes next, and with neither flag the
    // gradient runs corner to corner.
    QLinearGradient gradient(tile.topLeft(), horizontal_ ? tile.topRight() : vertical_ ? tile.bottomLeft() : tile.bottomRight());
    gradient.setColorAt(0, from_);
    gradient.setColorAt(1, to_);
    // A 64 px tile gets corners of radius 15.36 px.
    painter.fillPath(roundedRectPath(tile, size_ * cornerFraction), gradient);
    // The glyph is painted after the fill, so it sits on top of the gradient.
    paintGlyph(painter, tile);
}

void GameIconTile::setHorizontalGradient(bool horizontal)
{
    horizontal_ = horizontal;
    // Each setter schedules a repaint, so the new direction shows without any other call.
    update();
}

void GameIconTile::setVerticalGradient(bool vertical)
{
    vertical_ = vertical;
    update();
}

MaterialIconTile::MaterialIconTile(
    QColor from, QColor to, QString icon, double fraction, QColor glyphColor, int size, QWidget* parent)
    : GameIconTile(from, to, size, parent)
    , icon_(std::move(icon))
    , fraction_(fraction)
    , glyphColor_(glyphColor)
{
}

void MaterialIconTile::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // A 64 px tile with a fraction of 0.5 gets a 32 px icon centred on it.
    const double side = tile.width() * fraction_;
    paintMaterialIcon(painter, QRectF(tile.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), icon_, glyphColor_);
}

void paintCentredIcon(QPainter& painter, const QRectF& box, double side, const QString& icon, const QColor& color)
{
    // A 36 px icon in a 40 px wide box is cut down to 28 px.
    side = std::min(side, box.width() * 0.7);
    paintMaterialIcon(painter, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), icon, color);
}

void paintTileText(QPainter& painter, const QRectF& box, const QString& text, double pixelSize, int weight,
    const QColor& color, double letterSpacing)
{
    QFont font = cartoonFont(pixelSize, static_cast<QFont::Weight>(weight));
    // Zero keeps the font's default spacing; anything else adds that many pixels between
    // characters.
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace tavlorin

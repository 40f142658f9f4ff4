// The shaded spheres kept as pictures.
#include "games/common/ui/sphere_sprites.h"

#include "games/common/ui/shown_parts.h"

#include <QtGui/QPainter>
#include <QtGui/QPaintDevice>

#include <cmath>
#include <utility>

namespace tavlorin {
namespace {

    // The sphere with its shadow and outline fits in a square of this many radii either side of its centre.
    constexpr double reach = 2.1;
    constexpr std::size_t mostSprites = 256;

    // The sprite's radius, to a quarter pixel, and half its side.
    std::pair<int, double> spriteSize(double radius)
    {
        const int quarters = int(std::lround(radius * 4));
        return { quarters, std::ceil(reach * quarters / 4.0 + 2) };
    }

} // namespace

QRect SphereSprites::painted(QPointF centre, double radius)
{
    const double half = spriteSize(radius).second;
    // The picture lands on the nearest device pixel, up to half a pixel off.
    return paintedBox(QRectF(centre - QPointF(half, half), QSizeF(2 * half, 2 * half)));
}

void SphereSprites::draw(QPainter& painter, QPointF centre, const QColor& color, double radius, bool outline)
{
    if (radius <= 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const auto [quarters, half] = spriteSize(radius);
    const Key key { color.rgba(), quarters, int(std::lround(ratio * 100)), outline };
    auto found = sprites_.find(key);
    const double r = quarters / 4.0;
    if (found == sprites_.end()) {
        if (sprites_.size() >= mostSprites)
            sprites_.clear();
        QPixmap sprite(QSize(int(2 * half * ratio), int(2 * half * ratio)));
        sprite.setDevicePixelRatio(ratio);
        sprite.fill(Qt::transparent);
        QPainter p(&sprite);
        SphereOptions options;
        options.drawOutline = outline;
        Cartoon3D::drawSphere(p, QPointF(half, half), color, r, options);
        p.end();
        found = sprites_.emplace(key, std::move(sprite)).first;
    }
    painter.drawPixmap(centre - QPointF(half, half), found->second);
}

} // namespace tavlorin

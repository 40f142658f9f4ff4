// The cached arena and the lane grid.
#include "games/families/common/ui/family_arena.h"

#include "shared/rendering/cartoon_style.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {

CachedArena::CachedArena(ArenaLook look, std::function<void(QPainter&, QSizeF)> extra)
    : look_(std::move(look))
    , extra_(std::move(extra))
{
}

void CachedArena::paint(QPainter& painter, const QRectF& box, double radius)
{
    const qreal ratio = painterPixelRatio(painter);
    const QSize pixels(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio)));
    if (pixels.isEmpty())
        return;
    if (cache_.size() != pixels || cache_.devicePixelRatio() != ratio) {
        cache_ = QPixmap(pixels);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        p.setRenderHint(QPainter::Antialiasing);
        const QSizeF size = QSizeF(pixels) / ratio;
        Cartoon3D::drawPerspectiveArena(p, size, look_.floorFar, look_.floorNear, look_.skyLow, look_.skyHigh,
            look_.horizon, look_.options);
        if (extra_)
            extra_(p, size);
    }
    painter.save();
    painter.setClipPath(roundedRectPath(box, radius), Qt::IntersectClip);
    painter.drawPixmap(box.topLeft(), cache_);
    painter.restore();
}

QRectF LaneGrid::column(int lane) const
{
    const double width = area.width() / lanes;
    return QRectF(area.left() + lane * width + gap, area.top() + gap, width - 2 * gap, area.height() - 2 * gap);
}

QRectF LaneGrid::cell(int lane, int row) const
{
    const QRectF col = column(lane);
    const double height = col.height() / rows;
    return QRectF(col.left(), col.top() + row * height, col.width(), height);
}

int LaneGrid::laneAt(QPointF point) const
{
    if (!area.contains(point) || lanes < 1)
        return -1;
    return std::clamp(int((point.x() - area.left()) / (area.width() / lanes)), 0, lanes - 1);
}

} // namespace tavlorin::families

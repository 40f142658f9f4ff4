// The arena, the cached backdrop and the lane grid.
#include "games/families/common/ui/family_arena.h"

#include "shared/rendering/cartoon_style.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {

void paintArena(QPainter& painter, const QRectF& box, double radius, const ArenaLook& look)
{
    painter.save();
    painter.setClipPath(roundedRectPath(box, radius), Qt::IntersectClip);
    painter.translate(box.topLeft());
    Cartoon3D::drawPerspectiveArena(painter, box.size(), look.floorFar, look.floorNear, look.skyLow, look.skyHigh,
        look.horizon, look.options);
    painter.restore();
}

void CachedBackdrop::paint(QPainter& painter, const QRectF& region, quint64 key, const std::function<void(QPainter&)>& draw)
{
    const qreal ratio = painterPixelRatio(painter);
    const QRectF whole = region.toAlignedRect();
    const QSize pixels(int(std::ceil(whole.width() * ratio)), int(std::ceil(whole.height() * ratio)));
    if (pixels.isEmpty())
        return;
    if (cache_.size() != pixels || cache_.devicePixelRatio() != ratio || region_ != whole || key_ != key) {
        cache_ = QPixmap(pixels);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::transparent);
        region_ = whole;
        key_ = key;
        QPainter p(&cache_);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-whole.topLeft());
        draw(p);
    }
    painter.drawPixmap(whole.topLeft(), cache_);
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

// Pictures kept at the resolution they land on the screen at.
#include "games/common/ui/device_pictures.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include <cmath>

namespace tavlorin {

double devicePixelsPerUnit(const QPainter& painter, double fallback)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() <= QTransform::TxScale && device.m11() > 0 && qFuzzyCompare(device.m11(), device.m22()))
        return device.m11();
    return painter.device() ? painter.device()->devicePixelRatioF() : fallback;
}

void drawDevicePicture(QPainter& painter, const QPixmap& picture)
{
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QPointF(0, 0), picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void drawSprite(QPainter& painter, const QString& look, QPointF at, const QRectF& reach,
    const std::function<void(QPainter&)>& paint)
{
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    if (device.type() > QTransform::TxScale || ratio <= 0 || !qFuzzyCompare(ratio, device.m22())) {
        painter.save();
        painter.translate(at);
        paint(painter);
        painter.restore();
        return;
    }
    // The picture's pixels about the origin, the reach rounded out to whole device pixels.
    const QRect pixels = QRectF(reach.topLeft() * ratio, reach.size() * ratio).toAlignedRect();
    if (pixels.isEmpty())
        return;
    const QString key = QStringLiteral("sprite:%1:%2").arg(look).arg(std::lround(ratio * 1000));
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(pixels.size());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter layer(&picture);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.translate(-QPointF(pixels.topLeft()) / ratio);
        paint(layer);
        layer.end();
        QPixmapCache::insert(key, picture);
    }
    const QPointF origin = device.map(at);
    const QPointF corner(std::round(origin.x()) + pixels.left(), std::round(origin.y()) + pixels.top());
    painter.save();
    painter.translate(device.inverted().map(corner));
    drawDevicePicture(painter, picture);
    painter.restore();
}

} // namespace tavlorin

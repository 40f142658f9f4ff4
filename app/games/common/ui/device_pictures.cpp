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

QPixmap makeDevicePicture(QSize pixels, double ratio, const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(pixels);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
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
        picture = makeDevicePicture(pixels.size(), ratio, [&](QPainter& layer) {
            layer.translate(-QPointF(pixels.topLeft()) / ratio);
            paint(layer);
        });
        QPixmapCache::insert(key, picture);
    }
    const QPointF origin = device.map(at);
    const QPointF corner(std::round(origin.x()) + pixels.left(), std::round(origin.y()) + pixels.top());
    painter.save();
    painter.translate(device.inverted().map(corner));
    drawDevicePicture(painter, picture);
    painter.restore();
}

void StillPicture::paint(QPainter& painter, QSize size, quint64 key, const std::function<void(QPainter&)>& draw)
{
    const QTransform device = painter.deviceTransform();
    // A stage that leans draws the view through its perspective for a few frames: the picture made for the
    // plain scale serves them, stretched, rather than be made twice again, once for the lean and once after.
    if (device.type() > QTransform::TxScale && !picture_.isNull() && key_ == key && shownSize_ == size) {
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(size)), picture_, QRectF(picture_.rect()));
        return;
    }
    const double ratio = devicePixelsPerUnit(painter, 1.0);
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    if (picture_.size() != pixels || picture_.devicePixelRatio() != ratio || key_ != key) {
        picture_ = makeDevicePicture(pixels, ratio, draw);
        key_ = key;
        shownSize_ = size;
    }
    drawDevicePicture(painter, picture_);
}

} // namespace tavlorin

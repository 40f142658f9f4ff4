// Pictures kept at the resolution they land on the screen at.
#include "games/common/ui/device_pictures.h"

#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/device_scale.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include <cmath>

namespace tavlorin {

double devicePixelsPerUnit(const QPainter& painter, double fallback)
{
    if (const std::optional<qreal> scale = plainDeviceScale(painter))
        return *scale;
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
    // Through paintedPicture: a painter takes a picture's ratio under one (a view shrunk to fit a narrow
    // window) as one, and the drawing came out enlarged and cut off.
    return paintedPicture(pixels, ratio, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    });
}

QPixmap spritePicture(const QString& look, const QRectF& reach, double ratio, const std::function<void(QPainter&)>& paint,
    QPoint* corner)
{
    // The picture's pixels about the origin, the reach rounded out to whole device pixels.
    const QRect pixels = QRectF(reach.topLeft() * ratio, reach.size() * ratio).toAlignedRect();
    if (corner)
        *corner = pixels.topLeft();
    if (pixels.isEmpty())
        return {};
    // The key takes the pixels too: a caller may cut one look's reach otherwise after a layout (a mark
    // clipped to its stage, say), and a picture made for another reach lands off by their corners' distance.
    const QString key = QStringLiteral("sprite:%1:%2|%3,%4,%5x%6")
                            .arg(look)
                            .arg(std::lround(ratio * 1000))
                            .arg(pixels.x())
                            .arg(pixels.y())
                            .arg(pixels.width())
                            .arg(pixels.height());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = makeDevicePicture(pixels.size(), ratio, [&](QPainter& layer) {
            layer.translate(-QPointF(pixels.topLeft()) / ratio);
            paint(layer);
        });
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

QRect spriteReach(QPointF at, const QRectF& reach) { return paintedBox(reach.translated(at)); }

void drawSprite(QPainter& painter, const QString& look, QPointF at, const QRectF& reach,
    const std::function<void(QPainter&)>& paint, double leanRatio)
{
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    if (device.type() > QTransform::TxScale || ratio <= 0 || !qFuzzyCompare(ratio, device.m22())) {
        if (leanRatio > 0) {
            QPoint corner;
            const QPixmap picture = spritePicture(look, reach, leanRatio, paint, &corner);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRectF(at + QPointF(corner) / leanRatio, QSizeF(picture.size()) / leanRatio), picture,
                QRectF(picture.rect()));
            painter.restore();
            return;
        }
        painter.save();
        painter.translate(at);
        paint(painter);
        painter.restore();
        return;
    }
    QPoint offset;
    const QPixmap picture = spritePicture(look, reach, ratio, paint, &offset);
    if (picture.isNull())
        return;
    const QPointF origin = device.map(at);
    // Halves round up wherever the painter's origin lies: rounded away from zero, a sprite on a half pixel
    // would land a pixel apart in a stage's repaint of a part that starts right of it and in a whole repaint.
    const QPointF corner(
        std::floor(origin.x() + 0.5) + offset.x(), std::floor(origin.y() + 0.5) + offset.y());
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

std::optional<AreaPixels> areaPixels(const QTransform& device, const QRectF& area)
{
    const double ratio = device.m11();
    if (device.type() > QTransform::TxScale || ratio <= 0 || !qFuzzyCompare(ratio, device.m22()))
        return std::nullopt;
    const QRectF shown = device.mapRect(area);
    const QPoint corner(int(std::floor(shown.left())), int(std::floor(shown.top())));
    return AreaPixels { ratio, corner, shown.topLeft() - QPointF(corner),
        QSize(int(std::ceil(shown.right())) - corner.x(), int(std::ceil(shown.bottom())) - corner.y()) };
}

void StillArea::paint(QPainter& painter, const QRectF& area, quint64 key, const std::function<void(QPainter&)>& draw)
{
    const QTransform device = painter.deviceTransform();
    const std::optional<AreaPixels> placed = areaPixels(device, area);
    if (!placed) {
        if (!picture_.isNull() && key_ == key && area_ == area)
            painter.drawPixmap(covered_, picture_, QRectF(picture_.rect()));
        else
            draw(painter);
        return;
    }
    const auto [ratio, corner, phase, pixels] = *placed;
    if (pixels.isEmpty())
        return;
    if (picture_.size() != pixels || ratio_ != ratio || key_ != key || area_ != area || phase_ != phase) {
        picture_ = makeDevicePicture(pixels, ratio, [&](QPainter& layer) {
            layer.translate(phase / ratio - area.topLeft());
            draw(layer);
        });
        ratio_ = ratio;
        key_ = key;
        area_ = area;
        phase_ = phase;
        covered_ = QRectF(area.topLeft() - phase / ratio, QSizeF(pixels) / ratio);
    }
    painter.save();
    painter.translate(device.inverted().map(QPointF(corner)));
    drawDevicePicture(painter, picture_);
    painter.restore();
}

} // namespace tavlorin

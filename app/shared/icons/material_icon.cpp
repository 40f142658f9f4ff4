// Material icons from the embedded SVGs, tinted to one colour.
#include "shared/icons/material_icon.h"
#include "shared/rendering/device_scale.h"
#include "shared/rendering/worker_pool.h"

#include <QtCore/QCache>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    QString resourcePath(const QString& name) { return QStringLiteral(":/icons/") + name + QStringLiteral(".svg"); }

    // The icon drawn at `pixels` square in `color`; a null image for an unknown name.
    QImage tintedIcon(const QString& name, int pixels, const QColor& color)
    {
        QSvgRenderer renderer(resourcePath(name));
        if (!renderer.isValid())
            return {};
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, pixels, pixels));
            // The SVGs are drawn in black: keep their coverage, take the wanted colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), color);
        }
        return image;
    }

    // The icon at `pixels` square, kept per name, size in device pixels and colour while a budget of memory
    // allows: a view that a stage enlarges draws its icons at sizes of their own. The picture's pixel ratio is
    // `ratio` when it is made.
    QPixmap iconPicture(const QString& name, int pixels, const QColor& color, qreal ratio)
    {
        static QCache<QString, QPixmap> cache(16 * 1024); // kilobytes
        const QString key = QStringLiteral("%1|%2|%3").arg(name).arg(pixels).arg(color.rgba());
        if (const QPixmap* kept = cache.object(key))
            return *kept;
        QImage image = tintedIcon(name, pixels, color);
        if (image.isNull())
            return {};
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(ratio);
        cache.insert(key, new QPixmap(pixmap), std::max(1, pixels * pixels * 4 / 1024));
        return pixmap;
    }

    // Device pixels across a logical size; a product a hair above a whole number is that number.
    int devicePixels(int logicalSize, qreal ratio) { return static_cast<int>(std::ceil(logicalSize * ratio - 1e-6)); }

} // namespace

bool hasMaterialIcon(const QString& name) { return QFile::exists(resourcePath(name)); }

void prepareMaterialIcons()
{
    // The first icon drawn in the process loads and binds the SVG reader's and the antialiased fill's code,
    // which the first screen would otherwise wait for; drawn once on a pool thread (the renderer is
    // reentrant), it leaves the screen's own icons only their drawing.
    workerPool().start([] { tintedIcon(QStringLiteral("round/share"), 24, Qt::black); });
}

QPixmap materialIcon(const QString& name, int logicalSize, const QColor& color, qreal devicePixelRatio)
{
    if (logicalSize <= 0)
        return {};
    QPixmap pixmap = iconPicture(name, devicePixels(logicalSize, devicePixelRatio), color, devicePixelRatio);
    if (!pixmap.isNull() && pixmap.devicePixelRatio() != devicePixelRatio)
        pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// Drawn at the painter's whole device scale, so an icon in a view that a stage enlarges is as sharp as one
// beside it; under a turn or a perspective at the screen's ratio.
void paintMaterialIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color)
{
    const qreal scale = painterDeviceScale(painter);
    const int size = static_cast<int>(std::ceil(std::min(rect.width(), rect.height())));
    if (size <= 0)
        return;
    const QPixmap pixmap = iconPicture(name, devicePixels(size, scale), color, scale);
    if (pixmap.isNull())
        return;
    const QSizeF drawn(size, size);
    painter.drawPixmap(QRectF(rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), pixmap,
        QRectF(pixmap.rect()));
}

} // namespace tavlorin

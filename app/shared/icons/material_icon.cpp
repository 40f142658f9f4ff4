// Material icons from the embedded SVGs, tinted to one colour.
#include "shared/icons/material_icon.h"
#include "shared/rendering/worker_pool.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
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

} // namespace

bool hasMaterialIcon(const QString& name) { return QFile::exists(resourcePath(name)); }

void prepareMaterialIcons()
{
    // The first icon drawn in the process loads and binds the SVG reader's and the antialiased fill's code,
    // about 2 ms of the first screen's time; drawn once on a pool thread (the renderer is reentrant), the
    // screen's own icons then take a tenth of that each.
    workerPool().start([] { tintedIcon(QStringLiteral("round/share"), 24, Qt::black); });
}

QPixmap materialIcon(const QString& name, int logicalSize, const QColor& color, qreal devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(name).arg(logicalSize).arg(color.rgba()).arg(devicePixelRatio);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (logicalSize <= 0)
        return {};
    QImage image = tintedIcon(name, static_cast<int>(std::ceil(logicalSize * devicePixelRatio)), color);
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, pixmap);
    return pixmap;
}

void paintMaterialIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int size = static_cast<int>(std::ceil(std::min(rect.width(), rect.height())));
    const QPixmap pixmap = materialIcon(name, size, color, ratio);
    if (pixmap.isNull())
        return;
    const QSizeF drawn(size, size);
    painter.drawPixmap(QRectF(rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), pixmap,
        QRectF(pixmap.rect()));
}

} // namespace tavlorin

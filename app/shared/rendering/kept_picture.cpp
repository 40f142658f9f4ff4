// Parts of a paint kept as pictures.
#include "shared/rendering/kept_picture.h"

#include "shared/rendering/cartoon_style.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include <cmath>

namespace tavlorin {

void drawKeptPicture(QPainter& painter, const QString& look, const QRectF& reach, const std::function<void(QPainter&)>& paint)
{
    if (reach.isEmpty())
        return;
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    if (device.type() > QTransform::TxScale || ratio <= 0 || !qFuzzyCompare(ratio, device.m22())) {
        painter.save();
        paint(painter);
        painter.restore();
        return;
    }
    // The reach's top-left device pixel and its place within it: the picture is made with the same offset, so
    // its edges blend as they would on the screen. The key takes the place in 1024ths, deaf to the rounding
    // noise of a view drawn at another whole-pixel origin.
    const QPointF at = device.map(reach.topLeft());
    const QPointF corner(std::floor(at.x()), std::floor(at.y()));
    const QPointF offset = at - corner;
    const long fx = std::lround(offset.x() * 1024), fy = std::lround(offset.y() * 1024);
    const QSize pixels(int(std::ceil(reach.width() * ratio + offset.x())), int(std::ceil(reach.height() * ratio + offset.y())));
    const QString key = QStringLiteral("kept:%1|%2x%3@%4+%5,%6")
                            .arg(look)
                            .arg(reach.width())
                            .arg(reach.height())
                            .arg(std::lround(ratio * 1000))
                            .arg(fx)
                            .arg(fy);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = paintedPicture(pixels, ratio, [&](QPainter& p) {
            p.setRenderHints(painter.renderHints());
            p.translate(offset / ratio - reach.topLeft());
            paint(p);
        });
        QPixmapCache::insert(key, picture);
    }
    // Mapped one to one onto whole device pixels.
    painter.save();
    painter.translate(device.inverted().map(corner));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QPointF(0, 0), picture);
    painter.restore();
}

void drawTextPicture(QPainter& painter, QPointF origin, const QFont& font, const QColor& color, const QString& text)
{
    if (text.isEmpty())
        return;
    // Room for what glyphs reach beyond their advance and line box: a fifth of the line height on each side.
    const QFontMetricsF metrics(font);
    const double pad = std::ceil(0.2 * metrics.height()) + 1;
    const QRectF reach(origin.x() - pad, origin.y() - metrics.ascent() - pad, textWidth(font, text) + 2 * pad,
        metrics.height() + 2 * pad);
    const QString look = QStringLiteral("text:%1|%2|%3|%4")
                             .arg(font.key(), font.families().join(QLatin1Char(',')))
                             .arg(color.rgba(), 8, 16)
                             .arg(text);
    drawKeptPicture(painter, look, reach, [&](QPainter& p) {
        p.setFont(font);
        p.setPen(color);
        p.drawText(origin, text);
    });
}

} // namespace tavlorin

// A tile's picture drawn through the turn of a flip.
#include "games/families/cluster_pop/ui/turned_picture.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavlorin::families {
namespace {
    // Mixes two premultiplied pixels, `t` of 256 of the second.
    quint32 mix(quint32 a, quint32 b, quint32 t)
    {
        const quint32 s = 256 - t;
        const quint32 rb = (((a & 0x00FF00FF) * s + (b & 0x00FF00FF) * t) >> 8) & 0x00FF00FF;
        const quint32 ag = (((a >> 8) & 0x00FF00FF) * s + ((b >> 8) & 0x00FF00FF) * t) & 0xFF00FF00;
        return rb | ag;
    }

    // A picture turned, sampled over the device pixels it covers about its corner.
    struct TurnedSample {
        qint64 picture = 0;
        QTransform turn; // from the picture's pixels to device pixels about its corner
        QPoint offset; // the sample's top-left from that corner
        QImage image;
    };

    // `source` sampled bilinearly at the centre of each device pixel of `box`, through `back` (from device
    // pixels to the source's, a source column depending on the device column alone), transparent beyond its
    // edge. Each device column reads one source column pair at one weight, down a straight line of rows.
    QImage resample(const QImage& source, const QTransform& back, const QRect& box)
    {
        struct Column {
            int x0 = -2; // left of the pair; -2 where the column misses the source
            quint32 fx = 0;
            double v0 = 0, dv = 0; // the source row at the box's first row, and its step per row
        };
        const int width = source.width(), height = source.height();
        std::vector<Column> columns(std::size_t(box.width()));
        const double top = box.top() + 0.5;
        for (int col = 0; col < box.width(); ++col) {
            const double x = box.left() + col + 0.5;
            const double w = back.m13() * x + back.m23() * top + back.m33();
            const double u = (back.m11() * x + back.dx()) / w - 0.5;
            if (!(u > -1 && u < width))
                continue;
            Column& column = columns[std::size_t(col)];
            const double left = std::floor(u);
            column.x0 = int(left);
            column.fx = quint32((u - left) * 256);
            column.v0 = (back.m12() * x + back.m22() * top + back.dy()) / w - 0.5;
            column.dv = back.m22() / w;
        }
        QImage out(box.size(), QImage::Format_ARGB32_Premultiplied);
        const uchar* bits = source.constBits();
        const qsizetype stride = source.bytesPerLine();
        const auto texel = [&](int x, int y) -> quint32 {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return 0;
            return reinterpret_cast<const quint32*>(bits + y * stride)[x];
        };
        for (int row = 0; row < box.height(); ++row) {
            auto* line = reinterpret_cast<quint32*>(out.scanLine(row));
            for (int col = 0; col < box.width(); ++col) {
                const Column& column = columns[std::size_t(col)];
                const double v = column.v0 + column.dv * row;
                if (column.x0 < -1 || !(v > -1 && v < height)) {
                    line[col] = 0;
                    continue;
                }
                // v > -1: the cast of v + 1 floors it.
                const int y0 = int(v + 1) - 1;
                const auto fy = quint32((v - y0) * 256);
                const int x0 = column.x0;
                if (x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height) {
                    const auto* upper = reinterpret_cast<const quint32*>(bits + y0 * stride) + x0;
                    const auto* lower = reinterpret_cast<const quint32*>(bits + (y0 + 1) * stride) + x0;
                    line[col] = mix(mix(upper[0], upper[1], column.fx), mix(lower[0], lower[1], column.fx), fy);
                } else {
                    line[col] = mix(mix(texel(x0, y0), texel(x0 + 1, y0), column.fx),
                        mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), column.fx), fy);
                }
            }
        }
        return out;
    }
}

void drawTurnedPicture(QPainter& painter, const QPixmap& picture, const QTransform& placement)
{
    if (picture.isNull())
        return;
    const QTransform device = painter.deviceTransform();
    const bool plain = device.type() <= QTransform::TxScale && device.m11() > 0 && qFuzzyCompare(device.m11(), device.m22());
    const QTransform toDevice = placement * device;
    // A turn about a vertical axis keeps each source column on one device column, whatever the row.
    const bool upright = toDevice.isInvertible() && std::abs(toDevice.m21()) < 1e-9 && std::abs(toDevice.m23()) < 1e-12;
    if (!plain || !upright) {
        painter.save();
        painter.setTransform(placement, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(picture.rect()), picture, QRectF(picture.rect()));
        painter.restore();
        return;
    }
    // The picture's corner lands on a whole device pixel, as a tile at rest does; the turn about it is then
    // the same for every tile of a look that turns in step, and is sampled once for all of them.
    const QPointF corner = toDevice.map(QPointF(0, 0));
    const QPoint origin(int(std::lround(corner.x())), int(std::lround(corner.y())));
    const QTransform turn = toDevice * QTransform::fromTranslate(-corner.x(), -corner.y());
    const auto same = [](double a, double b) { return std::abs(a - b) < 1e-7; };
    static std::vector<TurnedSample> kept;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const TurnedSample& sample) {
        const QTransform& t = sample.turn;
        return sample.picture == picture.cacheKey() && same(t.m11(), turn.m11()) && same(t.m12(), turn.m12())
            && same(t.m13(), turn.m13()) && same(t.m22(), turn.m22()) && same(t.m31(), turn.m31())
            && same(t.m32(), turn.m32()) && same(t.m33(), turn.m33());
    });
    if (found == kept.end()) {
        const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRect box = turn.mapRect(QRectF(picture.rect())).toAlignedRect();
        if (box.isEmpty())
            return;
        // A cascade turns tiles of a few looks, from and to: a frame's samples stay while it lasts.
        if (kept.size() >= 32)
            kept.erase(kept.begin());
        kept.push_back({ picture.cacheKey(), turn, box.topLeft(), resample(source, turn.inverted(), box) });
        found = kept.end() - 1;
    }
    // Copied one to one onto the device pixels it was sampled for.
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(origin.x() + found->offset.x(), origin.y() + found->offset.y())
        * device.inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), found->image);
    painter.restore();
}

} // namespace tavlorin::families

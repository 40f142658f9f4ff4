// Drawn glyphs and texts of the game frame: the speaker of the sound button and the time text.
#include "shared/rendering/frame_glyphs.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tavlorin {

void SpeakerGlyph::paint(QPainter& p, const QRectF& box) const
{
    const double w = box.width(), h = box.height();
    // Maps fractions of the box to points, so the glyph scales with the box while pen widths stay
    // fixed: in a box at (10, 20) sized 40 × 40, at(0.5, 0.5) is (30, 40).
    auto at = [&](double fx, double fy) { return QPointF(box.left() + fx * w, box.top() + fy * h); };
    // Saved and restored at the end so the antialiasing hint, pen and brush set here do not leak
    // into the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath speaker;
    speaker.addRoundedRect(QRectF(at(0.08, 0.34), QSizeF(0.24 * w, 0.32 * h)), 2, 2);
    QPainterPath cone;
    cone.moveTo(at(0.26, 0.35));
    cone.lineTo(at(0.54, 0.14));
    cone.quadTo(at(0.59, 0.11), at(0.59, 0.18));
    cone.lineTo(at(0.59, 0.82));
    cone.quadTo(at(0.59, 0.89), at(0.54, 0.86));
    cone.lineTo(at(0.26, 0.65));
    cone.closeSubpath();
    speaker.addPath(cone);
    // The body rectangle (0.08 to 0.32 across) and the cone (from 0.26) overlap, and the path's
    // default odd-even rule would leave that overlap unfilled.
    speaker.setFillRule(Qt::WindingFill);
    p.fillPath(speaker, color);

    p.setBrush(Qt::NoBrush);
    // Muted: a cross right of the cone and a slash from corner to corner over the whole glyph.
    if (muted) {
        p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0.70, 0.34), at(0.94, 0.66));
        p.drawLine(at(0.94, 0.34), at(0.70, 0.66));
        p.setPen(QPen(color, 2.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0.12, 0.14), at(0.88, 0.86));
    } else {
        p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = at(0.57, 0.5);
        // Both waves share the centre `c` at the cone's right edge, so they nest as concentric
        // arcs.
        const QRectF small(c.x() - 0.16 * w, c.y() - 0.20 * h, 0.32 * w, 0.40 * h);
        const QRectF large(c.x() - 0.32 * w, c.y() - 0.36 * h, 0.64 * w, 0.72 * h);
        // Qt's degrees turn counter-clockwise: start at +0.78 rad and sweep −1.56 rad.
        constexpr double toDegrees = 180.0 / 3.14159265358979323846;
        for (const QRectF& r : { small, large }) {
            QPainterPath wave;
            // Starts the subpath on the arc itself; without it arcTo would first draw a line from
            // the path's origin.
            wave.arcMoveTo(r, 0.78 * toDegrees);
            wave.arcTo(r, 0.78 * toDegrees, -1.56 * toDegrees);
            p.drawPath(wave);
        }
    }
    p.restore();
}

QString formatDuration(int seconds)
{
    // Example: 125 seconds gives 2 minutes and 5 left, shown as "02:05".
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace tavlorin

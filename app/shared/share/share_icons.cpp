// Icon paths on a 24 × 24 grid, stroked or filled in one colour.
#include "shared/share/share_icons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tavlorin {

// Draws one of four icons by mapping a 24 × 24 design grid onto `box` with a translation and a
// separate scale on each axis, so every coordinate and the 2.2 pen width below are in grid units,
// and a box that is not square stretches the icon. The painter is saved first and restored last,
// so pen, brush, hint and transform leave the caller's painter as it was.
void paintShareIcon(QPainter& p, ShareIcon icon, const QRectF& box, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    QPen line(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (icon) {
    // The controller is one filled path: the cross and the two buttons are subtracted from the
    // body, so they show as holes onto whatever lies beneath rather than being painted over it.
    case ShareIcon::gameController: {
        QPainterPath body;
        body.addRoundedRect(QRectF(2, 6.5, 20, 11.5), 5.5, 5.5);
        QPainterPath holes;
        holes.addRect(QRectF(6.2, 9.3, 1.6, 6));
        holes.addRect(QRectF(4, 11.5, 6, 1.6));
        holes.addEllipse(QPointF(16, 10.6), 1.3, 1.3);
        holes.addEllipse(QPointF(18.4, 13.2), 1.3, 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(body.subtracted(holes));
        break;
    }
    case ShareIcon::share:
        p.setPen(line);
        p.drawLine(QPointF(8, 11), QPointF(16, 6.5));
        p.drawLine(QPointF(8, 13), QPointF(16, 17.5));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(17, 5.5), 3, 3);
        p.drawEllipse(QPointF(6, 12), 3, 3);
        p.drawEllipse(QPointF(17, 18.5), 3, 3);
        break;
    case ShareIcon::link:
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2.5, 8, 10, 8), 4, 4);
        p.drawRoundedRect(QRectF(11.5, 8, 10, 8), 4, 4);
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        break;
    case ShareIcon::close:
        p.setPen(line);
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
        break;
    }
    p.restore();
}

} // namespace tavlorin

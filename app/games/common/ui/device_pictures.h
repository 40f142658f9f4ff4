// Pictures kept at the resolution they land on the screen at: the still layers of a field, and the sprites
// of the shapes that move across it, which a frame copies in place of filling their paths again.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <functional>

class QPainter;
class QPixmap;

namespace tavlorin {

// Device pixels per logical pixel of `painter`: its screen's pixel ratio, times the scale of a stage that
// shows the view enlarged. A picture kept at that resolution and drawn one to one is sharp, and it is a
// plain copy; a logical-size one would be stretched again, smoothly and slowly, on every frame.
double devicePixelsPerUnit(const QPainter& painter, double fallback);

// Draws a picture made at `devicePixelsPerUnit` with its top-left at the origin: mapped one to one,
// smoothing would only blur its edges.
void drawDevicePicture(QPainter& painter, const QPixmap& picture);

// Draws what `paint` draws about the origin, within `reach` around it, with the origin at `at`, from a
// picture made once per `look` (the caller's name for the shape's colours and size) and device scale. The
// picture lands on whole device pixels, so the shape may stand up to half a device pixel from `at`; a
// painter that is turned or leaned gets `paint` itself.
void drawSprite(QPainter& painter, const QString& look, QPointF at, const QRectF& reach,
    const std::function<void(QPainter&)>& paint);

} // namespace tavlorin

// Pictures kept at the resolution they land on the screen at: the still layers of a field, and the sprites
// of the shapes that move across it, which a frame copies in place of filling their paths again.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <functional>

class QPainter;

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

// A transparent picture of `pixels` device pixels at `ratio`, painted by `draw` with antialiasing.
QPixmap makeDevicePicture(QSize pixels, double ratio, const std::function<void(QPainter&)>& draw);

// A picture of a view's still layers over the view's whole `size` from its origin (which the screen shows on
// whole device pixels, unlike a box inside a scaled view), made again by `draw`, in the view's coordinates,
// only when the size, the resolution or the caller's `key` change. Under a perspective the picture made last
// is stretched over the view.
class StillPicture {
public:
    void paint(QPainter& painter, QSize size, quint64 key, const std::function<void(QPainter&)>& draw);

private:
    QPixmap picture_;
    QSize shownSize_;
    quint64 key_ = 0;
};

} // namespace tavlorin

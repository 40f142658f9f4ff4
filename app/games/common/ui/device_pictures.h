// Pictures kept at the resolution they land on the screen at: the still layers of a field, and the sprites
// of the shapes that move across it, which a frame copies in place of filling their paths again.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>

#include <functional>
#include <optional>

class QPainter;

namespace tavlorin {

// Device pixels per logical pixel of `painter`: its screen's pixel ratio, times the scale of a stage that
// shows the view enlarged. A picture kept at that resolution and drawn one to one is sharp, and it is a
// plain copy; a logical-size one would be stretched again, smoothly and slowly, on every frame.
double devicePixelsPerUnit(const QPainter& painter, double fallback);

// The device scale of a view's plain paints, remembered for the frames a stage draws it turned or leaning,
// whose sprites are then that scale's pictures drawn through the transform (drawSprite's `leanRatio`).
class PlainScale {
public:
    // The painter's device scale when it is plain, else the one remembered (or `fallback` before any).
    double of(const QPainter& painter, double fallback)
    {
        scale_ = devicePixelsPerUnit(painter, scale_ > 0 ? scale_ : fallback);
        return scale_;
    }

private:
    double scale_ = 0;
};

// Draws a picture made at `devicePixelsPerUnit` with its top-left at the origin: mapped one to one,
// smoothing would only blur its edges.
void drawDevicePicture(QPainter& painter, const QPixmap& picture);

// Draws what `paint` draws about the origin, within `reach` around it, with the origin at `at`, from a
// picture made once per `look` (the caller's name for the shape's colours and size), reach and device
// scale. The picture lands on whole device pixels, so the shape may stand up to half a device pixel from
// `at`. A painter that is turned or leaned gets `paint` itself, or, given a `leanRatio` (the device scale of
// the view's last plain paint, say), the picture made at that scale drawn through its transform: a stage's
// lean lasts a few frames, and a picture through a perspective costs far less than the shape's outlines,
// gradients and text through it.
void drawSprite(QPainter& painter, const QString& look, QPointF at, const QRectF& reach,
    const std::function<void(QPainter&)>& paint, double leanRatio = 0);
// Every pixel such a sprite may touch: its reach at `at`, and the half device pixel it may land off.
QRect spriteReach(QPointF at, const QRectF& reach);

// The picture drawSprite copies for `look` and `reach` at device scale `ratio` (made by `paint` on first
// use), for a caller that draws it through a transform of its own, such as a tile turning over. Its device
// pixel ratio is `ratio`; its top-left lies at `reach`'s top-left rounded out to whole device pixels, which
// `corner` receives in device pixels from the origin.
QPixmap spritePicture(const QString& look, const QRectF& reach, double ratio, const std::function<void(QPainter&)>& paint,
    QPoint* corner = nullptr);

// A transparent picture of `pixels` device pixels at `ratio`, painted by `draw` with antialiasing.
QPixmap makeDevicePicture(QSize pixels, double ratio, const std::function<void(QPainter&)>& draw);

// The device pixels a direct paint of `area` touches under the device transform `device`: its scale, the
// top-left pixel, where the area's corner falls within it and the pixels across and down. None when the
// transform is not a plain scale, the same both ways (a turn or a stage's lean).
struct AreaPixels {
    double ratio = 0;
    QPoint corner;
    QPointF phase;
    QSize pixels;
};
std::optional<AreaPixels> areaPixels(const QTransform& device, const QRectF& area);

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

// A picture of the still layers inside `area` of a view (a board and its empty cells, say), made again by
// `draw`, in the view's coordinates, only when the area, the device scale, where the area falls between
// device pixels or the caller's `key` change. It keeps the device pixels a direct paint would touch, so a
// copy of it lands exactly where that paint would. Under a perspective the picture made last is stretched
// over the area; with none yet, `draw` paints there itself.
class StillArea {
public:
    void paint(QPainter& painter, const QRectF& area, quint64 key, const std::function<void(QPainter&)>& draw);

private:
    QPixmap picture_;
    QRectF area_;
    QRectF covered_; // what the picture covers, in the view's coordinates
    QPointF phase_; // where the area's corner falls within its device pixel
    double ratio_ = 0;
    quint64 key_ = 0;
};

} // namespace tavlorin

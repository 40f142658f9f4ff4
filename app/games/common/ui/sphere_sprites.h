// The shaded spheres of the drawing kit kept as pictures: a table of balls or a grid of bubbles draws
// dozens of the same few spheres every frame, and each drawn afresh costs gradients and paths.
#pragma once

#include "shared/rendering/cartoon_3d.h"

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <map>
#include <tuple>

class QPainter;

namespace tavlorin {

class SphereSprites {
public:
    // Draws what `Cartoon3D::drawSphere` draws with `options` (its own shadow, no pattern), from a picture
    // made once per colour, radius (to a quarter pixel) and pixel ratio.
    void draw(QPainter& painter, QPointF centre, const QColor& color, double radius, bool outline = true);
    // The pixels `draw` may touch for a sphere of `radius` at `centre`.
    static QRect painted(QPointF centre, double radius);

private:
    using Key = std::tuple<QRgb, int, int, bool>;
    std::map<Key, QPixmap> sprites_;
};

} // namespace tavlorin

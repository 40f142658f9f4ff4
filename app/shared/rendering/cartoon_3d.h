// The shared cartoon 3-D painters: balls, extruded blocks, the arena backdrop, starbursts, the hoop and
// the target. Stateless; every operation leaves the painter's transform and clip as it found them.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>

#include <optional>

class QPainter;

namespace tavlorin {

enum class SpherePattern { glossy, basketball, soccer };

struct SphereOptions {
    bool drawOutline = true;
    std::optional<QPointF> groundShadowCenter;
    SpherePattern pattern = SpherePattern::glossy;
    double shadowScale = 1.0;
};

struct ArenaOptions {
    bool isGrass = false;
    bool isRoad = false;
};

class Cartoon3D {
public:
    Cartoon3D() = delete;

    static void drawSphere(QPainter& painter, QPointF center, const QColor& color, double radius,
        const SphereOptions& options = {});
    static void drawExtrudedBox(QPainter& painter, const QRectF& rect, const QColor& color, double depth,
        double radius);
    // What the two above may touch, shadow, outline and antialiasing included: what a view repaints when
    // one of them moves.
    static QRectF sphereBounds(QPointF center, double radius, const SphereOptions& options = {});
    static QRectF extrudedBoxBounds(const QRectF& rect, double depth);
    static void drawPerspectiveArena(QPainter& painter, QSizeF size, const QColor& floorFar,
        const QColor& floorNear, const QColor& skyLow, const QColor& skyHigh, double horizon,
        const ArenaOptions& options = {});
    static void drawStarburst(QPainter& painter, QPointF center, double radius, int rays = 8);
    static void drawBasketballHoop(QPainter& painter, QPointF rimCenter, double rimWidth, double netSwing);
    // What the hoop (any swing of its net) and a starburst of 0.65 rim widths on its rim may touch.
    static QRectF basketballHoopBounds(QPointF rimCenter, double rimWidth);
    static void drawBullseyeTarget(QPainter& painter, QPointF center, const QColor& color, double radius);
};

} // namespace tavlorin

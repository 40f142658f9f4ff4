// The shared cartoon 3-D painters: balls, extruded blocks, the arena backdrop, starbursts, the hoop and
// the target.
#include "shared/rendering/cartoon_3d.h"

#include "shared/rendering/cartoon_style.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavlorin {

namespace {
    using std::numbers::pi;

    QRectF ellipseAt(QPointF center, double width, double height)
    {
        return QRectF(center.x() - width / 2, center.y() - height / 2, width, height);
    }

    QRectF circleAt(QPointF center, double radius) { return ellipseAt(center, 2 * radius, 2 * radius); }

    // An open arc of a circle, angles in radians clockwise on screen from +x.
    QPainterPath arcPath(QPointF center, double radius, double start, double sweep)
    {
        QPainterPath path;
        const QRectF box = circleAt(center, radius);
        // Qt counts degrees counter-clockwise, the look's angles turn clockwise on screen.
        path.arcMoveTo(box, -start * 180.0 / pi);
        // Qt counts angles counter-clockwise, so both start and sweep are negated on conversion.
        // arcMoveTo first puts the current point on the arc's start, so arcTo adds no line from
        // the path's origin. For example, start -0.9 and sweep 1.8 become about 51.6° and -103.1°:
        // an arc through the circle's rightmost point.
        path.arcTo(box, -start * 180.0 / pi, -sweep * 180.0 / pi);
        return path;
    }

    // Clears the pen so only the brush paints. It leaves pen and brush changed on the painter, so
    // a later stroke or outline sets both again.
    void fillEllipse(QPainter& p, const QRectF& box, const QBrush& brush)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawEllipse(box);
    }

    // The default square cap reaches half the width past each end; callers pass FlatCap where a
    // line must stop exactly at its end points.
    void strokeLine(QPainter& p, QPointF a, QPointF b, const QColor& color, double width,
        Qt::PenCapStyle cap = Qt::SquareCap)
    {
        p.setPen(QPen(color, width, Qt::SolidLine, cap));
        p.drawLine(a, b);
    }
}

// Paint order: ground shadow, shaded body, the pattern clipped to the disc, highlight, then
// outline. The painter's state is saved and restored around all of it.
void Cartoon3D::drawSphere(QPainter& p, QPointF center, const QColor& color, double radius,
    const SphereOptions& options)
{
    // w is the base line width: for r = 30, w = 2.4.
    const double r = radius, cx = center.x(), cy = center.y(), s = options.shadowScale, w = 0.08 * r;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // By default the shadow sits just right of and below the ball: r = 30 at (100, 100) puts it at
    // (103.6, 127.6).
    const QPointF g = options.groundShadowCenter.value_or(QPointF(cx + 0.12 * r, cy + 0.92 * r));
    // Shadow size follows s directly, but its opacity uses s clamped to 0.3..1. So s = 0.5 gives
    // 0.12, and any s below 0.3 keeps 0.072 while the ellipse goes on shrinking.
    fillEllipse(p, ellipseAt(g, 1.85 * r * s, 0.52 * r * s), withOpacity(inkQColor, 0.24 * std::clamp(s, 0.3, 1.0)));

    const QColor light = shiftLightness(color, 0.24, 0.0, 0.96);
    const QColor dark = shiftLightness(color, -0.22, 0.05, 1.0);
    // The gradient centre lies up-left, and the farthest point of the disc is only about 1.57r
    // from it. The lower-right rim therefore gets close to, but never reaches, the dark stop at
    // 1.9r.
    QRadialGradient body(QPointF(cx - 0.38 * r, cy - 0.42 * r), 1.9 * r);
    body.setColorAt(0.0, light);
    body.setColorAt(0.55, color);
    body.setColorAt(1.0, dark);
    body.setSpread(QGradient::PadSpread);
    fillEllipse(p, circleAt(center, r), body);

    // Seams and patches are clipped to the disc so pieces drawn past the edge stop at it. The
    // inner save/restore removes the clip before the highlight and outline.
    if (options.pattern != SpherePattern::glossy) {
        p.save();
        QPainterPath disc;
        disc.addEllipse(circleAt(center, r));
        p.setClipPath(disc);
        if (options.pattern == SpherePattern::basketball) {
            const QColor seam = withOpacity(inkQColor, 0.65);
            const double width = std::max(1.5, w);
            strokeLine(p, { cx - r, cy }, { cx + r, cy }, seam, width, Qt::FlatCap);
            strokeLine(p, { cx, cy - r }, { cx, cy + r }, seam, width, Qt::FlatCap);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(seam, width, Qt::SolidLine, Qt::FlatCap));
            // Two arcs of radius 0.85r, centred 0.82r left and right of the centre and each
            // sweeping 1.8 radians, bow toward the middle. The left one faces +x and the right
            // one, starting at pi - 0.9, faces -x. Each tip reaches 0.03r past the vertical seam.
            p.drawPath(arcPath({ cx - 0.82 * r, cy }, 0.85 * r, -0.9, 1.8));
            p.drawPath(arcPath({ cx + 0.82 * r, cy }, 0.85 * r, pi - 0.9, 1.8));
        } else {
            const QColor patch = withOpacity(inkQColor, 0.8);
            // Soccer pattern: a central patch of 0.34r, then five patches of 0.25r on a ring of
            // 0.86r, 72° apart starting straight up. The outer patches reach 1.11r and are cut by
            // the clip.
            fillEllipse(p, circleAt(center, 0.34 * r), patch);
            for (int k = 0; k < 5; ++k) {
                const double a = -pi / 2 + k * 2 * pi / 5;
                fillEllipse(p, circleAt({ cx + 0.86 * r * std::cos(a), cy + 0.86 * r * std::sin(a) }, 0.25 * r), patch);
            }
        }
        p.restore();
    }

    // The highlight comes after the pattern so it lies over seams and patches too.
    fillEllipse(p, ellipseAt({ cx - 0.32 * r, cy - 0.34 * r }, 0.48 * r, 0.28 * r), withOpacity(Qt::white, 0.55));
    if (options.drawOutline) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(inkQColor, std::max(1.8, w)));
        p.drawEllipse(circleAt(center, r));
    }
    p.restore();
}

// Mirrors drawSphere's geometry and must change with it. The disc grows by half the outline width
// plus a pixel, and the shadow ellipse by one pixel on each side. For r = 30: w = 2.4 / 2 + 1 =
// 2.2. The outline margin is kept even when drawOutline is false.
QRectF Cartoon3D::sphereBounds(QPointF center, double radius, const SphereOptions& options)
{
    const double r = radius, s = options.shadowScale, w = std::max(1.8, 0.08 * r) / 2 + 1;
    const QPointF g = options.groundShadowCenter.value_or(QPointF(center.x() + 0.12 * r, center.y() + 0.92 * r));
    return circleAt(center, r).adjusted(-w, -w, w, w) | ellipseAt(g, 1.85 * r * s + 2, 0.52 * r * s + 2);
}

// Example: rect (0, 0, 100, 40) with depth 6 gives (-2, -2, 104, 52.5). The shadow ends at 48.5,
// plus two pixels.
QRectF Cartoon3D::extrudedBoxBounds(const QRectF& rect, double depth)
{
    // The shadow lies depth + 2.5 below the face; the outline's pen reaches a pixel past it.
    return rect.adjusted(-2, -2, 2, depth + 4.5);
}

// Paint order: a translucent shadow depth + 2.5 down, the dark side as a copy depth down, the face
// with its vertical gradient, a gloss strip, then one outline around face and side together.
void Cartoon3D::drawExtrudedBox(QPainter& p, const QRectF& rect, const QColor& color, double depth, double radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor light = shiftLightness(color, 0.14, 0.0, 0.96);
    const QColor dark = shiftLightness(color, -0.2, 0.05, 1.0);
    p.setBrush(withOpacity(inkQColor, 0.22));
    p.drawPath(roundedRectPath(rect.translated(0, depth + 2.5), radius));
    p.setBrush(dark);
    p.drawPath(roundedRectPath(rect.translated(0, depth), radius));
    QLinearGradient face(rect.topLeft(), rect.bottomLeft());
    face.setColorAt(0, light);
    face.setColorAt(1, color);
    p.setBrush(face);
    p.drawPath(roundedRectPath(rect, radius));
    // The gloss is inset 4 at the sides and 3 at the top, and is 26% of the height but at least 2.
    // A rect 8 or fewer wide gives zero width, and the strip is skipped.
    const QRectF gloss(rect.left() + 4, rect.top() + 3, std::max(0.0, rect.width() - 8),
        std::max(2.0, 0.26 * rect.height()));
    if (gloss.width() > 0) {
        p.setBrush(withOpacity(Qt::white, 0.34));
        // The gloss has a smaller corner radius than the face. Intersecting it with the face keeps
        // its corners from poking past the face's rounded corners.
        p.drawPath(roundedRectPath(gloss, 0.6 * radius).intersected(roundedRectPath(rect, radius)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(inkQColor, 2));
    // The outline runs around face and side as a single shape depth taller than the face. The seam
    // between them is not outlined.
    p.drawPath(roundedRectPath(QRectF(rect.topLeft(), QPointF(rect.right(), rect.bottom() + depth)), radius));
    p.restore();
}

void Cartoon3D::drawPerspectiveArena(QPainter& p, QSizeF size, const QColor& floorFar, const QColor& floorNear,
    const QColor& skyLow, const QColor& skyHigh, double horizon, const ArenaOptions& options)
{
    // hy is the horizon's y and F the floor's height: H = 600 with horizon 0.4 gives hy = 240 and
    // F = 360.
    const double W = size.width(), H = size.height(), hy = horizon * H, F = H - hy;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The sky runs 4 pixels below the horizon so no gap shows at the seam. The floor painted next
    // covers the overlap.
    QLinearGradient sky(0, 0, 0, hy + 4);
    sky.setColorAt(0, skyHigh);
    sky.setColorAt(1, skyLow);
    p.fillRect(QRectF(0, 0, W, hy + 4), sky);

    // The glow's gradient radius equals the circle it fills, so it fades to nothing right at the
    // circle's edge. The floor painted afterwards hides its part below the horizon.
    QRadialGradient glow(QPointF(0.5 * W, 0.72 * hy), 0.55 * W);
    glow.setColorAt(0, withOpacity(Qt::white, 0.28));
    glow.setColorAt(1, withOpacity(Qt::white, 0.0));
    fillEllipse(p, circleAt({ 0.5 * W, 0.72 * hy }, 0.55 * W), glow);

    QLinearGradient floor(0, hy, 0, H);
    floor.setColorAt(0, floorFar);
    floor.setColorAt(1, floorNear);
    p.fillRect(QRectF(QPointF(0, hy), QPointF(W, H)), floor);

    // Grass wins when both isGrass and isRoad are set.
    const QColor tint = options.isGrass ? withOpacity(QColor::fromRgba(0xFF15803D), 0.14)
        : options.isRoad                ? withOpacity(QColor::fromRgba(0xFF1E293B), 0.08)
                                        : withOpacity(QColor::fromRgba(0xFFB45309), 0.08);
    double y[7];
    // Band edges follow the power 1.55, so bands near the horizon are thinner. With hy = 240 and F
    // = 360 the edges are 240, about 262, 301, 363, 429, 511, then 600.
    for (int i = 0; i < 6; ++i)
        y[i] = hy + F * std::pow(i / 6.0, 1.55);
    y[6] = H;
    // Only alternate bands (0–1, 2–3, 4–5) are tinted.
    for (int i = 0; i < 6; i += 2)
        p.fillRect(QRectF(QPointF(0, y[i]), QPointF(W, y[i + 1])), tint);
    for (int i = 0; i < 6; ++i)
        strokeLine(p, { 0, y[i] }, { W, y[i] }, withOpacity(Qt::white, 0.18), 1.2, Qt::FlatCap);

    // The vanishing point sits 0.22F above the horizon. The bases are spaced 0.24W apart, so k =
    // ±3 land off-screen at -0.22W and 1.22W. Each line starts 22% of the way from V to its base:
    // 0.0484F below the horizon, about 17 pixels when F = 360.
    const QPointF V(0.5 * W, hy - 0.22 * F);
    const QColor lineColor = withOpacity(Qt::white, options.isRoad ? 0.28 : 0.18);
    const double lineWidth = options.isRoad ? 2.0 : 1.2;
    for (int k = -3; k <= 3; ++k) {
        const QPointF B((0.5 + 0.24 * k) * W, H);
        strokeLine(p, V + 0.22 * (B - V), B, lineColor, lineWidth, Qt::FlatCap);
    }
    // Drawn last so it covers the bands' first line and their top edge.
    strokeLine(p, { 0, hy }, { W, hy }, withOpacity(inkQColor, 0.35), 2.5, Qt::FlatCap);
    p.restore();
}

void Cartoon3D::drawStarburst(QPainter& p, QPointF center, double radius, int rays)
{
    // Rays of zero or fewer would divide by zero in the angle below.
    if (rays <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Rays are evenly spaced from +x and run from 0.45 to 1 times the radius. Round caps add 1.5
    // pixels at each end.
    for (int k = 0; k < rays; ++k) {
        const double a = 2 * pi * k / rays;
        const QPointF dir(std::cos(a), std::sin(a));
        strokeLine(p, center + 0.45 * radius * dir, center + radius * dir, QColor::fromRgba(0xFFFACC15), 3, Qt::RoundCap);
    }
    p.restore();
}

QRectF Cartoon3D::basketballHoopBounds(QPointF rimCenter, double rimWidth)
{
    // The backboard is 1.62 rim widths wide with its pole 38 above it; the net's swing reaches 8 past the rim,
    // a scoring starburst 0.65 rim widths below it. Pens and antialiasing add a few pixels.
    const double x = rimCenter.x(), y = rimCenter.y(), a = rimWidth, h = 1.06 * a;
    // Must match drawBasketballHoop. The backboard spans 0.81a each side. The pole's top lies 38
    // above the board's top, and 4 more gives 42. For a = 100: half = 85, top = y - 135.28, bottom
    // = y + 71.
    const double half = std::max(0.81 * a, 0.65 * a + 2) + 4;
    return QRectF(QPointF(x - half, y - 0.38 * h - h / 2 - 42), QPointF(x + half, y + std::max(0.62 * a, 0.65 * a + 2) + 4));
}

void Cartoon3D::drawBasketballHoop(QPainter& p, QPointF rimCenter, double rimWidth, double netSwing)
{
    // netSwing moves the net's lower edge sideways by 8 pixels per unit, so ±1 shifts it 8 either
    // way.
    const double x = rimCenter.x(), y = rimCenter.y(), a = rimWidth, h = 1.06 * a, sw = 8 * netSwing;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The backboard is 1.62a wide and h tall, centred 0.38h above the rim; ellipseAt serves only
    // as a centred-box helper here.
    const QRectF bb = ellipseAt({ x, y - 0.38 * h }, 1.62 * a, h);
    // The pole, 12 wide and 40 tall centred 18 above the board's top, spans from 38 above it to 2
    // below. The board painted next covers those 2 pixels.
    p.fillRect(ellipseAt({ x, bb.top() - 18 }, 12, 40), QColor::fromRgba(0xFF475569));
    p.setBrush(withOpacity(inkQColor, 0.25));
    p.drawPath(roundedRectPath(bb.translated(0, 5), 10));
    QLinearGradient board(bb.topLeft(), bb.bottomRight());
    board.setColorAt(0, QColor::fromRgba(0xF0FFFFFF));
    board.setColorAt(1, QColor::fromRgba(0xCCE0F2FE));
    p.setBrush(board);
    p.drawPath(roundedRectPath(bb, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(0xFFEF4444), 3));
    // The outlined square is 0.72a by 0.5a, centred 0.18h above the rim.
    p.drawRect(ellipseAt({ x, y - 0.18 * h }, 0.72 * a, 0.5 * a));
    p.setPen(QPen(inkQColor, 3));
    p.drawPath(roundedRectPath(bb, 10));

    const QColor net = withOpacity(Qt::white, 0.92);
    // Six strings run from 3 below the rim, spread over 0.9a, down to 0.62a below it, spread over
    // 0.56a. The net tapers, and its bottom is moved by sw.
    for (int i = 0; i < 6; ++i)
        strokeLine(p, { x - 0.45 * a + 0.9 * a * i / 5, y + 3 }, { x - 0.28 * a + sw + 0.56 * a * i / 5, y + 0.62 * a },
            net, 2, Qt::FlatCap);
    // Three cross rows at thirds of the net's height. Their ends follow the outer strings: the
    // left side goes from x - 0.45a to x - 0.28a + sw, and the right side from x + 0.45a to x +
    // 0.28a + sw.
    for (int j = 1; j <= 3; ++j) {
        const double u = j / 3.0, ry = y + 3 + u * (0.62 * a - 3);
        strokeLine(p, { x - 0.45 * a + u * (0.17 * a + sw), ry }, { x + 0.45 * a + u * (sw - 0.17 * a), ry }, net, 2,
            Qt::FlatCap);
    }

    // The rim is painted after the net so it covers the strings' tops. Radius 99 on a box 12 high
    // is limited to 6, giving a pill.
    const QRectF rr = ellipseAt(rimCenter, a, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFF991B1B));
    p.drawPath(roundedRectPath(rr.translated(0, 3), 99));
    QLinearGradient rim(rr.topLeft(), rr.bottomLeft());
    rim.setColorAt(0, QColor::fromRgba(0xFFFB923C));
    rim.setColorAt(1, QColor::fromRgba(0xFFEF4444));
    p.setBrush(rim);
    p.drawPath(roundedRectPath(rr, 99));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(inkQColor, 2.2));
    p.drawPath(roundedRectPath(rr, 99));
    p.restore();
}

void Cartoon3D::drawBullseyeTarget(QPainter& p, QPointF center, const QColor& color, double radius)
{
    const double r = radius, cx = center.x(), cy = center.y();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    fillEllipse(p, ellipseAt({ cx, cy + 0.92 * r }, 1.75 * r, 0.45 * r), withOpacity(inkQColor, 0.28));
    // A disc 5 below the face shows as the target's thickness.
    fillEllipse(p, circleAt({ cx, cy + 5 }, r), QColor::fromRgba(0xFF334155));
    fillEllipse(p, circleAt(center, r), Qt::white);
    fillEllipse(p, circleAt(center, 0.68 * r), color);
    fillEllipse(p, circleAt(center, 0.44 * r), Qt::white);
    SphereOptions bull;
    bull.drawOutline = false;
    // The bull is a sphere without outline. drawSphere restores the painter's state afterwards, so
    // the brush is set again below.
    drawSphere(p, center, QColor::fromRgba(0xFFF59E0B), 0.24 * r, bull);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(Qt::white, 0.4), 0.1 * r, Qt::SolidLine, Qt::FlatCap));
    // From -0.85π clockwise by 0.7π: the arc runs from upper-left over the top to upper-right, at
    // 0.9r.
    p.drawPath(arcPath(center, 0.9 * r, -0.85 * pi, 0.7 * pi));
    p.setPen(QPen(inkQColor, 2.6));
    p.drawEllipse(circleAt(center, r));
    p.restore();
}

} // namespace tavlorin

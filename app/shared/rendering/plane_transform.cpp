// The plane's perspective steps.
#include "shared/rendering/plane_transform.h"

#include <QtGui/QMatrix4x4>

#include <cmath>

namespace tavlorin {

namespace matrix3d {
    QMatrix4x4 perspective(double entry)
    {
        QMatrix4x4 m;
        // Row 3 gives the homogeneous w, so w gains entry × z: it matters only once a rotation has
        // moved x or y into z.
        m(3, 2) = float(entry);
        return m;
    }

    QMatrix4x4 rotationX(double angle)
    {
        const float c = float(std::cos(angle)), s = float(std::sin(angle));
        // Column-vector form: y and z turn while x stays; planeTransformAbout later drops z but
        // keeps its effect on w.
        return QMatrix4x4(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
    }

    QMatrix4x4 rotationY(double angle)
    {
        const float c = float(std::cos(angle)), s = float(std::sin(angle));
        return QMatrix4x4(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
    }

    QMatrix4x4 scaleXY(double s)
    {
        QMatrix4x4 m;
        m(0, 0) = float(s);
        m(1, 1) = float(s);
        return m;
    }
} // namespace matrix3d

QTransform planeTransformAbout(const QMatrix4x4& m, QPointF center)
{
    // Column-vector 4 × 4 into Qt's row-vector 3 × 3 on (x, y, w).
    const QTransform plane(m(0, 0), m(1, 0), m(3, 0), m(0, 1), m(1, 1), m(3, 1), m(0, 3), m(1, 3), m(3, 3));
    // Row-vector order applies the left factor first: `center` moves to the origin, the plane step
    // turns or scales about it, and then moves back.
    return QTransform::fromTranslate(-center.x(), -center.y()) * plane * QTransform::fromTranslate(center.x(), center.y());
}

} // namespace tavlorin

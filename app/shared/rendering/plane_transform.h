// Perspective in the plane: 4 × 4 steps composed as in 3-D and reduced to the QTransform a painter takes,
// for the stage's lean, the score pills' turn and the frame's cards.
#pragma once

#include <QtCore/QPointF>
#include <QtGui/QTransform>

class QMatrix4x4;

namespace tavlorin {

// The 4 × 4 steps: the perspective entry (row 3, column 2), rotations about X and Y and a scale of X and Y.
namespace matrix3d {
    QMatrix4x4 perspective(double entry);
    QMatrix4x4 rotationX(double angle);
    QMatrix4x4 rotationY(double angle);
    QMatrix4x4 scaleXY(double s);
}

// A 4 × 4 transform of the view, reduced to the plane (the z row and column dropped), applied about `center`.
QTransform planeTransformAbout(const QMatrix4x4& matrix, QPointF center);

} // namespace tavlorin

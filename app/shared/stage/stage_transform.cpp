// The stage's lean, entrance and punch as a transform of the game view.
#include "shared/stage/stage_transform.h"

#include "shared/rendering/animation.h"
#include "shared/rendering/plane_transform.h"

#include <QtGui/QMatrix4x4>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavlorin {

// The entrance is eased. At the entrance's start the view is tilted back 0.24 rad and scaled to
// 0.9; once the entrance ends, neither remains.
QTransform stageTransform(QSizeF viewSize, double entrance, double punch, double tiltX, double tiltY)
{
    const double t = std::clamp(entrance, 0.0, 1.0);
    const double e = curves::easeOutBack(t);
    // The punch rises and falls with the sine. At punch 0.5, s = 1, so the view tips 0.025 rad and
    // grows by 2.4%.
    const double s = std::sin(std::numbers::pi * punch);
    using matrix3d::perspective, matrix3d::rotationX, matrix3d::rotationY, matrix3d::scaleXY;
    const QMatrix4x4 m = perspective(0.0012) * rotationX((1 - e) * 0.24 + tiltX - 0.025 * s) * rotationY(tiltY)
        * scaleXY((0.9 + 0.1 * e) * (1 + 0.024 * s));
    return planeTransformAbout(m, QPointF(viewSize.width() / 2, viewSize.height() / 2));
}

// For example, entrance 0.25 gives 0.55; full opacity comes from about 0.455 on.
double stageOpacity(double entrance) { return std::clamp(2.2 * std::clamp(entrance, 0.0, 1.0), 0.0, 1.0); }

} // namespace tavlorin

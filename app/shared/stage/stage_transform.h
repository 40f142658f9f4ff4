// The stage's transform of the game view and its opacity.
#pragma once

#include <QtCore/QSizeF>
#include <QtGui/QTransform>

namespace tavlorin {

// The transform from the entrance and punch progress (0..1) and the current lean (radians): the view
// enters tilted back and a little smaller, a punch presses it in, and it leans as the pointer asks.
QTransform stageTransform(QSizeF viewSize, double entrance, double punch, double tiltX, double tiltY);
// The view's opacity from the entrance's progress: it is opaque before the entrance is half over.
double stageOpacity(double entrance);

} // namespace tavlorin

// A tile's picture drawn through the turn of a flip: a perspective about its vertical axis.
#pragma once

#include <QtGui/QPixmap>
#include <QtGui/QTransform>

class QPainter;

namespace tavlorin::families {

// Draws `picture` with its pixels placed by `placement` (from the picture's pixels to the painter's
// coordinates), smoothly, at the painter's opacity. On a plain painter the picture's corner lands on a whole
// device pixel (up to half a device pixel from where `placement` puts it, as a tile at rest lands), and the
// picture is resampled over the device pixels it covers and copied there: the painter fills a perspective
// through its general path, at several times the cost, and a cascade turns dozens of tiles at once, all of a
// few looks turning in step, which share one sample. Under a stage's lean the painter draws it itself.
void drawTurnedPicture(QPainter& painter, const QPixmap& picture, const QTransform& placement);

} // namespace tavlorin::families

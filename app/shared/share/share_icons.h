// Small rounded line icons of the share sheet and poster, drawn as paths.
#pragma once

#include <QtCore/QRectF>
#include <QtGui/QColor>

class QPainter;

namespace tavlorin {

enum class ShareIcon { gameController, share, link, close };

// Draws the icon scaled into `box` (designed on a 24 × 24 grid).
void paintShareIcon(QPainter& painter, ShareIcon icon, const QRectF& box, const QColor& color);

} // namespace tavlorin

// Parts of a paint kept as pictures that land exactly where, and as, the part drawn directly would: the
// picture is made per device scale and per place of the part within a device pixel, and copied one to one.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <functional>

class QPainter;

namespace tavlorin {

// Draws what `paint` draws within `reach` (in the painter's coordinates) from a picture kept per `look` (the
// caller's name for everything the drawing depends on besides its place), so a paint of many parts that
// change seldom costs a copy of each. A painter that is turned or leaned gets `paint` itself. GUI thread only.
void drawKeptPicture(QPainter& painter, const QString& look, const QRectF& reach, const std::function<void(QPainter&)>& paint);

// Draws `text` as QPainter::drawText(origin, text) would with `font` and a pen of `color`, from a kept picture:
// Qt 6.4 decodes a colour emoji's PNG every time a text holding it is drawn, which a paint of many such
// labels (card suits, chips, faces) cannot afford.
void drawTextPicture(QPainter& painter, QPointF origin, const QFont& font, const QColor& color, const QString& text);

} // namespace tavlorin

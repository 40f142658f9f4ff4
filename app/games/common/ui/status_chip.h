// The pale yellow status chip some games show above their board ("🧪 Moves: 3").
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>

class QPainter;

namespace tavlorin {

// The chip's box for `text`, centred on `centreX` with its top at `top` (its shadow goes below it).
QRectF statusChipRect(const QString& text, double centreX, double top);
// The height the chip takes, shadow included.
double statusChipHeight();
void paintStatusChip(QPainter& painter, const QRectF& chip, const QString& text);

} // namespace tavlorin

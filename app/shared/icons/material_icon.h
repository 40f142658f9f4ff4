// Material icons from the embedded SVGs, tinted to one colour.
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

class QPainter;

namespace tavlorin {

// `name` is "<style>/<icon>", e.g. "round/home"; it must be listed in assets/icons.txt.
bool hasMaterialIcon(const QString& name);
// The icon as a pixmap of `logicalSize` at `devicePixelRatio`, cached; a null pixmap for an unknown name.
QPixmap materialIcon(const QString& name, int logicalSize, const QColor& color, qreal devicePixelRatio = 1.0);
// Draws one icon on a pool thread, so that the first screen's icons find the SVG renderer ready.
void prepareMaterialIcons();
// Draws the icon into `rect` (a square looks best) at the painter's device scale: its screen's pixel ratio
// times the scale it paints at.
void paintMaterialIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

} // namespace tavlorin

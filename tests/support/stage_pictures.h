// Pictures taken through the stage, as the player sees them: whether a control a game keeps inside its view
// (a button, a pill) actually shows once the stage draws the view.
#pragma once

#include "stage_input.h"

#include <QtGui/QImage>

#include <cmath>

namespace tavlorin::stagetest {

// Whether most of what `control` paints of itself appears in a picture of the stage's viewport where the
// control stands. The stage must be at rest (entrance over, nothing pressed): the picture is compared
// pixel by pixel through the stage's transform as it stands.
inline bool showsThroughStage(Game3DStage& stage, QWidget* control)
{
    const QImage seen = stage.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage own = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Each pixel of the control's own picture is looked for where the stage shows that point of it, through
    // the scale the stage shows a view at.
    const QPointF offset = control->mapTo(stage.child(), QPoint(0, 0));
    const QTransform toSeen = QTransform::fromScale(1 / own.devicePixelRatio(), 1 / own.devicePixelRatio())
        * QTransform::fromTranslate(offset.x(), offset.y()) * stage.childTransform() * stage.viewportTransform()
        * QTransform::fromScale(seen.devicePixelRatio(), seen.devicePixelRatio());
    int painted = 0, matching = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QColor mine = own.pixelColor(x, y);
            if (mine.alpha() < 250)
                continue;
            ++painted;
            const QPointF centre = toSeen.map(QPointF(x + 0.5, y + 0.5));
            const QPoint at(int(std::floor(centre.x())), int(std::floor(centre.y())));
            if (!seen.rect().contains(at))
                continue;
            const QColor there = seen.pixelColor(at);
            const int distance = std::abs(mine.red() - there.red()) + std::abs(mine.green() - there.green())
                + std::abs(mine.blue() - there.blue());
            matching += distance <= 48;
        }
    return painted > 0 && matching >= painted * 3 / 4;
}

} // namespace tavlorin::stagetest

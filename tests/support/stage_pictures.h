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

// Whether `control` leaves a mark where it stands in a picture of the stage's viewport, however faded it is
// drawn (a disabled button at partial opacity): a good share of the pixels there differ from the background
// just outside its top-left corner.
inline bool showsFadedThroughStage(Game3DStage& stage, QWidget* control)
{
    // The whole window, with whatever lies over the stage.
    QWidget* window = stage.window();
    const QImage seen = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint viewportAt = stage.viewport()->mapTo(window, QPoint(0, 0));
    const QTransform toSeen = stage.childTransform() * stage.viewportTransform()
        * QTransform::fromTranslate(viewportAt.x(), viewportAt.y())
        * QTransform::fromScale(seen.devicePixelRatio(), seen.devicePixelRatio());
    const QRectF inChild(control->mapTo(stage.child(), QPoint(0, 0)), control->size());
    const QRect area = toSeen.mapRect(inChild).toAlignedRect() & seen.rect();
    const QPoint outside = area.topLeft() - QPoint(2, 2);
    if (area.isEmpty() || !seen.rect().contains(outside))
        return false;
    const QColor background = seen.pixelColor(outside);
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor there = seen.pixelColor(x, y);
            differing += std::abs(there.red() - background.red()) + std::abs(there.green() - background.green())
                    + std::abs(there.blue() - background.blue())
                > 30;
        }
    return differing * 10 >= area.width() * area.height();
}

} // namespace tavlorin::stagetest

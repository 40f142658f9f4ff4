/*
 * Paints the stage's effects on a transparent, unfocusable layer over the host. At each repaint,
 * the layer maps the repainted rectangle into the stage viewport's coordinates and skips the paint
 * if no live effect reaches it. When the `covered` callback is given, it is asked at every paint,
 * and the part it returns is clipped away.
 */
#include "shared/stage/stage_effects_layer.h"

#include "shared/stage/game_3d_stage.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <utility>

namespace tavlorin {

StageEffectsLayer::StageEffectsLayer(QWidget* host, Game3DStage* stage, std::function<QRegion()> covered)
    : CoverLayer(host)
    , stage_(stage)
    , covered_(std::move(covered))
{
    setObjectName(QStringLiteral("stageEffects"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    showOnTop();
}

void StageEffectsLayer::paintEvent(QPaintEvent* event)
{
    // The viewport's origin in the host's coordinates links the layer's pixels to the effects'
    // coordinates.
    const QPoint origin = stage_->viewport()->mapTo(parentWidget(), QPoint(0, 0));
    const QRectF area = event->rect().translated(-origin);
    const StageEffects& effects = stage_->director().effects();
    if (!effects.isAlive() || !effects.paintedArea().intersects(area))
        return;
    QPainter painter(this);
    if (covered_) {
        const QRegion hidden = covered_();
        if (!hidden.isEmpty())
            painter.setClipRegion(QRegion(rect()).subtracted(hidden));
    }
    painter.translate(origin);
    stage_->paintEffects(painter, area);
}

} // namespace tavlorin

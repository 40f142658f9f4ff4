// The view of the arcade games shot by a pull.
#include "games/common/ui/pull_shot_view.h"

#include "core/input/game_input_adapter.h"
#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <cmath>
#include <numbers>

namespace tavlorin {
PullShotView::PullShotView(
    const GameBuildContext& context, GameSessionController& session, FrameTiming timing, double strength, double strongest)
    : ArcadeGameView(context, session, std::move(timing))
    , strength_(strength)
    , strongest_(strongest)
{
}

std::optional<double> PullShotView::keyAim() const
{
    if (!keysAim_)
        return std::nullopt;
    if (turned_)
        return turned_;
    const QPointF toward = firstAimAt() - shotFrom();
    return std::atan2(toward.y(), toward.x());
}

std::optional<double> PullShotView::drawnSpeed() const
{
    if (!drawSeconds_)
        return std::nullopt;
    const double share = std::min(*drawSeconds_ / fullDrawSeconds, 1.0);
    return strongest_ * (weakestShare + (1 - weakestShare) * share);
}

std::optional<QPointF> PullShotView::heldPull() const
{
    if (const auto pull = pull_.pull())
        return pull;
    const auto aim = keyAim();
    const ArcadeField f = pullField();
    if (!aim || f.sx() <= 0 || !atRest())
        return std::nullopt;
    // Between shots the aim shows as the weakest draw would.
    const double speed = drawnSpeed().value_or(strongest_ * weakestShare);
    return QPointF(std::cos(*aim) * speed * f.sx(), std::sin(*aim) * speed * f.sy()) / strength_;
}

void PullShotView::clearPull()
{
    pull_.clear();
    turned_.reset();
    drawSeconds_.reset();
}

void PullShotView::restWhenTableStill(std::function<bool()> moving)
{
    restWhenStill([this, moving = std::move(moving)] { return moving() || drawSeconds_.has_value(); });
}

std::vector<QPointF> PullShotView::playTargets() const
{
    const ArcadeField field = pullField();
    const QPointF ball = field.toScreen(shotFrom().x(), shotFrom().y());
    const QPointF away = ball - field.toScreen(firstAimAt().x(), firstAimAt().y());
    const double length = std::hypot(away.x(), away.y());
    return { ball, length > 0 ? ball + away * (80 / length) : ball + QPointF(0, 80) };
}

void PullShotView::onFrame(double seconds)
{
    if (drawSeconds_)
        *drawSeconds_ += seconds;
    stepTable(seconds);
}

// A pull that starts while anything moves ignores the whole drag, even if the table comes to rest before
// the release. The aim line it starts is one of the moving things.
void PullShotView::mousePressEvent(QMouseEvent* event)
{
    pull_.press(event->position(), atRest());
    repaintMoved();
}

// A view that names its moving area repaints only the aim line and what it left behind.
void PullShotView::mouseMoveEvent(QMouseEvent* event)
{
    pull_.move(event->position());
    repaintMoved();
}

// The handlers leave the session's status to the engine, which refuses a shot after the end.
void PullShotView::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto pull = pull_.release(event->position()))
        shoot(*pull);
    // The whole view: the line let go of, the balls and the pill lie far apart, and the stage would repaint
    // the box round them all as one part, which costs it more than a whole repaint.
    update();
}

void PullShotView::shoot(QPointF pull)
{
    const ArcadeField f = pullField();
    if (f.sx() > 0 && shootPull(pull.x() * strength_ / f.sx(), pull.y() * strength_ / f.sy())) {
        session().audio().playTap();
        turned_.reset();
    }
}

// The keys aim only a table at rest, and a held key draws one shot.
void PullShotView::keyPressEvent(QKeyEvent* event)
{
    const auto direction = GameInputAdapter::directionFromKey(event->key());
    const bool turn = direction == GameDirection::left || direction == GameDirection::right;
    if (!turn && !GameInputAdapter::isActKey(event->key())) {
        ArcadeGameView::keyPressEvent(event);
        return;
    }
    if (!atRest() || pull_.pull() || !isPlaying())
        return;
    if (GameInputAdapter::isActKey(event->key())) {
        if (event->isAutoRepeat() || drawSeconds_)
            return;
        keysAim_ = true;
        drawSeconds_ = 0;
        drawKey_ = event->key();
    } else if (!keysAim_) {
        keysAim_ = true; // the first key shows the aim where it points
    } else {
        const double degrees = event->isAutoRepeat() ? repeatTurnDegrees : turnDegrees;
        turned_ = *keyAim() + (direction == GameDirection::left ? -degrees : degrees) * std::numbers::pi / 180;
    }
    playerActed();
    repaintMoved();
}

void PullShotView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != drawKey_ || event->isAutoRepeat() || !drawSeconds_) {
        ArcadeGameView::keyReleaseEvent(event);
        return;
    }
    // A shot drawn before a pause is not let go of under its card, nor one the pointer took over.
    if (isPlaying() && atRest() && !pull_.pull()) {
        if (const auto pull = heldPull())
            shoot(*pull);
    }
    drawSeconds_.reset();
    update();
}

// Keys that can no longer reach the table let go of no shot.
void PullShotView::focusOutEvent(QFocusEvent* event)
{
    if (drawSeconds_) {
        drawSeconds_.reset();
        repaintMoved();
    }
    ArcadeGameView::focusOutEvent(event);
}

// The keys work as soon as the table is shown.
void PullShotView::showEvent(QShowEvent* event)
{
    ArcadeGameView::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

} // namespace tavlorin

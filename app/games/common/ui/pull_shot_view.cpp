// The view of the arcade games shot by a pull.
#include "games/common/ui/pull_shot_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"

#include <QtGui/QMouseEvent>

namespace tavlorin {

PullShotView::PullShotView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing, double strength)
    : ArcadeGameView(context, session, std::move(timing))
    , strength_(strength)
{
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
    const auto pull = pull_.release(event->position());
    const ArcadeField f = pullField();
    if (pull && f.sx() > 0 && shootPull(pull->x() * strength_ / f.sx(), pull->y() * strength_ / f.sy()))
        session().audio().playTap();
    // The whole view: the line let go of, the balls and the pill lie far apart, and the stage would repaint
    // the box round them all as one part, which costs it more than a whole repaint.
    update();
}

} // namespace tavlorin

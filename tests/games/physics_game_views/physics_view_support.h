// What the ball and aiming game view tests share: the six views on a hand-driven frame loop, and pointer
// input with event times, which the swipe games read their release speed from.
#pragma once

#include "games/basketball_shot/ui/basketball_shot_view.h"
#include "games/bowling/ui/bowling_view.h"
#include "games/bubble_shooter/ui/bubble_shooter_view.h"
#include "games/eight_ball/ui/eight_ball_view.h"
#include "games/mini_golf/ui/mini_golf_view.h"
#include "games/space_shooter/ui/space_shooter_view.h"
#include "match_view_support.h"

namespace tavlorin::viewtest {

// Sends one mouse event at `at` with the event time `ms`.
inline void pointer(QWidget* view, QEvent::Type type, QPointF at, qint64 ms)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(quint64(ms));
    QCoreApplication::sendEvent(view, &event);
}

// A press, `steps` moves over `durationMs` and a release at `to`, the event times starting at `startMs`.
inline void swipe(QWidget* view, QPointF from, QPointF to, qint64 startMs = 1000, qint64 durationMs = 60, int steps = 6)
{
    pointer(view, QEvent::MouseButtonPress, from, startMs);
    for (int i = 1; i <= steps; ++i)
        pointer(view, QEvent::MouseMove, from + (to - from) * (double(i) / steps), startMs + durationMs * i / steps);
    pointer(view, QEvent::MouseButtonRelease, to, startMs + durationMs);
}

class PhysicsViewTest : public FakeSessionTest {
protected:
    template <class View> View* open(GameSessionController& session, QSize size = QSize(1280, 720), bool dark = false)
    {
        auto* view = new View(englishContext(nullptr, dark), session, FrameTiming { scheduler, &clock });
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        // Started as the guide's "Start Playing" starts it: the wait for a first input is tested in the frame.
        session.beginPlay();
        return view;
    }
    void frames(int count) { scheduler->advance(16 * count); }

    SchedulerClock clock { *scheduler };
};

} // namespace tavlorin::viewtest

// What the runner view tests share: an arcade view on the hand-driven scheduler and frame clock, frames
// moved by hand, and pointer presses on the field.
#pragma once

#include "games/common/ui/arcade_game_view.h"
#include "match_view_support.h"

namespace tavlorin::viewtest {

class RunnerViewTest : public FakeSessionTest {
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
    // Runs frames until the session leaves play or `limit` frames have passed; answers the frames run.
    template <class Before> int playUntilEnd(GameSessionController& session, int limit, Before&& before)
    {
        int frame = 0;
        while (session.status() == GameSessionStatus::playing && frame < limit) {
            before(frame);
            frames(1);
            ++frame;
        }
        return frame;
    }
    static void press(QWidget* view, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    static void release(QWidget* view, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    static void moveTo(QWidget* view, QPointF at)
    {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    static void holdKey(QWidget* view, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(view, &event);
    }
    // In play and at the end, wide and narrow: the pictures a person looks at.
    static void shots(QWidget* view, const QString& name)
    {
        shotAt(view, QSize(1280, 720), name + "_wide");
        shotAt(view, QSize(420, 720), name + "_narrow");
    }

    SchedulerClock clock { *scheduler };
};

} // namespace tavlorin::viewtest

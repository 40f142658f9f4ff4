// What the quick arcade view tests share: a view of each game on a hand-driven scheduler and clock.
#pragma once

#include "match_view_support.h"

#include <QtGui/QKeyEvent>

namespace tavlorin::viewtest {

class QuickArcadeTest : public FakeSessionTest {
protected:
    // A game view made by `make(context, timing)`, shown at `size` with its queued steps run.
    template <class View, class Make> View* show(Make make, QSize size = QSize(1280, 720), bool dark = false)
    {
        View* view = make(englishContext(nullptr, dark), FrameTiming { scheduler, &clock });
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        // Started as the guide's "Start Playing" starts it: the wait for a first input is tested in the frame.
        view->session().beginPlay();
        return view;
    }
    template <class View>
    View* open(GameSessionController& session, QSize size = QSize(1280, 720), bool dark = false)
    {
        return show<View>([&](const GameBuildContext& context,
                              FrameTiming timing) { return new View(context, session, timing); },
            size, dark);
    }
    GameSessionPtr daily(const QString& id, qint64 seed = 20261214)
    {
        return openSession(id, QStringLiteral("2026-12-14"), seed);
    }
    void ms(qint64 count) { scheduler->advance(count); }
    void frames(int count) { scheduler->advance(16 * qint64(count)); }
    // The matches of a game the storage was asked to record.
    int recorded(const QString& gameId) const
    {
        settle();
        return int(std::count_if(log.calls.begin(), log.calls.end(), [&](const QString& call) {
            return call.startsWith("recordFinish(") && call.contains("," + gameId + ",");
        }));
    }
    static void press(QWidget* view, QPointF at)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
        QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(view, &up);
    }
    static void repeatKey(QWidget* view, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(view, &event);
    }
    // Pictures of the view in play or at its end, wide and narrow, in the theme it was built for.
    static void shots(QWidget* view, const QString& name)
    {
        shotAt(view, QSize(1280, 720), name + "_wide");
        shotAt(view, QSize(420, 760), name + "_narrow");
    }

    SchedulerClock clock { *scheduler };
};

} // namespace tavlorin::viewtest

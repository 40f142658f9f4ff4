// What the grid puzzle view tests share: a session on stand-in services (or on a real game database), a
// shown view of a set size, and input and event-loop helpers.
#pragma once

#include "core/registry/game_module.h"
#include "core/session/game_session_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"
#include "paint_counter.h"
#include "qt_test_app.h"
#include "session_fakes.h"
#include "probes.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace tavlorin::viewtest {

using tavlorin::testing::CallLog;
using tavlorin::testing::FakeAudio;
using tavlorin::testing::FakeStorage;
using tavlorin::testing::ManualScheduler;

// Runs the queued steps of sessions and views, as the event loop would.
inline void settle()
{
    for (int round = 0; round < 8; ++round)
        QCoreApplication::processEvents();
}

// The same, and the repaints asked for reach the window: a window's update request waits on a short timer of
// its own, which a busy machine may not have run within the turns above.
inline void settlePaints()
{
    settle();
    QTest::qWait(10);
    settle();
}

inline GameBuildContext englishContext(QWidget* parent, bool dark = false)
{
    static const auto english = l10n::lookupAppLocalizations(l10n::Locale::parse("en"));
    return { parent, dark, QStringLiteral("en"),
        [](const QString& key) { return l10n::toQString(english->resolveKey(key.toStdString())); } };
}

// Makes the Qt application before any fixture base could make a plain core application.
struct QtAppFirst {
    QtAppFirst() { fixtures::ensureQtApp(); }
};

// A session of one game on logged stand-in services, with time moved by hand.
class FakeSessionTest : public QtAppFirst, public ::testing::Test {
protected:
    GameSessionPtr openSession(const QString& gameId, std::optional<QString> dailyDate = {},
        std::optional<qint64> dailySeed = {})
    {
        auto session = GameSessionController::create({ gameId, dailyDate, dailySeed, {} }, storage, audio, scheduler);
        sessions.push_back(session);
        settle();
        return session;
    }
    // The module's view of `session`, shown at `size` and with its queued steps run.
    template <class View> View* openView(const GameModule& module, GameSessionController& session,
        QSize size = QSize(520, 620), bool dark = false)
    {
        auto* view = dynamic_cast<View*>(module.buildGame(englishContext(nullptr, dark), session));
        EXPECT_NE(view, nullptr);
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        return view;
    }
    void TearDown() override
    {
        views.clear();
        for (auto& session : sessions)
            session->dispose();
        settle();
    }
    int count(const QString& call) const { return int(log.calls.count(call)); }
    // Moves the session's clock on, which ticks the view's move animations, until the last move has played
    // out; answers whether it has.
    template <class View> bool playOut(View* view)
    {
        for (int second = 0; second < 120 && view->isAnimating(); ++second)
            scheduler->advance(1000);
        settle();
        return !view->isAnimating();
    }

    CallLog log;
    FakeStorage storage { log };
    FakeAudio audio { log };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::vector<GameSessionPtr> sessions;
    std::vector<std::unique_ptr<QWidget>> views;
};

inline void pressKey(QWidget* view, Qt::Key key) { QTest::keyClick(view, key); }

inline void click(QWidget* view, QPointF point)
{
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

// The pointer moved over the view with no button held, as its window delivers it. (A test's cursor move, which
// a move with no button becomes, lands elsewhere on a scaled offscreen screen.)
inline void hover(QWidget* view, QPointF at)
{
    QWidget* window = view->window();
    QTest::mouseMove(window->windowHandle(), view->mapTo(window, at.toPoint()));
}

// Writes a picture of the view for a person to look at, when TAVLORIN_SHOT_DIR names a folder.
inline void saveShot(QWidget* view, const QString& name)
{
    const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    view->grab().save(dir + '/' + name + QStringLiteral(".png"));
}

// The colour at a point of the view as drawn.
inline QColor pixelAt(QWidget* view, QPointF point)
{
    const QImage image = view->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor((point * ratio).toPoint());
}

// What the window shows, as the view's last paints left it, and what one whole repaint of the view shows: a
// view that repaints only what moves must leave the two alike.
inline QImage shownPicture(QWidget* view)
{
    settlePaints();
    // The view's part of what its window shows, in the window's own pixels.
    QWidget* window = view->window();
    const QImage shown = test::shownPicture(*window);
    const qreal ratio = qreal(shown.width()) / window->width();
    return shown.copy(QRect(view->mapTo(window, QPoint(0, 0)) * ratio, view->size() * ratio));
}
inline QImage wholePicture(QWidget* view) { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
// Whether the window shows what a whole repaint gives (the screen is taken first: the grab paints the view).
inline bool shownIsWhole(QWidget* view)
{
    const QImage screen = shownPicture(view);
    return screen == wholePicture(view);
}
// The area of a region, each of its rectangles counted once.
inline double areaOf(const QRegion& region)
{
    double sum = 0;
    for (const QRect& rect : region)
        sum += double(rect.width()) * rect.height();
    return sum;
}

using fixtures::PaintedArea;

} // namespace tavlorin::viewtest

namespace tavlorin::viewtest {

// A drag from `from` to `to` in steps of 10 ms on the view's swipe clock `nowMs`.
inline void drag(QWidget* view, QPointF from, QPointF to, qint64& nowMs, int steps = 6)
{
    const auto send = [view](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        nowMs += 10;
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace tavlorin::viewtest

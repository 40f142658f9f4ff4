// Input as the window delivers it to a game shown inside the stage: mouse presses, moves and releases go to
// the stage's viewport at the point where the player sees the aimed spot of the game view, keys go to the
// widget with the keyboard focus. Never straight to the game view, which the stage holds in a proxy that
// changes what arrives (a release reaches only a widget that took its press).
#pragma once

#include "games/common/logic/grid.h"
#include "shared/rendering/animation.h"
#include "shared/stage/game_3d_stage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <memory>
#include <vector>

namespace tavlorin::stagetest {

// The arrow key that steers a grid game in `direction`.
inline Qt::Key arrowKey(games::Direction direction)
{
    switch (direction) {
    case games::Direction::up:
        return Qt::Key_Up;
    case games::Direction::down:
        return Qt::Key_Down;
    case games::Direction::left:
        return Qt::Key_Left;
    case games::Direction::right:
        break;
    }
    return Qt::Key_Right;
}

class StageInput {
public:
    explicit StageInput(Game3DStage& stage) : stage_(stage) { }

    Game3DStage& stage() const { return stage_; }
    QWidget* viewport() const { return stage_.viewport(); }
    // The widget whose coordinates a point without a widget is in: the stage's child unless set (the frame
    // keeps its game view inside a holder).
    QWidget* gameView() const { return gameView_ ? gameView_.data() : stage_.child(); }
    void setGameView(QWidget* view) { gameView_ = view; }

    // Where a point of `widget` (anything inside the stage's child; none: the game view) shows in the
    // stage's viewport, through the stage's transform as it stands now.
    QPoint toViewport(QPointF at, const QWidget* widget = nullptr) const
    {
        QWidget* holder = stage_.child();
        const QWidget* from = widget ? widget : gameView();
        const QPointF inHolder = from != holder ? QPointF(from->mapTo(holder, QPoint(0, 0))) + at : at;
        return stage_.mapFromScene(stage_.childTransform().map(inHolder));
    }

    // Each event is aimed anew: a press leans the stage, and the player follows what they see.
    void press(QPointF at, const QWidget* widget = nullptr, Qt::MouseButton button = Qt::LeftButton)
    {
        held_ = button;
        QTest::mousePress(viewport(), button, Qt::NoModifier, toViewport(at, widget));
        flush();
    }
    void move(QPointF at, const QWidget* widget = nullptr)
    {
        QTest::mouseMove(viewport(), toViewport(at, widget));
        flush();
    }
    void release(QPointF at, const QWidget* widget = nullptr)
    {
        QTest::mouseRelease(viewport(), held_, Qt::NoModifier, toViewport(at, widget));
        held_ = Qt::NoButton;
        flush();
    }
    void click(QPointF at, const QWidget* widget = nullptr, Qt::MouseButton button = Qt::LeftButton)
    {
        press(at, widget, button);
        release(at, widget);
    }
    // The centre of `widget` (a button inside the game view, say).
    void click(const QWidget* widget) { click(QRectF(widget->rect()).center(), widget); }
    // A press at `from`, `steps` moves on the straight line and a release at `to`.
    void drag(QPointF from, QPointF to, const QWidget* widget = nullptr, int steps = 6)
    {
        press(from, widget);
        for (int step = 1; step <= steps; ++step)
            move(from + (to - from) * (double(step) / steps), widget);
        release(to, widget);
    }

    // One notch of the mouse wheel over `at` (positive: away from the player, which scrolls up).
    void wheel(QPointF at, int notches, const QWidget* widget = nullptr)
    {
        const QPointF position = toViewport(at, widget);
        QWheelEvent event(position, viewport()->mapToGlobal(position), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
        flush();
    }

    // A key to whatever has the keyboard focus, as the window would send it; with no focus in the
    // application, to the stage's window.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : stage_.window(), key, modifiers);
        flush();
    }

    static void flush()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    Game3DStage& stage_;
    QPointer<QWidget> gameView_;
    Qt::MouseButton held_ = Qt::NoButton;
};

// A game view built outside the frame, shown inside a stage of its own whose entrance is over, so tests on
// stand-in sessions reach the view as the window does. The stage owns the view.
class StagedView {
public:
    StagedView(QWidget* view, QSize size)
        : stage_(std::make_unique<Game3DStage>())
        , input_(*stage_)
    {
        stage_->setClock(clock_);
        stage_->setChild(view);
        stage_->resize(size);
        stage_->show();
        stage_->start({});
        clock_.advance(1000);
        stage_->advanceFrame();
        stage_->activateWindow();
        stage_->setFocus(Qt::OtherFocusReason);
        StageInput::flush();
    }
    ~StagedView()
    {
        // Leaves the input of the next test to its own window.
        stage_.reset();
        StageInput::flush();
    }

    Game3DStage& stage() const { return *stage_; }
    StageInput& input() { return input_; }
    ManualClock& clock() { return clock_; }

private:
    ManualClock clock_;
    std::unique_ptr<Game3DStage> stage_;
    StageInput input_;
};

// A game view shown alone in a window of its own at `size`, or inside a stage of its own (which then owns it):
// the repaint tests play each move both ways and compare what the window shows with a whole repaint.
class AloneOrStaged {
public:
    AloneOrStaged(QWidget* view, bool staged, QSize size, std::vector<std::unique_ptr<QWidget>>& owner)
        : view_(view)
    {
        if (staged) {
            stage_ = std::make_unique<StagedView>(view, size);
            return;
        }
        owner.emplace_back(view);
        view->resize(size);
        view->show();
        view->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(view));
        view->setFocus();
    }

    StagedView* stage() const { return stage_.get(); }
    // The window whose picture shows the view.
    QWidget& window() const { return stage_ ? static_cast<QWidget&>(stage_->stage()) : *view_; }
    // The stage level again after a press's lean, its effects over.
    void rest()
    {
        if (stage_) {
            stage_->clock().advance(3000);
            stage_->stage().advanceFrame();
        }
    }
    void click(QPointF at)
    {
        if (stage_)
            stage_->input().click(at);
        else
            QTest::mouseClick(view_, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }
    void key(Qt::Key key)
    {
        if (stage_)
            stage_->input().key(key);
        else
            QTest::keyClick(view_, key);
    }

private:
    QWidget* view_;
    std::unique_ptr<StagedView> stage_;
};

} // namespace tavlorin::stagetest

// The one rule of which presses start a game that waits for the player's first input: a press on the game view
// itself, or on one of the controls it keeps inside itself that plays (a pad's keys, a lane's buttons). Child
// widgets take their presses, which never reach the view's own handlers, so the view and its controls are
// watched alike, before any of them acts.
#pragma once

#include <QtCore/QObject>

#include <functional>

class QEvent;
class QWidget;

namespace tavlorin {

// Tells `pressed` of every press on `view` or on a control inside it that plays, before the widget acts on
// it, so the press itself counts in the play it starts. A press on a control that does not play (a mode
// switch, which only sets the game up) tells nothing: a waiting game goes on waiting. Widgets added to the
// view later are watched as they come.
class ControlPresses : public QObject {
public:
    ControlPresses(QWidget& view, std::function<void()> pressed);

    // Marks `control`, and every widget inside it, as a control that plays: the only controls whose presses
    // start play.
    static void markPlays(QWidget& control);
    // The events that are a press, the same for every view: a button down, a double click's second press,
    // a touch's start.
    static bool isPress(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject& object);
    // Whether a press on `watched` starts play: the view itself, or a control that plays.
    bool startsPlay(const QObject& watched) const;

    QWidget& view_;
    std::function<void()> pressed_;
};

} // namespace tavlorin

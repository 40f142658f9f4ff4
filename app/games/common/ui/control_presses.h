// Presses on the controls a game view keeps inside itself (a pad's keys, a lane's buttons): child widgets
// take their presses, which never reach the view's own handlers, yet the first one may be what starts play.
#pragma once

#include <QtCore/QObject>

#include <functional>

class QWidget;

namespace tavlorin {

// Tells `pressed` of every press on a widget inside `view`, before the widget acts on it, so the press
// itself counts in the play it starts. Widgets added to the view later are watched as they come.
class ControlPresses : public QObject {
public:
    ControlPresses(QWidget& view, std::function<void()> pressed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject& object);

    QWidget& view_;
    std::function<void()> pressed_;
};

} // namespace tavlorin

// Presses on the controls inside a game view.
#include "games/common/ui/control_presses.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace tavlorin {

ControlPresses::ControlPresses(QWidget& view, std::function<void()> pressed)
    : view_(view)
    , pressed_(std::move(pressed))
{
    watch(view);
}

void ControlPresses::watch(QObject& object)
{
    object.installEventFilter(this);
    for (QWidget* child : object.findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ControlPresses::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A child is announced as it is made: its own children, made after, are announced to it.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(*child);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        // The view's own presses are its own to read.
        if (watched != &view_)
            pressed_();
        break;
    default:
        break;
    }
    return false;
}

} // namespace tavlorin

// Presses on a game view and on the controls inside it.
#include "games/common/ui/control_presses.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace tavlorin {
namespace {
    constexpr char playsProperty[] = "tavlorinControlPlays";
}

ControlPresses::ControlPresses(QWidget& view, std::function<void()> pressed)
    : view_(view)
    , pressed_(std::move(pressed))
{
    watch(view);
}

void ControlPresses::markPlays(QWidget& control) { control.setProperty(playsProperty, true); }

bool ControlPresses::isPress(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

void ControlPresses::watch(QObject& object)
{
    object.installEventFilter(this);
    for (QWidget* child : object.findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ControlPresses::startsPlay(const QObject& watched) const
{
    // A press on a control's inner part (a pad's key) is a press on the control.
    for (const QObject* at = &watched; at && at != &view_; at = at->parent())
        if (at->property(playsProperty).toBool())
            return true;
    return &watched == &view_;
}

bool ControlPresses::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // A child is announced as it is made: its own children, made after, are announced to it.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(*child);
    } else if (isPress(*event) && startsPlay(*watched)) {
        pressed_();
    }
    return false;
}

} // namespace tavlorin

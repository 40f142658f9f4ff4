// Counts the paint events a widget gets; installed on a widget (and its children) as an event filter.
#pragma once

#include <QtCore/QEvent>
#include <QtCore/QObject>

namespace tavlorin::fixtures {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace tavlorin::fixtures

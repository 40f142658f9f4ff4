// A child widget that always covers the whole of its parent: the base of layers drawn over everything a
// widget holds.
#pragma once

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace tavlorin {

class CoverLayer : public QWidget {
public:
    explicit CoverLayer(QWidget* parent)
        : QWidget(parent)
    {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }

    // Shows the layer above every other child of the parent.
    void showOnTop()
    {
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
};

} // namespace tavlorin

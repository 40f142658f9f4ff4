// What a game view tells the stage that shows it, set as properties on the view itself: the frame and the
// stage read them, so a view needs nothing of the stage's own header.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtWidgets/QWidget>

namespace tavlorin {

// A game view laid out for a capped width declares its design size (see Game3DStage::setDesignSize) on
// itself, as it changes; the frame passes it on to the stage that shows the view.
inline constexpr char kViewDesignSizeProperty[] = "tavlorinDesignSize";
inline constexpr char kViewDesignShrinksProperty[] = "tavlorinDesignShrinks";
inline void setViewDesignSize(QWidget* view, QSizeF size, bool shrinks = false)
{
    view->setProperty(kViewDesignShrinksProperty, shrinks);
    view->setProperty(kViewDesignSizeProperty, size);
}

// A game view whose score bursts would hide what its players watch (a pad they tap) names the point they
// start from instead, in its own coordinates, kept up to date with its layout; the stage places them there
// whatever the pointer last pressed.
inline constexpr char kViewScoreBurstProperty[] = "tavlorinScoreBurstAt";
inline void setViewScoreBurstAt(QWidget* view, QPointF at) { view->setProperty(kViewScoreBurstProperty, at); }

} // namespace tavlorin

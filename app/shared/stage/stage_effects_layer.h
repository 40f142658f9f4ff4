// The layer the stage's effects are painted on, over the widget that holds the stage, so sparks and
// fireworks may spill past the stage's box.
#pragma once

#include "shared/widgets/cover_layer.h"

#include <QtGui/QRegion>

#include <functional>

namespace tavlorin {

class Game3DStage;

// The effects over the stage's host: it takes no input and fills nothing, so everything under it shows
// and is hit as if it were not there.
class StageEffectsLayer : public CoverLayer {
public:
    StageEffectsLayer(QWidget* host, Game3DStage* stage, std::function<QRegion()> covered);

protected:
    // The layer lies over the whole host, so it takes part in every repaint there: the pills' and the game
    // view's too. Only the effects that reach into the repainted part are drawn.
    void paintEvent(QPaintEvent* event) override;

private:
    Game3DStage* stage_;
    std::function<QRegion()> covered_;
};

} // namespace tavlorin

// The view of an arcade game shot by a pull: a press on a table at rest starts the pull, the pointer's
// moves stretch it, and the release shoots the other way at a set strength per unit of pull.
#pragma once

#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_pointer.h"

#include <optional>

namespace tavlorin {

class PullShotView : public ArcadeGameView {
protected:
    PullShotView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing, double strength);

    // Whether a pull may start now (nothing on the table moves).
    virtual bool atRest() const = 0;
    // The shot in logical units per second; true when the engine took it.
    virtual bool shootPull(double vx, double vy) = 0;
    virtual ArcadeField pullField() const = 0;

    // The pull held now (start − current, in pixels), for the aim line.
    std::optional<QPointF> heldPull() const { return pull_.pull(); }
    void clearPull() { pull_.clear(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double strength_;
    PullGesture pull_;
};

} // namespace tavlorin

// The tower stack playing view: the tower on a perspective backdrop, stepped by the frame loop; a press on
// the board, Space, Enter or the down arrow drops the sliding slab.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_hud.h"
#include "games/tower_stack/logic/tower_stack_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class TowerStackView : public ArcadeGameView, public GameTargets {
public:
    TowerStackView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const TowerStackEngine& engine() const { return *engine_; }
    QRectF boardRect() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { boardRect().center() }; }
    std::string playState() const override { return stateText(engine_->stack().size(), engine_->movingX()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void dropSlab();
    // The face of the slab at `level` counted from the lowest one shown, in the board's own coordinates.
    QRectF slabBox(double x, double width, int level) const;
    // The first of the stacked slabs the board shows.
    int lowestShown() const;

    std::unique_ptr<TowerStackEngine> engine_;
    FramedBoardCache board_;
};

GameModulePtr makeTowerStackModule(std::string_view gameId);

} // namespace tavlorin

// The mini racing playing view: the road in a red board, stepped by the frame loop; a press on a third of the
// road takes that lane, Left/Right (A/D) move one lane.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/mini_racing/logic/mini_racing_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class MiniRacingView : public ArcadeGameView, public GameTargets {
public:
    MiniRacingView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const MiniRacingEngine& engine() const { return *engine_; }
    ArcadeField field() const;

    // The road, in the middle and at the left lane.
    std::vector<QPointF> playTargets() const override { return { field().board.center(), field().toScreen(0.1 * MiniRacingEngine::roadLength * MiniRacingEngine::aspect, MiniRacingEngine::playerY) }; }
    std::string playState() const override { return stateText(engine_->lane, engine_->distance); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<MiniRacingEngine> engine_;
};

// The road at `drawn` size, origin at its top-left: the still road, then the cars.
void paintMiniRacingField(QPainter& painter, const MiniRacingEngine& engine, QSizeF drawn);
void paintMiniRacingRoad(QPainter& painter, QSizeF drawn);
void paintMiniRacingCars(QPainter& painter, const MiniRacingEngine& engine, QSizeF drawn);

GameModulePtr makeMiniRacingModule(std::string_view gameId);

} // namespace tavlorin

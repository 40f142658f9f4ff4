// The flying bird playing view: the scene in a sky-blue board, stepped by the frame loop; Space, Enter, Up or
// a tap on the scene flaps.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/flying_bird/logic/flying_bird_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class FlyingBirdView : public ArcadeGameView, public GameTargets {
public:
    FlyingBirdView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const FlyingBirdEngine& engine() const { return *engine_; }
    ArcadeField field() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->birdY, engine_->vy); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int) override { flap(); }
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void flap();

    std::unique_ptr<FlyingBirdEngine> engine_;
};

// The scene at `drawn` size, origin at its top-left: the still arena (from a cached picture) and over it
// what moves.
void paintFlyingBirdField(QPainter& painter, const FlyingBirdEngine& engine, QSizeF drawn);
void paintFlyingBirdArena(QPainter& painter, QSizeF drawn);
void paintFlyingBirdActors(QPainter& painter, const FlyingBirdEngine& engine, QSizeF drawn);

GameModulePtr makeFlyingBirdModule(std::string_view gameId);

} // namespace tavlorin

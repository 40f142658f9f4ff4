// The space shooter view: the lives pill over the starfield, stepped by the frame loop. A press or drag on
// the field, or the arrow keys, move the ship; it fires on its own.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/space_shooter/logic/space_shooter_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class SpaceShooterView : public ArcadeGameView, public GameTargets {
public:
    SpaceShooterView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    static constexpr double keyStep = 22;

    const SpaceShooterEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString hudText() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->shipX(), engine_->bullets().size(), engine_->spawnTimer()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void placeShip(QPointF position);

    QString livesLabel_;
    std::unique_ptr<SpaceShooterEngine> engine_;
};

GameModulePtr makeSpaceShooterModule(std::string_view gameId);

} // namespace tavlorin
